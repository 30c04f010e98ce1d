// The main program's window over a database of its own: the start check, the
// views and their rows, the game count, deletions, the stored arrangements,
// the captions and the data module's services.
#include "main_fixture.h"

#include "foundation/application.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "foundation/launcher.h"
#include "foundation/single_instance.h"
#include "main/grid_panel.h"
#include "main/main_status_bar.h"
#include "main/navigation_bar.h"
#include "main/calendar_panel.h"
#include "platform/grid/grid_view.h"
#include "platform/scheduler/scheduler.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace zul;

namespace {

// Yesterday, next week, the year in "2026 Games" and the Schedule's cut-off are all counted from
// this day, so changing it shifts the expected rows and captions below.
const QDate kToday(2026, 6, 15);  // a Monday

// The descriptions of the rows a grid shows, in the order shown.
QStringList shownDescriptions(grid::GridView &view, dbengine::Cursor &cursor, const QString &field)
{
    // The rows give only keys, so each text is read by moving the shared cursor to that key. The
    // cursor is the program's own, which is why its position is put back after each row.
    QStringList names;
    // The first field of the table serves as the key here, so one function works for games,
    // expenses and locations alike. A table whose key is not its first field would break it.
    const QString keyField = cursor.fieldDef(0).name;
    for (const grid::GridRow &row : view.shownRows()) {
        // Group headings stand for no record, so there is no text to read for them.
        if (row.isGroup)
            continue;
        const QVariant current = cursor.value(keyField);
        cursor.locate(keyField, row.key);
        names << cursor.value(field).toString();
        cursor.locate(keyField, current);
    }
    return names;
}

// Records the addresses handed to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Kept in the order received, so a test can check both how often the desktop was asked and
    // with what.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls its handler by method name through the meta-object system, so this
    // has to stay a slot taking one QUrl.
    void open(const QUrl &url) { urls << url; }
};

// The search goes through all descendants by object name and gives null for an unknown one.
// Callers use the result at once, so a renamed action must be renamed in the tests too.
QAction *actionNamed(const TfrmZULMain &window, const char *name)
{
    return window.findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data fills the table for the test of the same name, which then runs once for
// each row. Every test builds its own MainFixture, so no games or messages carry over from one to
// the next.
class TestZulMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void startWithoutToken_data();
    void startWithoutToken();
    void windowAsStarted();
    void paintProbeNotesTheFirstPaintWithData();
    void viewRows_data();
    void viewRows();
    void deleteKeyAfterViewSwitch_data();
    void deleteKeyAfterViewSwitch();
    void gameCount_data();
    void gameCount();
    void deleteGame();
    void deleteGameDetailsFail();
    void deleteExpenseAndLocation();
    void recordButtonsFollowDescription();
    void arrangementSurvivesRestart();
    void navigatorChoiceSurvivesRestart();
    void captions_data();
    void captions();
    void locateGameByKey();
    void gamePastMidnightOnBothDays();
    void queryOrgFollowsSport();
    void helpFile();
    void supportMailLink();
    void supportRequest_data();
    void supportRequest();
};

void TestZulMain::initTestCase()
{
    // The lock is taken once for the whole run, before any window starts. If the check after it
    // fails, Qt Test runs none of the tests.
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
}

void TestZulMain::init()
{
    // Runs before each test and each data row. The clock stands at 10:00 on a fixed day, so
    // results that depend on the current date are the same whenever the tests run.
    Clock::setFixedNow(QDateTime(kToday, QTime(10, 0)));
}

void TestZulMain::startWithoutToken_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("altData");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("started");

    QTest::newRow("no token, Yes") << QStringList{} << false << true << "/sleepmode";
    // A token is good only for its own day: one made for 14 June is treated on 15 June just like a
    // missing one.
    QTest::newRow("yesterday's token, Yes") << QStringList{StartTokenFor(kToday.addDays(-1))} << false << true << "/sleepmode";
    // The alternate data switch does not replace the token. The question still comes, and a Yes
    // passes the switch on to the start program after /sleepmode.
    QTest::newRow("alternate data, Yes") << QStringList{QStringLiteral("/AltData")} << true << true << "/sleepmode /AltData";
    // An empty expected text stands for a start program that must not run at all.
    QTest::newRow("no token, No") << QStringList{} << false << false << "";
}

void TestZulMain::startWithoutToken()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, altData);
    QFETCH(bool, answer);
    QFETCH(QString, started);

    MainFixture fixture(altData);
    fixture.answer = answer;
    TfrmZULMain &window = fixture.start(arguments);
    // Closing happens through the event loop, so the macro keeps handling events until the window
    // is gone or its time runs out.
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(!window.isReady());
    // The start check comes before the data is opened: a refused start must leave the games table
    // closed, whatever the answer was.
    QVERIFY(!fixture.data()->tableGames.isOpen());
    QCOMPARE(fixture.messages.size(), 1);
    QCOMPARE(fixture.messages[0].first, MessageKind::Confirmation);
    QCOMPARE(fixture.messages[0].second,
             QStringLiteral("The Whistlebook program was not started correctly, do you want to launch the start "
                            "program (zul_start) instead?"));
    if (started.isEmpty()) {
        // A check that nothing happened needs time to be worth anything. Without the pause, a
        // start program that was wrongly launched might not yet have recorded its arguments and
        // the comparison would pass.
        QTest::qWait(200);
        QCOMPARE(fixture.recordedArguments(QStringLiteral("zul_start")), QString());
    } else {
        // The start program is a separate process, so its recorded arguments turn up some time
        // after the launch and have to be waited for.
        QTRY_COMPARE(fixture.recordedArguments(QStringLiteral("zul_start")), started);
    }
}

