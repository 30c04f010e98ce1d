// New and Edit of games in the main window: the new game's date, time and
// defaults, the offer of the sports window while no sport exists, and the
// game editor that both open.

#include "main_fixture.h"

#include "foundation/clock.h"
#include "foundation/config.h"
#include "foundation/single_instance.h"
#include "main/calendar_panel.h"
#include "main/editors/zul_edit_game.h"
#include "main/grid_panel.h"
#include "main/kit/lookup_combo.h"
#include "main/main_status_bar.h"
#include "main/settings/zul_sport_mgmt.h"
#include "platform/grid/grid_view.h"
#include "platform/scheduler/scheduler.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zul;
using dbengine::Cursor;

namespace {

// This date falls on a weekend, and the rows reach other weekdays by adding days: +1 is Sunday, +2
// Monday, +3 Tuesday and -1 Friday. Moving it to another weekday would upset the start times the
// rows expect.
const QDate kSaturday(2026, 12, 19);

// The search goes by object name through all descendants of the window. An unknown name gives
// null, and the callers use the result at once, so the name must match an action the window really
// has.
QAction *actionNamed(const TfrmZULMain &window, const char *name)
{
    return window.findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and around each
// row of its _data slot. Every row therefore works on a fixture of its own and can't see games or
// sports left by another.
class TestGameNew : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newGameDateAndTime_data();
    void newGameDateAndTime();
    void newGameAtAGivenTime();
    void oneSportIsChosen_data();
    void oneSportIsChosen();
    void withoutSportOffersTheSportsWindow_data();
    void withoutSportOffersTheSportsWindow();
    void savedGameIsCountedAndEditedAgain();

private:
    // Held by pointer so that cleanup can destroy the fixture and init can build a new one between
    // rows.
    std::unique_ptr<MainFixture> m_fixture;
};

void TestGameNew::initTestCase()
{
    // The lock is taken once for the whole run, before a window exists. If this process is not the
    // first instance, the check fails, and Qt Test then skips all the tests.
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
}

void TestGameNew::init()
{
    m_fixture = std::make_unique<MainFixture>();
}

void TestGameNew::cleanup()
{
    // The fixture goes first, so the window closes under the time it ran with. The fixed time is
    // static and outlives the fixture; without the reset, later tests that set no time would run
    // on the last row's date.
    m_fixture.reset();
    Clock::setFixedNow(std::nullopt);
}

void TestGameNew::newGameDateAndTime_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("view");
    QTest::addColumn<QDateTime>("selected");  // the calendar's selection
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    // The view travels as an int column and is cast back to ViewMode in the test, which spares the
    // enum a metatype of its own.
    const int grid = int(ViewMode::AllGames);
    const QTime weekend(9, 0);
    const QTime weekday(19, 0);
    // An invalid QDateTime stands for "no selection": the test then leaves the calendar alone and
    // today alone decides the date.
    QTest::newRow("grid on a Saturday") << kSaturday << grid << QDateTime() << kSaturday << weekend;
    QTest::newRow("grid on a Sunday") << kSaturday.addDays(1) << grid << QDateTime() << kSaturday.addDays(1) << weekend;
    QTest::newRow("grid on a Monday") << kSaturday.addDays(2) << grid << QDateTime() << kSaturday.addDays(2) << weekday;
    QTest::newRow("grid on a Friday") << kSaturday.addDays(-1) << grid << QDateTime() << kSaturday.addDays(-1) << weekday;
    // On the calendar the selection gives the date; only the Day calendar its time.
    QTest::newRow("month calendar") << kSaturday.addDays(2) << int(ViewMode::CalendarMonth)
                                    << QDateTime(kSaturday.addDays(1), QTime(0, 0)) << kSaturday.addDays(1) << weekend;
    // Today is Saturday but Tuesday at 14:30 is selected. The expected 14:30 is neither the
    // weekend's 9:00 nor the weekday's 19:00, so it can only come from the selection.
    QTest::newRow("day calendar") << kSaturday << int(ViewMode::CalendarDay)
                                  << QDateTime(kSaturday.addDays(3), QTime(14, 30)) << kSaturday.addDays(3)
                                  << QTime(14, 30);
}

