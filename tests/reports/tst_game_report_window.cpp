/*
 * Tests the game reports: the option window, the printer behind it, the walk over the records of a
 * scope, the log, and the pickers for game and location details. Each test gets its own database,
 * games cursor and grid over a fixture filled once, and the output handler keeps the recorded
 * documents in m_printed instead of printing them. m_details answers the details question and
 * m_script receives the messages and supplies yes or no answers. Grid filters and selections
 * decide what is printed, so many tests compare the grid before, during and after a report.
 */
#include "report_fixture.h"

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/grid/grid_view.h"
#include "reports/record_scope.h"
#include "reports/zul_rep_game.h"
#include "reports/zul_rep_games_pick_detail.h"
#include "reports/zul_rep_location_pick_detail.h"
#include "tests/shared/message_script.h"
#include "tests/shared/modal.h"
#include "tests/shared/test_database.h"

#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "reports/report_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace zul;

namespace {

// Collects the text pieces in page order and skips items of other kinds. Each piece is a separate
// entry, so contains() looks for a whole piece and count() tells how often that piece was printed.
QStringList textsOf(const ReportDocument &document)
{
    QStringList texts;
    for (const ReportPage &page : document.pages) {
        for (const ReportItem &item : page.items) {
            if (const auto *text = std::get_if<ReportText>(&item))
                texts << text->text;
        }
    }
    return texts;
}

} // namespace

class TestGameReportWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void scopeAndTypeSteps_data();
    void scopeAndTypeSteps();
    void okPrintsAndKeepsTheWindowOpen();
    void dateRangeSwapsThenLeavesTheViewWithoutConditions();
    void taxSummaryListsTheYearWithItsSummary();
    void allGamesResetsAFilteredViewOnlyWhenAllowed_data();
    void allGamesResetsAFilteredViewOnlyWhenAllowed();
    void emptyScopesSayWhy_data();
    void emptyScopesSayWhy();
    void scopeWalkSkipsGroupRowsAndKeepsALoneSelection();
    void unexpectedOptionsAreReported_data();
    void unexpectedOptionsAreReported();
    void groupedListingCountsGamesNotGroups();
    void readsAndQueriesAreLogged();
    void failingSectionQueryIsShownAndTheReportGoesOn();
    void detailsPickersAnswerWithTheirChecks();
    void currentGameDetailFollowsThePicker();

private:
    // Made anew on each call, since init() replaces the database, cursor and grid that it refers
    // to.
    GameReportSources sources() { return {*m_database, *m_games, m_framework, m_grid.get()}; }
    void select(const QList<int> &keys);
    grid::GridRow rowOf(int key) const;

    QTemporaryDir m_dir;
    test::ReportFixtureGames m_keys;
    std::unique_ptr<dbengine::Database> m_database;
    std::unique_ptr<dbengine::Cursor> m_games;
    std::unique_ptr<grid::GridView> m_grid;
    // Shared by all tests of the run, so init() installs the output handler again each time.
    ReportFramework m_framework;
    std::vector<ReportDocument> m_printed;
    // An empty optional stands for a cancelled details question.
    std::optional<GameDetailOptions> m_details;
    std::unique_ptr<test::MessageScript> m_script;
};

void TestGameReportWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_keys = test::FillReportFixture(m_dir.path());
    // Fixes the format of dates and amounts, so that texts such as 05/02/2026 and $165.00 do not
    // depend on the machine's settings.
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    // Installed once for the whole run; it looks at m_details at the moment of the question, so
    // each test can set its own answer.
    m_framework.setGameDetailsQuestion([this](QWidget *) { return m_details; });
}

// Builds from the bottom up: database, cursor, grid. The grid is sorted by date, without filter or
// groups, and every test may rely on that start.
void TestGameReportWindow::init()
{
    m_database = test::OpenDataModelDatabase(m_dir.path());
    m_games = test::OpenCursor(*m_database, QStringLiteral("zul_games"));
    m_grid = std::make_unique<grid::GridView>();
    m_grid->setDataCursor(m_games.get());
    m_grid->setColumns({{QStringLiteral("Date"), QStringLiteral("GameDate")},
                        {QStringLiteral("Sport"), QStringLiteral("Sport")},
                        {QStringLiteral("Fee Paid"), QStringLiteral("FeePaid")}});
    m_grid->setSortOrder({{QStringLiteral("GameDate")}});
    m_printed.clear();
    // A test may have replaced the handler by one that refers to its local variables, so the plain
    // one is put back before the next test runs.
    m_framework.setOutput([this](ReportSystem &system, QWidget *) {
        m_printed.push_back(system.record());
        return true;
    });
    m_details = GameDetailOptions{};
    m_script = std::make_unique<test::MessageScript>();
}

