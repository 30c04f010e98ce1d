// The calendar widget over a real database file: moving and resizing with
// the mouse, Escape, hit testing, keys, the overflow indicator, refresh on
// the cursor's notifications and a mapping that does not fit the table.

#include "event_table.h"

#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"
#include "platform/scheduler/calendar_painter.h"
#include "platform/scheduler/day_cells_view.h"
#include "platform/scheduler/event_source.h"
#include "platform/scheduler/scheduler.h"
#include "platform/scheduler/time_grid_view.h"

#include "foundation/clock.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>

using namespace scheduler;

// Needed for the column of expected hit kinds in hitTesting_data(), as its values travel in a
// QVariant.
Q_DECLARE_METATYPE(scheduler::HitKind)

namespace {

const QDate Friday(2026, 12, 18);

QDateTime at(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

// Moves the mouse in small steps with the left button down, as a hand does.
void dragTo(QWidget *widget, const QPoint &from, const QPoint &to)
{
    // The fourth step lands exactly on the target. Neither the press nor the release is sent here,
    // so a caller can look at the drag or cancel it in between.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(widget, from + (to - from) * step / 4);
}

} // namespace

// init() and cleanup() run around each test function and each of its data rows, so a test may
// change or delete the game without affecting the next one.
class TestScheduler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void resizingLengthensTheRecord();
    void draggingToAnotherDayKeepsTheLength();
    void draggingInTheWeekKeepsTheTime();
    void escapeCancelsADrag();
    void nothingHappensBeforeAResizeStarts();
    void aVanishedRecordIsReported();
    void hitTesting_data();
    void hitTesting();
    void keysMoveTheSelectionAndAreSignalled();
    void overflowingCellShowsMoreAndOpensTheDay();
    void followsTheCursor();
    void todayAndVisibleRange_data();
    void todayAndVisibleRange();
    void firstDayOfWeek_data();
    void firstDayOfWeek();
    void mappingMustFitTheTable_data();
    void mappingMustFitTheTable();
    void navigatorGivesItsRoomToTheDays();
    void eventPastMidnightShowsOnBothDays_data();
    void eventPastMidnightShowsOnBothDays();
    void eventsReadByDayKeepTheirLength();
    void narrowEventLineKeepsTheCaption_data();
    void narrowEventLineKeepsTheCaption();

private:
    // A scheduler tall enough to show a whole day of the time grid.
    void showScheduler(Arrangement arrangement, const QDate &date, int days = 1);
    // The casts here and in cells() are not checked. This one is right only in the Day
    // arrangement, the other in Week and Month, so the arrangement must be set before either is
    // called.
    TimeGridView *timeGrid() const { return static_cast<TimeGridView *>(m_scheduler->currentView()); }
    DayCellsView *cells() const { return static_cast<DayCellsView *>(m_scheduler->currentView()); }
    QRect eventRectInGrid(const QVariant &id) const;

    // The scheduler works on the table's cursor, so it is declared after the table and destroyed
    // before it.
    std::unique_ptr<EventTable> m_table;
    std::unique_ptr<Scheduler> m_scheduler;
    QVariant m_game;  // Friday 7:00 PM to 8:00 PM
};

void TestScheduler::init()
{
    // "Today" is Monday 14 December at 9:00 in each test, whatever the real date. It is set before
    // the scheduler is built, so that no part of it starts from the real clock.
    zul::Clock::setFixedNow(at(QDate(2026, 12, 14), 9));
    m_table = std::make_unique<EventTable>();
    m_game = m_table->add(QStringLiteral("Rovers v United"), at(Friday, 19), at(Friday, 20), QStringLiteral("North Field"));
    m_scheduler = std::make_unique<Scheduler>();
    m_scheduler->setEventSource(*m_table->cursor, EventTable::mapping());
}

void TestScheduler::cleanup()
{
    // The scheduler still refers to the table's cursor, so it has to go first.
    m_scheduler.reset();
    m_table.reset();
    // Hands the clock back to real time.
    zul::Clock::setFixedNow(std::nullopt);
}

// Brings the calendar on screen before a test computes any position. The size and the arrangement
// decide the geometry, so a test that changes them afterwards must ask for the geometry again.
void TestScheduler::showScheduler(Arrangement arrangement, const QDate &date, int days)
{
    m_scheduler->resize(1100, 1200);
    m_scheduler->setArrangement(arrangement);
    m_scheduler->setDayCount(days);
    m_scheduler->goToDate(date);
    m_scheduler->show();
    // A failure here leaves this helper only; the test that called it carries on.
    QVERIFY(QTest::qWaitForWindowExposed(m_scheduler.get()));
    // The cell views have no time axis, and timeGrid() may only be used in the Day arrangement.
    if (arrangement == Arrangement::Day)
        timeGrid()->scrollToTime(QTime(0, 0));
}

