#pragma once

#include "platform/dbengine/definitions.h"
#include "reports/class_sum.h"
#include "reports/record_scope.h"
#include "reports/report_framework.h"

#include <QList>
#include <QString>

namespace dbengine {
class Cursor;
}

namespace zul::grid {
class GridView;
}

namespace zul {

// What the expense reports read: the expenses cursor, the expenses grid of
// the main window (the reports of a scope walk its rows; the report of the
// current expense needs none) and the program's report system.
struct ExpenseReportSources
{
    dbengine::Cursor &expenses;
    ReportFramework &framework;
    grid::GridView *grid = nullptr;
};

// One column of the expense listing: its label and field, where it starts
// and on which line of an entry (1 for the first).
struct ExpenseListingColumn
{
    QString label;
    QString field;
    double x = 0.0;
    int line = 1;
};
using ExpenseListingColumns = QList<ExpenseListingColumn>;

// The listing columns in their order, each as wide as the larger of its bold
// label and a sample of its field's width (plus a tenth of an inch). A column
// that would reach R starts a further line of the entry, 1 inch right of L.
// A text field's sample is a fixed string of its declared size, so a listing
// is laid out the same on every page and in every run.
ExpenseListingColumns InitializeListingReportColumnsArray(ReportCanvas &canvas, const PrintArea &area,
                                                          const dbengine::TableDef &table);

// The totals of the listing: all and reimbursed amounts and miles.
struct ExpenseListingSums
{
    TSumReal amounts;
    TSumReal reimbursedAmounts;
    TSumInt miles;
    TSumInt reimbursedMiles;
    void Reset();
};

// Prints the expense reports: the detailed report of each expense, the
// listing closed by its totals, the detail of the current expense alone.
class ExpenseReportPrinter
{
public:
    explicit ExpenseReportPrinter(ExpenseReportSources sources);

    // The detail request of a scope: its pre-checks and the reset of the
    // view before every expense is printed, then the job.
    void DetailRequest(ReportScope scope, QWidget *parent);
    // The listing of a scope with its totals.
    void ListingRequest(ReportScope scope, QWidget *parent);
    // The detailed report of the expenses cursor's current record.
    bool CurrentExpenseDetail(QWidget *parent);

    const ExpenseListingSums &sums() const { return m_sums; }

    // The parts of a job's body.
    void PrintExpenseDetail(ReportCanvas &canvas);
    void PrintListingEntry(ReportCanvas &canvas);
    void PrintListingTotals(ReportCanvas &canvas);

private:
    void PrintListingHeader(ReportCanvas &canvas);
    QString expenseText(const QString &field) const;
    QString expenseRaw(const QString &field) const;
    void printBold(ReportCanvas &canvas, const QString &text, double x);

    ExpenseReportSources m_sources;
    const PrintArea &m_area;
    ExpenseListingSums m_sums;
    // The column positions of the page being printed.
    ExpenseListingColumns m_columns;
};

} // namespace zul