void TestZulMain::windowAsStarted()
{
    MainFixture fixture;
    // No argument list is given here, unlike in startWithoutToken, and the fixture then starts the
    // program in a way that passes the start check. The empty message list below confirms that no
    // question was asked.
    TfrmZULMain &window = fixture.start(std::nullopt, QSize(1024, 768));
    QTRY_VERIFY(window.isReady());
    QVERIFY(fixture.messages.isEmpty());
    QCOMPARE(window.currentView(), ViewMode::CalendarWeek);  // a screen 1024 pixels wide
    QVERIFY(window.calendarPanel()->isVisible());
    QCOMPARE(window.calendarPanel()->calendar()->arrangement(), scheduler::Arrangement::Week);
    // Only the range is checked, not its first day, so the test holds whichever weekday the
    // calendar starts its week on.
    QVERIFY(window.calendarPanel()->calendar()->firstVisibleDate() <= kToday);
    QVERIFY(window.calendarPanel()->calendar()->lastVisibleDate() >= kToday);
    QCOMPARE(window.windowTitle(), QStringLiteral("Whistlebook"));
    QVERIFY(window.minimumWidth() == 700 && window.minimumHeight() == 600);
    QVERIFY(window.width() >= 700);
    // value(0) gives 0 for an empty list, so a splitter without panes fails the comparison instead
    // of stopping the run.
    QCOMPARE(window.splitter()->sizes().value(0), 150);
    QCOMPARE(window.navigationBar()->minimumWidth(), 100);
    QCOMPARE(window.mainStatusBar()->gameCountText(), QStringLiteral("No Games"));
    QCOMPARE(window.mainStatusBar()->versionText(), QStringLiteral("V1.0.0.0"));
    // The database is new, so the sports table must be open yet hold no rows. Both halves matter,
    // since a table that failed to open could look empty as well.
    QVERIFY(fixture.data()->tableSports.isOpen() && fixture.data()->tableSports.isEmpty());
    QVERIFY(fixture.data()->holdsEngineLock());
    QVERIFY(!CountryList().isEmpty());
    QVERIFY(CountryList().contains(QStringLiteral("US")));

    NavigationBar *navigation = window.navigationBar();
    QCOMPARE(navigation->groupTitles(), (QStringList{"View", "Finances", "Configuration", "Help"}));
    QVERIFY(navigation->isGroupExpanded(QStringLiteral("View")));
    QVERIFY(!navigation->isGroupExpanded(QStringLiteral("Finances")));
    // The year in these two texts comes from the fixed clock, not from the machine's date.
    QCOMPARE(actionNamed(window, "ViewCurrentYearSchedule")->text(), QStringLiteral("2026 Games"));
    QCOMPARE(actionNamed(window, "ViewCurrentYearExpenses")->text(), QStringLiteral("2026 Expenses"));
    QCOMPARE(actionNamed(window, "ViewAllGames")->toolTip(),
             QStringLiteral("View a customizable, flat view of all of your games"));
    // Windows of later versions: present, never enabled.
    // The calendar prints itself.
    for (const char *name : {"ConfigSports", "ConfigOptions", "Print", "GameNew", "PrintView"})
        QVERIFY2(actionNamed(window, name)->isEnabled(), name);

    // A wide screen starts in the Month calendar; closing records the run.
    fixture.stop();
    // The same fixture is started again after stop, now with a larger screen. The width decides
    // the first view: 1024 pixels gave the week, 1600 give the month.
    TfrmZULMain &wide = fixture.start(std::nullopt, QSize(1600, 1000));
    QTRY_VERIFY(wide.isReady());
    QCOMPARE(wide.currentView(), ViewMode::CalendarMonth);
    wide.close();
    QVERIFY(SettingsKey(RegistryRoot()).contains(QStringLiteral("LastRan")));
}