// Works out the place of an event from the view's geometry and the loaded events, without asking
// the view where it drew it. eventIndex points into the same list of events that was passed in. An
// id that is not loaded gives an empty rectangle, and of several pieces the first is returned.
QRect TestScheduler::eventRectInGrid(const QVariant &id) const
{
    const TimeGridGeometry geometry = timeGrid()->bodyGeometry();
    for (const PlacedEvent &placed : placeTimeGridEvents(geometry, m_scheduler->state().events())) {
        if (m_scheduler->state().events()[placed.eventIndex].id == id)
            return placed.rect.toRect();
    }
    return {};
}

void TestScheduler::resizingLengthensTheRecord()
{
    showScheduler(Arrangement::Day, Friday);
    QSignalSpy resized(m_scheduler.get(), &Scheduler::eventResized);
    const QRect box = eventRectInGrid(m_game);
    // QRect::bottom() is the last row of pixels inside the box, so this point is one pixel above
    // it and still on the event.
    const QPoint edge(box.center().x(), box.bottom() - 1);
    // Makes sure the press below takes hold of the edge; a press on the body would move the event
    // instead.
    QCOMPARE(timeGrid()->hitTest(edge).kind, HitKind::ResizeHandle);

    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, edge);
    // One row is 30 minutes, so the finish goes from 20:00 to 20:30 and the event lasts 90
    // minutes.
    dragTo(timeGrid(), edge, edge + QPoint(0, int(timeGrid()->rowHeight())));
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, edge + QPoint(0, int(timeGrid()->rowHeight())));

    const TimeSpan stored = m_table->stored(m_game);
    QCOMPARE(stored.start, at(Friday, 19));
    QCOMPARE(stored.finish, at(Friday, 20, 30));
    QCOMPARE(stored.minutes(), 90);
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.first().at(0), m_game);
    // The signal carries the span as it was stored, so a listener need not read the record again.
    QCOMPARE(resized.first().at(1).value<TimeSpan>(), stored);
    // The resized record is the cursor's current one, for the owner to complete.
    QCOMPARE(m_table->cursor->value(QStringLiteral("Id")), m_game);
}

void TestScheduler::draggingToAnotherDayKeepsTheLength()
{
    showScheduler(Arrangement::Day, Friday, 2);
    QSignalSpy moved(m_scheduler.get(), &Scheduler::eventMoved);
    const QRect box = eventRectInGrid(m_game);
    const QPoint grip = box.center();
    const TimeGridGeometry geometry = timeGrid()->bodyGeometry();
    // An event keeps its distance from the pointer. The grip is half an hour below the start, so
    // the target is 10:00 plus the same distance; dropping at 10:00 itself would aim the start at
    // 9:30.
    const QPoint target(int(geometry.dayColumnRect(1).center().x()),
                        int(geometry.yOfMinute(10 * 60) + (grip.y() - geometry.yOfMinute(19 * 60))));

    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, grip);
    dragTo(timeGrid(), grip, target);
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, target);

    const TimeSpan stored = m_table->stored(m_game);
    QCOMPARE(stored.start, at(Friday.addDays(1), 10));
    QCOMPARE(stored.finish, at(Friday.addDays(1), 11));
    QCOMPARE(moved.count(), 1);
    // After the move the event is still selected, and the calendar's own copy has the new time as
    // well as the record.
    QCOMPARE(m_scheduler->firstSelectedEventId(), m_game);
    QCOMPARE(m_scheduler->state().eventById(m_game)->start, at(Friday.addDays(1), 10));
}

void TestScheduler::draggingInTheWeekKeepsTheTime()
{
    showScheduler(Arrangement::Week, Friday);
    const CellGridGeometry geometry = cells()->geometry();
    // The first event line sits at the top left of the cell's body. The point lies a little inside
    // it, and the hit test below confirms that it is on the game.
    const QPoint grip = geometry.cellBodyRect(geometry.cellOf(Friday)).topLeft().toPoint() + QPoint(20, 8);
    QCOMPARE(cells()->hitTest(grip).eventId, m_game);
    // A day cell knows no time of day, so where in the cell the event is dropped does not matter:
    // it keeps 19:00 to 20:00 and changes its date only.
    const QPoint target = geometry.cellRect(geometry.cellOf(Friday.addDays(2))).center().toPoint();

    QTest::mousePress(cells(), Qt::LeftButton, {}, grip);
    dragTo(cells(), grip, target);
    QTest::mouseRelease(cells(), Qt::LeftButton, {}, target);

    QCOMPARE(m_table->stored(m_game), (TimeSpan{at(Friday.addDays(2), 19), at(Friday.addDays(2), 20)}));
}

