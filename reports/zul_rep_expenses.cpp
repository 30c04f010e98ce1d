/*
 * Turns the scope and type picked in the expense reports window into a print. A new scope resets
 * the offered types and the date fields, and scope and type changes both decide again whether OK
 * is enabled and which hint shows. On OK the indices and dates become a request, and
 * RunExpenseReport maps its scope to a printer call, to a print of the view through the link, or
 * to a filter on the grid followed by a print of the visible records. Scope and type travel as
 * plain list indices, so list order and enum values have to agree.
 */
#include "reports/zul_rep_expenses.h"

#include "database/table_names.h"
#include "foundation/common_vars.h"
#include "foundation/messages.h"
#include "platform/grid/grid_view.h"
#include "reports/current_view_print.h"

#include <QDateEdit>
#include <QLabel>

namespace zul {

namespace {

// The position in this list is the scope value: "Within Date Range" at index 3 is
// ExpenseScope::DateRange. A new order here needs the same change in the enum and in the hint
// lists of hintFor.
const QStringList Scopes{QStringLiteral("Current/Selected Record(s)"), QStringLiteral("Current View"),
                         QStringLiteral("Visible Expenses"), QStringLiteral("Within Date Range"),
                         QStringLiteral("All Expenses"), QStringLiteral("Tax Year Summary")};

// Works by exclusion, so a scope added later offers types unless it is named here.
bool offersTypes(int scope)
{
    return scope != int(ExpenseScope::CurrentView) && scope != int(ExpenseScope::TaxYearSummary);
}

// The two scopes without types are answered before the type is tested; otherwise they would show
// the hint about a missing type.
QString hintFor(int scope, int type)
{
    if (scope < 0)
        return {};
    if (scope == int(ExpenseScope::CurrentView))
        return QStringLiteral("Print an exact representation of the currently displayed expenses view.");
    if (scope == int(ExpenseScope::TaxYearSummary))
        return QStringLiteral("Print a summary or non-reimbursable expenses for the year selected in Range Start");
    if (type < 0)
        return QStringLiteral("No report type is selected.");
    // Indexed by scope. The empty entry holds the place of CurrentView, which has returned above;
    // without it the later hints would move up by one.
    static const QStringList detail{
        QStringLiteral("Print a detailed report for the current or all selected expenses. This will generate a "
                       "separate report for each expense."),
        {},
        QStringLiteral("Print detailed information for all of the expenses displayed in the view (grouped or filtered "
                       "records)."),
        QStringLiteral("Print a detailed report for the specified date range. This will generate a separate report for "
                       "each expense."),
        QStringLiteral("Print a detailed report for all expenses. This will generate a separate report for each "
                       "Expense."),
    };
    static const QStringList listing{
        QStringLiteral("Print a listing of all selected expenses."),
        {},
        QStringLiteral("Print a simple listing of all of the expenses displayed in the view (grouped or filtered "
                       "records)."),
        QStringLiteral("Print a listing report for the specified date range"),
        QStringLiteral("Print a listing of all expenses."),
    };
    // Scope 3 with type 1 takes entry 3 of the listing hints. An index past the end gives an empty
    // string, because value() checks the range.
    return (type == int(ExpenseReportType::Detail) ? detail : listing).value(scope);
}

void runType(ExpenseReportPrinter &printer, ReportScope scope, int type, QWidget *parent)
{
    switch (type) {
    case int(ExpenseReportType::Detail):
        printer.DetailRequest(scope, parent);
        return;
    case int(ExpenseReportType::Listing):
        printer.ListingRequest(scope, parent);
        return;
    // A request without a type (-1) ends here with a message and prints nothing.
    default:
        Messages::error(QStringLiteral("Invalid Type Selection."));
    }
}

} // namespace

void RunExpenseReport(ExpenseReportPrinter &printer, grid::GridView &grid, grid::GridPrintLink *link,
                      const ExpenseReportRequest &request, QWidget *parent)
{
    switch (request.scope) {
    case int(ExpenseScope::CurrentSelected):
        runType(printer, ReportScope::rsSelected, request.type, parent);
        return;
    case int(ExpenseScope::CurrentView):
        if (link)
            PrintCurrentView(*link, ExpensesLinkKey(), QStringLiteral("Expenses"), parent);
        return;
    case int(ExpenseScope::VisibleExpenses):
        runType(printer, ReportScope::rsVisible, request.type, parent);
        return;
    case int(ExpenseScope::DateRange): {
        QDate start = request.rangeStart;
        QDate end = request.rangeEnd;
        // A reversed range is swapped, not refused: start 10 March and end 1 March prints 1 to 10
        // March, both days included. Only the local copies change, not the request.
        if (end < start) {
            Messages::information(QStringLiteral("Range End Date cannot be before Range Start Date. Swaping dates."));
            std::swap(start, end);
        }
        // The filter is a named local so that it lives until runType has returned. The printer is
        // then asked for the visible records, which is how the range reaches the report.
        const ScopedViewFilter filter(grid, {{fields::ExpDate, grid::FilterOperator::GreaterOrEqual, start, {}, {}},
                                             {fields::ExpDate, grid::FilterOperator::LessOrEqual, end, {}, {}}});
        runType(printer, ReportScope::rsVisible, request.type, parent);
        return;
    }
    case int(ExpenseScope::AllExpenses):
        runType(printer, ReportScope::rsAll, request.type, parent);
        return;
    // Only the year of the start date counts: 15 June 2023 filters on ExpYear equal to 2023. The
    // end date and the type are not read, as this scope prints a listing.
    case int(ExpenseScope::TaxYearSummary): {
        const ScopedViewFilter filter(
            grid, {{QStringLiteral("ExpYear"), grid::FilterOperator::Equal, request.rangeStart.year(), {}, {}}});
        printer.ListingRequest(ReportScope::rsVisible, parent);
        return;
    }
    default:
        Messages::error(QStringLiteral("Invalid Scope Selection in zul_rep_expense."));
    }
}

// The sources are also kept in m_sources because PrintChosen needs their grid for the filters.
TfrmRepExpenses::TfrmRepExpenses(ExpenseReportSources sources, grid::GridPrintLink *expensesLink, QWidget *parent)
    : ReportWindow(QStringLiteral("Expense Reports"), Scopes, true, sources.framework, parent)
    , m_sources(sources)
    , m_link(expensesLink)
    , m_printer(sources)
{
    setObjectName(QStringLiteral("frmRepExpenses"));
}

void TfrmRepExpenses::ScopeChanged()
{
    const int scope = scopeIndex();
    if (scope < 0)
        return;
    setTypes(offersTypes(scope) ? QStringList{QStringLiteral("Detail"), QStringLiteral("Listing")} : QStringList{});
    // The tax year summary takes its year from the start date alone, so the second flag is set
    // just for the date range.
    setRangeEnabled(scope == int(ExpenseScope::DateRange) || scope == int(ExpenseScope::TaxYearSummary),
                    scope == int(ExpenseScope::DateRange));
    updateOkAndHint();
}

void TfrmRepExpenses::TypeChanged()
{
    updateOkAndHint();
}

void TfrmRepExpenses::updateOkAndHint()
{
    const int scope = scopeIndex();
    // The two scopes without types can be printed at once; the others wait until a type is picked.
    setOkEnabled(scope == int(ExpenseScope::CurrentView) || scope == int(ExpenseScope::TaxYearSummary)
                 || typeIndex() >= 0);
    PanelHint->setText(hintFor(scope, typeIndex()));
}

void TfrmRepExpenses::PrintChosen()
{
    // The grid pointer is dereferenced whatever the scope, so the sources must name a grid even
    // when no filter is set.
    const ExpenseReportRequest request{scopeIndex(), typeIndex(), editRangeStart->date(), editRangeEnd->date()};
    RunExpenseReport(m_printer, *m_sources.grid, m_link, request, this);
}

// Builds a printer for this one call, so no reports window is needed.
bool PrintCurrentExpenseDetail(ExpenseReportSources sources, QWidget *parent)
{
    ExpenseReportPrinter printer(sources);
    return printer.CurrentExpenseDetail(parent);
}

} // namespace zul
