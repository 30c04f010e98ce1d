/*
 * Prints games as detail reports or as a compact listing with an optional summary. The fields of a
 * game come from the games cursor, while its expenses, sanctions and summary sums come from
 * queries by game key. All those queries share m_query, which a job's body creates before printing
 * and releases at its end; running the next one discards the last result, so a section must be
 * printed before another query starts. In a listing, the entries add to m_sums and the summary
 * prints it after the walk. The detail report totals its expenses in local sums and leaves m_sums
 * alone.
 */
#include "reports/game_report_printer.h"

#include "database/table_names.h"
#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"
#include "platform/grid/grid_view.h"
#include "reports/print_memo.h"
#include "reports/report_fields.h"

#include <algorithm>

namespace zul {

namespace {

const QString NoGamesSelected = QStringLiteral("No Games selected.");
const QString NoGamesAvailable = QStringLiteral("No Games available.");
// The marker stays open here; it stands for the name of the field being read.
const QString GameFieldLog = QStringLiteral("Getting Game field %1");

// The name after the colon must match the name bound later, here the value of fields::GameKey.
const QString ExpensesSql = QStringLiteral("SELECT * FROM zul_expenses e WHERE e.GameKey=:GameKey ORDER BY e.ExpDate");
const QString SanctionsSql =
    QStringLiteral("SELECT * FROM zul_sanctions s WHERE s.GameKey=:GameKey ORDER BY s.Period, s.Time");
// SUM over no rows yields one row holding NULL, not an empty result; querySum() reports both as no
// value.
const QString ExpenseTotalSql =
    QStringLiteral("SELECT SUM(ExpAmount) as ExpenseTotal FROM zul_expenses e WHERE e.GameKey=:GameKey");
const QString ExpenseTotalByReimbursedSql = QStringLiteral(
    "SELECT SUM(ExpAmount) as ExpenseTotal FROM zul_expenses e WHERE e.GameKey=:GameKey AND e.isReimbursed=:Reimbursed");
const QString MilesSql = QStringLiteral("SELECT SUM(ExpNumMiles) as MilesTotal FROM zul_expenses e WHERE e.GameKey=:GameKey");
const QString MilesByReimbursedSql = QStringLiteral(
    "SELECT SUM(ExpNumMiles) as MilesTotal FROM zul_expenses e WHERE e.GameKey=:GameKey AND e.isReimbursed=:Reimbursed");

// Lines kept free at the bottom of a page, and the lines an expense or a
// sanction needs below them.
constexpr int ReservedLines = 2;
// Together with the reserved lines, an expense or sanction starts on a page that has at least six
// lines left.
constexpr int EntryLines = 4;

struct ListingField
{
    const char *label;
    const char *field;
};

// Entries fill their grid row by row in this order, so inserting a field shifts all that follow
// it. The row count adapts to the array's size by itself.
constexpr std::array<ListingField, 11> GameListingColumns{{{"Date", "GameDate"},
                                                           {"Time", "GameTime"},
                                                           {"Location", "Location"},
                                                           {"Division", "Division"},
                                                           {"Sport", "Sport"},
                                                           {"Position", "Position"},
                                                           {"Organization", "OrgName"},
                                                           {"Association", "AssocName"},
                                                           {"Game Fee", "FeeAmount"},
                                                           {"Fee Paid", "FeePaid"},
                                                           {"Category", "Category"}}};

// Measures in the canvas's current font, so callers set the font first. An empty list gives 0.
double widestOf(const ReportCanvas &canvas, std::initializer_list<QString> texts)
{
    double widest = 0.0;
    for (const QString &text : texts)
        widest = std::max(widest, canvas.textWidth(text));
    return widest;
}

// Fills in the label but keeps a marker for the field name: "Expenses" gives "Getting Expenses
// field %1". Both values go into a single arg() call, which does not scan inserted text again;
// chained calls would replace the new %1.
FieldReadLog queryLog(const QString &label)
{
    return {QStringLiteral("Getting %1 field %2").arg(label, QStringLiteral("%1")), true};
}

} // namespace

// Loops over addresses so that the members themselves are cleared, not copies. A sum added to the
// struct has to be added to this list, or its value carries over into the next listing.
void ListingSums::Reset()
{
    for (TSumReal *sum : {&gameFees, &paidGameFees, &expenses, &reimbursedExpenses, &nonReimbursedExpenses, &miles,
                          &reimbursedMiles, &nonReimbursedMiles})
        sum->Reset();
}

ListingColumns CalculateListingColumnPositions(ReportCanvas &canvas, const PrintArea &area)
{
    WriteLog(QStringLiteral("Entering CalculateListingColumnPositions"));
    ListingColumns result;
    const double printWidth = canvas.pageWidth() - (area.left + area.marginRight);
    WriteLog(QStringLiteral("Print width: %1").arg(printWidth, 0, 'f', 6));
    // One column per full 3 inches; a narrower page still gets one.
    result.columns = std::max(1, int(printWidth / 3.0));
    const int fields = int(GameListingColumns.size());
    // Rounds up so that a partly filled last row still counts: 11 fields in 2 columns give 5 full
    // rows and one more.
    result.rows = fields / result.columns + (fields % result.columns != 0 ? 1 : 0);
    const double columnWidth = printWidth / result.columns;
    WriteLog(QStringLiteral("Number of columns: %1").arg(result.columns));
    WriteLog(QStringLiteral("Number of rows: %1").arg(result.rows));
    WriteLog(QStringLiteral("Column width: %1").arg(columnWidth, 0, 'f', 6));
    // The labels must be measured in the font the entries are printed in, and the canvas is left
    // in that font.
    ReportFramework::SetBodyFont(canvas);
    double labelWidth = 0.0;
    for (const ListingField &column : GameListingColumns)
        labelWidth = std::max(labelWidth, canvas.textWidth(QString::fromLatin1(column.label)));
    labelWidth += 0.1;
    WriteLog(QStringLiteral("Label width: %1").arg(labelWidth, 0, 'f', 6));
    WriteLog(QStringLiteral("Resizing array (arraySize = %1)").arg(result.columns));
    for (int k = 0; k < result.columns; ++k) {
        const double labelX = area.left + k * columnWidth;
        result.positions.append({labelX, labelX + labelWidth});
        WriteLog(QStringLiteral("colArray[%1, 0] = %2").arg(k).arg(labelX, 0, 'f', 6));
        WriteLog(QStringLiteral("colArray[%1, 1] = %2").arg(k).arg(labelX + labelWidth, 0, 'f', 6));
    }
    WriteLog(QStringLiteral("Leaving CalculateListingColumnPositions"));
    return result;
}

// The area is a reference into the framework, and the sources hold references too, so what they
// refer to must outlive the printer.
GameReportPrinter::GameReportPrinter(GameReportSources sources)
    : m_sources(sources)
    , m_area(sources.framework.area())
{
}

// Defined in this source, where dbengine::Query is a complete type, because destroying m_query has
// to delete one.
GameReportPrinter::~GameReportPrinter() = default;

// Reads from the record the games cursor stands on now. The typed form is meant for values that
// need formatting, such as dates, amounts and scores; the raw form is used for plain text such as
// names and places.
QString GameReportPrinter::gameText(const QString &field, bool typed) const
{
    const CursorRecord record(m_sources.games);
    const FieldReadLog log{GameFieldLog, true};
    return typed ? FieldText(record, field, log) : FieldRaw(record, field, log);
}

void GameReportPrinter::printBold(ReportCanvas &canvas, const QString &text, double x)
{
    canvas.setBold(true);
    canvas.printLeft(text, x);
    canvas.setBold(false);
}

// ---- detail ----

void GameReportPrinter::DetailRequest(ReportScope scope, QWidget *parent)
{
    // Dereferenced before any check, so a request by scope needs a grid in the sources.
    grid::GridView &grid = *m_sources.grid;
    if (scope == ReportScope::rsSelected && ScopeRowCount(grid, scope) <= 0) {
        Messages::information(NoGamesSelected);
        return;
    }
    if (scope == ReportScope::rsVisible && ScopeRowCount(grid, scope) <= 0) {
        Messages::information(QStringLiteral("No Games available for printing."));
        return;
    }
    if (scope == ReportScope::rsAll
        && !ResetViewForAllRecords(grid, QStringLiteral("Printing all Games will reset the current view, removing any "
                                                        "filters and/or groupings you have set.%1Are you sure you "
                                                        "want to do this?")))
        return;
    // Asked once before the job exists, so one answer holds for every game of the scope. Cancel
    // ends the request without a job.
    const std::optional<GameDetailOptions> details = m_sources.framework.askGameDetails(parent);
    if (!details)
        return;
    runDetailJob(scope, *details, parent);
}

void GameReportPrinter::runDetailJob(ReportScope scope, const GameDetailOptions &details, QWidget *parent)
{
    // The options are captured by value, since the body must not depend on the caller's variable.
    ReportSystem job = m_sources.framework.newJob({}, [this, scope, details](ReportCanvas &canvas) {
        // The section printers use m_query without checking the pointer, so it must exist before
        // the first game is printed.
        m_query = std::make_unique<dbengine::Query>(m_sources.database);
        WalkScope(*m_sources.grid, scope, {NoGamesSelected, NoGamesAvailable}, [&](int index, int count) {
            PrintGameDetail(canvas, details);
            // No page is started after the last index: with a count of 2, the break follows index
            // 0 and not index 1.
            if (index != count - 1)
                canvas.newPage();
        });
        m_query.reset();
    });
    m_sources.framework.run(job, parent);
}

bool GameReportPrinter::CurrentGameDetail(QWidget *parent)
{
    // A false result therefore means either that the choice was cancelled or that the framework's
    // run returned false.
    const std::optional<GameDetailOptions> details = m_sources.framework.askGameDetails(parent);
    if (!details)
        return false;
    ReportSystem job = m_sources.framework.newJob({}, [this, details](ReportCanvas &canvas) {
        m_query = std::make_unique<dbengine::Query>(m_sources.database);
        PrintGameDetail(canvas, *details);
        m_query.reset();
    });
    return m_sources.framework.run(job, parent);
}

// Prints one game from top to bottom: a block of fields in two columns between two rules, then the
// sections chosen in the details. Every section leaves the canvas on a fresh line for the next
// one. The method relies on the games cursor standing on the right record and on m_query being
// created by the job.
void GameReportPrinter::PrintGameDetail(ReportCanvas &canvas, const GameDetailOptions &details)
{
    const double L = m_area.left;
    const double mid = m_area.mid();
    const double ruleEnd = m_area.right - m_area.marginRight;
    // Set before the measuring below, which would otherwise use whatever font the previous game or
    // page left behind.
    ReportFramework::SetBodyFont(canvas);
    const double indent = L
                          + widestOf(canvas, {QStringLiteral("Game Details:"), QStringLiteral("Income:"),
                                              QStringLiteral("Expenses:"), QStringLiteral("Sanctions:"),
                                              QStringLiteral("Notes:")})
                          + 0.25;
    // Stays false when the key does not convert to a number. Expenses and sanctions are then left
    // out, as they cannot be looked up, while the rest of the report still prints.
    bool keyRead = false;
    const qint32 gameKey = FieldValue(CursorRecord(m_sources.games), fields::GameKey, {GameFieldLog, true}).toInt(&keyRead);

    ReportFramework::SetHeadingFont(canvas);
    printBold(canvas, QStringLiteral("Game Report"), L);
    canvas.newLine();
    canvas.newLine();
    ReportFramework::SetBodyFont(canvas);
    DrawRule(canvas, L, canvas.lineTop(), ruleEnd, canvas.lineTop());

    // Adds the score when there is one: "Home: Lions (score: 3)", otherwise "Home: Lions". The
    // values are filled in by one arg() call, so a percent sign in a team name stays as it is.
    const auto withScore = [this](const QString &caption, const QString &side, const QString &scoreField) {
        const QString score = gameText(scoreField);
        const QString name = gameText(side, false);
        return score.isEmpty() ? QStringLiteral("%1: %2").arg(caption, name)
                               : QStringLiteral("%1: %2 (score: %3)").arg(caption, name, score);
    };
    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Date: %1").arg(gameText(QStringLiteral("GameDate"))),
         QStringLiteral("Sport: %1").arg(gameText(QStringLiteral("Sport"), false))},
        {QStringLiteral("Time: %1 (%2 minutes)").arg(gameText(QStringLiteral("GameTime")), gameText(QStringLiteral("Duration"))),
         QStringLiteral("Division: %1").arg(gameText(QStringLiteral("Division"), false))},
        {QStringLiteral("Location: %1").arg(gameText(QStringLiteral("Location"), false)),
         QStringLiteral("Position: %1").arg(gameText(QStringLiteral("Position"), false))},
        {withScore(QStringLiteral("Home"), QStringLiteral("Home"), QStringLiteral("HomeScore")),
         withScore(QStringLiteral("Visitor"), QStringLiteral("Visitor"), QStringLiteral("VisitorScore"))},
        {QStringLiteral("Organization: %1").arg(gameText(QStringLiteral("OrgName"), false)),
         QStringLiteral("Association: %1").arg(gameText(QStringLiteral("AssocName"), false))},
        {QStringLiteral("Category: %1").arg(gameText(QStringLiteral("Category"), false)),
         QStringLiteral("Game Number: %1").arg(gameText(QStringLiteral("GameNumber"), false))},
        {QStringLiteral("Contracted: %1").arg(gameText(QStringLiteral("Contracted"))), QString()},
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        canvas.printLeft(rows.at(i).first, L);
        // The row for Contracted has no right half. The other rows carry a caption there and print
        // it even when the value is empty.
        if (!rows.at(i).second.isEmpty())
            canvas.printLeft(rows.at(i).second, mid);
        // The last row gets no line break, so the rule below is drawn at the bottom of that row
        // and not one line lower.
        if (i < rows.size() - 1)
            canvas.newLine();
    }
    DrawRule(canvas, L, canvas.lineBottom(), ruleEnd, canvas.lineBottom());
    canvas.newLine();
    canvas.newLine();

    if (details.income) {
        printBold(canvas, QStringLiteral("Income:"), L);
        const QString fee = gameText(QStringLiteral("FeeAmount"));
        const bool paid = FieldValue(CursorRecord(m_sources.games), QStringLiteral("FeePaid"), {GameFieldLog, true}).toBool();
        // The date is read for a paid fee alone, so a date left on an unpaid game does not appear.
        // A paid fee without a date prints as "(Paid)".
        const QString paidDate = paid ? gameText(QStringLiteral("FeePaidDate")) : QString();
        QString line;
        if (!paid)
            line = QStringLiteral("Game Fee: %1 (Unpaid)").arg(fee);
        else if (paidDate.isEmpty())
            line = QStringLiteral("Game Fee: %1 (Paid)").arg(fee);
        else
            line = QStringLiteral("Game Fee: %1 (Paid %2)").arg(fee, paidDate);
        canvas.printLeft(line, indent);
        canvas.newLine();
        canvas.newLine();
    }
    // The query runs directly before its printer because the sanctions below reuse the same object
    // and replace its result.
    if (keyRead && details.expenses) {
        RunReportQuery(ExpensesSql, QStringLiteral("Expenses"), tables::Expenses, gameKey);
        PrintGameExpenses(canvas);
    }
    if (keyRead && details.sanctions) {
        RunReportQuery(SanctionsSql, QStringLiteral("Sanctions"), tables::Sanctions, gameKey);
        PrintGameSanctions(canvas);
    }
    if (details.notes) {
        // Trimmed first, so notes made of blanks print neither text nor label.
        const QString notes = gameText(QStringLiteral("Notes"), false).trimmed();
        if (!notes.isEmpty())
            PrintMemoField(canvas, m_area, notes, QStringLiteral("Notes:"), indent, true, true);
    }
}