void TestScheduler::escapeCancelsADrag()
{
    showScheduler(Arrangement::Day, Friday);
    QSignalSpy moved(m_scheduler.get(), &Scheduler::eventMoved);
    const QPoint grip = eventRectInGrid(m_game).center();
    // Four rows down would be two hours later, clearly a different time if it were written.
    const QPoint target = grip + QPoint(0, 4 * int(timeGrid()->rowHeight()));

    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, grip);
    dragTo(timeGrid(), grip, target);
    // Without this check the test would pass even if no drag had ever started.
    QVERIFY(timeGrid()->isDragging());
    QTest::keyClick(timeGrid(), Qt::Key_Escape);
    QVERIFY(!timeGrid()->isDragging());
    // The button is still down when Escape ends the drag, so the release comes afterwards and must
    // not store anything.
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, target);

    QCOMPARE(moved.count(), 0);
    QCOMPARE(m_table->stored(m_game), (TimeSpan{at(Friday, 19), at(Friday, 20)}));
}

void TestScheduler::nothingHappensBeforeAResizeStarts()
{
    showScheduler(Arrangement::Day, Friday);
    QSignalSpy resized(m_scheduler.get(), &Scheduler::eventResized);
    QSignalSpy moved(m_scheduler.get(), &Scheduler::eventMoved);
    const QRect box = eventRectInGrid(m_game);
    const QPoint edge(box.center().x(), box.bottom() - 1);
    // A press on the edge and a release without a real movement.
    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, edge);
    // One pixel is too little to count as a drag, so this is a plain click on the edge.
    QTest::mouseMove(timeGrid(), edge + QPoint(0, 1));
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, edge + QPoint(0, 1));
    // A drag that ends where it began.
    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, edge);
    // The finish goes down by three rows, 90 minutes, and comes back. A real drag took place, but
    // the span is unchanged at the release, so nothing is written and nothing signalled.
    dragTo(timeGrid(), edge, edge + QPoint(0, 3 * int(timeGrid()->rowHeight())));
    dragTo(timeGrid(), edge + QPoint(0, 3 * int(timeGrid()->rowHeight())), edge);
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, edge);

    QCOMPARE(resized.count() + moved.count(), 0);
    QCOMPARE(m_table->stored(m_game), (TimeSpan{at(Friday, 19), at(Friday, 20)}));
}

void TestScheduler::aVanishedRecordIsReported()
{
    showScheduler(Arrangement::Day, Friday);
    const QPoint grip = eventRectInGrid(m_game).center();
    // Removed behind the calendar's back, through another connection.
    dbengine::Database other(m_table->database().folder(), m_table->database().databaseName());
    other.open();
    dbengine::Query remove(other);
    remove.setSql(QStringLiteral("DELETE FROM appointments WHERE Id = :Id"));
    remove.bindValue(QStringLiteral("Id"), m_game);
    // One row deleted; otherwise the rest would test an ordinary move.
    QCOMPARE(remove.execute(), 1);
    QSignalSpy failed(m_scheduler.get(), &Scheduler::failed);
    QSignalSpy moved(m_scheduler.get(), &Scheduler::eventMoved);

    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, grip);
    // 60 pixels are far enough to be a drag, so the release does try to write.
    dragTo(timeGrid(), grip, grip + QPoint(0, 60));
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, grip + QPoint(0, 60));

    QCOMPARE(moved.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toString(), QStringLiteral("The record of this event no longer exists."));
    // The cursor must not be left in the middle of an edit after the failure.
    QCOMPARE(m_table->cursor->state(), dbengine::Cursor::State::Browse);
    // The calendar also reads its events again, so the vanished one is no longer shown.
    QVERIFY(m_scheduler->state().eventById(m_game) == nullptr);
}

void TestScheduler::hitTesting_data()
{
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<QString>("where");
    QTest::addColumn<HitKind>("kind");
    QTest::addColumn<QDateTime>("time");
    // The point is at 19:40, and the time reported is the start of its row, 19:30, not the start
    // of the event.
    QTest::newRow("day: event body") << Arrangement::Day << "event" << HitKind::Event << at(Friday, 19, 30);
    // The edge is just above 20:00, so it still belongs to the row of 19:30.
    QTest::newRow("day: lower edge") << Arrangement::Day << "edge" << HitKind::ResizeHandle << at(Friday, 19, 30);
    QTest::newRow("day: empty row") << Arrangement::Day << "10:15" << HitKind::Cell << at(Friday, 10);
    QTest::newRow("day: hour column") << Arrangement::Day << "hours" << HitKind::Nothing << QDateTime();
    QTest::newRow("day: header") << Arrangement::Day << "header" << HitKind::Nothing << QDateTime();
    // Day cells report midnight of their date, even on an event that starts at 19:00.
    QTest::newRow("month: event") << Arrangement::Month << "event" << HitKind::Event << at(Friday, 0);
    QTest::newRow("month: empty day") << Arrangement::Month << "empty" << HitKind::Cell << at(Friday.addDays(-1), 0);
    QTest::newRow("month: header") << Arrangement::Month << "header" << HitKind::Nothing << QDateTime();
    QTest::newRow("week: event") << Arrangement::Week << "event" << HitKind::Event << at(Friday, 0);
    QTest::newRow("week: below the event") << Arrangement::Week << "empty" << HitKind::Cell << at(Friday, 0);
}