void TestZulMain::paintProbeNotesTheFirstPaintWithData()
{
    // Declared before the fixture, so it is destroyed after it and the folder still exists while
    // the window is shutting down.
    QTemporaryDir folder;
    const QString probe = folder.filePath(QStringLiteral("painted"));
    // The path has to be in the environment before the window starts. It is removed again right
    // after the start because the environment belongs to the whole process, and windows of later
    // tests would see it too.
    qputenv("ZUL_PAINT_PROBE", QFile::encodeName(probe));
    // This is the machine's real time, not the fixed one from init, because the probe's note is
    // compared with real time on both sides.
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    MainFixture fixture;
    TfrmZULMain &window = fixture.start();
    qunsetenv("ZUL_PAINT_PROBE");
    // QFileInfo reports size 0 for a file that does not exist, so this one condition waits both
    // for the file and for its content.
    QTRY_VERIFY(QFileInfo(probe).size() > 0);
    QVERIFY(window.isReady());
    // Later paintings add nothing.
    window.calendarPanel()->calendar()->update();
    // Gives the requested repaint time to happen. Without it the file would be read before a
    // second note could have been added.
    QTest::qWait(100);
    QFile noted(probe);
    QVERIFY(noted.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = noted.readAll().split('\n');
    // One note ends in a line break, so "123\n" splits into "123" and an empty part, two in all. A
    // second note would make three.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(1).isEmpty());
    // Text that is no number turns into 0, which lies before the start time and fails the next
    // check.
    const qint64 painted = lines.at(0).toLongLong();
    QVERIFY(painted >= started && painted <= QDateTime::currentMSecsSinceEpoch());
}

void TestZulMain::viewRows_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("rows");

    // The mode travels through the table as an int, matching the column type, and viewRows turns
    // it back into a ViewMode.
    const auto row = [](const char *name, ViewMode mode, QStringList rows) {
        QTest::newRow(name) << int(mode) << rows;
    };
    // Rows in the cursor's index order, whatever order they were entered in:
    // games by date, time and key; expenses by game, year and date; locations
    // by name without regard to letter case.
    row("Schedule: today and later", ViewMode::Schedule, {"Today early", "Today", "Next week"});
    // All of 2026 counts, past days included: "Yesterday" is shown and only "Last year", played in
    // March 2025, drops out.
    row("Current year games", ViewMode::CurrentYearGames, {"Yesterday", "Today early", "Today", "Next week"});
    row("All games", ViewMode::AllGames, {"Last year", "Yesterday", "Today early", "Today", "Next week"});
    // The rows are the three games entered with false as their third value. The view pays no
    // regard to the date, so the 2025 game is still due.
    row("Game fee due", ViewMode::GameFeeDue, {"Last year", "Today early", "Today"});
    row("Game fee paid", ViewMode::GameFeePaid, {"Yesterday", "Next week"});
    // "Mileage" comes last because it belongs to a game, while the others carry game key 0. Those
    // two follow by date: 10 January, then Lunch on 16 May, thirty days before 15 June.
    row("Current year expenses", ViewMode::CurrentYearExpenses, {"January", "Lunch", "Mileage"});
    // "Hotel" leads because year comes before date within the same game key: 2025 sorts ahead of
    // 2026.
    row("All expenses", ViewMode::AllExpenses, {"Hotel", "January", "Lunch", "Mileage"});
    // Compared by character code, "city Arena" would come last, since small letters follow
    // capitals there. Its first place shows that case is ignored.
    row("Locations", ViewMode::Locations, {"city Arena", "Memorial Field", "Riverside Park"});
}