// Loads one section's records into m_query for the printer that follows. An engine error is logged
// and shown but does not leave this method, so the report continues; the printers test isOpen()
// and skip a section whose query did not open.
void GameReportPrinter::RunReportQuery(const QString &sql, const QString &label, const QString &table, qint32 gameKey)
{
    WriteLog(QStringLiteral("Processing %1 records (GameKey = %2)").arg(label).arg(gameKey));
    // The old result, text and bindings go before the new statement is set, so no value bound for
    // an earlier query is left over. Binding has to follow setSql(), as the markers belong to the
    // statement.
    m_query->close();
    m_query->setSql(QString());
    m_query->clearBindings();
    WriteLog(QStringLiteral("Query: %1").arg(sql));
    m_query->setSql(sql);
    m_query->bindValue(fields::GameKey, gameKey);
    // Cleared ahead of the lookup, so a failure cannot leave the previous section's table
    // definition in place for the new records.
    m_queryTable = {};
    try {
        // If the lookup throws, open() is not reached and the query stays closed from above.
        m_queryTable = m_sources.database.tableDef(table);
        m_query->open();
    } catch (const dbengine::EngineError &error) {
        const QString message = QStringLiteral("Error: %1").arg(error.message());
        WriteLog(message);
        Messages::error(message);
    }
    // A closed query is reported as 0 records instead of being asked for its count.
    WriteLog(QStringLiteral("Located %1 records in %2").arg(m_query->isOpen() ? m_query->recordCount() : 0).arg(label));
}