void TestScheduler::hitTesting()
{
    QFETCH(Arrangement, arrangement);
    QFETCH(QString, where);
    QFETCH(HitKind, kind);
    QFETCH(QDateTime, time);
    showScheduler(arrangement, Friday);
    QPoint point;
    // The names are places and are not parsed: "10:15" reaches the last branch, which has that
    // time written out.
    if (arrangement == Arrangement::Day) {
        const QRect box = eventRectInGrid(m_game);
        const TimeGridGeometry geometry = timeGrid()->bodyGeometry();
        const int x = box.center().x();
        if (where == QLatin1String("event"))
            point = QPoint(x, int(geometry.yOfMinute(19 * 60 + 40)));
        else if (where == QLatin1String("edge"))
            point = QPoint(x, box.bottom() - 1);
        else if (where == QLatin1String("hours"))
            point = QPoint(5, box.center().y());
        else if (where == QLatin1String("header"))
            point = QPoint(x, 3);
        else
            point = QPoint(x, int(geometry.yOfMinute(10 * 60 + 15)));
    } else {
        // In the week the empty spot is the foot of Friday's own cell, below its one event. In the
        // month it is the cell of Thursday, which has no events.
        const CellGridGeometry geometry = cells()->geometry();
        const QRectF body = geometry.cellBodyRect(geometry.cellOf(Friday));
        if (where == QLatin1String("event"))
            point = body.topLeft().toPoint() + QPoint(20, 5);
        else if (where == QLatin1String("header"))
            point = QPoint(int(body.center().x()), 2);
        else if (arrangement == Arrangement::Week)
            point = QPoint(int(body.center().x()), int(body.bottom()) - 5);
        else
            point = geometry.cellRect(geometry.cellOf(Friday.addDays(-1))).center().toPoint();
    }
    // The points were worked out in the view's coordinates, while the scheduler's hit test takes
    // its own, with the navigator and other parts included.
    const HitResult hit = m_scheduler->hitTest(m_scheduler->currentView()->mapTo(m_scheduler.get(), point));
    QCOMPARE(hit.kind, kind);
    QCOMPARE(hit.time, time);
    // A cell or an empty area must come with no id at all, not with that of an event nearby.
    QCOMPARE(hit.eventId, hit.isEvent() ? m_game : QVariant());
}

void TestScheduler::keysMoveTheSelectionAndAreSignalled()
{
    showScheduler(Arrangement::Day, Friday);
    QSignalSpy enter(m_scheduler.get(), &Scheduler::enterPressed);
    QSignalSpy insert(m_scheduler.get(), &Scheduler::insertPressed);
    QSignalSpy remove(m_scheduler.get(), &Scheduler::deletePressed);
    QSignalSpy keys(m_scheduler.get(), &Scheduler::keyPressed);
    const TimeGridGeometry geometry = timeGrid()->bodyGeometry();
    // Two pixels below the line of 10:00, so that rounding cannot put the click into the row
    // above.
    QTest::mouseClick(timeGrid(), Qt::LeftButton, {},
                      QPoint(int(geometry.dayColumnRect(0).center().x()), int(geometry.yOfMinute(10 * 60) + 2)));
    QCOMPARE(m_scheduler->selection(), (TimeSpan{at(Friday, 10), at(Friday, 10, 30)}));

    QTest::keyClick(timeGrid(), Qt::Key_Down);
    // Down moves the selection by one row and keeps its length.
    QCOMPARE(m_scheduler->selection(), (TimeSpan{at(Friday, 10, 30), at(Friday, 11)}));
    QTest::keyClick(timeGrid(), Qt::Key_Down, Qt::ShiftModifier);
    // With Shift the start stays at 10:30 and the end moves on by a row, so one hour is selected.
    QCOMPARE(m_scheduler->selection(), (TimeSpan{at(Friday, 10, 30), at(Friday, 11, 30)}));
    // Past the last shown day the calendar follows the selection.
    QTest::keyClick(timeGrid(), Qt::Key_Right);
    QCOMPARE(m_scheduler->selection().start, at(Friday.addDays(1), 10, 30));
    QCOMPARE(m_scheduler->firstVisibleDate(), Friday.addDays(1));

    QTest::keyClick(timeGrid(), Qt::Key_Return);
    QTest::keyClick(timeGrid(), Qt::Key_Insert);
    QTest::keyClick(timeGrid(), Qt::Key_Delete);
    QCOMPARE(enter.count(), 1);
    QCOMPARE(insert.count(), 1);
    QCOMPARE(remove.count(), 1);
    // Six keys are clicked, but for the one with Shift, QTest also sends a press of the Shift key
    // itself, which makes seven.
    QCOMPARE(keys.count(), 7);

    m_scheduler->setArrangement(Arrangement::Month);
    QTest::keyClick(cells(), Qt::Key_Down);
    // In the month a row is a week and a cell a whole day: from Saturday the 19th, Down leads to
    // Saturday the 26th, midnight to midnight.
    QCOMPARE(m_scheduler->selection(), (TimeSpan{at(Friday.addDays(8), 0), at(Friday.addDays(9), 0)}));
}

