/*
 * Prints game reports from the choices made in a window: a scope, a report type, a date range and
 * a summary box. Scope and type changes keep the type list, the date fields, the box, OK and the
 * hint in step with each other. OK gathers them into a request for RunGameReport, which calls the
 * printer directly, prints the current view through the link, or first sets a date filter on the
 * grid and then prints the visible games. An index that fits no case ends in one shared error
 * message.
 */
#include "reports/zul_rep_game.h"

#include "database/table_names.h"
#include "foundation/common_vars.h"
#include "foundation/messages.h"
#include "platform/grid/grid_view.h"
#include "reports/current_view_print.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace zul {

namespace {

// The index in this list is cast to and from GameScope, so entry 5, "Tax Summary", has to stay
// GameScope::TaxSummary. The hint lists below follow the same order.
const QStringList Scopes{QStringLiteral("Current/Selected Record(s)"), QStringLiteral("Current View"),
                         QStringLiteral("Visible Games"), QStringLiteral("Games Within Date Range"),
                         QStringLiteral("All Games"), QStringLiteral("Tax Summary")};

// False for the scopes whose output is fixed; ScopeChanged then empties the type list.
bool offersTypes(int scope)
{
    return scope != int(GameScope::CurrentView) && scope != int(GameScope::TaxSummary);
}

// The checks run from the widest to the narrowest: no scope, then the scopes without types, then a
// missing type. The lists are reached only when both indices are needed.
QString hintFor(int scope, int type)
{
    if (scope < 0)
        return {};
    if (scope == int(GameScope::CurrentView))
        return QStringLiteral("Print an exact representation of the currently displayed Games view.");
    if (scope == int(GameScope::TaxSummary))
        return QStringLiteral("Print a summary or non-reimbursable Games for the year selected in Range Start");
    if (type < 0)
        return QStringLiteral("No report type is selected.");
    // The empty second entry keeps the positions equal to the scope values, so that VisibleGames
    // (2) finds the third text.
    static const QStringList detail{
        QStringLiteral("Print a detailed report for the current or all selected Games. This will generate a separate "
                       "report for each Game."),
        {},
        QStringLiteral("Print detailed information for all of the Games displayed in the view (grouped or filtered records)."),
        QStringLiteral("Print a detailed report for the specified date range. This will generate a separate report for "
                       "each Game."),
        QStringLiteral("Print a detailed report for all Games. This will generate a separate report for each Game."),
    };
    static const QStringList listing{
        QStringLiteral("Print a listing of all selected Games."),
        {},
        QStringLiteral("Print a simple listing of all of the Games displayed in the view (grouped or filtered records)."),
        QStringLiteral("Print a listing report for the specified date range"),
        QStringLiteral("Print a listing of all Games."),
    };
    // Each type other than Detail falls to the listing hints. Scope 4 with type 0 gives the detail
    // hint for all games.
    return (type == int(GameReportType::Detail) ? detail : listing).value(scope);
}

// The type is added only when there is one: scope 2 with type 5 reads "2:5", while scope 9 with
// type -1 reads just "9".
void invalidOption(const GameReportRequest &request)
{
    const QString text = request.type < 0
                             ? QStringLiteral("Game Report Error: Invalid case option %1").arg(request.scope)
                             : QStringLiteral("Game Report Error: Invalid case option %1:%2").arg(request.scope).arg(request.type);
    Messages::error(text);
}

// Takes the whole request, not just the type, because a listing also needs the summary flag and
// the error text needs the scope. The detail report does not use the flag.
void runType(GameReportPrinter &printer, ReportScope scope, const GameReportRequest &request, QWidget *parent)
{
    switch (request.type) {
    case int(GameReportType::Detail):
        printer.DetailRequest(scope, parent);
        return;
    case int(GameReportType::Listing):
        printer.ListingRequest(scope, request.includeSummary, parent);
        return;
    default:
        invalidOption(request);
    }
}

// The games of a date range, both ends included.
QList<grid::FilterCondition> gameDateRange(const QDate &start, const QDate &end)
{
    return {{fields::GameDate, grid::FilterOperator::GreaterOrEqual, start, {}, {}},
            {fields::GameDate, grid::FilterOperator::LessOrEqual, end, {}, {}}};
}

} // namespace