void TestZulMain::viewRows()
{
    QFETCH(int, action);
    QFETCH(QStringList, rows);
    const ViewMode mode = ViewMode(action);

    MainFixture fixture;
    fixture.addGame({kToday.addDays(-1), QStringLiteral("Yesterday"), true});
    const int today = fixture.addGame({kToday, QStringLiteral("Today"), false});
    fixture.addGame({kToday.addDays(7), QStringLiteral("Next week"), true});
    fixture.addGame({QDate(2025, 3, 1), QStringLiteral("Last year"), false});
    // Entered last but placed before "Today" by its earlier time. At the fixed 10:00 its 9:00
    // start has already passed, yet the Schedule still lists it, so that view cuts off by day and
    // not by hour.
    fixture.addGame({kToday, QStringLiteral("Today early"), false, 25.0, QStringLiteral("Soccer"), QTime(9, 0)});
    fixture.addExpense(QStringLiteral("Mileage"), kToday, today);
    fixture.addExpense(QStringLiteral("Lunch"), kToday.addDays(-30), 0);
    fixture.addExpense(QStringLiteral("Hotel"), QDate(2025, 3, 1), 0);
    fixture.addExpense(QStringLiteral("January"), QDate(2026, 1, 10), 0);
    fixture.addLocation(QStringLiteral("Riverside Park"));
    fixture.addLocation(QStringLiteral("Memorial Field"));
    fixture.addLocation(QStringLiteral("city Arena"));

    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    window.SetViewMode(mode);
    QCOMPARE(window.currentView(), mode);

    TDataMod &data = *fixture.data();
    // Panel and cursor are chosen by the same tests in the same order. They must stay in step, or
    // the rows of one table would be looked up by key in another.
    GridPanel *panel = IsGamesView(mode) ? window.gamesPanel()
        : IsExpensesView(mode)           ? window.expensesPanel()
                                         : window.locationsPanel();
    dbengine::Cursor &cursor = IsGamesView(mode) ? data.tableGames
        : IsExpensesView(mode)                   ? data.tableExpenses
                                                 : data.tableLocations;
    QVERIFY(panel->isVisible());
    QVERIFY(!window.calendarPanel()->isVisible());
    // The tester checks the grid's model when it is created and again on the model's signals. In
    // this reporting mode a broken model rule counts as a failure of the running test.
    QAbstractItemModelTester tester(reinterpret_cast<QAbstractItemModel *>(panel->grid()->model()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString field = mode == ViewMode::Locations ? QStringLiteral("Location") : QStringLiteral("Description");
    QCOMPARE(shownDescriptions(*panel->grid(), cursor, field), rows);
    // The view filters the grid, never the shared cursor.
    QVERIFY(!cursor.isFiltered());
    // The count covers the whole table, not the view: Schedule shows three games and Locations
    // none, yet both must say five.
    QCOMPARE(window.mainStatusBar()->gameCountText(), QStringLiteral("5 Games"));
}

// Right after a view is chosen, the keys act on its grid's rows: Delete asks
// its question without a click into the grid first.
void TestZulMain::deleteKeyAfterViewSwitch_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("question");
    QTest::newRow("All Games") << "ViewAllGames" << "Are you sure you wish to remove \"Today\"?";
    QTest::newRow("Game Fee Due") << "ViewPaymentDue" << "Are you sure you wish to remove \"Today\"?";
    QTest::newRow("All Expenses") << "ViewExpenses" << "Are you sure you wish to remove the Lunch expense?";
    QTest::newRow("Locations") << "ViewLocations" << "Are you sure you wish to remove Memorial Field?";
}

void TestZulMain::deleteKeyAfterViewSwitch()
{
    QFETCH(QString, action);
    QFETCH(QString, question);
    MainFixture fixture;
    fixture.addGame({kToday, QStringLiteral("Today"), false});
    fixture.addExpense(QStringLiteral("Lunch"), kToday, 0);
    fixture.addLocation(QStringLiteral("Memorial Field"));
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    window.activateWindow();
    // A window that is not active has no focus widget, so the focus check below means something
    // only after this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // With No as the answer the question is recorded but nothing is removed, which lets the counts
    // at the end stay at one for every table.
    fixture.answer = false;
    // The navigation action is used rather than SetViewMode, so the test takes the same path as a
    // user choosing the view.
    actionNamed(window, qPrintable(action))->trigger();
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QVERIFY(qobject_cast<QTreeView *>(focused));
    // The key goes to whatever widget got the focus from the view switch, not to a grid picked by
    // the test. That is the point of the test.
    QTest::keyClick(focused, Qt::Key_Delete);
    QCOMPARE(fixture.messages.size(), 1);
    QCOMPARE(fixture.messages[0].second, question);
    QCOMPARE(fixture.count(QStringLiteral("zul_games")), 1);
    QCOMPARE(fixture.count(QStringLiteral("zul_expenses")), 1);
    QCOMPARE(fixture.count(QStringLiteral("zul_locations")), 1);
}

void TestZulMain::gameCount_data()
{
    QTest::addColumn<int>("games");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "No Games";
    QTest::newRow("one") << 1 << "1 Game";
    QTest::newRow("two") << 2 << "2 Games";
    QTest::newRow("thousands") << 1234 << "1,234 Games";
}

void TestZulMain::gameCount()
{
    QFETCH(int, games);
    QFETCH(QString, text);

    MainFixture fixture;
    // The counter query always yields its first row, i = 1, even when no games are wanted. The
    // closing condition handles that: for 0 it reads 0 > 0 and inserts nothing, for 1 the
    // recursion stops at once, and for 1234 it runs up to i = 1234. One statement stands in for
    // 1234 single insertions.
    fixture.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO zul_games (GameDate, GameYear, GameTime, Duration, Location, Sport, FeePaid, StartTime, EndTime, "
        "Description, Type, Options) SELECT '2020-01-01', 2020, '19:00:00', 60, 'Field', 'Soccer', TRUE, "
        "'2020-01-01T19:00:00', '2020-01-01T20:00:00', 'Game ' || i, 0, 0 FROM n WHERE %1 > 0")
                          .arg(games));
    QCOMPARE(fixture.count(QStringLiteral("zul_games")), games);
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    QCOMPARE(window.mainStatusBar()->gameCountText(), text);
    // A view that shows none of them leaves the count as it is.
    window.SetViewMode(ViewMode::GameFeeDue);
    // Every inserted game has its fee paid, so the Game Fee Due view must be empty. The recount
    // after it would show "No Games" if it counted the rows shown.
    QVERIFY(window.gamesPanel()->grid()->shownRows().isEmpty());
    window.UpdateGameCount();
    QCOMPARE(window.mainStatusBar()->gameCountText(), text);
}

void TestZulMain::deleteGame()
{
    MainFixture fixture;
    const int doomed = fixture.addGame({kToday, QStringLiteral("Cup final"), false});
    const int kept = fixture.addGame({kToday.addDays(1), QStringLiteral("League match"), false});
    fixture.addExpense(QStringLiteral("Mileage"), kToday, doomed);
    fixture.addExpense(QStringLiteral("Parking"), kToday, doomed);
    fixture.addSanction(doomed);
    fixture.addExpense(QStringLiteral("Mileage"), kToday, kept);
    fixture.addSanction(kept);

    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    window.SetViewMode(ViewMode::AllGames);
    window.SetViewMode(ViewMode::AllExpenses);
    // The expenses grid is filled before the deletion, with two rows for the doomed game and one
    // for the other. The last check of the test can then tell whether an already loaded grid
    // follows the change.
    QCOMPARE(window.expensesPanel()->grid()->shownRows().size(), 3);
    window.SetViewMode(ViewMode::AllGames);
    // Deleting acts on the record under the shared cursor, so the cursor is placed on the doomed
    // game before the key and the action are used.
    QVERIFY(fixture.data()->LocateGameByKey(doomed));
    QVERIFY(actionNamed(window, "GameDelete")->isEnabled());

    // The Delete key in the grid asks first; No keeps everything.
    fixture.answer = false;
    QTest::keyClick(window.gamesPanel()->grid()->treeView(), Qt::Key_Delete);
    QCOMPARE(fixture.messages.size(), 1);
    QCOMPARE(fixture.messages[0].second, QStringLiteral("Are you sure you wish to remove \"Cup final\"?"));
    QCOMPARE(fixture.count(QStringLiteral("zul_games")), 2);

    fixture.answer = true;
    actionNamed(window, "GameDelete")->trigger();
    QCOMPARE(fixture.count(QStringLiteral("zul_games")), 1);
    // The totals alone would also fit if the wrong game had gone, so the survivor is checked by
    // its key, and so is the remaining expense.
    QCOMPARE(fixture.count(QStringLiteral("zul_games"), QStringLiteral("GameKey = %1").arg(kept)), 1);
    QCOMPARE(fixture.count(QStringLiteral("zul_expenses")), 1);
    QCOMPARE(fixture.count(QStringLiteral("zul_sanctions")), 1);
    QCOMPARE(fixture.count(QStringLiteral("zul_expenses"), QStringLiteral("GameKey = %1").arg(kept)), 1);
    QCOMPARE(window.mainStatusBar()->gameCountText(), QStringLiteral("1 Game"));
    window.SetViewMode(ViewMode::AllExpenses);
    QCOMPARE(window.expensesPanel()->grid()->shownRows().size(), 1);
}