// A section's heading ("Expenses:", "Sanctions:") over a rule; printed
// again at the top of each page the section continues on.
void GameReportPrinter::finishEntry(ReportCanvas &canvas, const QString &notes, double notesX)
{
    // Ends one expense or sanction. The caller stops on the entry's last printed line without a
    // line break, so notes first need a line of their own. The closing rule is drawn with or
    // without notes, and the canvas then moves on for the next entry.
    if (!notes.trimmed().isEmpty()) {
        canvas.newLine();
        PrintMemoField(canvas, m_area, notes.trimmed(), QStringLiteral("Notes:"), notesX, true, false);
    }
    DrawRule(canvas, m_area.left, canvas.lineBottom(), m_area.right - m_area.marginRight, canvas.lineBottom());
    canvas.newLine();
}

// Used at the start of a section and again after a page break within it. The rule lies at the top
// of the line below the heading, which is where the first entry begins.
void GameReportPrinter::printSectionHeading(ReportCanvas &canvas, const QString &heading)
{
    printBold(canvas, heading, m_area.left);
    canvas.newLine();
    DrawRule(canvas, m_area.left, canvas.lineTop(), m_area.right - m_area.marginRight, canvas.lineTop());
}

void GameReportPrinter::PrintGameExpenses(ReportCanvas &canvas)
{
    // With no records, or after a failed query, the whole section disappears, heading and totals
    // included.
    if (!m_query->isOpen() || m_query->isEmpty())
        return;
    const double L = m_area.left;
    const double labelWidth = widestOf(canvas, {QStringLiteral("Date:"), QStringLiteral("Amount:"),
                                                QStringLiteral("Description:"), QStringLiteral("Notes:")})
                              + 0.1;
    const double dateWidth = canvas.textWidth(QStringLiteral("00/00/0000"));
    const double x1 = L;
    const double x2 = L + labelWidth;
    const double x3 = x2 + dateWidth + 0.25 > m_area.third() ? x2 + 0.5 : m_area.third();
    const double x4 = x3 + labelWidth;
    printSectionHeading(canvas, QStringLiteral("Expenses:"));

    // An amount goes into the overall sum and into one of its two halves, so 100 reimbursed and 40
    // not print as 140 (100 reimbursed, 40 non-reimbursed). Being local, the sums start at zero
    // for each game.
    TSumReal amounts, reimbursedAmounts, otherAmounts, miles, reimbursedMiles, otherMiles;
    // One record object serves the whole loop: it reads through the query, so next() moves it
    // along.
    const QueryRecord record(*m_query, m_queryTable);
    const FieldReadLog log = queryLog(QStringLiteral("Expenses"));
    for (m_query->first(); !m_query->eof(); m_query->next()) {
        // Checked before an entry is begun: five lines left give 3, which is below 4, and force a
        // new page, while six lines let the entry start.
        if (canvas.linesLeft() - ReservedLines < EntryLines) {
            canvas.newPage();
            printSectionHeading(canvas, QStringLiteral("Expenses:"));
        }
        const bool mileage = FieldValue(record, QStringLiteral("IsMileageExpense"), log).toBool();
        const bool reimbursed = FieldValue(record, QStringLiteral("isReimbursed"), log).toBool();
        const double amount = FieldValue(record, QStringLiteral("ExpAmount"), log).toDouble();
        amounts.Add(amount);
        QString amountText = FieldText(record, QStringLiteral("ExpAmount"), log);
        // Distance and rate are read for mileage expenses alone, so miles stored on an ordinary
        // expense do not enter these totals.
        if (mileage) {
            const double distance = FieldValue(record, QStringLiteral("ExpNumMiles"), log).toDouble();
            miles.Add(distance);
            (reimbursed ? reimbursedMiles : otherMiles).Add(distance);
            const double rate = FieldValue(record, QStringLiteral("ExpMileageRate"), log).toDouble();
            // Gives a text such as "$25.00 (50.0 miles x $0.50/mile)", to which the reimbursement
            // wording is added below.
            amountText = QStringLiteral("%1 (%2 miles x %3/mile)")
                             .arg(amountText, QString::number(distance, 'f', 1), DisplayFormats::formatCurrency(rate));
        }
        (reimbursed ? reimbursedAmounts : otherAmounts).Add(amount);
        amountText = reimbursed ? QStringLiteral("%1 Reimbursable").arg(amountText)
                                : QStringLiteral("%1 Non-Reimbursable").arg(amountText);
        canvas.printLeft(QStringLiteral("Date:"), x1);
        canvas.printLeft(FieldText(record, QStringLiteral("ExpDate"), log), x2);
        canvas.printLeft(QStringLiteral("Amount:"), x3);
        canvas.printLeft(amountText, x4);
        canvas.newLine();
        canvas.printLeft(QStringLiteral("Description:"), x1);
        canvas.printLeft(FieldText(record, QStringLiteral("Description"), log), x2);
        // Called with the canvas still on the description line, because finishEntry() makes the
        // line break itself.
        finishEntry(canvas, FieldText(record, QStringLiteral("Notes"), log), x2);
    }
    // Keeps the "Totals:" heading on the same page as the expense total under it. The mileage line
    // is secured separately and may move to the next page.
    EnsureLines(canvas, 2);
    printBold(canvas, QStringLiteral("Totals:"), L);
    canvas.newLine();
    canvas.printLeft(QStringLiteral("Total expenses: %1 (%2 reimbursed, %3 non-reimbursed)")
                         .arg(amounts.AsCurrencyText(), reimbursedAmounts.AsCurrencyText(), otherAmounts.AsCurrencyText()),
                     L);
    canvas.newLine();
    EnsureLines(canvas, 1);
    canvas.printLeft(QStringLiteral("Total miles: %1 (%2 reimbursed, %3 non-reimbursed)")
                         .arg(miles.AsText(), reimbursedMiles.AsText(), otherMiles.AsText()),
                     L);
    canvas.newLine();
    canvas.newLine();
    EnsureLines(canvas, 1);
}