// Takes down the grid before the cursor it reads, and the cursor before its database.
void TestGameReportWindow::cleanup()
{
    m_script.reset();
    m_grid.reset();
    m_games.reset();
    m_database.reset();
}

// Searches the rows that the view shows now, so a game hidden by a filter is not found and an
// empty row comes back. Tests that group the view expand it before they ask for a game.
grid::GridRow TestGameReportWindow::rowOf(int key) const
{
    for (const grid::GridRow &row : m_grid->shownRows()) {
        if (!row.isGroup && row.key.toInt() == key)
            return row;
    }
    return {};
}

void TestGameReportWindow::select(const QList<int> &keys)
{
    QItemSelectionModel *selection = m_grid->treeView()->selectionModel();
    selection->clearSelection();
    for (int key : keys)
        selection->select(rowOf(key).index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Scope and type are list positions, with -1 for no type picked; "types" is the length the type
// list must have for that scope. The remaining columns give the state of OK, the summary box, the
// two dates and the hint.
void TestGameReportWindow::scopeAndTypeSteps_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("types");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("summaryEnabled");
    QTest::addColumn<bool>("summaryChecked");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<bool>("endEnabled");
    QTest::addColumn<QString>("hint");
    QTest::newRow("selected, no type") << 0 << -1 << 2 << false << false << false << false << false
                                       << QStringLiteral("No report type is selected.");
    QTest::newRow("selected detail") << 0 << 0 << 2 << true << false << false << false << false
                                     << QStringLiteral("Print a detailed report for the current or all selected Games. "
                                                       "This will generate a separate report for each Game.");
    // A summary belongs to listings, so the box becomes available here and is not checked by
    // itself.
    QTest::newRow("selected listing") << 0 << 1 << 2 << true << true << false << false << false
                                      << QStringLiteral("Print a listing of all selected Games.");
    QTest::newRow("current view") << 1 << -1 << 0 << true << false << false << false << false
                                  << QStringLiteral("Print an exact representation of the currently displayed Games view.");
    QTest::newRow("visible listing") << 2 << 1 << 2 << true << true << false << false << false
                                     << QStringLiteral("Print a simple listing of all of the Games displayed in the view "
                                                       "(grouped or filtered records).");
    QTest::newRow("date range detail") << 3 << 0 << 2 << true << false << false << true << true
                                       << QStringLiteral("Print a detailed report for the specified date range. This will "
                                                         "generate a separate report for each Game.");
    QTest::newRow("date range listing") << 3 << 1 << 2 << true << true << false << true << true
                                        << QStringLiteral("Print a listing report for the specified date range");
    QTest::newRow("all games detail") << 4 << 0 << 2 << true << false << false << false << false
                                      << QStringLiteral("Print a detailed report for all Games. This will generate a "
                                                        "separate report for each Game.");
    // The tax summary has its summary built in: the box is checked and disabled, so the user sees
    // it but cannot remove it.
    QTest::newRow("tax summary") << 5 << -1 << 0 << true << false << true << true << false
                                 << QStringLiteral("Print a summary or non-reimbursable Games for the year selected in "
                                                   "Range Start");
}

void TestGameReportWindow::scopeAndTypeSteps()
{
    QFETCH(int, scope);
    QFETCH(int, type);
    QFETCH(int, types);
    QFETCH(bool, ok);
    QFETCH(bool, summaryEnabled);
    QFETCH(bool, summaryChecked);
    QFETCH(bool, startEnabled);
    QFETCH(bool, endEnabled);
    QFETCH(QString, hint);
    TfrmRepGames window(sources(), nullptr);
    window.show();
    // Before a scope is chosen OK is disabled and the hint is empty.
    QVERIFY(!window.okButton()->isEnabled());
    QCOMPARE(window.PanelHint->text(), QString());
    // The dates start out as the first and last day of the current year.
    QCOMPARE(window.editRangeStart->date(), QDate(QDate::currentDate().year(), 1, 1));
    QCOMPARE(window.editRangeEnd->date(), QDate(QDate::currentDate().year(), 12, 31));
    window.lstReportScope->setCurrentRow(scope);
    QCOMPARE(window.lstReportType->count(), types);
    if (type >= 0)
        window.lstReportType->setCurrentRow(type);
    QCOMPARE(window.okButton()->isEnabled(), ok);
    QCOMPARE(window.chkIncludeSummary->isEnabled(), summaryEnabled);
    // Enabled and checked are separate states and are compared separately, because the tax summary
    // has a checked box that is disabled.
    QCOMPARE(window.chkIncludeSummary->isChecked(), summaryChecked);
    QCOMPARE(window.editRangeStart->isEnabled(), startEnabled);
    QCOMPARE(window.labelRangeStart->isEnabled(), startEnabled);
    QCOMPARE(window.editRangeEnd->isEnabled(), endEnabled);
    QCOMPARE(window.PanelHint->text(), hint);

    // A listing with its summary box checked loses the check when the type
    // changes to one without a summary.
    if (summaryEnabled) {
        window.chkIncludeSummary->setChecked(true);
        // Type 0 is the detail report, which has no summary.
        window.lstReportType->setCurrentRow(0);
        QVERIFY(!window.chkIncludeSummary->isChecked());
        QVERIFY(!window.chkIncludeSummary->isEnabled());
    }
}

// Works with mouse clicks, as a user would, to test the buttons and the double click on a list
// together with the printing itself.
void TestGameReportWindow::okPrintsAndKeepsTheWindowOpen()
{
    TfrmRepGames window(sources(), nullptr);
    window.show();
    // Mouse events need a window that is really on the screen, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Scope 4 is all games and type 1 the listing. The summary box is enabled by that type, so it
    // is checked last.
    window.lstReportScope->setCurrentRow(4);
    window.lstReportType->setCurrentRow(1);
    window.lstOrientation->setCurrentIndex(1);
    window.chkIncludeSummary->setChecked(true);
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    QVERIFY(window.isVisible());
    QCOMPARE(m_printed.size(), std::size_t(1));
    // The second orientation turns the Letter page: 11 inches wide and 8.5 high.
    QCOMPARE(m_printed.front().pageSize, QSizeF(11, 8.5));
    QVERIFY(textsOf(m_printed.front()).contains(QStringLiteral("Summary - 4 games")));
    QCOMPARE(window.printer().sums().gameFees.AsCurrencyText(), QStringLiteral("$165.00"));

    // A double click on a list prints once more.
    const QRect item = window.lstReportType->visualItemRect(window.lstReportType->item(1));
    // visualItemRect() works in the coordinates of the viewport, so the clicks go to the viewport
    // too. The item clicked is the type already chosen, so the options stay the same.
    QTest::mouseClick(window.lstReportType->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(window.lstReportType->viewport(), Qt::LeftButton, {}, item.center());
    // One document more than before: the single click printed nothing and the double click printed
    // once.
    QCOMPARE(m_printed.size(), std::size_t(2));
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void TestGameReportWindow::dateRangeSwapsThenLeavesTheViewWithoutConditions()
{
    // A filter the user had set beforehand. It shows afterwards whether the report put it back or
    // removed it.
    m_grid->setFilter({{{QStringLiteral("FeePaid"), grid::FilterOperator::Equal, true, {}, {}}}, true});
    TfrmRepGames window(sources(), nullptr);
    window.show();
    window.lstReportScope->setCurrentRow(3);
    window.lstReportType->setCurrentRow(1);
    // The start is later than the end on purpose; after the swap the range is the whole of 2026.
    window.editRangeStart->setDate(QDate(2026, 12, 31));
    window.editRangeEnd->setDate(QDate(2026, 1, 1));
    int rowsWhilePrinting = -1;
    QStringList messagesBeforePrinting;
    m_framework.setOutput([&](ReportSystem &system, QWidget *) {
        // Taken inside the handler to prove that the user is told about the swap before the output
        // and not after it.
        messagesBeforePrinting = m_script->texts();
        rowsWhilePrinting = int(m_grid->shownRows().size());
        m_printed.push_back(system.record());
        return true;
    });
    window.okButton()->click();
    QCOMPARE(messagesBeforePrinting,
             QStringList{QStringLiteral("Range End Date cannot be before Range Start Date. Swaping dates.")});
    // Three of the four games are in 2026; the fourth is from 8 November 2025.
    QCOMPARE(rowsWhilePrinting, 3);
    const QStringList texts = textsOf(m_printed.front());
    QVERIFY(texts.contains(QStringLiteral("05/02/2026")));
    QVERIFY(!texts.contains(QStringLiteral("11/08/2025")));
    // Neither the date condition nor the earlier filter on paid fees is left, and all four games
    // are shown again.
    QVERIFY(m_grid->filter().conditions.isEmpty());
    QVERIFY(!m_grid->filter().active);
    QCOMPARE(m_grid->shownRows().size(), 4);
}

// The date in Range Start names the year, 2025. The one game of that year is listed with its fee
// of $40.00, and the summary is printed without being asked for.
void TestGameReportWindow::taxSummaryListsTheYearWithItsSummary()
{
    TfrmRepGames window(sources(), nullptr);
    window.show();
    window.lstReportScope->setCurrentRow(5);
    window.editRangeStart->setDate(QDate(2025, 7, 4));
    window.okButton()->click();
    QCOMPARE(m_printed.size(), std::size_t(1));
    const QStringList texts = textsOf(m_printed.front());
    QVERIFY(texts.contains(QStringLiteral("Games Listing")));
    QVERIFY(texts.contains(QStringLiteral("11/08/2025")));
    QVERIFY(!texts.contains(QStringLiteral("03/14/2026")));
    QVERIFY(texts.contains(QStringLiteral("Summary - 1 games")));
    QVERIFY(texts.contains(QStringLiteral("Total game fees: $40.00")));
    QVERIFY(m_grid->filter().conditions.isEmpty());
}

// "answer" is the reply waiting for the question, "asked" whether the question must appear, and
// "pages" the expected length of the report. In the first row the reply is never needed.
void TestGameReportWindow::allGamesResetsAFilteredViewOnlyWhenAllowed_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("pages");
    QTest::newRow("plain view, nothing asked") << false << false << true << false << 4;
    QTest::newRow("filtered, yes") << true << false << true << true << 4;
    QTest::newRow("grouped, yes") << false << true << true << true << 4;
    QTest::newRow("filtered, no") << true << false << false << true << 0;
}

void TestGameReportWindow::allGamesResetsAFilteredViewOnlyWhenAllowed()
{
    QFETCH(bool, filtered);
    QFETCH(bool, grouped);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(int, pages);
    if (filtered)
        m_grid->setFilter({{{QStringLiteral("FeePaid"), grid::FilterOperator::Equal, false, {}, {}}}, true});
    if (grouped)
        m_grid->groupBy(QStringLiteral("Sport"));
    // The reply has to be in place before the request, because the question comes up while
    // DetailRequest() is running.
    m_script->answer({answer});
    // Only income is printed, so each of the four games fits on one page and the page count equals
    // the number of games. With notes the game with the long ones would need more.
    m_details = GameDetailOptions{true, false, false, false};
    GameReportPrinter printer(sources());
    printer.DetailRequest(ReportScope::rsAll, nullptr);
    const QString question = QStringLiteral("Printing all Games will reset the current view, removing any filters "
                                            "and/or groupings you have set.\n\nAre you sure you want to do this?");
    QCOMPARE(m_script->texts().contains(question), asked);
    // front() must not be called on an empty list, so a refused report counts as 0 pages.
    QCOMPARE(int(m_printed.empty() ? 0 : m_printed.front().pages.size()), pages);
    // After a yes, or in a view that was plain from the start, no filter or group remains. After a
    // no, the view is as the user left it.
    QCOMPARE(!m_grid->filter().isApplied() && !m_grid->isGrouped(), answer);
}

// For an empty view the detail report and the listing use different wording, so both types are
// tested for each scope.
void TestGameReportWindow::emptyScopesSayWhy_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("detail of no selection") << 0 << 0 << QStringLiteral("No Games selected.");
    QTest::newRow("listing of no selection") << 0 << 1 << QStringLiteral("No Games selected.");
    QTest::newRow("detail of an empty view") << 2 << 0 << QStringLiteral("No Games available for printing.");
    QTest::newRow("listing of an empty view") << 2 << 1 << QStringLiteral("No Games available.");
}

void TestGameReportWindow::emptyScopesSayWhy()
{
    QFETCH(int, scope);
    QFETCH(int, type);
    QFETCH(QString, message);
    m_grid->treeView()->selectionModel()->clearSelection();
    // No game in the fixture has this sport, so the view shows no rows.
    m_grid->setFilter({{{QStringLiteral("Sport"), grid::FilterOperator::Equal, QStringLiteral("Curling"), {}, {}}}, true});
    GameReportPrinter printer(sources());
    // The dates stay empty because these scopes do not use them. The summary is requested, which
    // lets the listing print one even with no games.
    RunGameReport(printer, *m_grid, nullptr, {scope, type, true, {}, {}}, nullptr);
    QCOMPARE(m_script->texts(), QStringList{message});
    // A listing still prints its (empty) pages with a summary of nothing.
    if (type == 1) {
        QCOMPARE(m_printed.size(), std::size_t(1));
        QVERIFY(textsOf(m_printed.front()).contains(QStringLiteral("Summary - 0 games")));
    } else {
        QVERIFY(m_printed.empty());
    }
}

// Runs the walk over selected rows twice: first with a group row among them, then with a single
// row. The callback reads the games cursor, so the test sees which record was current at each
// call.
void TestGameReportWindow::scopeWalkSkipsGroupRowsAndKeepsALoneSelection()
{
    m_grid->groupBy(QStringLiteral("Sport"));
    // Rows inside closed groups are not shown, and rowOf() would not find them.
    m_grid->expandAll();
    const QList<grid::GridRow> shown = m_grid->shownRows();
    QVERIFY(shown.first().isGroup);
    QItemSelectionModel *selection = m_grid->treeView()->selectionModel();
    selection->clearSelection();
    // The group row is selected on purpose, together with two games.
    selection->select(shown.first().index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(rowOf(m_keys.unpaidPlain).index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(rowOf(m_keys.paidLater).index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QList<int> printed;
    QList<int> indices;
    const int count = WalkScope(*m_grid, ReportScope::rsSelected, {}, [&](int index, int) {
        // The walk must have moved the cursor to the game before it calls back, since the callback
        // gets no record of its own.
        printed << m_games->value(QStringLiteral("GameKey")).toInt();
        indices << index;
    });
    // The count covers all three selected rows, the group row included, although the callback ran
    // for just the two games.
    QCOMPARE(count, 3);
    QCOMPARE(printed, (QList<int>{m_keys.unpaidPlain, m_keys.paidLater}));
    QCOMPARE(indices, (QList<int>{1, 2}));

    // One selected row: the current record is printed as it is.
    m_grid->focusRow(rowOf(m_keys.longNotes));
    selection->clearSelection();
    // Selecting through the selection model leaves the focus where it is, so the current record is
    // still the game focused before. A lone selection does not move the cursor, and therefore the
    // focused game is printed and not the selected one.
    selection->select(rowOf(m_keys.paidWithExpenses).index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    printed.clear();
    QCOMPARE(WalkScope(*m_grid, ReportScope::rsSelected, {}, [&](int, int) {
                 printed << m_games->value(QStringLiteral("GameKey")).toInt();
             }),
             1);
    QCOMPARE(printed, QList<int>{m_keys.longNotes});
}

// The message repeats the values it refused: the scope alone when no type is given, as in "6", or
// scope and type joined by a colon, as in "9:1". Valid scopes end at 5 and valid types at 1.
void TestGameReportWindow::unexpectedOptionsAreReported_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("scope") << 6 << -1 << QStringLiteral("Game Report Error: Invalid case option 6");
    QTest::newRow("scope with a type") << 9 << 1 << QStringLiteral("Game Report Error: Invalid case option 9:1");
    QTest::newRow("type") << 0 << 2 << QStringLiteral("Game Report Error: Invalid case option 0:2");
}

void TestGameReportWindow::unexpectedOptionsAreReported()
{
    QFETCH(int, scope);
    QFETCH(int, type);
    QFETCH(QString, message);
    // The options go straight to RunGameReport(), as the window's lists do not offer these values.
    GameReportPrinter printer(sources());
    RunGameReport(printer, *m_grid, nullptr, {scope, type, false, {}, {}}, nullptr);
    QCOMPARE(m_script->shown.size(), 1);
    QCOMPARE(m_script->shown.first().first, MessageKind::Error);
    QCOMPARE(m_script->shown.first().second, message);
    QVERIFY(m_printed.empty());
}

void TestGameReportWindow::groupedListingCountsGamesNotGroups()
{
    m_grid->groupBy(QStringLiteral("FeePaid"));
    m_grid->expandAll();
    // Four games and one group row for each of the two values, paid and unpaid, make six rows.
    QCOMPARE(m_grid->shownRows().size(), 6);
    GameReportPrinter printer(sources());
    printer.ListingRequest(ReportScope::rsVisible, true, nullptr);
    const QStringList texts = textsOf(m_printed.front());
    QVERIFY(texts.contains(QStringLiteral("Summary - 4 games")));
    // Group rows must not enter the sums, so four fees were added and not six.
    QCOMPARE(printer.sums().gameFees.Count(), 4);
    // One label for each game: no group row was printed as if it were an entry.
    QCOMPARE(texts.count(QStringLiteral("Game Fee")), 4);
}

// Prints one detail report with the log open and then searches the log file for the reads and
// queries that the report must have made.
void TestGameReportWindow::readsAndQueriesAreLogged()
{
    OpenLog();
    QVERIFY(m_games->locate(QStringLiteral("GameKey"), m_keys.paidWithExpenses));
    // Only expenses are requested, so the log must contain the query for that section.
    m_details = GameDetailOptions{false, true, false, false};
    QVERIFY(PrintCurrentGameDetail(sources(), nullptr));
    // A field the table lacks reads as empty text and says why.
    QCOMPARE(FieldText(CursorRecord(*m_games), QStringLiteral("NoSuchField"),
                       {QStringLiteral("Getting Game field %1"), true}),
             QString());
    // The log is closed before the file is read, so that all lines are in it.
    CloseLog();
    QFile log(LogFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The lines cover fields of the game, the heading, query and row count of the expenses
    // section, and the failed read, which names the field and adds the exception.
    for (const QString &line :
         {QStringLiteral("Getting Game field GameDate"), QStringLiteral("Getting Game field HomeScore"),
          QStringLiteral("Processing Expenses records (GameKey = %1)").arg(m_keys.paidWithExpenses),
          QStringLiteral("Query: SELECT * FROM zul_expenses e WHERE e.GameKey=:GameKey ORDER BY e.ExpDate"),
          QStringLiteral("Located 2 records in Expenses"), QStringLiteral("Getting Expenses field ExpAmount"),
          QStringLiteral("Getting Game field NoSuchField"), QStringLiteral("Exception: ")})
        QVERIFY2(text.contains(line), qPrintable(line));
}

void TestGameReportWindow::failingSectionQueryIsShownAndTheReportGoesOn()
{
    // A table is deleted below, so this test works on a fixture of its own and leaves the shared
    // one whole for the others.
    QTemporaryDir broken;
    const test::ReportFixtureGames keys = test::FillReportFixture(broken.path());
    auto database = test::OpenDataModelDatabase(broken.path());
    auto games = test::OpenCursor(*database, QStringLiteral("zul_games"));
    // Removes what the sanctions section reads, while the games and expenses tables stay in place.
    database->deleteTable(QStringLiteral("zul_sanctions"));
    QVERIFY(games->locate(QStringLiteral("GameKey"), keys.paidWithExpenses));
    // The report still counts as printed, although one of its sections failed.
    QVERIFY(PrintCurrentGameDetail({*database, *games, m_framework}, nullptr));
    // Exactly one error is shown, for the one section that failed.
    QCOMPARE(m_script->shown.size(), 1);
    QCOMPARE(m_script->shown.first().first, MessageKind::Error);
    QVERIFY(m_script->shown.first().second.startsWith(QStringLiteral("Error: ")));
    const QStringList texts = textsOf(m_printed.front());
    // Expenses and notes are there, and the sanctions heading is not: a section whose query fails
    // leaves out its heading too.
    QVERIFY(texts.contains(QStringLiteral("Expenses:")));
    QVERIFY(!texts.contains(QStringLiteral("Sanctions:")));
    QVERIFY(texts.contains(QStringLiteral("Cup semi-final.")));
}

void TestGameReportWindow::detailsPickersAnswerWithTheirChecks()
{
    // The action is registered before Ask() is called, because Ask() does not return until the
    // dialog is closed. The lambda works on the open picker and closes it.
    test::whenShown<TfrmGameDetails>([](TfrmGameDetails *picker) {
        QCOMPARE(picker->windowTitle(), QStringLiteral("Game Details"));
        QCOMPARE(picker->item(2)->text(), QStringLiteral("Sanctions"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(picker->item(i)->isChecked());
        // Everything is cleared first and then one box is set, so the result can come from the
        // boxes alone and not from their initial state.
        picker->findChild<QPushButton *>(QStringLiteral("btnDeselectAll"))->click();
        picker->item(1)->setChecked(true);
        picker->accept();
    });
    const std::optional<GameDetailOptions> games = TfrmGameDetails::Ask(nullptr);
    QVERIFY(games);
    QVERIFY(!games->income && games->expenses && !games->sanctions && !games->notes);

    test::whenShown<TfrmLocationDetails>([](TfrmLocationDetails *picker) {
        QCOMPARE(picker->windowTitle(), QStringLiteral("Location Details"));
        // Clearing before selecting shows that the second button really sets the boxes, which may
        // have been checked already.
        picker->findChild<QPushButton *>(QStringLiteral("btnDeselectAll"))->click();
        picker->findChild<QPushButton *>(QStringLiteral("btnSelectAll"))->click();
        picker->accept();
    });
    const std::optional<LocationDetailOptions> locations = TfrmLocationDetails::Ask(nullptr);
    QVERIFY(locations && locations->address && locations->contacts && locations->directions && locations->notes);

    // A rejected dialog must give an empty optional, which is different from an answer with all
    // boxes cleared.
    test::whenShown<TfrmLocationDetails>([](TfrmLocationDetails *picker) { picker->reject(); });
    QVERIFY(!TfrmLocationDetails::Ask(nullptr));
}

// Prints the cursor's current game twice, first with a cancelled question and then with an answer,
// and checks that the sections printed are the ones that were picked.
void TestGameReportWindow::currentGameDetailFollowsThePicker()
{
    QVERIFY(m_games->locate(QStringLiteral("GameKey"), m_keys.paidWithExpenses));
    // Without a grid the report has just the cursor to go by, so the cursor must stand on the
    // wanted game first.
    const GameReportSources editorSources{*m_database, *m_games, m_framework};
    m_details = std::nullopt;
    // A cancelled question gives false and leaves nothing printed.
    QVERIFY(!PrintCurrentGameDetail(editorSources, nullptr));
    QVERIFY(m_printed.empty());

    // Income and sanctions are picked, expenses and notes are not. This game has all of them, so a
    // missing heading is due to the answer and not to missing data.
    m_details = GameDetailOptions{true, false, true, false};
    QVERIFY(PrintCurrentGameDetail(editorSources, nullptr));
    QCOMPARE(m_printed.size(), std::size_t(1));
    const QStringList texts = textsOf(m_printed.front());
    QVERIFY(texts.contains(QStringLiteral("Game Report")));
    QVERIFY(texts.contains(QStringLiteral("Game Fee: $45.00 (Paid 03/20/2026)")));
    QVERIFY(texts.contains(QStringLiteral("Sanctions:")));
    QVERIFY(!texts.contains(QStringLiteral("Expenses:")));
    QVERIFY(!texts.contains(QStringLiteral("Cup semi-final.")));
    // The framework keeps the last answer, where later code can read it.
    QCOMPARE(m_framework.lastGameDetails().sanctions, true);
}

QTEST_MAIN(TestGameReportWindow)
#include "tst_game_report_window.moc"
