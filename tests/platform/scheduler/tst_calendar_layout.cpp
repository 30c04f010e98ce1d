// Pure layout of the calendar: overlaps and columns, month grids, the fill of
// day cells, the geometry of the time grid and of day cells, and the
// arithmetic of moving and resizing.

#include "platform/scheduler/calendar_layout.h"

#include <QTest>

using namespace scheduler;

namespace {

// The default day of at(): "+1" means Saturday 19 December and "+2" Sunday 20 December.
const QDate Friday(2026, 12, 18);

QDateTime at(const QString &text, const QDate &day = Friday)
{
    // "19:00" on the day, or "+1 10:00" a day later.
    QString time = text;
    qint64 days = 0;
    if (time.startsWith(QLatin1Char('+'))) {
        // toLongLong() accepts the plus sign, so "+1 10:00" gives 1 day and leaves "10:00" as the
        // time. Text without a plus keeps days at 0.
        days = time.section(QLatin1Char(' '), 0, 0).toLongLong();
        time = time.section(QLatin1Char(' '), 1);
    }
    return QDateTime(day.addDays(days), QTime::fromString(time, QStringLiteral("H:mm")));
}

// "9:00-10:00, 9:30-11:00" -> spans on Friday.
QList<TimeSpan> spans(const QString &text)
{
    // An empty text gives an empty list, because empty parts are skipped; the "none" row of
    // sideBySide relies on that.
    QList<TimeSpan> result;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Each part needs a '-' with a time on both sides, since both halves are read without a
        // check.
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        result.append({at(ends[0]), at(ends[1])});
    }
    return result;
}

// "0/2 1/2" -> placements.
QList<ColumnPlacement> placements(const QString &text)
{
    QList<ColumnPlacement> result;
    // The number before the slash is the column, counted from 0, and the one after it the number
    // of columns: "1/2" is the second of two.
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result.append({part.section(QLatin1Char('/'), 0, 0).toInt(), part.section(QLatin1Char('/'), 1).toInt()});
    return result;
}

CalendarEvent makeEvent(const QString &caption, const QDateTime &start, const QDateTime &finish)
{
    // The caption serves as the id too, so an event can be recognised by its name alone.
    return {caption, caption, start, finish, QString()};
}

} // namespace

class TestCalendarLayout : public QObject
{
    Q_OBJECT

private slots:
    void overlapping_data();
    void overlapping();
    void sideBySide_data();
    void sideBySide();
    void monthGrid_data();
    void monthGrid();
    void eventsOfADay_data();
    void eventsOfADay();
    void cellFillWithIndicator_data();
    void cellFillWithIndicator();
    void visibleSpans_data();
    void visibleSpans();
    void timeGridPoints_data();
    void timeGridPoints();
    void timeGridEventBoxes();
    void cellPoints_data();
    void cellPoints();
    void movingAndResizing_data();
    void movingAndResizing();
};

void TestCalendarLayout::overlapping_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("expected");
    QTest::newRow("apart") << "9:00-10:00" << "11:00-12:00" << false;
    // The end of a span does not belong to it, so events that follow each other directly do not
    // overlap. One more minute, as in the next row, is enough to make them do so.
    QTest::newRow("touching") << "9:00-10:00" << "10:00-11:00" << false;
    QTest::newRow("sharing a minute") << "9:00-10:01" << "10:00-11:00" << true;
    QTest::newRow("inside") << "9:00-12:00" << "10:00-11:00" << true;
    QTest::newRow("same") << "9:00-10:00" << "9:00-10:00" << true;
    // A span of no length counts as the moment it starts at. 10:00 lies within 9:00-12:00, but not
    // within 9:00-10:00, whose end is excluded.
    QTest::newRow("no time inside another") << "9:00-12:00" << "10:00-10:00" << true;
    QTest::newRow("no time at the end of another") << "9:00-10:00" << "10:00-10:00" << false;
}

void TestCalendarLayout::overlapping()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, expected);
    const TimeSpan first = spans(a).first();
    const TimeSpan second = spans(b).first();
    QCOMPARE(overlaps(first, second), expected);
    // The answer must not depend on the order of the arguments, which matters most where one span
    // has no length and the two sides are not alike.
    QCOMPARE(overlaps(second, first), expected);
}

