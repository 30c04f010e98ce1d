/*
 * Checks which report window the main window's print actions open in each view, and what the print
 * links behind them are set to. A test starts the main window on a fixture of its own, switches
 * the view by triggering a view action and then triggers a print action. The windows this opens
 * are handled by callbacks registered beforehand, one nested in the other where a report leads on
 * to its preview. The last test prints nothing and only reads the settings the links have after
 * the start.
 */
#include "main_fixture.h"

#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/settings_key.h"
#include "foundation/single_instance.h"
#include "main/print_links.h"
#include "platform/report/report_preview_window.h"
#include "reports/report_window.h"
#include "reports/zul_rep_game.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace zul;

namespace {

// Every test runs on this day, so the outcome doesn't depend on when the tests are run.
const QDate kToday(2026, 5, 20);

// Gives null for an unknown object name; the callers use the pointer without asking.
QAction *actionNamed(const TfrmZULMain &window, const char *name)
{
    return window.findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

class TestMainPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each row, and the fixtures are local to the test functions, so the clock is
    // already fixed when a window is built. All tests share one date, so it need not be reset.
    void init() { Clock::setFixedNow(QDateTime(kToday, QTime(10, 0))); }
    void printFollowsTheView_data();
    void printFollowsTheView();
    void gamesViewOpensTheGameReports();
    void expenseAndLocationViewsOpenTheirReports_data();
    void expenseAndLocationViewsOpenTheirReports();
    void linksAndPrinterOfTheRun();
};

void TestMainPrint::initTestCase()
{
    // Needed once per process, before the first main window is started.
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
}

void TestMainPrint::printFollowsTheView_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("enabled");
    // Print is expected to be enabled in each of these views, the calendar included.
    QTest::newRow("schedule") << "ViewSchedule" << true;
    QTest::newRow("fee due") << "ViewPaymentDue" << true;
    QTest::newRow("expenses") << "ViewExpenses" << true;
    QTest::newRow("locations") << "ViewLocations" << true;
    QTest::newRow("calendar") << "ViewCalendar" << true;
}

void TestMainPrint::printFollowsTheView()
{
    QFETCH(QString, view);
    QFETCH(bool, enabled);
    MainFixture fixture;
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    // The pointer from qPrintable() lives only to the end of this statement. That is enough,
    // because actionNamed() copies the name into a QString.
    actionNamed(window, qPrintable(view))->trigger();
    QCOMPARE(actionNamed(window, "Print")->isEnabled(), enabled);
    // The grid panels' print buttons are always there to press.
    QVERIFY(actionNamed(window, "PrintView")->isEnabled());
}

void TestMainPrint::gamesViewOpensTheGameReports()
{
    MainFixture fixture;
    fixture.addGame({QDate(2026, 5, 2), QStringLiteral("Hawks vs Eagles")});
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    actionNamed(window, "ViewAllGames")->trigger();
    // Set only by the handler. Without it the test would pass even if no report window had opened.
    bool shown = false;
    test::whenShown<TfrmRepGames>([&shown](TfrmRepGames *reports) {
        shown = true;
        QCOMPARE(reports->windowTitle(), QStringLiteral("Game Reports"));
        QCOMPARE(reports->lstReportScope->count(), 6);
        reports->reject();
    });
    actionNamed(window, "Print")->trigger();
    QVERIFY(shown);
    QVERIFY(fixture.messages.isEmpty());
}

void TestMainPrint::expenseAndLocationViewsOpenTheirReports_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("scopes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("locations");
    // The title is the user's name followed by the view, and the last column tells the test which
    // print link and settings key belong to the row.
    QTest::newRow("expenses") << "ViewExpenses" << "Expense Reports" << 6 << "Pat Official - Expenses" << false;
    QTest::newRow("locations") << "ViewLocations" << "Location Reports" << 4 << "Pat Official - Locations" << true;
}

// The views' print buttons open their report windows; their "Current View"
// prints the grid as shown through the view's print link.
void TestMainPrint::expenseAndLocationViewsOpenTheirReports()
{
    QFETCH(QString, view);
    QFETCH(QString, caption);
    QFETCH(int, scopes);
    QFETCH(QString, title);
    QFETCH(bool, locations);
    MainFixture fixture;
    fixture.addLocation(QStringLiteral("Memorial Field"));
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    // Must be set before printing, since the expected titles begin with this name.
    Config().UserName = QStringLiteral("Pat Official");
    actionNamed(window, qPrintable(view))->trigger();
    // Stays 0 if no preview appears, so the later comparison with 1 also proves that the preview
    // was shown.
    int pages = 0;
    bool shown = false;
    test::whenShown<ReportWindow>([&](ReportWindow *reports) {
        shown = true;
        QCOMPARE(reports->windowTitle(), caption);
        QCOMPARE(reports->lstReportScope->count(), scopes);
        // Registered before OK is clicked, because click() returns only when the preview has been
        // closed again.
        test::whenShown<ReportPreviewWindow>([&pages](ReportPreviewWindow *preview) {
            pages = preview->pageCount();
            QCOMPARE(preview->windowTitle(), QStringLiteral("Report Preview"));
            preview->reject();
        });
        // Rows count from 0, so this picks the second scope, the "Current View".
        reports->lstReportScope->setCurrentRow(1);
        reports->okButton()->click();
        // The report window is still open after the preview and has to be closed for trigger() to
        // return.
        reports->reject();
    });
    actionNamed(window, "PrintView")->trigger();
    QVERIFY(shown);
    QCOMPARE(pages, 1);
    // A reference to the window's own link, so the title read here is the one used for the print
    // just made.
    grid::GridPrintLink &link = locations ? window.printLinks().locations : window.printLinks().expenses;
    QCOMPARE(link.options().title, title);
    // The link's format settings went back to its key.
    const SettingsKey key(locations ? LocationsLinkKey() : ExpensesLinkKey());
    QVERIFY(!key.valueNames().isEmpty());
    QVERIFY(fixture.messages.isEmpty());
}

void TestMainPrint::linksAndPrinterOfTheRun()
{
    MainFixture fixture;
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    QVERIFY(window.printer());
    // The data module's reports and the main window must share one printer, so that a choice made
    // in one holds in the other.
    QCOMPARE(fixture.data()->RvSystem.printer(), window.printer());
    const grid::GridPrintOptions &games = window.printLinks().games.options();
    QCOMPARE(games.headerSpace, 0.25);
    QCOMPARE(games.footerSpace, 0.25);
    QCOMPARE(games.documentCaption, QStringLiteral("Games Report"));
    QVERIFY(!games.printFooters && !games.printCaption && !games.printFilterBar);
    const grid::GridPrintOptions &locations = window.printLinks().locations.options();
    QVERIFY(!locations.printFooters && !locations.printCaption && locations.printFilterBar);
    const grid::GridPrintOptions &expenses = window.printLinks().expenses.options();
    QVERIFY(expenses.printFooters && !expenses.printCaption);
    // What the three links have in common is checked in one loop; the settings that differ are
    // compared separately, such as the header space of 0.25 for games and 0.2 for expenses.
    for (const grid::GridPrintOptions *options : {&games, &locations, &expenses}) {
        QCOMPARE(options->margins, QMarginsF(0.5, 0.5, 0.5, 0.5));
        QCOMPARE(options->page.paper, QPageSize(QPageSize::Letter));
        QVERIFY(options->fitToPageWidth);
    }
    QCOMPARE(expenses.headerSpace, 0.2);
}

QTEST_MAIN(TestMainPrint)
#include "tst_main_print.moc"