void TestScheduler::overflowingCellShowsMoreAndOpensTheDay()
{
    const QDate tuesday(2026, 12, 15);
    // Twelve events of one hour, from 8:00 on; the last one starts at 19:00, so they stay on
    // Tuesday.
    for (int i = 0; i < 12; ++i)
        m_table->add(QStringLiteral("Clinic %1").arg(i), at(tuesday, 8 + i), at(tuesday, 9 + i));
    m_scheduler->resize(900, 500);
    showScheduler(Arrangement::Month, tuesday);
    // showScheduler() made the window tall again, so it is shrunk once more, and pending events
    // are handled so that the cells have their final size before they are measured.
    m_scheduler->resize(900, 500);
    QApplication::processEvents();
    QSignalSpy arrangement(m_scheduler.get(), &Scheduler::arrangementChanged);

    const CellGridGeometry geometry = cells()->geometry();
    QFontMetricsF metrics(cells()->calendarStyle().font);
    // Repeats the layout with the line height and spacing given here. They have to agree with what
    // the view draws, because the click below is aimed at the rectangle this yields.
    const CellLayout layout = placeCellEvents(geometry, m_scheduler->state().events(), metrics.height() + 1.0, 1);
    // Friday holds a single event and fits, so Tuesday's is the one cell with an indicator.
    QCOMPARE(layout.more.size(), 1);
    QCOMPARE(layout.more.first().date, tuesday);
    // The layout also holds Friday's game, so events are counted by whether their middle lies in
    // Tuesday's cell.
    const int shown = int(std::count_if(layout.events.cbegin(), layout.events.cend(), [&](const PlacedEvent &placed) {
        return geometry.cellRect(geometry.cellOf(tuesday)).contains(placed.rect.center());
    }));
    QCOMPARE(shown + layout.more.first().hidden, 12);

    // A click on the indicator opens that day, and the change of arrangement is signalled once.
    QTest::mouseClick(cells(), Qt::LeftButton, {}, layout.more.first().rect.center().toPoint());
    QCOMPARE(arrangement.count(), 1);
    QCOMPARE(m_scheduler->arrangement(), Arrangement::Day);
    QCOMPARE(m_scheduler->firstVisibleDate(), tuesday);
}

void TestScheduler::followsTheCursor()
{
    showScheduler(Arrangement::Week, Friday);
    QCOMPARE(m_scheduler->state().events().size(), 1);
    // Nothing tells the calendar about the new record: posting it through the shared cursor is
    // enough, and the event is there at once, without waiting for the event loop.
    const QVariant added = m_table->add(QStringLiteral("Cup final"), at(Friday.addDays(1), 14), at(Friday.addDays(1), 16));
    QCOMPARE(m_scheduler->state().events().size(), 2);
    QCOMPARE(m_scheduler->state().eventById(added)->caption, QStringLiteral("Cup final"));
    // Outside the shown week: read, but not shown.
    m_table->add(QStringLiteral("Next year"), at(QDate(2027, 1, 9), 14), at(QDate(2027, 1, 9), 16));
    QCOMPARE(m_scheduler->state().events().size(), 2);

    // add() left the cursor on the record of next year, so the right one has to be found again
    // before deleting.
    m_table->cursor->locate(QStringLiteral("Id"), added);
    m_table->cursor->deleteRecord();
    QCOMPARE(m_scheduler->state().events().size(), 1);
}

void TestScheduler::todayAndVisibleRange_data()
{
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("days");
    QTest::newRow("day") << Arrangement::Day << QDate(2026, 12, 14) << 1;
    QTest::newRow("week") << Arrangement::Week << QDate(2026, 12, 14) << 7;
    // December's grid begins on 30 November and has five weeks, 35 days.
    QTest::newRow("month") << Arrangement::Month << QDate(2026, 11, 30) << 35;
}