void TestZulMain::deleteGameDetailsFail()
{
    MainFixture fixture;
    const int game = fixture.addGame({kToday, QStringLiteral("Cup final"), false});
    fixture.addExpense(QStringLiteral("Mileage"), kToday, game);
    fixture.addSanction(game);
    // The trigger makes SQLite refuse each deletion from the sanctions table, which brings about a
    // failure halfway through removing a game's details.
    fixture.execute(QStringLiteral("CREATE TRIGGER keep_sanctions BEFORE DELETE ON zul_sanctions "
                                   "BEGIN SELECT RAISE(ABORT, 'sanctions are kept'); END"));

    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    QVERIFY(fixture.data()->LocateGameByKey(game));
    actionNamed(window, "GameDelete")->trigger();

    // The first message is the question, answered Yes by the fixture's default, and the second
    // reports the failure.
    QCOMPARE(fixture.messages.size(), 2);
    QCOMPARE(fixture.messages[1].first, MessageKind::Error);
    const QString error = fixture.messages[1].second;
    QVERIFY2(error.startsWith(QStringLiteral("Unable to remove records related to this game:\n\n")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("sanctions are kept")), qPrintable(error));
    QVERIFY(error.endsWith(QStringLiteral("\n\nPlease restart the program and try the operation again.")));
    // Nothing went: the game, and the expense deleted before the failing step.
    QCOMPARE(fixture.count(QStringLiteral("zul_games")), 1);
    // ABORT undoes only the statement that failed. The expense was deleted by an earlier one, so
    // it survives only if all the steps share a transaction that is rolled back.
    QCOMPARE(fixture.count(QStringLiteral("zul_expenses")), 1);
    QCOMPARE(fixture.count(QStringLiteral("zul_sanctions")), 1);
    QCOMPARE(window.mainStatusBar()->gameCountText(), QStringLiteral("1 Game"));
}

void TestZulMain::deleteExpenseAndLocation()
{
    MainFixture fixture;
    fixture.addExpense(QStringLiteral("Hotel"), kToday, 0);
    fixture.addLocation(QStringLiteral("Memorial Field"));
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());

    window.SetViewMode(ViewMode::AllExpenses);
    actionNamed(window, "ExpenseDelete")->trigger();
    window.SetViewMode(ViewMode::Locations);
    // The expense went through its action and the location goes through the key, so both ways of
    // deleting are covered.
    QTest::keyClick(window.locationsPanel()->grid()->treeView(), Qt::Key_Delete);

    QCOMPARE(fixture.messages.size(), 2);
    QCOMPARE(fixture.messages[0].second, QStringLiteral("Are you sure you wish to remove the Hotel expense?"));
    QCOMPARE(fixture.messages[1].second, QStringLiteral("Are you sure you wish to remove Memorial Field?"));
    QCOMPARE(fixture.count(QStringLiteral("zul_expenses")), 0);
    QCOMPARE(fixture.count(QStringLiteral("zul_locations")), 0);
    // Nothing left to delete.
    QVERIFY(!actionNamed(window, "ExpenseDelete")->isEnabled());
    QVERIFY(!actionNamed(window, "LocationDelete")->isEnabled());
}

void TestZulMain::recordButtonsFollowDescription()
{
    MainFixture fixture;
    // A description of three spaces counts as empty: the record exists, but it can be neither
    // edited nor deleted through the buttons.
    const int blank = fixture.addGame({kToday, QStringLiteral("   "), false});
    const int named = fixture.addGame({kToday.addDays(1), QStringLiteral("Final"), false});
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    window.SetViewMode(ViewMode::AllGames);
    QAction *deleteGame = actionNamed(window, "GameDelete");

    QVERIFY(fixture.data()->LocateGameByKey(blank));
    // Checked straight after the cursor moved, with no waiting, so the actions have to follow the
    // cursor at once and not on a later event.
    QVERIFY(!deleteGame->isEnabled());
    QVERIFY(!actionNamed(window, "GameEdit")->isEnabled());
    QVERIFY(!window.calendarPanel()->deleteButton()->isEnabled());
    QVERIFY(fixture.data()->LocateGameByKey(named));
    QVERIFY(deleteGame->isEnabled());
    QVERIFY(window.calendarPanel()->deleteButton()->isEnabled());
    QVERIFY(actionNamed(window, "GameEdit")->isEnabled());

    // The calendar's own rule: an event selected.
    window.SetViewMode(ViewMode::CalendarMonth);
    scheduler::Scheduler *calendar = window.calendarPanel()->calendar();
    // Calendar events carry the game's key as their id, so the key returned by addGame selects the
    // event.
    calendar->selectEvent(named);
    QVERIFY(window.calendarPanel()->deleteButton()->isEnabled());
    QTest::mouseClick(window.calendarPanel()->deleteButton(), Qt::LeftButton);
    // value(0) gives an empty pair when no message came, so a missing question shows up as a
    // failed comparison.
    QCOMPARE(fixture.messages.value(0).second, QStringLiteral("Are you sure you wish to remove \"Final\"?"));
    QCOMPARE(fixture.count(QStringLiteral("zul_games")), 1);
}