void GameReportPrinter::PrintGameSanctions(ReportCanvas &canvas)
{
    // A game without sanctions gets no heading and no "0 Sanctions" line.
    if (!m_query->isOpen() || m_query->isEmpty())
        return;
    const double L = m_area.left;
    const double labelWidth = widestOf(canvas, {QStringLiteral("Period:"), QStringLiteral("Time:"), QStringLiteral("Team:"),
                                                QStringLiteral("Sanction:"), QStringLiteral("Participant:"),
                                                QStringLiteral("Jersey #:")})
                              + 0.1;
    const double x1 = L;
    const double x2 = L + labelWidth;
    const double x3 = m_area.mid();
    // Both halves of the page use the same label width, so values line up within each half.
    const double x4 = x3 + labelWidth;
    printSectionHeading(canvas, QStringLiteral("Sanctions:"));
    const QueryRecord record(*m_query, m_queryTable);
    const FieldReadLog log = queryLog(QStringLiteral("Sanctions"));
    // Prints one label and its value from the current sanction without a line break, so two calls
    // share a line.
    const auto pair = [&](const char *label, const char *field, double labelX, double valueX) {
        canvas.printLeft(QString::fromLatin1(label), labelX);
        canvas.printLeft(FieldText(record, QString::fromLatin1(field), log), valueX);
    };
    for (m_query->first(); !m_query->eof(); m_query->next()) {
        // The three lines of pairs and a first line of notes make up the four lines tested for;
        // longer notes are not counted in.
        if (canvas.linesLeft() - ReservedLines < EntryLines) {
            canvas.newPage();
            printSectionHeading(canvas, QStringLiteral("Sanctions:"));
        }
        pair("Period:", "Period", x1, x2);
        pair("Time:", "Time", x3, x4);
        canvas.newLine();
        pair("Sanction:", "SanctionName", x1, x2);
        pair("Team:", "Team", x3, x4);
        canvas.newLine();
        pair("Participant:", "PlayerName", x1, x2);
        pair("Jersey #:", "PlayerNumber", x3, x4);
        finishEntry(canvas, FieldText(record, QStringLiteral("Notes"), log), x2);
    }
    printBold(canvas, QStringLiteral("Total:"), L);
    // The count comes from the query itself, so this has to happen while it is still open, before
    // another one replaces it.
    canvas.printLeft(QStringLiteral("%1 Sanctions").arg(m_query->recordCount()), x2);
    canvas.newLine();
    canvas.newLine();
}