void TestScheduler::todayAndVisibleRange()
{
    QFETCH(Arrangement, arrangement);
    QFETCH(QDate, first);
    QFETCH(int, days);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));  // weeks start on Monday
    // Starts far from today, in March 2027, so that goToToday() has to change the range in each
    // arrangement.
    showScheduler(arrangement, QDate(2027, 3, 3));
    m_scheduler->goToToday();
    QCOMPARE(m_scheduler->firstVisibleDate(), first);
    QCOMPARE(m_scheduler->visibleDayCount(), days);
    QCOMPARE(m_scheduler->lastVisibleDate(), first.addDays(days - 1));
    // Today is selected as a whole day, midnight to midnight, not at the clock's 9:00.
    QCOMPARE(m_scheduler->selection(), (TimeSpan{at(QDate(2026, 12, 14), 0), at(QDate(2026, 12, 15), 0)}));
    QCOMPARE(m_scheduler->navigator()->selectedDate(), QDate(2026, 12, 14));
}

void TestScheduler::firstDayOfWeek_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("chosen");  // 0: none chosen
    QTest::addColumn<QDate>("weekStart");
    const QLocale britain(QLocale::English, QLocale::UnitedKingdom);
    const QLocale states(QLocale::English, QLocale::UnitedStates);
    // The date shown is Wednesday 16 December, whose week starts on the 14th or the 13th depending
    // on the first day.
    QTest::newRow("British weeks begin on Monday") << britain << 0 << QDate(2026, 12, 14);
    QTest::newRow("American weeks begin on Sunday") << states << 0 << QDate(2026, 12, 13);
    QTest::newRow("Sunday chosen over the locale") << britain << int(Qt::Sunday) << QDate(2026, 12, 13);
    QTest::newRow("Monday chosen over the locale") << states << int(Qt::Monday) << QDate(2026, 12, 14);
}

void TestScheduler::firstDayOfWeek()
{
    QFETCH(QLocale, locale);
    QFETCH(int, chosen);
    QFETCH(QDate, weekStart);
    // Set before the calendar is built, so that it sees this locale from the start.
    QLocale::setDefault(locale);
    // A calendar of its own, without an event source: the range of days does not need one.
    Scheduler calendar;
    if (chosen != 0)
        calendar.setFirstDayOfWeek(Qt::DayOfWeek(chosen));
    calendar.setArrangement(Arrangement::Week);
    calendar.goToDate(QDate(2026, 12, 16));
    QCOMPARE(calendar.firstDayOfWeek(), Qt::DayOfWeek(weekStart.dayOfWeek()));
    QCOMPARE(calendar.firstVisibleDate(), weekStart);
    QCOMPARE(calendar.lastVisibleDate(), weekStart.addDays(6));
    // The month navigator has to begin its weeks on the same day, or its rows would not match the
    // weeks shown.
    QCOMPARE(calendar.navigator()->firstDayOfWeek(), calendar.firstDayOfWeek());
    calendar.setArrangement(Arrangement::Month);
    QCOMPARE(calendar.firstVisibleDate().dayOfWeek(), weekStart.dayOfWeek());
    QLocale::setDefault(QLocale::c());
}

void TestScheduler::mappingMustFitTheTable_data()
{
    QTest::addColumn<EventFieldMapping>("mapping");
    QTest::addColumn<int>("code");
    const EventFieldMapping good = EventTable::mapping();
    EventFieldMapping missing = good;
    missing.caption = QStringLiteral("Description");
    EventFieldMapping injected = good;
    // The text starts like a field name but is no field of the table, so it is refused with the
    // same error as a misspelt name.
    injected.identifier = QStringLiteral("Id\" FROM appointments; --");
    EventFieldMapping notADateTime = good;
    // Minutes does exist but holds an integer, so the error is about the value and not about a
    // missing field.
    notADateTime.finish = QStringLiteral("Minutes");
    EventFieldMapping noLocation = good;
    // The location is optional: without it the mapping is accepted and events come back with an
    // empty place.
    noLocation.location.clear();
    QTest::newRow("fits") << good << 0;
    QTest::newRow("location left out") << noLocation << 0;
    QTest::newRow("caption missing") << missing << int(dbengine::ErrorCode::FieldNotFound);
    QTest::newRow("not a field name") << injected << int(dbengine::ErrorCode::FieldNotFound);
    QTest::newRow("finish not a date-time") << notADateTime << int(dbengine::ErrorCode::InvalidValue);
}

void TestScheduler::mappingMustFitTheTable()
{
    QFETCH(EventFieldMapping, mapping);
    QFETCH(int, code);
    try {
        EventSource source(*m_table->cursor, mapping);
        // Reached only if the constructor accepted the mapping, so a row that expects an error
        // fails here.
        QCOMPARE(0, code);
        // Both dates are included, so the same day twice asks for that one day.
        const QList<CalendarEvent> events = source.eventsBetween(Friday, Friday);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().location, mapping.location.isEmpty() ? QString() : QStringLiteral("North Field"));
    } catch (const dbengine::EngineError &error) {
        QCOMPARE(error.code(), code);
    }
}