// Placements come back in the order of the input, while the columns are handed out in order of
// start.
void TestCalendarLayout::sideBySide_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "" << "";
    QTest::newRow("one") << "9:00-10:00" << "0/1";
    QTest::newRow("one after the other") << "9:00-10:00, 10:00-11:00" << "0/1 0/1";
    QTest::newRow("two overlapping") << "9:00-11:00, 10:00-12:00" << "0/2 1/2";
    // The second span starts first and takes column 0, so the first one in the list gets column 1.
    QTest::newRow("given in reverse") << "10:00-12:00, 9:00-11:00" << "1/2 0/2";
    // By 11:30 the first event has left column 0 and the third takes it. The first and third never
    // meet, but 10:00-12:00 links them into one group, so each is drawn at half width.
    QTest::newRow("chain reuses a column") << "9:00-11:00, 10:00-12:00, 11:30-13:00" << "0/2 1/2 0/2";
    // With equal starts the longest goes leftmost: the one to 12:00 gets column 0, the one to
    // 11:00 column 1 and the one to 10:00 column 2.
    QTest::newRow("equal starts, longer first") << "9:00-10:00, 9:00-12:00, 9:00-11:00" << "2/3 0/3 1/3";
    // 9:00-12:00 holds column 0 and 9:00-10:00 column 1. The third starts at the very moment
    // column 1 becomes free, so no third column is opened.
    QTest::newRow("freed column taken again") << "9:00-10:00, 9:00-12:00, 10:00-11:00" << "1/2 0/2 1/2";
    // Nothing is still running at 13:00, so a new group begins there and its single event gets the
    // full width.
    QTest::newRow("separate groups count apart") << "9:00-11:00, 10:00-11:00, 13:00-14:00" << "0/2 1/2 0/1";
    QTest::newRow("four at once") << "8:00-9:00, 8:00-9:00, 8:00-9:00, 8:00-9:00" << "0/4 1/4 2/4 3/4";
}

void TestCalendarLayout::sideBySide()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(placeSideBySide(spans(input)), placements(expected));
}

void TestCalendarLayout::monthGrid_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("firstDayOfWeek");
    QTest::addColumn<QDate>("firstCell");
    QTest::addColumn<int>("weeks");
    // February 2026 has 28 days and begins on a Sunday, so it fills exactly four weeks and needs
    // no days of its neighbours.
    QTest::newRow("February starting on a Sunday, Sunday weeks") << QDate(2026, 2, 14) << int(Qt::Sunday) << QDate(2026, 2, 1) << 4;
    // With Monday weeks, 1 February is the last day of the week from 26 January, which adds a
    // fifth row.
    QTest::newRow("February starting on a Sunday, Monday weeks") << QDate(2026, 2, 14) << int(Qt::Monday) << QDate(2026, 1, 26) << 5;
    // 1 August is a Saturday and 31 August a Monday, so the last day alone opens a sixth row: 27
    // July plus 35 days is 31 August.
    QTest::newRow("August needs six weeks") << QDate(2026, 8, 31) << int(Qt::Monday) << QDate(2026, 7, 27) << 6;
    QTest::newRow("December into the next year") << QDate(2026, 12, 1) << int(Qt::Monday) << QDate(2026, 11, 30) << 5;
    QTest::newRow("leap February") << QDate(2028, 2, 29) << int(Qt::Sunday) << QDate(2028, 1, 30) << 5;
}

void TestCalendarLayout::monthGrid()
{
    QFETCH(QDate, day);
    QFETCH(int, firstDayOfWeek);
    QFETCH(QDate, firstCell);
    QFETCH(int, weeks);
    const MonthGrid grid = monthGridOf(day, Qt::DayOfWeek(firstDayOfWeek));
    QCOMPARE(grid.firstDay, firstCell);
    QCOMPARE(grid.weekCount, weeks);
    QCOMPARE(grid.firstDay.dayOfWeek(), firstDayOfWeek);
    QVERIFY(grid.firstDay <= QDate(day.year(), day.month(), 1));
    QVERIFY(grid.lastDay() >= QDate(day.year(), day.month(), day.daysInMonth()));
    // There is no spare week at the end: one row less would cut off the month's last day. For
    // December 2026 the grid ends on 3 January, and 27 December is still before the 31st.
    QVERIFY(grid.lastDay().addDays(-7) < QDate(day.year(), day.month(), day.daysInMonth()));
    QCOMPARE(weekStartOf(day, Qt::DayOfWeek(firstDayOfWeek)).dayOfWeek(), firstDayOfWeek);
}