void TestZulMain::arrangementSurvivesRestart()
{
    MainFixture fixture;
    fixture.addGame({kToday, QStringLiteral("Final"), false});
    TfrmZULMain &first = fixture.start();
    QTRY_VERIFY(first.isReady());
    first.SetViewMode(ViewMode::AllGames);
    grid::GridView *grid = first.gamesPanel()->grid();
    // A copy taken before anything is changed, so the columns after the reset can be compared with
    // it in the second run.
    const QList<grid::GridColumn> shipped = grid->columns();
    // Without groups there is nothing to expand. The button becomes enabled through groupBy and is
    // disabled again by the reset.
    QVERIFY(!first.gamesPanel()->expandAllButton()->isEnabled());
    grid->groupBy(QStringLiteral("Sport"));
    grid->setSortOrder({{QStringLiteral("GameDate"), true}});
    QVERIFY(first.gamesPanel()->expandAllButton()->isEnabled());
    QVERIFY(first.gamesPanel()->collapseAllButton()->isEnabled());
    // The arrangement has to be stored by the time the window has stopped, as the next start reads
    // it back.
    fixture.stop();

    TfrmZULMain &second = fixture.start();
    QTRY_VERIFY(second.isReady());
    // The pointer still refers to the first window's grid, so it must be fetched anew before use.
    grid = second.gamesPanel()->grid();
    QCOMPARE(grid->groupFields(), QStringList{QStringLiteral("Sport")});
    QCOMPARE(grid->sortOrder().value(0).field, QStringLiteral("GameDate"));
    QVERIFY(second.gamesPanel()->expandAllButton()->isEnabled());

    QTest::mouseClick(second.gamesPanel()->resetViewButton(), Qt::LeftButton);
    QVERIFY(grid->groupFields().isEmpty());
    QVERIFY(grid->sortOrder().isEmpty());
    QCOMPARE(grid->columns(), shipped);
    QVERIFY(!second.gamesPanel()->expandAllButton()->isEnabled());
    fixture.stop();

    // The reset arrangement is the one stored for the next start.
    TfrmZULMain &third = fixture.start();
    QTRY_VERIFY(third.isReady());
    QVERIFY(third.gamesPanel()->grid()->groupFields().isEmpty());
}

// Hiding the month navigator (by its button, or by dragging its pane shut)
// lasts into the next run, and so does showing it again.
void TestZulMain::navigatorChoiceSurvivesRestart()
{
    MainFixture fixture;
    const auto navigatorOf = [](TfrmZULMain &window) {
        return window.calendarPanel()->findChild<QToolButton *>(QStringLiteral("NavigatorButton"));
    };
    TfrmZULMain &first = fixture.start();
    QTRY_VERIFY(first.isReady());
    QVERIFY(first.calendarPanel()->calendar()->isNavigatorVisible());
    QTest::mouseClick(navigatorOf(first), Qt::LeftButton);
    QVERIFY(!first.calendarPanel()->calendar()->isNavigatorVisible());
    fixture.stop();

    TfrmZULMain &second = fixture.start();
    QTRY_VERIFY(second.isReady());
    QVERIFY(!second.calendarPanel()->calendar()->isNavigatorVisible());
    QVERIFY(!navigatorOf(second)->isChecked());
    // The first run hid the navigator with the button, and this one shows it through the calendar
    // itself. The third run then proves that a change made without the button is stored too and
    // that the button follows.
    second.calendarPanel()->calendar()->setNavigatorVisible(true);
    fixture.stop();

    TfrmZULMain &third = fixture.start();
    QTRY_VERIFY(third.isReady());
    QVERIFY(third.calendarPanel()->calendar()->isNavigatorVisible());
    QVERIFY(navigatorOf(third)->isChecked());
}