// ---- listing ----

void GameReportPrinter::PrintListingHeader(ReportCanvas &canvas)
{
    // Leaves the canvas in the body font on a fresh line, the state in which the entries expect to
    // start.
    m_sources.framework.RvSystemPrintHeader(canvas);
    ReportFramework::SetHeadingFont(canvas);
    printBold(canvas, QStringLiteral("Games Listing"), m_area.left);
    canvas.newLine();
    DrawThickRule(canvas, m_area.left, canvas.lineBottom(), m_area.right, canvas.lineBottom());
    ReportFramework::SetBodyFont(canvas);
    canvas.newLine();
}

void GameReportPrinter::ListingRequest(ReportScope scope, bool includeSummary, QWidget *parent)
{
    ReportSystem job = m_sources.framework.newJob(
        [this](ReportCanvas &canvas) { PrintListingHeader(canvas); },
        [this, scope, includeSummary](ReportCanvas &canvas) {
            // Done inside the body so that a second run of it does not add to the sums of the
            // first. Without a summary, m_sums keeps its earlier values.
            if (includeSummary)
                m_sums.Reset();
            // Needed by the sums per game, so it is created before the walk starts.
            m_query = std::make_unique<dbengine::Query>(m_sources.database);
            // Calculated once per run and passed to every entry, so the whole listing shares the
            // same positions.
            const ListingColumns columns = CalculateListingColumnPositions(canvas, m_area);
            // The summary counts the games listed, not the group rows walked past.
            int listed = 0;
            WalkScope(*m_sources.grid, scope, {NoGamesSelected, NoGamesAvailable}, [&](int index, int n) {
                PrintListingEntry(canvas, columns, includeSummary);
                ++listed;
                // The entry has just moved to a new line, so its top is the border between two
                // games. The last index draws none.
                if (index < n - 1)
                    DrawRule(canvas, m_area.left, canvas.lineTop(), m_area.right, canvas.lineTop());
            });
            if (includeSummary)
                PrintSummary(canvas, listed);
            m_query.reset();
        });
    m_sources.framework.run(job, parent);
}