void TestCalendarLayout::eventsOfADay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("expected");
    // The events below: late runs past midnight, ends-at-midnight stops at it,
    // no-time takes no time, a finish before the start is read as no time.
    QTest::newRow("Friday, in order of start") << Friday << QStringList{"morning", "evening", "late", "ends at midnight"};
    // late began on Friday at 22:00, so it comes before the event at Saturday 0:00. ends at
    // midnight is absent, because it stops at the moment Saturday begins.
    QTest::newRow("Saturday") << Friday.addDays(1) << QStringList{"late", "no time", "backwards"};
    QTest::newRow("Sunday") << Friday.addDays(2) << QStringList{};
}

void TestCalendarLayout::eventsOfADay()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, expected);
    // The list is out of order on purpose of the check: morning stands after evening here but must
    // be found first.
    const QList<CalendarEvent> events{
        makeEvent("evening", at("19:00"), at("21:00")),
        makeEvent("late", at("22:00"), at("+1 1:00")),
        makeEvent("ends at midnight", at("23:00"), at("+1 0:00")),
        makeEvent("no time", at("+1 0:00"), at("+1 0:00")),
        makeEvent("morning", at("8:00"), at("9:00")),
        makeEvent("backwards", at("+1 12:00"), at("+1 11:00")),
    };
    QStringList found;
    // eventsOnDay() gives positions in the list it was passed, not events, so they are turned back
    // into captions here.
    for (int index : eventsOnDay(events, day))
        found << events[index].caption;
    QCOMPARE(found, expected);
}

void TestCalendarLayout::cellFillWithIndicator_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("hidden");
    QTest::newRow("fewer than fit") << 3 << 5 << 3 << 0;
    QTest::newRow("exactly fit") << 5 << 5 << 5 << 0;
    // The indicator needs a line of its own. Six events in five lines therefore show 4 and hide 2,
    // rather than 5 and 1.
    QTest::newRow("one too many") << 6 << 5 << 4 << 2;
    QTest::newRow("many") << 40 << 5 << 4 << 36;
    // The single line goes to the indicator, so no event is shown. With no line at all, in the
    // next row, the hidden count still covers both events.
    QTest::newRow("room for the indicator only") << 2 << 1 << 0 << 2;
    QTest::newRow("no room") << 2 << 0 << 0 << 2;
    QTest::newRow("empty") << 0 << 3 << 0 << 0;
}

void TestCalendarLayout::cellFillWithIndicator()
{
    QFETCH(int, count);
    QFETCH(int, lines);
    QFETCH(int, shown);
    QFETCH(int, hidden);
    QCOMPARE(cellFill(count, lines), (CellFill{shown, hidden}));
}

void TestCalendarLayout::visibleSpans_data()
{
    QTest::addColumn<QString>("span");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("expected");  // empty: not on that day
    QTest::newRow("within the day") << "19:00-21:00" << 0 << "19:00-21:00";
    QTest::newRow("clipped at midnight") << "22:00-+1 1:00" << 0 << "22:00-+1 0:00";
    QTest::newRow("continued next day") << "22:00-+1 1:00" << 1 << "+1 0:00-+1 1:00";
    // An event of no length would have no height, so it is given one row of 30 minutes.
    QTest::newRow("no time gets one row") << "10:00-10:00" << 0 << "10:00-10:30";
    // A row from 23:50 would run past midnight to 0:20, so it is moved back to the last row of the
    // day, 23:30 to 0:00.
    QTest::newRow("no time just before midnight") << "23:50-23:50" << 0 << "23:30-+1 0:00";
    QTest::newRow("another day") << "10:00-11:00" << 1 << "";
}