void RunGameReport(GameReportPrinter &printer, grid::GridView &grid, grid::GridPrintLink *link,
                   const GameReportRequest &request, QWidget *parent)
{
    switch (request.scope) {
    case int(GameScope::CurrentSelected):
        runType(printer, ReportScope::rsSelected, request, parent);
        return;
    case int(GameScope::CurrentView):
        if (link)
            PrintCurrentView(*link, GamesLinkKey(), QStringLiteral("All Games"), parent);
        return;
    case int(GameScope::VisibleGames):
        runType(printer, ReportScope::rsVisible, request, parent);
        return;
    case int(GameScope::DateRange): {
        QDate start = request.rangeStart;
        QDate end = request.rangeEnd;
        // Start 31 May with end 1 May becomes 1 to 31 May after the message. Equal dates are left
        // alone and select that single day.
        if (end < start) {
            Messages::information(QStringLiteral("Range End Date cannot be before Range Start Date. Swaping dates."));
            std::swap(start, end);
        }
        // Must stay a named local: it has to outlive the runType call, which prints what the
        // filtered view shows.
        const ScopedViewFilter filter(grid, gameDateRange(start, end));
        runType(printer, ReportScope::rsVisible, request, parent);
        return;
    }
    case int(GameScope::AllGames):
        runType(printer, ReportScope::rsAll, request, parent);
        return;
    case int(GameScope::TaxSummary): {
        // The year of the start date is widened to whole-year bounds: 15 June 2023 selects 1
        // January to 31 December 2023. The range end plays no part.
        const int year = request.rangeStart.year();
        const ScopedViewFilter filter(grid, gameDateRange(QDate(year, 1, 1), QDate(year, 12, 31)));
        // The summary is asked for with a fixed true, whatever the request's includeSummary says.
        printer.ListingRequest(ReportScope::rsVisible, true, parent);
        return;
    }
    default:
        invalidOption(request);
    }
}

// The box starts off and disabled because no listing has been picked yet. It has this window as
// its parent, which deletes it.
TfrmRepGames::TfrmRepGames(GameReportSources sources, grid::GridPrintLink *gamesLink, QWidget *parent)
    : ReportWindow(QStringLiteral("Game Reports"), Scopes, true, sources.framework, parent)
    , m_sources(sources)
    , m_link(gamesLink)
    , m_printer(sources)
{
    setObjectName(QStringLiteral("frmRepGames"));
    chkIncludeSummary = new QCheckBox(QStringLiteral("Include summary data (income/expense) in listing report"), this);
    chkIncludeSummary->setObjectName(QStringLiteral("chkIncludeSummary"));
    chkIncludeSummary->setEnabled(false);
    chkIncludeSummary->setChecked(false);
    optionsLayout()->addWidget(chkIncludeSummary);
}

void TfrmRepGames::ScopeChanged()
{
    const int scope = scopeIndex();
    if (scope < 0)
        return;
    setTypes(offersTypes(scope) ? QStringList{QStringLiteral("Detail"), QStringLiteral("Listing")} : QStringList{});
    setRangeEnabled(scope == int(GameScope::DateRange) || scope == int(GameScope::TaxSummary),
                    scope == int(GameScope::DateRange));
    // This comes after setTypes so that the tick for the tax summary is the last word on the box.
    // There the tick only shows what will be printed, and the user cannot change it.
    chkIncludeSummary->setEnabled(false);
    chkIncludeSummary->setChecked(scope == int(GameScope::TaxSummary));
    updateOkAndHint();
}

void TfrmRepGames::TypeChanged()
{
    // Only a listing can carry the summary. Leaving the listing type also clears the tick, so that
    // a disabled box does not pass an old choice on to PrintChosen.
    chkIncludeSummary->setEnabled(typeIndex() == int(GameReportType::Listing));
    if (!chkIncludeSummary->isEnabled())
        chkIncludeSummary->setChecked(false);
    updateOkAndHint();
}

void TfrmRepGames::updateOkAndHint()
{
    const int scope = scopeIndex();
    // The scope alone is enough for the two fixed reports; for the rest a type index of 0 or more
    // is required.
    setOkEnabled(scope == int(GameScope::CurrentView) || scope == int(GameScope::TaxSummary) || typeIndex() >= 0);
    PanelHint->setText(hintFor(scope, typeIndex()));
}

void TfrmRepGames::PrintChosen()
{
    // The values follow the member order of GameReportRequest, with the summary flag between the
    // type and the dates.
    const GameReportRequest request{scopeIndex(), typeIndex(), chkIncludeSummary->isChecked(), editRangeStart->date(),
                                    editRangeEnd->date()};
    RunGameReport(m_printer, *m_sources.grid, m_link, request, this);
}

// The printer lives only for this call and works from the given sources, apart from any open
// reports window.
bool PrintCurrentGameDetail(GameReportSources sources, QWidget *parent)
{
    GameReportPrinter printer(sources);
    return printer.CurrentGameDetail(parent);
}

} // namespace zul
