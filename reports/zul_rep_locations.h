#pragma once

#include "reports/location_report_printer.h"
#include "reports/report_window.h"

namespace zul::grid {
class GridPrintLink;
}

namespace zul {

// The scopes of the location reports, in the order of the scope list.
enum class LocationScope { CurrentSelected = 0, CurrentView = 1, VisibleLocations = 2, AllLocations = 3 };
// The report types of the three scopes that offer them.
enum class LocationReportType { Detailed = 0, SimpleListing = 1, DetailedListing = 2 };

// What OK of the location reports window asks for: scope and type indices
// as the lists hold them (-1 for none).
struct LocationReportRequest
{
    int scope = -1;
    int type = -1;
};

// Runs a location report request exactly as OK of the window does: the
// detail and listing requests, the print of the current view through the
// locations link (when one is given).
void RunLocationReport(LocationReportPrinter &printer, grid::GridPrintLink *link, const LocationReportRequest &request,
                       QWidget *parent);

// "Location Reports": scope, type and orientation of the location reports;
// OK prints and keeps the window open. The sources name the locations grid.
class TfrmRepLocations : public ReportWindow
{
    Q_OBJECT
public:
    TfrmRepLocations(LocationReportSources sources, grid::GridPrintLink *locationsLink, QWidget *parent = nullptr);

    LocationReportPrinter &printer() { return m_printer; }

protected:
    void ScopeChanged() override;
    void TypeChanged() override;
    void PrintChosen() override;

private:
    void updateOkAndHint();

    grid::GridPrintLink *m_link;
    LocationReportPrinter m_printer;
};

// The detailed report of the locations cursor's current record, for the
// location editor's print button once it has written the location: asks the
// details and prints. False when cancelled or the output failed.
bool PrintCurrentLocationDetail(LocationReportSources sources, QWidget *parent);

} // namespace zul