// Hiding the month navigator widens the days; showing it brings it back.
void TestScheduler::navigatorGivesItsRoomToTheDays()
{
    showScheduler(Arrangement::Week, Friday);
    QSignalSpy changed(m_scheduler.get(), &Scheduler::navigatorVisibleChanged);
    QVERIFY(m_scheduler->isNavigatorVisible());
    QVERIFY(m_scheduler->navigator()->isVisible());
    const int withNavigator = cells()->width();

    m_scheduler->setNavigatorVisible(false);
    QVERIFY(!m_scheduler->isNavigatorVisible());
    // The layout may follow a little later through the event loop, so visibility and width are
    // waited for. The property above changes at once and is compared directly.
    QTRY_VERIFY(!m_scheduler->navigator()->isVisible());
    QTRY_VERIFY(cells()->width() > withNavigator);
    const int withoutNavigator = cells()->width();
    // One signal for each real change: one after hiding, two after showing again.
    QCOMPARE(changed.count(), 1);

    m_scheduler->setNavigatorVisible(true);
    QTRY_VERIFY(m_scheduler->navigator()->isVisible());
    QTRY_VERIFY(m_scheduler->navigator()->width() > 0);
    QTRY_VERIFY(cells()->width() < withoutNavigator);
    QCOMPARE(changed.count(), 2);
}

void TestScheduler::eventPastMidnightShowsOnBothDays_data()
{
    QTest::addColumn<bool>("byDay");
    QTest::newRow("read by start") << false;
    QTest::newRow("read by day") << true;
}

void TestScheduler::eventPastMidnightShowsOnBothDays()
{
    QFETCH(bool, byDay);
    const QDate saturday = Friday.addDays(1);
    const QDate sunday = Friday.addDays(2);
    // Starts on Saturday and ends on Sunday at 1:00, so its Day field says Saturday although it
    // must be found on both days.
    const QVariant late = m_table->add(QStringLiteral("Late"), at(saturday, 23), at(sunday, 1));
    // As long as a game may be: from a minute before midnight to two minutes before the next.
    const QVariant longest =
        m_table->add(QStringLiteral("Longest"), at(saturday, 23, 59), at(saturday, 23, 59).addSecs(1439 * 60));
    // 1439 minutes are 23 hours 59 minutes, so the longest event runs from Saturday 23:59 to
    // Sunday 23:58. Sources are asked directly here, before the widget is involved.
    const EventSource source(*m_table->cursor, byDay ? EventTable::dayMapping() : EventTable::mapping());
    const auto ids = [&source](const QDate &first, const QDate &last) {
        QVariantList found;
        for (const CalendarEvent &event : source.eventsBetween(first, last))
            found << event.id;
        return found;
    };
    QCOMPARE(ids(saturday, saturday), (QVariantList{late, longest}));
    // Neither event starts on Sunday. Reading by start or by day alone would miss them, so the
    // source has to take in events of the day before that are still running.
    QCOMPARE(ids(sunday, sunday), (QVariantList{late, longest}));
    QCOMPARE(ids(sunday, sunday.addDays(30)), (QVariantList{late, longest}));
    // Looking back must not bring in too much: on Monday both events are over.
    QCOMPARE(ids(sunday.addDays(1), sunday.addDays(30)), QVariantList());
    // The range ends with Friday, so the events that start on Saturday stay out.
    QCOMPARE(ids(Friday.addDays(-30), Friday), (QVariantList{m_game}));

    // Shown in the calendar on the day after it started, in each arrangement.
    m_scheduler->setEventSource(*m_table->cursor, byDay ? EventTable::dayMapping() : EventTable::mapping());
    showScheduler(Arrangement::Day, sunday);
    QCOMPARE(m_scheduler->state().events().size(), 2);
    m_scheduler->goToDate(QDate(2027, 1, 1));
    QVERIFY(m_scheduler->state().events().isEmpty());
}

