#pragma once

#include "reports/record_scope.h"
#include "reports/report_framework.h"

#include <QString>

namespace dbengine {
class Cursor;
}

namespace zul::grid {
class GridView;
}

namespace zul {

// What the location reports read: the locations cursor, the locations grid
// of the main window (the reports of a scope walk its rows; the report of
// the current location needs none) and the program's report system.
struct LocationReportSources
{
    dbengine::Cursor &locations;
    ReportFramework &framework;
    grid::GridView *grid = nullptr;
};

// The two listings: one or two lines a location, or those with the chosen
// contacts, directions and notes under each.
enum class LocationListing { Simple, Detailed };

// Prints the location reports: the detailed report of each location, the
// simple and detailed listings, the detail of the current location alone.
class LocationReportPrinter
{
public:
    explicit LocationReportPrinter(LocationReportSources sources);

    // The detail request of a scope: its pre-checks, the reset of the view
    // before every location is printed, the details picker, then the job.
    void DetailRequest(ReportScope scope, QWidget *parent);
    // A listing of a scope; the detailed one asks the details first. A
    // simple listing shows the contacts when the last details answered in
    // this run included them.
    void ListingRequest(ReportScope scope, LocationListing kind, QWidget *parent);
    // The detailed report of the locations cursor's current record, after
    // the details picker. False when cancelled or the output failed.
    bool CurrentLocationDetail(QWidget *parent);

    // The parts of a job's body.
    void PrintLocationDetail(ReportCanvas &canvas, const LocationDetailOptions &details);
    void PrintListingEntry(ReportCanvas &canvas, LocationListing kind, const LocationDetailOptions &details);

private:
    void PrintListingHeader(ReportCanvas &canvas);
    void PrintDetailContacts(ReportCanvas &canvas, double indent);
    QString locationRaw(const QString &field) const;
    void printBold(ReportCanvas &canvas, const QString &text, double x);
    // The value at x and a new line, only when it is not blank.
    void printValueLine(ReportCanvas &canvas, const QString &value, double x);

    LocationReportSources m_sources;
    const PrintArea &m_area;
};

} // namespace zul
