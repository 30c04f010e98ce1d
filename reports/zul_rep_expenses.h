#pragma once

#include "reports/expense_report_printer.h"
#include "reports/report_window.h"

#include <QDate>

namespace zul::grid {
class GridPrintLink;
}

namespace zul {

// The scopes of the expense reports, in the order of the scope list.
enum class ExpenseScope {
    CurrentSelected = 0,
    CurrentView = 1,
    VisibleExpenses = 2,
    DateRange = 3,
    AllExpenses = 4,
    TaxYearSummary = 5,
};
// The report types of the four scopes that offer them.
enum class ExpenseReportType { Detail = 0, Listing = 1 };

// What OK of the expense reports window asks for: scope and type indices as
// the lists hold them (-1 for none) and the date range.
struct ExpenseReportRequest
{
    int scope = -1;
    int type = -1;
    QDate rangeStart;
    QDate rangeEnd;
};

// Runs an expense report request exactly as OK of the window does: the date
// range and tax year filters of the expenses view, the detail and listing
// requests, the print of the current view through the expenses link (when
// one is given).
void RunExpenseReport(ExpenseReportPrinter &printer, grid::GridView &grid, grid::GridPrintLink *link,
                      const ExpenseReportRequest &request, QWidget *parent);

// "Expense Reports": scope, type, orientation and date range of the expense
// reports; OK prints and keeps the window open. The sources name the
// expenses grid.
class TfrmRepExpenses : public ReportWindow
{
    Q_OBJECT
public:
    TfrmRepExpenses(ExpenseReportSources sources, grid::GridPrintLink *expensesLink, QWidget *parent = nullptr);

    ExpenseReportPrinter &printer() { return m_printer; }

protected:
    void ScopeChanged() override;
    void TypeChanged() override;
    void PrintChosen() override;

private:
    void updateOkAndHint();

    ExpenseReportSources m_sources;
    grid::GridPrintLink *m_link;
    ExpenseReportPrinter m_printer;
};

// The detailed report of the expenses cursor's current record as it stands
// (an expense being edited prints the values shown), for the expense
// editor's print button. False when the output failed.
bool PrintCurrentExpenseDetail(ExpenseReportSources sources, QWidget *parent);

} // namespace zul
