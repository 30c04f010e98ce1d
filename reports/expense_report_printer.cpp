/*
 * Lays out expenses on a canvas, either as a detail section for each expense or as a column
 * listing closed by totals. A request builds a job whose body walks the grid rows of a scope, and
 * the printing methods read whatever record the expenses cursor stands on at that moment. In a
 * listing, the header computes m_columns, which the entries then follow, so it has to run before
 * them. The entries also feed m_sums, which the body resets before the walk and the totals read
 * after it.
 */
#include "reports/expense_report_printer.h"

#include "database/table_names.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "platform/dbengine/cursor.h"
#include "reports/print_memo.h"
#include "reports/report_fields.h"

#include <algorithm>
#include <cmath>
#include <array>

namespace zul {

namespace {

const QString NoExpensesSelected = QStringLiteral("No Expenses selected.");
const QString NoExpensesAvailable = QStringLiteral("No Expenses available.");
const QString ExpAmount = QStringLiteral("ExpAmount");
const QString ExpNumMiles = QStringLiteral("ExpNumMiles");
const QString IsReimbursed = QStringLiteral("isReimbursed");

constexpr double ColumnGap = 0.1;
constexpr double WrapIndent = 1.0;

struct ListingField
{
    const char *label;
    const char *field;
};

// The order here is the order on paper. A field name serves twice: it finds the column's type in
// the table definition and its value in the record.
constexpr std::array<ListingField, 8> ExpenseListingFields{{{"Date", "ExpDate"},
                                                            {"Description", "Description"},
                                                            {"Amount", "ExpAmount"},
                                                            {"Reimbursed", "isReimbursed"},
                                                            {"Mileage", "IsMileageExpense"},
                                                            {"Miles", "ExpNumMiles"},
                                                            {"Category", "Category"},
                                                            {"Sport", "Sport"}}};

// A text standing for `length` characters of a field: the characters from
// '>' to 'y' in turn, a fair mix of narrow and wide letters.
QString sampleText(int length)
{
    // The sequence starts over after 60 characters: a length of 62 gives '>' to 'y' once, then '>'
    // and '?' again.
    constexpr int First = 62;
    constexpr int Count = 60;
    QString sample;
    sample.reserve(length);
    for (int i = 0; i < length; ++i)
        sample.append(QChar(First + i % Count));
    return sample;
}

// Picks the text a column is measured with from the field's declared type. A text field of size 30
// is measured with 30 characters, while a field the table lacks, or one of a type not listed, gets
// ten. For a date the format pattern itself is measured, not a formatted date.
QString sampleFor(const dbengine::TableDef &table, const QString &field)
{
    constexpr int OtherLength = 10;
    const int index = table.fieldIndex(field);
    if (index < 0)
        return sampleText(OtherLength);
    const dbengine::FieldDef &def = table.fields.at(index);
    switch (def.type) {
    case dbengine::FieldType::Text:
        return sampleText(def.size);
    case dbengine::FieldType::Integer:
        return QStringLiteral("0000");
    case dbengine::FieldType::Boolean:
        return QStringLiteral("False");
    case dbengine::FieldType::Currency:
        return QStringLiteral("$0000.00");
    case dbengine::FieldType::Date:
        return DisplayFormats::shortDateFormat();
    default:
        return sampleText(OtherLength);
    }
}

// The mileage rate as money: to the cent, or to a tenth of a cent when the
// rate has one ($0.485), so that miles times the rate give the amount shown.
QString rateText(const ReportRecord &record)
{
    const QVariant rate = FieldValue(record, QStringLiteral("ExpMileageRate"), {});
    // A missing rate gives an empty text instead of a zero amount.
    if (!rate.isValid() || rate.isNull())
        return {};
    // Counts tenths of a cent: 0.485 gives 485, whose last digit 5 asks for three decimals, while
    // 0.48 gives 480 and two. Rounding before the remainder keeps a product that lands just beside
    // a whole number from being cut down to the one below.
    const double tenths = rate.toDouble() * 1000.0;
    const bool finerThanCents = std::llround(tenths) % 10 != 0;
    return DisplayFormats::formatCurrency(rate.toDouble(), finerThanCents ? 3 : 2);
}

QString distanceUnit()
{
    const QString unit = Config().DistanceUnit;
    return unit.isEmpty() ? QStringLiteral("Miles") : unit;
}

} // namespace

void ExpenseListingSums::Reset()
{
    amounts.Reset();
    reimbursedAmounts.Reset();
    miles.Reset();
    reimbursedMiles.Reset();
}

// Places the columns from left to right and wraps them where they would touch the right edge. With
// left 0.5 and right 8.0, a column 1.0 wide due at 7.2 would end at 8.2, so it moves to the next
// line at 1.5 and the following one starts at 2.5. A column that ends exactly on the right edge
// wraps too.
ExpenseListingColumns InitializeListingReportColumnsArray(ReportCanvas &canvas, const PrintArea &area,
                                                          const dbengine::TableDef &table)
{
    WriteLog(QStringLiteral("Entering InitializeListingReportColumnsArray"));
    ExpenseListingColumns columns;
    double x = area.left;
    int line = 1;
    // Widths depend on the canvas's current font, so the font of the entries must be set before
    // anything is measured.
    ReportFramework::SetBodyFont(canvas);
    for (const ListingField &pair : ExpenseListingFields) {
        ExpenseListingColumn column{QString::fromLatin1(pair.label), QString::fromLatin1(pair.field)};
        WriteLog(QStringLiteral("Calculating widths for %1").arg(column.field));
        // The header prints labels in bold and the entries print values in regular weight, so each
        // is measured as it will appear.
        canvas.setBold(true);
        const double labelWidth = canvas.textWidth(column.label);
        canvas.setBold(false);
        const double sampleWidth = canvas.textWidth(sampleFor(table, column.field));
        const double width = std::max(labelWidth, sampleWidth) + ColumnGap;
        if (x + width >= area.right) {
            ++line;
            column.x = area.left + WrapIndent;
            x = column.x + width;
        } else {
            column.x = x;
            x += width;
        }
        column.line = line;
        columns.append(column);
    }
    WriteLog(QStringLiteral("Leaving InitializeListingReportColumnsArray"));
    return columns;
}

// The print area is held by reference, as are the cursor and the framework, so all of them must
// outlive the printer.
ExpenseReportPrinter::ExpenseReportPrinter(ExpenseReportSources sources)
    : m_sources(sources)
    , m_area(sources.framework.area())
{
}

QString ExpenseReportPrinter::expenseText(const QString &field) const
{
    return FieldText(CursorRecord(m_sources.expenses), field, {});
}

// Raw text differs from expenseText() in how a Boolean reads: the callers compare the raw form
// with "True" and the display form with "Yes". Swapping one method for the other makes such a test
// fail silently.
QString ExpenseReportPrinter::expenseRaw(const QString &field) const
{
    return FieldRaw(CursorRecord(m_sources.expenses), field, {});
}

void ExpenseReportPrinter::printBold(ReportCanvas &canvas, const QString &text, double x)
{
    canvas.setBold(true);
    canvas.printLeft(text, x);
    canvas.setBold(false);
}

// ---- detail ----

void ExpenseReportPrinter::DetailRequest(ReportScope scope, QWidget *parent)
{
    // The grid pointer is null by default and is dereferenced at once, so the sources must carry a
    // grid before a scope is requested.
    grid::GridView &grid = *m_sources.grid;
    if (scope == ReportScope::rsSelected && ScopeRowCount(grid, scope) <= 0) {
        Messages::information(QStringLiteral("No expenses selected."));
        return;
    }
    if (scope == ReportScope::rsVisible && ScopeRowCount(grid, scope) <= 0) {
        Messages::information(QStringLiteral("No expenses available for printing."));
        return;
    }
    if (scope == ReportScope::rsAll
        && !ResetViewForAllRecords(grid, QStringLiteral("Printing all expenses will reset the current view, removing "
                                                        "any filters and/or groupings you have set.%1Are you sure you "
                                                        "want to do this?")))
        return;
    ReportSystem job = m_sources.framework.newJob({}, [this, scope](ReportCanvas &canvas) {
        WalkScope(*m_sources.grid, scope, {NoExpensesSelected, NoExpensesAvailable}, [&](int index, int count) {
            PrintExpenseDetail(canvas);
            // Breaks pages between expenses: with a count of 3, indexes 0 and 1 are followed by a
            // new page and index 2 is not.
            if (index != count - 1)
                canvas.newPage();
        });
    });
    m_sources.framework.run(job, parent);
}

bool ExpenseReportPrinter::CurrentExpenseDetail(QWidget *parent)
{
    ReportSystem job = m_sources.framework.newJob({}, [this](ReportCanvas &canvas) { PrintExpenseDetail(canvas); });
    return m_sources.framework.run(job, parent);
}

void ExpenseReportPrinter::PrintExpenseDetail(ReportCanvas &canvas)
{
    const double L = m_area.left;
    ReportFramework::SetHeadingFont(canvas);
    printBold(canvas, QStringLiteral("Expense: %1").arg(expenseText(fields::Description)), L);
    ReportFramework::SetBodyFont(canvas);
    canvas.newLine();
    canvas.newLine();

    const QStringList labels{QStringLiteral("Expense Type:"), QStringLiteral("Expense Date:"),
                             QStringLiteral("Expense Amount:"), QStringLiteral("Sport:"),
                             QStringLiteral("Category:"), QStringLiteral("Notes:")};
    double widest = 0.0;
    for (const QString &label : labels)
        widest = std::max(widest, canvas.textWidth(label));
    // The widest label fixes one column for the values: with L at 0.5 and a label 1.2 wide, they
    // start at 1.95. The notes use the same column.
    const double indent = L + widest + 0.25;

    const bool mileage = expenseText(QStringLiteral("IsMileageExpense")) == QLatin1String("Yes");
    const bool reimbursed = expenseText(IsReimbursed) == QLatin1String("Yes");
    QString type = mileage ? QStringLiteral("Mileage Expense") : QStringLiteral("Expense");
    if (reimbursed)
        type = QStringLiteral("Reimbursable ") + type;
    QString amount = expenseText(ExpAmount);
    // A mileage expense shows how its amount came about, such as "$24.25 (50 Miles at
    // $0.485/each)". One arg() call fills all four markers, so a percent sign in the configured
    // unit is not taken for a marker.
    if (mileage)
        amount = QStringLiteral("%1 (%2 %3 at %4/each)")
                     .arg(amount, expenseText(ExpNumMiles), distanceUnit(), rateText(CursorRecord(m_sources.expenses)));

    const QList<std::pair<QString, QString>> lines{{labels.at(0), type},
                                                   {labels.at(1), expenseText(fields::ExpDate)},
                                                   {labels.at(2), amount},
                                                   {labels.at(3), expenseText(fields::Sport)},
                                                   {labels.at(4), expenseText(fields::Category)}};
    for (const auto &[label, value] : lines) {
        // A blank value drops its label and its line as well, so the rows below move up.
        if (value.trimmed().isEmpty())
            continue;
        printBold(canvas, label, L);
        canvas.printLeft(value, indent);
        canvas.newLine();
    }
    PrintMemoField(canvas, m_area, expenseRaw(QStringLiteral("Notes")), labels.at(5), indent, true, true);
}

// ---- listing ----

void ExpenseReportPrinter::PrintListingHeader(ReportCanvas &canvas)
{
    const double L = m_area.left;
    m_sources.framework.RvSystemPrintHeader(canvas);
    // Computed before the heading font is set, because measuring leaves the canvas in the body
    // font.
    m_columns = InitializeListingReportColumnsArray(canvas, m_area, m_sources.expenses.tableDef());
    ReportFramework::SetHeadingFont(canvas);
    canvas.setBold(true);
    canvas.printLeft(QStringLiteral("Expense Listing"), L);
    DrawThickRule(canvas, L, canvas.lineBottom(), m_area.right, canvas.lineBottom());
    canvas.newLine();
    ReportFramework::SetBodyFont(canvas);
    canvas.setBold(true);
    int line = 1;
    for (const ExpenseListingColumn &column : std::as_const(m_columns)) {
        // A wrap raises the line number by one, so a single newLine() is enough whenever the
        // number changes.
        if (column.line != line)
            canvas.newLine();
        line = column.line;
        canvas.printLeft(column.label, column.x);
    }
    canvas.setBold(false);
    DrawThickRule(canvas, L, canvas.lineBottom(), m_area.right, canvas.lineBottom());
    canvas.newLine();
}

void ExpenseReportPrinter::ListingRequest(ReportScope scope, QWidget *parent)
{
    ReportSystem job = m_sources.framework.newJob([this](ReportCanvas &canvas) { PrintListingHeader(canvas); },
                                                  [this, scope](ReportCanvas &canvas) {
                                                      // Resetting inside the body rather than before the
                                                      // job means that a body run again starts from zero
                                                      // instead of doubling the totals.
                                                      m_sums.Reset();
                                                      WalkScope(*m_sources.grid, scope,
                                                                {NoExpensesSelected, NoExpensesAvailable},
                                                                [&](int, int) { PrintListingEntry(canvas); });
                                                      PrintListingTotals(canvas);
                                                  });
    m_sources.framework.run(job, parent);
}

void ExpenseReportPrinter::PrintListingEntry(ReportCanvas &canvas)
{
    // The line count of an entry is the line of its last column; an entry
    // is never split across pages.
    const int lines = m_columns.isEmpty() ? 1 : m_columns.constLast().line;
    // Two lines stay free at the bottom: a two-line entry fits when four lines are left and moves
    // to a new page when three are. The break must come before the loop below, since the page
    // header replaces m_columns.
    if (lines > canvas.linesLeft() - 2)
        canvas.newPage();
    int line = 1;
    for (const ExpenseListingColumn &column : std::as_const(m_columns)) {
        if (column.line != line)
            canvas.newLine();
        line = column.line;
        canvas.printLeft(expenseText(column.field), column.x);
    }
    canvas.newLine();

    // Text that is empty or not a number converts to 0, yet the entry is still counted, so the
    // count in the totals matches the entries printed.
    const double amount = expenseRaw(ExpAmount).toDouble();
    const QString milesText = expenseRaw(ExpNumMiles);
    const std::int32_t miles = milesText.isEmpty() ? 0 : milesText.toInt();
    m_sums.amounts.Add(amount);
    m_sums.miles.Add(miles);
    // A reimbursed expense enters both pairs of sums: 100 reimbursed and 40 not give 2 expenses
    // totaling 140 and 1 reimbursed totaling 100.
    if (expenseRaw(IsReimbursed) == QLatin1String("True")) {
        m_sums.reimbursedAmounts.Add(amount);
        m_sums.reimbursedMiles.Add(miles);
    }
}

void ExpenseReportPrinter::PrintListingTotals(ReportCanvas &canvas)
{
    const double L = m_area.left;
    // The blank line and the four totals stay together on a page; after a
    // full page of entries they would otherwise run off its bottom.
    EnsureLines(canvas, 5);
    canvas.newLine();
    // Amounts are shown with their counts, miles as plain totals. Expenses without miles were
    // added as 0, so a mileage count would only repeat the expense count.
    const QStringList totals{
        QStringLiteral("Expenses: %1 totaling %2").arg(m_sums.amounts.Count()).arg(m_sums.amounts.AsCurrencyText()),
        QStringLiteral("Reimbursed Expenses: %1 totaling %2")
            .arg(m_sums.reimbursedAmounts.Count())
            .arg(m_sums.reimbursedAmounts.AsCurrencyText()),
        QStringLiteral("Mileage Total: %1").arg(m_sums.miles.Total()),
        QStringLiteral("Reimbursed mileage total: %1").arg(m_sums.reimbursedMiles.Total())};
    for (const QString &total : totals) {
        canvas.printLeft(total, L);
        canvas.newLine();
    }
}

} // namespace zul