void TestGameNew::newGameDateAndTime()
{
    QFETCH(QDate, today);
    QFETCH(int, view);
    QFETCH(QDateTime, selected);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    // Fixed before the window starts, so that everything it derives from today agrees with the
    // row. 10:00 differs from every expected time, so a new game that took the current time would
    // fail.
    Clock::setFixedNow(QDateTime(today, QTime(10, 0)));
    m_fixture->addSport(QStringLiteral("Soccer"));
    TfrmZULMain &window = m_fixture->start();
    QTRY_VERIFY(window.isReady());
    // Weekends and weekdays get different times, so that a row fails when the wrong default is
    // used. They must be in place before the action is triggered.
    Config().DefaultWeekendStartTime = QTime(9, 0);
    Config().DefaultWeekdayStartTime = QTime(19, 0);
    Config().DefaultGameDuration = 75;
    window.SetViewMode(ViewMode(view));
    // The selection spans 1800 seconds, for example 14:30 to 15:00; its start is what the row
    // expects. It is set after the view mode, when the calendar is already the current view.
    if (selected.isValid())
        window.calendarPanel()->calendar()->setSelection({selected, selected.addSecs(1800)});
    TDataMod &data = *m_fixture->data();
    // The handler has to be registered before the action is triggered, because trigger() comes
    // back only after the editor has closed. Rejecting the editor is what lets the test go on.
    test::whenShown<TfrmEditGame>([&](TfrmEditGame *editor) {
        // While the editor is open the new game exists only as a pending insert, so the defaults
        // are read from the table's current record and not from the database.
        QCOMPARE(data.tableGames.state(), Cursor::State::Insert);
        QCOMPARE(data.tableGames.value(QStringLiteral("GameDate")).toDate(), date);
        QCOMPARE(data.tableGames.value(QStringLiteral("GameTime")).toTime(), time);
        QCOMPARE(data.tableGames.value(QStringLiteral("Duration")).toInt(), 75);
        QCOMPARE(data.tableGames.value(QStringLiteral("Type")).toInt(), 0);
        QCOMPARE(data.tableGames.value(QStringLiteral("Options")).toInt(), 0);
        QVERIFY(data.tableGames.isNull(QStringLiteral("FeePaidDate")));
        editor->reject();
    });
    actionNamed(window, "GameNew")->trigger();
    // Cancelling must drop the pending insert as well: the table is back to browsing and no row
    // was written.
    QCOMPARE(data.tableGames.state(), Cursor::State::Browse);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games")), 0);
}

void TestGameNew::newGameAtAGivenTime()
{
    m_fixture->addSport(QStringLiteral("Soccer"));
    TfrmZULMain &window = m_fixture->start();
    QTRY_VERIFY(window.isReady());
    TDataMod &data = *m_fixture->data();
    test::whenShown<TfrmEditGame>([&](TfrmEditGame *editor) {
        QCOMPARE(data.tableGames.value(QStringLiteral("GameDate")).toDate(), kSaturday);
        // 7:15 is passed in by the caller and must win over the default start times, which this
        // test doesn't set.
        QCOMPARE(data.tableGames.value(QStringLiteral("GameTime")).toTime(), QTime(7, 15));
        editor->reject();
    });
    window.NewGameAt(kSaturday, QTime(7, 15));
    QCOMPARE(data.tableGames.state(), Cursor::State::Browse);
}

void TestGameNew::oneSportIsChosen_data()
{
    QTest::addColumn<QStringList>("sports");
    QTest::addColumn<QString>("sport");
    // The apostrophe would end a quoted SQL string early if the name were put into one unescaped.
    QTest::newRow("one sport") << QStringList{"O'Brien Cup"} << "O'Brien Cup";
    QTest::newRow("two sports") << QStringList{"O'Brien Cup", "Soccer"} << "";
}

void TestGameNew::oneSportIsChosen()
{
    QFETCH(QStringList, sports);
    QFETCH(QString, sport);
    for (const QString &name : std::as_const(sports))
        m_fixture->addSport(name);
    TfrmZULMain &window = m_fixture->start();
    QTRY_VERIFY(window.isReady());
    test::whenShown<TfrmEditGame>([&](TfrmEditGame *editor) {
        QCOMPARE(editor->cboSport->currentText(), sport);
        editor->reject();
    });
    // No time is given here, only the date; the test looks at nothing but the sport.
    window.NewGameAt(kSaturday, std::nullopt);
}

void TestGameNew::withoutSportOffersTheSportsWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    const QString create = QStringLiteral("You must have at least one sport defined in the system before you can create "
                                          "a game. Would you like to define a Sport now?");
    const QString edit = QStringLiteral("You must have at least one sport defined in the system before you can edit a "
                                        "game. Would you like to define a Sport now?");
    // Both answers are crossed with both actions, since the question for a new game and the one
    // for editing differ in their wording.
    QTest::newRow("new, no") << "GameNew" << false << create;
    QTest::newRow("new, yes") << "GameNew" << true << create;
    QTest::newRow("edit, no") << "GameEdit" << false << edit;
    QTest::newRow("edit, yes") << "GameEdit" << true << edit;
}

void TestGameNew::withoutSportOffersTheSportsWindow()
{
    QFETCH(QString, action);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    // A game is there although no sport was added, so that GameEdit has a record to work on and is
    // enabled.
    m_fixture->addGame({kSaturday, QStringLiteral("Soccer Game")});
    TfrmZULMain &window = m_fixture->start();
    QTRY_VERIFY(window.isReady());
    window.SetViewMode(ViewMode::AllGames);
    // The reply must be set before the trigger, as the question is asked and answered within it.
    m_fixture->answer = yes;
    bool sportsShown = false;
    test::whenShown<TfrmSportMgmt>([&](TfrmSportMgmt *sports) {
        sportsShown = true;
        sports->reject();
    }, &window);
    QAction *command = actionNamed(window, action.toLatin1().constData());
    QVERIFY(command->isEnabled());
    command->trigger();
    // value(0) gives an empty string when nothing was asked, so the comparison fails cleanly
    // instead of reading past the end of the list.
    QCOMPARE(m_fixture->script.texts().value(0), question);
    QCOMPARE(sportsShown, yes);
    // Even after "yes" the sports window was closed without adding a sport, so neither answer may
    // leave an insert or edit open or change the number of games.
    QCOMPARE(m_fixture->data()->tableGames.state(), Cursor::State::Browse);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games")), 1);
}

void TestGameNew::savedGameIsCountedAndEditedAgain()
{
    m_fixture->addSport(QStringLiteral("Soccer"));
    m_fixture->addLocation(QStringLiteral("Riverside Park"));
    TfrmZULMain &window = m_fixture->start();
    QTRY_VERIFY(window.isReady());
    window.SetViewMode(ViewMode::AllGames);
    QCOMPARE(window.mainStatusBar()->gameCountText(), QStringLiteral("No Games"));
    test::whenShown<TfrmEditGame>([&](TfrmEditGame *editor) {
        // Setting the index from code is not a choice by the user, for which Qt's combo boxes emit
        // activated. The signal is emitted by hand so that the editor reacts as to a real pick.
        editor->cboLocation->setCurrentIndex(0);
        emit editor->cboLocation->activated(0);
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    actionNamed(window, "GameNew")->trigger();
    QCOMPARE(window.mainStatusBar()->gameCountText(), QStringLiteral("1 Game"));
    QVERIFY(actionNamed(window, "GameEdit")->isEnabled());

    // A double click (or Enter) on the grid's row edits it, in the same window.
    TfrmEditGame *first = &window.gameEditor();
    test::whenShown<TfrmEditGame>([&](TfrmEditGame *editor) {
        // The address is compared with the one taken before: the main window keeps one editor and
        // shows it again.
        QVERIFY(editor == first);
        QCOMPARE(m_fixture->data()->tableGames.state(), Cursor::State::Edit);
        QCOMPARE(editor->cboSport->currentText(), QStringLiteral("Soccer"));
        QTest::keyClicks(editor->edtHome, QStringLiteral("Rovers"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    // The signal is handled directly, so the editor has been shown, filled in and closed when this
    // line returns.
    emit window.gamesPanel()->grid()->rowActivated();
    // The test types no description; "Soccer Game" has to be supplied by the program when the game
    // is saved.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"), QStringLiteral("Home = 'Rovers' AND Description = 'Soccer Game'")), 1);
    QCOMPARE(window.mainStatusBar()->gameCountText(), QStringLiteral("1 Game"));
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is declared in a source file.
QTEST_MAIN(TestGameNew)
#include "tst_game_new.moc"