void TestScheduler::eventsReadByDayKeepTheirLength()
{
    // Moving an event to another day writes its day; growing it past the
    // longest length cuts it to that length.
    m_scheduler->setEventSource(*m_table->cursor, EventTable::dayMapping());
    // Three days give the columns 0 for Friday, 1 for Saturday and 2 for Sunday.
    showScheduler(Arrangement::Day, Friday, 3);
    QSignalSpy moved(m_scheduler.get(), &Scheduler::eventMoved);
    QSignalSpy resized(m_scheduler.get(), &Scheduler::eventResized);
    const TimeGridGeometry geometry = timeGrid()->bodyGeometry();
    // Changes the column and keeps the height, so a drag changes the date but not the time of day.
    const auto inColumn = [&geometry](const QPoint &point, int column) {
        return QPoint(int(geometry.dayColumnRect(column).center().x()), point.y());
    };
    const QPoint grip = eventRectInGrid(m_game).center();
    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, grip);
    dragTo(timeGrid(), grip, inColumn(grip, 1));
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, inColumn(grip, 1));
    const QDate saturday = Friday.addDays(1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(m_table->stored(m_game), (TimeSpan{at(saturday, 19), at(saturday, 20)}));
    // stored() has just placed the cursor on the game. If Day still said Friday, the event would
    // be looked for under the wrong date.
    QCOMPARE(m_table->cursor->value(QStringLiteral("Day")).toDate(), saturday);

    // The event is in another column now, so its box has to be worked out again.
    const QRect box = eventRectInGrid(m_game);
    const QPoint edge(box.center().x(), box.bottom() - 1);
    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, edge);
    // The same height one column on means a finish on Sunday at 20:00, 25 hours after the start.
    // That is cut to 1439 minutes, so the event ends on Sunday at 18:59.
    dragTo(timeGrid(), edge, inColumn(edge, 2));
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, inColumn(edge, 2));
    const TimeSpan longest{at(saturday, 19), at(saturday, 19).addSecs(1439 * 60)};
    QCOMPARE(resized.count(), 1);
    QCOMPARE(resized.first().at(1).value<TimeSpan>(), longest);
    QCOMPARE(m_table->stored(m_game), longest);
}

void TestScheduler::narrowEventLineKeepsTheCaption_data()
{
    // The width beside the time: the caption's first `room` characters and an
    // ellipsis, or (-1) the whole caption; the time's own width cut by
    // `narrower` pixels. What shows: the time or not, and the caption's first
    // `shownFrom` characters, whole or cut.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("narrower");
    QTest::addColumn<bool>("timeShown");
    QTest::addColumn<bool>("cut");
    QTest::newRow("room for everything") << QStringLiteral("Lincoln Park North") << -1 << 0 << true << false;
    QTest::newRow("room for the time and a few characters")
        << QStringLiteral("Lincoln Park North") << 6 << 0 << true << true;
    // Only "Li" and an ellipsis would fit beside the time. That says too little, so the time is
    // dropped and the caption gets the whole width.
    QTest::newRow("too little beside the time") << QStringLiteral("Lincoln Park North") << 2 << 0 << false << true;
    // The line is too narrow even for the time, which is then left out rather than cut.
    QTest::newRow("narrower than the time") << QStringLiteral("Lincoln Park North") << 0 << 30 << false << true;
    QTest::newRow("a short caption beside the time") << QStringLiteral("Cup") << -1 << 0 << true << false;
    // Without a caption there is nothing to make room for, so the time stays.
    QTest::newRow("no caption") << QString() << 0 << 0 << true << false;
}

// A month cell narrower than an event's time and caption shows the caption
// first: a cell of times alone tells nothing about the games.
void TestScheduler::narrowEventLineKeepsTheCaption()
{
    QFETCH(QString, caption);
    QFETCH(int, room);
    QFETCH(int, narrower);
    QFETCH(bool, timeShown);
    QFETCH(bool, cut);
    // The time is measured in bold and the caption in the normal font, as two separate metrics are
    // passed on.
    const QFont font;
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF metrics(font);
    const QFontMetricsF boldMetrics(bold);
    const QString time = QStringLiteral("7:30 PM");
    const QString beside = room < 0 ? caption : caption.left(room) + QChar(0x2026);
    // Built from measured text instead of fixed pixels, so the cases hold with any font. The half
    // pixel keeps a text that fits exactly from failing through fractions.
    const double width =
        boldMetrics.horizontalAdvance(time + QLatin1Char(' ')) + metrics.horizontalAdvance(beside) - narrower + 0.5;

    const EventLine line = fitEventLine(boldMetrics, metrics, width, time, caption);
    QCOMPARE(line.time, timeShown ? time : QString());
    // Whatever is chosen, time and caption together must not be wider than the line.
    QVERIFY(line.timeWidth + metrics.horizontalAdvance(line.caption) <= width);
    if (caption.isEmpty())
        return;
    QVERIFY2(!line.caption.isEmpty(), "the caption always shows");
    QCOMPARE(line.caption.endsWith(QChar(0x2026)), cut);
    // Without its ellipsis a cut caption must still be the true beginning of the full one.
    QVERIFY2(caption.startsWith(line.caption.chopped(cut ? 1 : 0)), qPrintable(line.caption));
    // The size includes the ellipsis, so at least four characters of the caption stand beside a
    // time.
    if (timeShown && cut)
        QVERIFY2(line.caption.size() > 4, qPrintable(line.caption));
    // Beside the time there was room for `room` characters and the ellipsis, so more than that
    // proves that the width of the time was really used: over 3 for a room of 2.
    if (!timeShown)
        QVERIFY2(line.caption.size() > room + 1, "the caption takes the time's room");
}

// Widgets need an application object, which this creates before the tests run.
QTEST_MAIN(TestScheduler)
#include "tst_scheduler.moc"