void GameReportPrinter::PrintListingEntry(ReportCanvas &canvas, const ListingColumns &columns, bool includeSummary)
{
    // An entry is kept whole: one of 6 rows stays when 8 lines are left and goes to a new page
    // when 7 are, as two lines are reserved.
    if (columns.rows > canvas.linesLeft() - ReservedLines)
        canvas.newPage();
    const int fieldCount = int(GameListingColumns.size());
    for (int row = 0; row < columns.rows; ++row) {
        for (int column = 0; column < columns.columns; ++column) {
            // Counts across before down. With 2 columns, row 1 starts at index 2, Location; in row
            // 5 the second cell would be index 11, past the last of the 11 fields, so the row ends
            // early.
            const int index = row * columns.columns + column;
            if (index >= fieldCount)
                break;
            const ListingField &pair = GameListingColumns.at(index);
            canvas.printLeft(QString::fromLatin1(pair.label), columns.positions.at(column)[0]);
            canvas.printLeft(gameText(QString::fromLatin1(pair.field)), columns.positions.at(column)[1]);
        }
        canvas.newLine();
    }
    // Without a summary the work ends here, which saves the queries for each game.
    if (!includeSummary)
        return;
    const CursorRecord record(m_sources.games);
    const FieldReadLog log{GameFieldLog, true};
    const double fee = FieldValue(record, QStringLiteral("FeeAmount"), log).toDouble();
    m_sums.gameFees.Add(fee);
    // Every fee is in the overall sum and a paid one is in both, so the unpaid part is the
    // difference between the two.
    if (FieldValue(record, QStringLiteral("FeePaid"), log).toBool())
        m_sums.paidGameFees.Add(fee);
    bool keyRead = false;
    const qint32 key = FieldValue(record, fields::GameKey, log).toInt(&keyRead);
    // A game without a readable key still contributes its fee, but no expenses or miles.
    if (keyRead)
        addToSummary(key);
}