void TestCalendarLayout::visibleSpans()
{
    QFETCH(QString, span);
    QFETCH(int, dayOffset);
    QFETCH(QString, expected);
    const auto parse = [](const QString &text) {
        // For "22:00-+1 1:00" the cut is at position 5, leaving "22:00" and "+1 1:00". The search
        // starts at 1, since a dash cannot come before the first time.
        const int cut = text.indexOf(QLatin1Char('-'), 1);
        return TimeSpan{at(text.left(cut)), at(text.mid(cut + 1))};
    };
    const std::optional<TimeSpan> visible = visibleSpanOnDay(parse(span), Friday.addDays(dayOffset));
    // Checked before the value is used, so that the empty text of a day without the event is not
    // parsed.
    QCOMPARE(visible.has_value(), !expected.isEmpty());
    if (visible)
        QCOMPARE(*visible, parse(expected));
}

void TestCalendarLayout::timeGridPoints_data()
{
    // Two days from Friday, 8:00 to 17:00 (18 rows of 20 pixels), a header of
    // 40 and an hour column of 60 pixels: days are 200 pixels wide.
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QDateTime>("slot");  // invalid: none
    QTest::addColumn<QDateTime>("moment");
    // x 61 is just right of the 60-pixel hour column and y 40 is the first pixel below the header.
    QTest::newRow("first row") << QPointF(61, 40) << at("8:00") << at("8:00");
    // A pixel is worth 1.5 minutes, 30 minutes over 20 pixels. y 69 is 29 pixels below the header,
    // or 43.5 minutes: the moment is 8:43 and its row starts at 8:30.
    QTest::newRow("inside a row") << QPointF(100, 69) << at("8:30") << at("8:43");
    QTest::newRow("second day") << QPointF(270, 400 - 1) << at("+1 16:30") << at("+1 16:58");
    // Outside the cells there is no slot, but momentAt() still answers with the nearest moment:
    // the first day here, 8:00 for the header and 17:00 below the grid.
    QTest::newRow("hour column") << QPointF(30, 100) << QDateTime() << at("9:30");
    QTest::newRow("header") << QPointF(100, 20) << QDateTime() << at("8:00");
    QTest::newRow("below the grid") << QPointF(100, 500) << QDateTime() << at("17:00");
}

void TestCalendarLayout::timeGridPoints()
{
    QFETCH(QPointF, point);
    QFETCH(QDateTime, slot);
    QFETCH(QDateTime, moment);
    // The two days share 460 - 60 pixels of width, and the 18 half-hour rows share 400 - 40 pixels
    // of height.
    const TimeGridGeometry geometry{QRectF(0, 0, 460, 400), Friday, 2, 8 * 60, 17 * 60, 40, 60};
    QCOMPARE(geometry.slotHeight(), 20.0);
    QCOMPARE(geometry.dayWidth(), 200.0);
    const std::optional<QDateTime> found = geometry.slotAt(point);
    // A missing slot becomes an invalid date-time, which is how the data rows write "none".
    QCOMPARE(found.value_or(QDateTime()), slot);
    QCOMPARE(geometry.momentAt(point), moment);
}

void TestCalendarLayout::timeGridEventBoxes()
{
    // The second day begins at x 260 and column 1 of 2 adds 100, giving 360. 9:00 is two rows
    // below the header, so the top is 40 + 40 = 80, and 90 minutes are three rows, 60 pixels high.
    const TimeGridGeometry geometry{QRectF(0, 0, 460, 400), Friday, 2, 8 * 60, 17 * 60, 40, 60};
    // Half of the second day's column from 9:00 to 10:30.
    QCOMPARE(geometry.eventRect({at("+1 9:00"), at("+1 10:30")}, {1, 2}), QRectF(360, 80, 100, 60));
    // Clipped to the printed hours, and nothing at all outside them.
    QCOMPARE(geometry.eventRect({at("16:00"), at("19:00")}, {}), QRectF(60, 360, 200, 40));
    // 19:00 is after the last printed hour, and "+2" is a third day in a grid of two.
    QVERIFY(geometry.eventRect({at("19:00"), at("20:00")}, {}).isEmpty());
    QVERIFY(geometry.eventRect({at("+2 9:00"), at("+2 10:00")}, {}).isEmpty());
}

