// The calendar's operations in the main window over a real database: new
// games at a cell, editing and deleting the game of an event, moving and
// resizing games with the mouse.

#include "calendar_window.h"

#include "database/table_names.h"
#include "foundation/single_instance.h"
#include "main/calendar_panel.h"
#include "platform/scheduler/day_cells_view.h"
#include "platform/scheduler/time_grid_view.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace zul;
using scheduler::Arrangement;

// The data table below stores values by metatype, so addColumn and QFETCH can carry an Arrangement
// once it is declared here. The macro has to stand at global scope, outside the class and its
// namespace.
Q_DECLARE_METATYPE(scheduler::Arrangement)

class TestCalendarOps : public CalendarTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init and cleanup around each data row as well as around each test function, so
    // the three rows of newGameAtTheCell get a window each.
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void newGameAtTheCell_data();
    void newGameAtTheCell();
    void editTheGameOfAnEvent_data();
    void editTheGameOfAnEvent();
    void editWithoutSportsOffersTheSportsWindow();
    void contextMenuFollowsTheMouse();
    void vanishedGameIsReported_data();
    void vanishedGameIsReported();
    void dragAcrossNewYear();
    void resizeFrom60To90();
};

void TestCalendarOps::initTestCase()
{
    // Taken once for the whole run, not per test. If the check after it fails, Qt Test runs none
    // of the test functions.
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
}

// New games ------------------------------------------------------------------

void TestCalendarOps::newGameAtTheCell_data()
{
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<QDateTime>("cell");
    QTest::addColumn<QTime>("expected");
    // A week or month cell stands for a date without a time, so its midnight is a placeholder and
    // the start comes from the kind of day: 20 December 2026 is a Sunday, hence kWeekendStart.
    QTest::newRow("empty Sunday in the week: weekend start")
        << Arrangement::Week << QDateTime(QDate(2026, 12, 20), QTime(0, 0)) << kWeekendStart;
    QTest::newRow("Wednesday in the month: weekday start")
        << Arrangement::Month << QDateTime(QDate(2026, 12, 16), QTime(0, 0)) << kWeekdayStart;
    // In the day arrangement the row gives the time, and it wins over the weekend start even
    // though this date is a Saturday.
    QTest::newRow("Saturday in the day: the row's time")
        << Arrangement::Day << QDateTime(QDate(2026, 12, 19), QTime(14, 30)) << QTime(14, 30);
}

void TestCalendarOps::newGameAtTheCell()
{
    QFETCH(Arrangement, arrangement);
    QFETCH(QDateTime, cell);
    QFETCH(QTime, expected);
    m_fixture->addSport(QStringLiteral("Soccer"));
    // For the Wednesday row this game sits in the very cell under test, so the point used there
    // has to miss the event.
    m_fixture->addGame({QDate(2026, 12, 16), QStringLiteral("Midweek game")});
    startIn(arrangement, cell.date());

    QPoint point;
    if (arrangement == Arrangement::Day) {
        // Scroll before the geometry is taken: the point for 14:30 is worked out from it and must
        // lie where the mouse can reach it.
        timeGrid()->scrollToTime(QTime(12, 0));
        const scheduler::TimeGridGeometry geometry = timeGrid()->bodyGeometry();
        // 14:30 gives 14 * 60 + 30 = 870 minutes. The 3 pixels added to its position put the point
        // inside the row instead of on its upper border.
        const int minute = cell.time().hour() * 60 + cell.time().minute();
        point = QPointF(geometry.dayColumnRect(0).center().x(), geometry.yOfMinute(minute) + 3).toPoint();
    } else {
        point = cellPoint(cell.date());
    }
    // The point is in the view's coordinates while hitTest takes the calendar's, hence the
    // mapping. Checking for a cell first tells a badly placed point from a fault in making the
    // game.
    QCOMPARE(calendar()->hitTest(calendar()->currentView()->mapTo(calendar(), point)).kind, scheduler::HitKind::Cell);

    // An empty result means no new game came. It is turned into a null date and time, so the
    // comparison fails with a readable message and an empty optional is not read.
    const std::optional<QDateTime> byDoubleClick =
        newGameAfter([this, point] { QTest::mouseDClick(calendar()->currentView(), Qt::LeftButton, {}, point); });
    QCOMPARE(byDoubleClick.value_or(QDateTime()), QDateTime(cell.date(), expected));

    const std::optional<QDateTime> byMenu = newGameAfter([this, point] {
        // A failing check leaves just this lambda. The action is then not triggered, no game comes
        // back, and the comparison after it fails too.
        QVERIFY(openContextMenuAt(point));
        m_fixture->window()->actions().CalendarGameNew->trigger();
    });
    QCOMPARE(byMenu.value_or(QDateTime()), QDateTime(cell.date(), expected));

    // Insert makes it at the cell the keyboard is on.
    QTest::mouseClick(calendar()->currentView(), Qt::LeftButton, {}, point);
    const std::optional<QDateTime> byInsert =
        newGameAfter([this] { QTest::keyClick(calendar()->currentView(), Qt::Key_Insert); });
    QCOMPARE(byInsert.value_or(QDateTime()), QDateTime(cell.date(), expected));
}