// Adds one game's expenses and miles to the running sums, using one query for the expense total
// and four more if it has a value. A game with 30 reimbursed and 20 not adds 50, 30 and 20 to the
// three expense sums.
void GameReportPrinter::addToSummary(qint32 gameKey)
{
    const QVariantMap game{{fields::GameKey, gameKey}};
    // The map keys double as marker names, so "Reimbursed" must match :Reimbursed in the
    // statements. The statements without that marker are given the plain map.
    QVariantMap reimbursed = game;
    reimbursed.insert(QStringLiteral("Reimbursed"), true);
    QVariantMap notReimbursed = game;
    notReimbursed.insert(QStringLiteral("Reimbursed"), false);
    const QString expenseTotal = QStringLiteral("ExpenseTotal");
    const QString milesTotal = QStringLiteral("MilesTotal");
    // Calls querySum() rather than QueryScalar(), because the test below must tell "no value" from
    // a total of 0. A failed query also gives no value and leads to the same zeros.
    const std::optional<double> total = querySum(ExpenseTotalSql, expenseTotal, game);
    m_sums.expenses.Add(total.value_or(0.0));
    if (!total) {
        // Every expense has an amount: a game whose total is empty has no
        // expense, and its other expense and mile sums are 0 as well.
        for (TSumReal *sum : {&m_sums.reimbursedExpenses, &m_sums.nonReimbursedExpenses, &m_sums.miles,
                              &m_sums.reimbursedMiles, &m_sums.nonReimbursedMiles})
            sum->Add(0.0);
        return;
    }
    m_sums.reimbursedExpenses.Add(QueryScalar(ExpenseTotalByReimbursedSql, expenseTotal, reimbursed));
    m_sums.nonReimbursedExpenses.Add(QueryScalar(ExpenseTotalByReimbursedSql, expenseTotal, notReimbursed));
    m_sums.miles.Add(QueryScalar(MilesSql, milesTotal, game));
    m_sums.reimbursedMiles.Add(QueryScalar(MilesByReimbursedSql, milesTotal, reimbursed));
    m_sums.nonReimbursedMiles.Add(QueryScalar(MilesByReimbursedSql, milesTotal, notReimbursed));
}