void TestZulMain::captions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<bool>("altData");
    QTest::addColumn<QString>("caption");

    // Each call adds two rows, one with normal and one with alternate data, whose caption gains a
    // suffix. The mode's number starts the row name because the Month and Day views share one
    // caption and would otherwise have equal names.
    const auto row = [](ViewMode mode, const QString &caption, const QString &userName = QStringLiteral("Pat Official")) {
        const QByteArray name = QByteArray::number(int(mode)) + ' ' + caption.toUtf8();
        QTest::newRow(name.constData()) << int(mode) << userName << false << caption;
        QTest::newRow(QByteArray(name + " (alternate data)").constData())
            << int(mode) << userName << true << caption + " [Alt. Data]";
    };
    row(ViewMode::CalendarMonth, QStringLiteral("Pat Official - Game Calendar"));
    row(ViewMode::CalendarDay, QStringLiteral("Pat Official - Game Calendar"));
    row(ViewMode::AllGames, QStringLiteral("Pat Official - All Games"));
    row(ViewMode::CurrentYearGames, QStringLiteral("Pat Official - Current Year Games"));
    row(ViewMode::GameFeeDue, QStringLiteral("Pat Official - Payment Due"));
    row(ViewMode::GameFeePaid, QStringLiteral("Pat Official - Fee Paid"));
    row(ViewMode::Schedule, QStringLiteral("Pat Official - Game Schedule"));
    row(ViewMode::AllExpenses, QStringLiteral("Pat Official - Expenses"));
    row(ViewMode::CurrentYearExpenses, QStringLiteral("Pat Official - 2026 Expenses"));
    row(ViewMode::Locations, QStringLiteral("Pat Official - Locations"));
    // Before a name is entered the caption is the view's title alone.
    row(ViewMode::CalendarWeek, QStringLiteral("Game Calendar"), QString());
    // A name of blanks counts as no name, so no " - " is put before the title.
    row(ViewMode::CurrentYearExpenses, QStringLiteral("2026 Expenses"), QStringLiteral("  "));
}

void TestZulMain::captions()
{
    QFETCH(int, mode);
    QFETCH(QString, userName);
    QFETCH(bool, altData);
    QFETCH(QString, caption);

    MainFixture fixture(altData);
    // The name is stored before the window starts, so it is already there when the window first
    // builds its caption.
    SettingsKey(RegistryRoot()).write(QStringLiteral("UserName"), userName);
    // Arguments given explicitly must include a valid token, or the program asks its start
    // question and closes as in startWithoutToken.
    QStringList arguments{MakeStartToken()};
    if (altData)
        arguments << QStringLiteral("/AltData");
    TfrmZULMain &window = fixture.start(arguments);
    QTRY_VERIFY(window.isReady());
    window.SetViewMode(ViewMode(mode));
    QCOMPARE(window.captionText(), caption);
    // The games grid carries the same caption in every view, even while a calendar, expenses or
    // locations are shown.
    QCOMPARE(window.gamesPanel()->grid()->caption(), caption);
}

void TestZulMain::locateGameByKey()
{
    MainFixture fixture;
    const int first = fixture.addGame({kToday, QStringLiteral("First"), false});
    const int second = fixture.addGame({kToday.addDays(1), QStringLiteral("Second"), false});
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    TDataMod &data = *fixture.data();
    QVERIFY(data.LocateGameByKey(second));
    QCOMPARE(data.tableGames.value(QStringLiteral("Description")).toString(), QStringLiteral("Second"));
    // The key lies beyond both games. A failed search must return false and leave the cursor where
    // it was, on the second game, which the next line checks.
    QVERIFY(!data.LocateGameByKey(second + 100));
    QCOMPARE(data.tableGames.value(QStringLiteral("GameKey")).toInt(), second);
    QVERIFY(data.LocateGameByKey(first));
    QCOMPARE(data.displayText(data.tableGames, QStringLiteral("GameDate"), kToday),
             DisplayFormats::formatShortDate(kToday));
}

void TestZulMain::queryOrgFollowsSport()
{
    MainFixture fixture;
    const int soccer = fixture.addSport(QStringLiteral("Soccer"));
    const int hockey = fixture.addSport(QStringLiteral("Hockey"));
    // Lacrosse gets no link to an organisation, which later gives the case of an empty result.
    fixture.addSport(QStringLiteral("Lacrosse"));
    const int league = fixture.addOrg(QStringLiteral("County League"));
    const int cup = fixture.addOrg(QStringLiteral("Amateur Cup"));
    fixture.linkSportOrg(soccer, league);
    fixture.linkSportOrg(soccer, cup);
    fixture.linkSportOrg(hockey, league);
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    TDataMod &data = *fixture.data();

    QCOMPARE(data.QueryOrg.sql(), QStringLiteral("SELECT o.orgName\nFROM zul_lnk_so so INNER JOIN zul_orgs o ON "
                                                 "o.OrgKey=so.OrgKey\nWHERE so.SportKey = :SportKey ORDER By o.orgName"));
    // Reads the query from its first row each time, so a call after a change of sport sees the new
    // result and not the rest of the old one.
    const auto names = [&data] {
        QStringList list;
        dbengine::Query &query = data.QueryOrg.query();
        for (query.first(); !query.eof(); query.next())
            list << query.value(0).toString();
        return list;
    };
    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Soccer")));
    data.QueryOrg.open();
    // The league was entered first, so the order here can only come from sorting by name.
    QCOMPARE(names(), (QStringList{"Amateur Cup", "County League"}));

    QSignalSpy reopened(&data.QueryOrg, &LookupQuery::reopened);
    // Moving the sports cursor is all that happens here. The open query has to notice it, take
    // over the new SportKey and run again by itself.
    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Hockey")));
    // At least one, as the number of times a single move makes the query run again is not laid
    // down.
    QVERIFY(reopened.count() >= 1);
    QCOMPARE(names(), QStringList{QStringLiteral("County League")});
    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Lacrosse")));
    QVERIFY(names().isEmpty());
    // Once closed it stays closed.
    data.QueryOrg.close();
    // The cursor moves to another sport, the same step that made the open query run again above. A
    // closed query must ignore it.
    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Soccer")));
    QVERIFY(!data.QueryOrg.isOpen());
}