void TestCalendarLayout::cellPoints_data()
{
    // Two weeks from Monday 14 December, cells 100 x 150 under a 30-pixel header.
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QDate>("date");  // invalid: none
    QTest::newRow("first cell") << QPointF(1, 31) << QDate(2026, 12, 14);
    // The last pixels of the first row: x 699 is in the seventh column and y 179 is just above the
    // second row, which starts at 30 + 150 = 180.
    QTest::newRow("end of first row") << QPointF(699, 179) << QDate(2026, 12, 20);
    // Column 3 of row 1 is cell 10, and 14 December plus 10 days is the 24th.
    QTest::newRow("second row") << QPointF(350, 200) << QDate(2026, 12, 24);
    QTest::newRow("header") << QPointF(350, 10) << QDate();
    QTest::newRow("below") << QPointF(350, 331) << QDate();
}

void TestCalendarLayout::cellPoints()
{
    QFETCH(QPointF, point);
    QFETCH(QDate, date);
    // The last number is the strip kept free at the top of each cell: the body checked below
    // starts 18 pixels under the cell's top.
    const CellGridGeometry geometry{QRectF(0, 0, 700, 330), QDate(2026, 12, 14), 2, 30, 18};
    QCOMPARE(geometry.dateAt(point).value_or(QDate()), date);
    if (date.isValid()) {
        const int cell = geometry.cellOf(date);
        QVERIFY(geometry.cellRect(cell).contains(point));
        QCOMPARE(geometry.cellBodyRect(cell).top(), geometry.cellRect(cell).top() + 18);
    }
    // 28 December is 14 days after the first cell, one past the last of the cells 0 to 13.
    QCOMPARE(geometry.cellOf(QDate(2026, 12, 28)), -1);
}

void TestCalendarLayout::movingAndResizing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("finish");
    // 900 minutes are 15 hours, so 19:00 becomes 10:00 on the next day and the length of one hour
    // stays.
    QTest::newRow("moved 15 hours, Friday evening to Saturday morning") << "move 900" << at("+1 10:00") << at("+1 11:00");
    QTest::newRow("moved back") << "move -60" << at("18:00") << at("19:00");
    QTest::newRow("resized 30 minutes longer") << "resize 20:30" << at("19:00") << at("20:30");
    // The start is fixed and the finish cannot come closer than one row: 19:10 becomes 19:30. A
    // finish above the start, in the next row, gives the same result.
    QTest::newRow("resized shorter than a row") << "resize 19:10" << at("19:00") << at("19:30");
    QTest::newRow("resized above its start") << "resize 17:00" << at("19:00") << at("19:30");
    QTest::newRow("moved to another day") << "day 2027-01-01" << QDateTime(QDate(2027, 1, 1), QTime(19, 0))
                                         << QDateTime(QDate(2027, 1, 1), QTime(20, 0));
    QTest::newRow("slot of a moment") << "slot 19:47" << at("19:30") << at("19:30");
}

void TestCalendarLayout::movingAndResizing()
{
    QFETCH(QString, operation);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, finish);
    const TimeSpan game{at("19:00"), at("20:00")};
    const QString verb = operation.section(QLatin1Char(' '), 0, 0);
    const QString argument = operation.section(QLatin1Char(' '), 1);
    TimeSpan result;
    // A verb other than move, resize and day falls to the last branch, where both ends are the
    // start of the row: 19:47 gives 19:30.
    if (verb == QLatin1String("move"))
        result = movedBy(game, argument.toLongLong());
    else if (verb == QLatin1String("resize"))
        result = resizedTo(game, at(argument));
    else if (verb == QLatin1String("day"))
        result = movedToDay(game, QDate::fromString(argument, Qt::ISODate));
    else
        result = {slotStartOf(at(argument)), slotStartOf(at(argument))};
    QCOMPARE(result.start, start);
    QCOMPARE(result.finish, finish);
}

// No application object is created, so code that needs one, such as a widget, cannot be tested
// here.
QTEST_APPLESS_MAIN(TestCalendarLayout)
#include "tst_calendar_layout.moc"