// For sums where no value can count as 0, as with the reimbursed total of a game whose expenses
// are all non-reimbursed.
double GameReportPrinter::QueryScalar(const QString &sql, const QString &field, const QVariantMap &values)
{
    return querySum(sql, field, values).value_or(0.0);
}

// Runs a statement that yields one number and returns nothing when there is none. An engine error
// is logged without a message window, unlike in RunReportQuery(), and the listing goes on.
std::optional<double> GameReportPrinter::querySum(const QString &sql, const QString &field, const QVariantMap &values)
{
    try {
        // The same object ran the previous sum, so its result, text and bindings are removed
        // before the next statement and its values are set.
        m_query->close();
        m_query->setSql(QString());
        m_query->clearBindings();
        WriteLog(QStringLiteral("Query: \"%1\"").arg(sql));
        m_query->setSql(sql);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_query->bindValue(it.key(), it.value());
        m_query->open();
        const QVariant value = m_query->isEmpty() ? QVariant() : m_query->value(field);
        // A default QVariant is null as well, so an empty result and a NULL sum end up here
        // together. The log line also appears for a game that simply has no expenses.
        if (value.isNull()) {
            WriteLog(QStringLiteral("Error: %1 is empty").arg(field));
            return std::nullopt;
        }
        return value.toDouble();
    } catch (const dbengine::EngineError &error) {
        WriteLog(QStringLiteral("Error: %1").arg(error.message()));
    }
    return std::nullopt;
}

void GameReportPrinter::PrintSummary(ReportCanvas &canvas, int gameCount)
{
    const double L = m_area.left;
    // One blank line, the heading and eight totals make ten, so the summary stays on one page.
    EnsureLines(canvas, 10);
    canvas.newLine();
    // The number passed in counts the entries printed, not the rows of the grid.
    printBold(canvas, QStringLiteral("Summary - %1 games").arg(gameCount), L);
    canvas.newLine();
    DrawRule(canvas, L, canvas.lineTop(), m_area.right - m_area.marginRight, canvas.lineTop());
    // Money is printed as currency with its rounding, while miles use the shortest decimal form,
    // so 12.5 stays 12.5 and 7 has no decimals.
    const QList<std::pair<const char *, QString>> lines{
        {"Total paid game fees: %1", m_sums.paidGameFees.AsCurrencyText()},
        {"Total game fees: %1", m_sums.gameFees.AsCurrencyText()},
        {"Total expenses: %1", m_sums.expenses.AsCurrencyText()},
        {"Total reimbursed expenses: %1", m_sums.reimbursedExpenses.AsCurrencyText()},
        {"Total non-reimbursed expenses: %1", m_sums.nonReimbursedExpenses.AsCurrencyText()},
        {"Total miles: %1", m_sums.miles.AsText()},
        {"Total reimbursed miles: %1", m_sums.reimbursedMiles.AsText()},
        {"Total non-reimbursed miles: %1", m_sums.nonReimbursedMiles.AsText()},
    };
    for (const auto &[text, value] : lines) {
        canvas.printLeft(QString::fromLatin1(text).arg(value), L);
        canvas.newLine();
    }
}

} // namespace zul