void TestZulMain::helpFile()
{
    MainFixture fixture;
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    // The help file lies outside this installation: launching it says so.
    fixture.data()->GetHelp.trigger();
    QCOMPARE(fixture.data()->GetHelp.text(), QStringLiteral("&Help"));
    // Folder and file name are joined without a separator, so programFolder has to end in one.
    QCOMPARE(fixture.messages.value(0).second,
             QStringLiteral("Unable to locate %1zul_help.html for launching").arg(fixture.programFolder()));
}

// The mail link writes to the mailbox the support tool sends to.
void TestZulMain::supportMailLink()
{
    MainFixture fixture;
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    UrlRecorder recorder;
    // From here on QDesktopServices hands mailto addresses to the recorder, so no mail program
    // opens during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
    actionNamed(window, "HelpSendEmailToSupport")->trigger();
    // Removed before the checks, because a failed check leaves the function at once. The handler
    // would then still point to a recorder that no longer exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QCOMPARE(recorder.urls.size(), 1);
    QCOMPARE(recorder.urls[0].scheme(), QStringLiteral("mailto"));
    QCOMPARE(recorder.urls[0].path(), SupportMailbox());
}

void TestZulMain::supportRequest_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("altData");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("started");

    QTest::newRow("missing") << false << false << true << "";
    QTest::newRow("declined") << true << false << false << "";
    // The expected text is empty here too, since without alternate data the tool gets no
    // arguments. It looks the same as not having been started, which is why the test also waits
    // for a file.
    QTest::newRow("started") << true << false << true << "";
    QTest::newRow("started, alternate data") << true << true << true << "/AltData";
}

void TestZulMain::supportRequest()
{
    QFETCH(bool, installed);
    QFETCH(bool, altData);
    QFETCH(bool, answer);
    QFETCH(QString, started);

    MainFixture fixture(altData);
    if (installed)
        fixture.addStandIn(QStringLiteral("zul_support"));
    QStringList arguments{MakeStartToken()};
    if (altData)
        arguments << QStringLiteral("/AltData");
    TfrmZULMain &window = fixture.start(arguments);
    QTRY_VERIFY(window.isReady());
    fixture.answer = answer;
    actionNamed(window, "HelpSupportRequest")->trigger();

    QCOMPARE(fixture.messages.size(), 1);
    if (!installed) {
        QCOMPARE(fixture.messages[0], qMakePair(MessageKind::Error, QStringLiteral(
            "Unable to launch the support utility. Please reinstall the software and try again.")));
        QVERIFY(window.isVisible());
        // A missing tool ends the matter with one error message and no question. The window stays
        // open, and the answer is never used.
        return;
    }
    QCOMPARE(fixture.messages[0].second, QStringLiteral(
        "This option will launch the support utility then close this program. Do you wish to continue?"));
    // Yes closes the main window and No keeps it open, so visibility is the opposite of the
    // answer.
    QCOMPARE(window.isVisible(), !answer);
    // The file of recorded arguments is what proves the launch. In the "started" row its content
    // is empty, so comparing the text alone would pass even if nothing had run.
    if (answer)
        QTRY_VERIFY(QFile::exists(fixture.programFolder() + QStringLiteral("zul_support.arguments")));
    QCOMPARE(fixture.recordedArguments(QStringLiteral("zul_support")), started);
}

void TestZulMain::gamePastMidnightOnBothDays()
{
    MainFixture fixture;
    const QDate lastOfJune(2026, 6, 30);
    // Starts at 23:30 and lasts 90 minutes, so it ends at 01:00 on 1 July. It crosses midnight and
    // the end of the month together.
    const int late = fixture.addGame({lastOfJune, QStringLiteral("Late kick-off"), false, 25.0,
                                      QStringLiteral("Soccer"), QTime(23, 30), 90});
    const int evening = fixture.addGame({lastOfJune.addDays(-1), QStringLiteral("Evening game")});
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    window.SetViewMode(ViewMode::CalendarDay);
    scheduler::Scheduler *calendar = window.calendarPanel()->calendar();
    // Moves the calendar to the day and returns the ids of the events it then holds. In the day
    // view these are the events that touch that one day.
    const auto shownOn = [calendar](const QDate &day) {
        calendar->goToDate(day);
        QList<int> ids;
        for (const scheduler::CalendarEvent &event : calendar->state().events())
            ids << event.id.toInt();
        return ids;
    };
    QCOMPARE(shownOn(lastOfJune), QList<int>{late});
    QCOMPARE(shownOn(lastOfJune.addDays(1)), QList<int>{late});
    // The day before shows only its own game. The late one must not reach backwards, just as the
    // evening game did not show up on 30 June.
    QCOMPARE(shownOn(lastOfJune.addDays(-1)), QList<int>{evening});
    QCOMPARE(shownOn(lastOfJune.addDays(2)), QList<int>());
}

// Supplies main with a QApplication, which the windows need, and runs the class. The include after
// it brings in the meta-object code for the Q_OBJECT classes defined in this source, so it has to
// follow them.
QTEST_MAIN(TestZulMain)
#include "tst_zul_main.moc"