void TestCalendarOps::editTheGameOfAnEvent_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("double click") << QStringLiteral("double click");
    QTest::newRow("context menu") << QStringLiteral("menu");
    QTest::newRow("Edit button") << QStringLiteral("button");
    // No branch of the test looks for this value: Enter is what remains once double click, menu
    // and button are ruled out.
    QTest::newRow("Enter") << QStringLiteral("enter");
}

void TestCalendarOps::editTheGameOfAnEvent()
{
    QFETCH(QString, how);
    m_fixture->addSport(QStringLiteral("Soccer"));
    const QDate friday(2026, 12, 18);
    const int game = m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    const int other = m_fixture->addGame({QDate(2026, 12, 15), QStringLiteral("Tuesday game")});
    TfrmZULMain &window = startIn(Arrangement::Week, friday);
    watchGameEdit();
    // The cursor is put on the Tuesday game on purpose. Editing has to find the game from the
    // event; taking the current record would open the wrong one.
    QVERIFY(m_fixture->data()->LocateGameByKey(other));
    const QPoint point = eventPointInCell(friday);
    CalendarPanel *panel = window.calendarPanel();

    if (how == QLatin1String("double click")) {
        QTest::mouseDClick(cells(), Qt::LeftButton, {}, point);
    } else if (how == QLatin1String("menu")) {
        QVERIFY(openContextMenuAt(point));
        window.actions().CalendarGameEdit->trigger();
    } else {
        QTest::mouseClick(cells(), Qt::LeftButton, {}, point);
        QVERIFY(panel->editButton()->isEnabled());
        // Selecting the event may have moved the cursor, so it goes back to the other game before
        // the button or the key is used.
        QVERIFY(m_fixture->data()->LocateGameByKey(other));
        if (how == QLatin1String("button"))
            QTest::mouseClick(panel->editButton(), Qt::LeftButton);
        else
            QTest::keyClick(cells(), Qt::Key_Return);
    }
    // The list is compared whole: a second opening, or the key of the Tuesday game, fails as
    // surely as no opening.
    QCOMPARE(m_editedGames, QList<int>{game});
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestCalendarOps::editWithoutSportsOffersTheSportsWindow()
{
    const QDate friday(2026, 12, 18);
    m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    TfrmZULMain &window = startIn(Arrangement::Week, friday);
    watchGameEdit();
    QSignalSpy sports(window.actions().ConfigSports, &QAction::triggered);
    // Takes away the window's own reaction to the action, so that triggering it opens nothing
    // here. The spy is a different receiver and goes on counting.
    QObject::disconnect(window.actions().ConfigSports, &QAction::triggered, &window, nullptr);
    m_fixture->answer = false;
    QTest::mouseDClick(cells(), Qt::LeftButton, {}, eventPointInCell(friday));
    // Comparing the whole list proves that the question came once and that nothing else was asked
    // or reported.
    QCOMPARE(m_fixture->script.texts(),
             QStringList{QStringLiteral("You must have at least one sport defined in the system before you can edit a "
                                        "game. Would you like to define a Sport now?")});
    QCOMPARE(sports.count(), 0);
    QVERIFY(m_editedGames.isEmpty());

    m_fixture->answer = true;
    QTest::mouseDClick(cells(), Qt::LeftButton, {}, eventPointInCell(friday));
    // Yes leads to the sports, but the edit that was asked for is not resumed afterwards:
    // m_editedGames stays empty.
    QCOMPARE(sports.count(), 1);
    QVERIFY(m_editedGames.isEmpty());
}

void TestCalendarOps::contextMenuFollowsTheMouse()
{
    const QDate friday(2026, 12, 18);
    m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    TfrmZULMain &window = startIn(Arrangement::Week, friday);
    const MainActions &a = window.actions();
    // The third pass returns to the event, which shows that the actions come back on after the
    // empty cell has switched them off.
    for (const bool onEvent : {true, false, true}) {
        // The day after is the Saturday of the same week. It is visible without navigation and
        // holds no game.
        QVERIFY(openContextMenuAt(onEvent ? eventPointInCell(friday) : cellPoint(friday.addDays(1))));
        QVERIFY(a.CalendarGameNew->isEnabled());
        for (QAction *action : {a.CalendarGameEdit, a.CalendarGameDelete, a.CalendarGameDuplicate})
            QCOMPARE(action->isEnabled(), onEvent);
    }
}

void TestCalendarOps::vanishedGameIsReported_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("edit") << QStringLiteral("CalendarGameEdit") << QStringLiteral("Unable to locate selected game for editing.");
    QTest::newRow("duplicate") << QStringLiteral("CalendarGameDuplicate")
                               << QStringLiteral("Unable to locate record to duplicate.");
    QTest::newRow("delete") << QStringLiteral("CalendarGameDelete")
                            << QStringLiteral("Unable to locate selected game for deletion.");
}

