/*
 * Lets the user pick a scope and one of three report types for locations and sends the matching
 * request to the printer. Changing either choice refreshes OK and the hint; a scope change first
 * sets the list of types. RunLocationReport translates the scope and hands it to runType for the
 * type, except for the current view, which goes through the print link and has no type. No filter
 * is set on a grid here, so the request carries only the two indices.
 */
#include "reports/zul_rep_locations.h"

#include "foundation/common_vars.h"
#include "foundation/messages.h"
#include "reports/current_view_print.h"

#include <QLabel>

namespace zul {

namespace {

// Both lists are read by index: scopes follow LocationScope and types follow LocationReportType.
// Scope 2 with type 1 means a simple listing of the visible locations.
const QStringList Scopes{QStringLiteral("Current/Selected Record(s)"), QStringLiteral("Current View"),
                         QStringLiteral("Visible Locations"), QStringLiteral("All Locations")};
const QStringList Types{QStringLiteral("Detailed"), QStringLiteral("Listing (Simple)"),
                        QStringLiteral("Listing (Detailed)")};

// A missing type is reported only after CurrentView has been answered, since that scope has no
// types to pick from.
QString hintFor(int scope, int type)
{
    if (scope < 0)
        return {};
    if (scope == int(LocationScope::CurrentView))
        return QStringLiteral("Print an exact representation of the currently displayed locations view.");
    if (type < 0)
        return QStringLiteral("No report type is selected.");
    // The outer index is the scope and the inner one the type. The empty list stands in for
    // CurrentView, so that AllLocations is still found at 3.
    static const QList<QStringList> hints{
        {QStringLiteral("Print a detailed report for the current or all selected locations. This will generate a "
                        "separate report for each location."),
         QStringLiteral("Print a simple listing of all selected locations."),
         QStringLiteral("Print a detailed listing (including directions and notes) for all selected locations.")},
        {},
        {QStringLiteral("Print detailed information for all of the locations displayed in the view (grouped or "
                        "filtered records)."),
         QStringLiteral("Print a simple listing of all of the locations displayed in the view (grouped or filtered "
                        "records)."),
         QStringLiteral("Print a detailed listing (including directions and notes) of all of the locations displayed "
                        "in the view (grouped or filtered records).")},
        {QStringLiteral("Print a detailed report for all locations. This will generate a separate report for each "
                        "location."),
         QStringLiteral("Print a simple listing of all locations."),
         QStringLiteral("Print a detailed listing (including directions and notes) of all locations.")},
    };
    // Both lookups check their range: an unknown scope gives an empty list, and that in turn an
    // empty hint. Scope 3 with type 2 gives the detailed listing of all locations.
    return hints.value(scope).value(type);
}

// Two of the types are the same listing request and differ only in the LocationListing value. With
// type -1 nothing is printed and the error is shown.
void runType(LocationReportPrinter &printer, ReportScope scope, int type, QWidget *parent)
{
    switch (type) {
    case int(LocationReportType::Detailed):
        printer.DetailRequest(scope, parent);
        return;
    case int(LocationReportType::SimpleListing):
        printer.ListingRequest(scope, LocationListing::Simple, parent);
        return;
    case int(LocationReportType::DetailedListing):
        printer.ListingRequest(scope, LocationListing::Detailed, parent);
        return;
    default:
        Messages::error(QStringLiteral("Invalid Type Selection."));
    }
}

} // namespace

void RunLocationReport(LocationReportPrinter &printer, grid::GridPrintLink *link, const LocationReportRequest &request,
                       QWidget *parent)
{
    switch (request.scope) {
    case int(LocationScope::CurrentSelected):
        runType(printer, ReportScope::rsSelected, request.type, parent);
        return;
    case int(LocationScope::CurrentView):
        // Without a link this scope does nothing and shows no message.
        if (link)
            PrintCurrentView(*link, LocationsLinkKey(), QStringLiteral("Locations"), parent);
        return;
    case int(LocationScope::VisibleLocations):
        runType(printer, ReportScope::rsVisible, request.type, parent);
        return;
    case int(LocationScope::AllLocations):
        runType(printer, ReportScope::rsAll, request.type, parent);
        return;
    default:
        Messages::error(QStringLiteral("Invalid Scope Selection."));
    }
}

// Passes false where the expense and game windows pass true, as this window uses no date range.
// The sources are not kept as a member because only the base and the printer need them.
TfrmRepLocations::TfrmRepLocations(LocationReportSources sources, grid::GridPrintLink *locationsLink, QWidget *parent)
    : ReportWindow(QStringLiteral("Location Reports"), Scopes, false, sources.framework, parent)
    , m_link(locationsLink)
    , m_printer(sources)
{
    setObjectName(QStringLiteral("frmRepLocations"));
}

void TfrmRepLocations::ScopeChanged()
{
    const int scope = scopeIndex();
    if (scope < 0)
        return;
    // An empty list takes the types away for the view print. The list is set before the update
    // below, which reads the type index to decide on OK.
    setTypes(scope == int(LocationScope::CurrentView) ? QStringList{} : Types);
    updateOkAndHint();
}

void TfrmRepLocations::TypeChanged()
{
    updateOkAndHint();
}

void TfrmRepLocations::updateOkAndHint()
{
    const int scope = scopeIndex();
    // A type is required for each scope but the view print, which would otherwise leave OK
    // disabled for good.
    setOkEnabled(scope == int(LocationScope::CurrentView) || typeIndex() >= 0);
    PanelHint->setText(hintFor(scope, typeIndex()));
}

void TfrmRepLocations::PrintChosen()
{
    // The braces build the LocationReportRequest in member order, scope first and then type.
    RunLocationReport(m_printer, m_link, {scopeIndex(), typeIndex()}, this);
}

// Uses its own short-lived printer, so that the editor can print without the reports window.
bool PrintCurrentLocationDetail(LocationReportSources sources, QWidget *parent)
{
    LocationReportPrinter printer(sources);
    return printer.CurrentLocationDetail(parent);
}

} // namespace zul