void TestCalendarOps::vanishedGameIsReported()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    m_fixture->addSport(QStringLiteral("Soccer"));
    const QDate friday(2026, 12, 18);
    const int game = m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    TfrmZULMain &window = startIn(Arrangement::Week, friday);
    watchGameEdit();
    // The menu opens while the game still exists, so the actions are enabled for it. Deleting the
    // row first could leave nothing to select.
    QVERIFY(openContextMenuAt(eventPointInCell(friday)));
    // Another program took the game away behind the calendar's back.
    m_fixture->execute(QStringLiteral("DELETE FROM zul_games WHERE GameKey = %1").arg(game));
    QObject watch;
    // The failure must be told by a message alone. A dialog that opens regardless fails the test
    // under its object name.
    test::whenShown<QDialog>([](QDialog *opened) { QFAIL(qPrintable(opened->objectName())); }, &watch);
    // The action column holds object names. They must match exactly, since findChild returns null
    // for a name it can't find.
    window.findChild<QAction *>(action)->trigger();
    QCOMPARE(m_fixture->messages.size(), 1);
    QCOMPARE(m_fixture->messages.first(), qMakePair(MessageKind::Error, message));
    QVERIFY(m_editedGames.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

// Moving and resizing ---------------------------------------------------------

void TestCalendarOps::dragAcrossNewYear()
{
    // The week of this Thursday runs into 2027, so the Saturday two days later is a target in the
    // same view but in another year.
    const QDate newYearsEve(2026, 12, 31);  // a Thursday
    const int game = m_fixture->addGame({newYearsEve, QStringLiteral("Rovers v United")});
    startIn(Arrangement::Week, newYearsEve);
    // A picture for people to look at. The result of save is not checked, so a folder that can't
    // be written doesn't fail the test.
    m_fixture->window()->grab().save(screenshotPath(QStringLiteral("calendar_week.png")));
    const QDate saturday(2027, 1, 2);
    const QPoint grip = eventPointInCell(newYearsEve);
    const QPoint target = cellPoint(saturday);

    QTest::mousePress(cells(), Qt::LeftButton, {}, grip);
    dragTo(cells(), grip, target);
    QTest::mouseRelease(cells(), Qt::LeftButton, {}, target);

    dbengine::Cursor &games = m_fixture->data()->tableGames;
    QVERIFY(m_fixture->data()->LocateGameByKey(game));
    QCOMPARE(games.value(fields::GameDate).toDate(), saturday);
    // The year is stored beside the date and has to follow it: 2026 becomes 2027.
    QCOMPARE(games.value(QStringLiteral("GameYear")).toInt(), 2027);
    QCOMPARE(games.value(fields::GameTime).toTime(), QTime(19, 0));
    QCOMPARE(games.value(QStringLiteral("Duration")).toInt(), 60);
    // The drag changes the day alone: 19:00 and 60 minutes stay, so the game now runs from 19:00
    // to 20:00 on the Saturday.
    QCOMPARE(games.value(QStringLiteral("StartTime")).toDateTime(), QDateTime(saturday, QTime(19, 0)));
    QCOMPARE(games.value(QStringLiteral("EndTime")).toDateTime(), QDateTime(saturday, QTime(20, 0)));
    // Counted with SQL and not read from the cursor, which shows that the move reached the table.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"), QStringLiteral("GameYear = 2027")), 1);
}

void TestCalendarOps::resizeFrom60To90()
{
    const QDate friday(2026, 12, 18);
    const int game = m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    startIn(Arrangement::Day, friday);
    timeGrid()->scrollToTime(QTime(17, 0));
    const QRect box = eventRectInGrid(game);
    // Stops here if the event has no box in the grid; the grip computed from an invalid rectangle
    // would press somewhere arbitrary.
    QVERIFY(box.isValid());
    // QRect's bottom is the last pixel row inside the box, so one pixel above it is still on the
    // event, at the edge that resizes it.
    const QPoint edge(box.center().x(), box.bottom() - 1);
    // One row further down. The expected change from 60 to 90 minutes makes a row half an hour.
    const QPoint target = edge + QPoint(0, int(timeGrid()->rowHeight()));

    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, edge);
    dragTo(timeGrid(), edge, target);
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, target);

    dbengine::Cursor &games = m_fixture->data()->tableGames;
    QVERIFY(m_fixture->data()->LocateGameByKey(game));
    QCOMPARE(games.value(QStringLiteral("Duration")).toInt(), 90);
    // Pulling the lower edge leaves the start alone: 19:00 plus 90 minutes ends at 20:30.
    QCOMPARE(games.value(fields::GameTime).toTime(), QTime(19, 0));
    QCOMPARE(games.value(QStringLiteral("EndTime")).toDateTime(), QDateTime(friday, QTime(20, 30)));
}

QTEST_MAIN(TestCalendarOps)
#include "tst_calendar_ops.moc"
