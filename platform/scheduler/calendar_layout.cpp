/*
 * Arranges calendar events without drawing them: it assigns them to days, packs overlapping ones
 * into columns, and converts between moments and positions in a time grid or a grid of day cells.
 * daysOf decides which days an event is on, visibleSpanOnDay cuts it to one of them,
 * placeSideBySide gives it a column, and TimeGridGeometry::eventRect turns the result into a box.
 * eventRect expects a span already cut to a single day, so the cut has to come first. Day lists
 * and placements refer to events by position, so they match the caller's list just as long as that
 * list is unchanged.
 */
#include "platform/scheduler/calendar_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace scheduler {

namespace {

constexpr int MinutesPerDay = 24 * 60;

QDateTime midnightOf(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

// Reads a missing or earlier finish as the start, so the code below can rely on a finish that does
// not precede the start.
QDateTime effectiveFinish(const TimeSpan &span)
{
    return span.finish.isValid() && span.finish > span.start ? span.finish : span.start;
}

// Whole minutes since midnight, seconds dropped: 10:47:59 gives 647. Midnight gives 0 even where
// it ends a day, which eventRect has to allow for.
int minuteOfDay(const QDateTime &moment)
{
    return moment.time().msecsSinceStartOfDay() / 60000;
}

} // namespace

bool overlaps(const TimeSpan &a, const TimeSpan &b)
{
    // Both comparisons are strict, so spans that merely touch do not overlap: 9:00-10:00 and
    // 10:00-11:00 give false.
    return a.start < effectiveFinish(b) && b.start < effectiveFinish(a);
}

// One sweep over the spans by start. With 9:00-11:00, 9:30-10:00 and 10:00-12:00, the first takes
// column 0, the second column 1, and the third reuses column 1, free since 10:00. The three form
// one group with a column count of 2.
QList<ColumnPlacement> placeSideBySide(const QList<TimeSpan> &spans)
{
    // Positions are sorted rather than the spans, so that results can be written back in the
    // caller's order.
    QList<int> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&spans](int a, int b) {
        if (spans[a].start != spans[b].start)
            return spans[a].start < spans[b].start;
        return effectiveFinish(spans[a]) > effectiveFinish(spans[b]);
    });

    QList<ColumnPlacement> placements(spans.size());
    QList<int> group;
    QList<QDateTime> columnEnds;
    QDateTime groupEnd;
    // The column count is known once the group is complete, so it is filled in for the members
    // together.
    const auto closeGroup = [&] {
        for (int member : std::as_const(group))
            placements[member].columnCount = int(columnEnds.size());
        group.clear();
        columnEnds.clear();
    };

    for (int index : std::as_const(order)) {
        const TimeSpan &span = spans[index];
        const QDateTime finish = effectiveFinish(span);
        // groupEnd is the latest finish in the group: a span starting at or after it overlaps no
        // member and opens a new group.
        if (!group.isEmpty() && span.start >= groupEnd)
            closeGroup();
        if (group.isEmpty())
            groupEnd = finish;
        // columnEnds holds the finish of the last span put in each column; one that ends exactly
        // at this start counts as free.
        const auto freeColumn = std::find_if(columnEnds.begin(), columnEnds.end(),
                                             [&span](const QDateTime &end) { return end <= span.start; });
        int column = int(freeColumn - columnEnds.begin());
        if (freeColumn == columnEnds.end())
            columnEnds.append(finish);
        else
            *freeColumn = finish;
        placements[index].column = column;
        group.append(index);
        groupEnd = std::max(groupEnd, finish);
    }
    // The last group has no later span to close it.
    closeGroup();
    return placements;
}

QDate weekStartOf(const QDate &date, Qt::DayOfWeek firstDayOfWeek)
{
    // Adding 7 keeps the remainder from going negative: for a Wednesday (3) in weeks starting on
    // Sunday (7), (3 - 7 + 7) % 7 goes back 3 days.
    const int back = (date.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
    return date.addDays(-back);
}

MonthGrid monthGridOf(const QDate &anyDayOfMonth, Qt::DayOfWeek firstDayOfWeek)
{
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    const QDate gridStart = weekStartOf(first, firstDayOfWeek);
    // If a 30-day month begins on the last day of a week, its last day is 35 days after the grid
    // start, and 35 / 7 + 1 gives 6 weeks.
    return {gridStart, int(gridStart.daysTo(last) / 7) + 1};
}

namespace {

// The first and the last day an event is on, read from its fields without
// time-zone arithmetic (local date-times compare slowly).
std::pair<QDate, QDate> daysOf(const CalendarEvent &event)
{
    const QDate first = event.start.date();
    if (!event.finish.isValid() || event.finish.date() < first
        || (event.finish.date() == first && event.finish.time() <= event.start.time()))
        return {first, first};
    // The finish is excluded, so an event from 22:00 to midnight is not on the following day.
    const QDate last = event.finish.time() == QTime(0, 0) ? event.finish.date().addDays(-1) : event.finish.date();
    return {first, std::max(first, last)};
}

bool startsBefore(const QList<CalendarEvent> &events, int a, int b)
{
    const CalendarEvent &x = events[a];
    const CalendarEvent &y = events[b];
    const auto key = [](const CalendarEvent &event) {
        const QDateTime finish = event.finish.isValid() ? event.finish : event.start;
        return std::make_tuple(event.start.date(), event.start.time(), finish.date(), finish.time());
    };
    const auto kx = key(x);
    const auto ky = key(y);
    if (kx != ky)
        return kx < ky;
    return x.caption.localeAwareCompare(y.caption) < 0;
}

} // namespace

bool occursOn(const CalendarEvent &event, const QDate &day)
{
    const auto [first, last] = daysOf(event);
    return first <= day && day <= last;
}

QList<int> eventsOnDay(const QList<CalendarEvent> &events, const QDate &day)
{
    return eventsByDay(events, day, 1).value(0);
}

QList<QList<int>> eventsByDay(const QList<CalendarEvent> &events, const QDate &first, int dayCount)
{
    QList<QList<int>> days(std::max(dayCount, 0));
    const QDate last = first.addDays(dayCount - 1);
    for (int i = 0; i < events.size(); ++i) {
        const auto [from, to] = daysOf(events[i]);
        // Clamping to the range keeps the index between 0 and dayCount - 1. For a dayCount of zero
        // or less, last lies before first and the loop does not run.
        for (QDate day = std::max(from, first); day <= std::min(to, last); day = day.addDays(1))
            days[first.daysTo(day)].append(i);
    }
    for (QList<int> &day : days)
        std::stable_sort(day.begin(), day.end(), [&events](int a, int b) { return startsBefore(events, a, b); });
    return days;
}

CellFill cellFill(int count, int lines)
{
    if (lines <= 0)
        return {0, count};
    if (count <= lines)
        return {count, 0};
    // One line goes to the indicator: 5 events in 3 lines give 2 shown and 3 hidden.
    return {lines - 1, count - (lines - 1)};
}

std::optional<TimeSpan> visibleSpanOnDay(const TimeSpan &span, const QDate &day)
{
    if (!occursOn({QVariant(), QString(), span.start, span.finish, QString()}, day))
        return std::nullopt;
    const QDateTime dayStart = midnightOf(day);
    const QDateTime dayEnd = midnightOf(day.addDays(1));
    TimeSpan visible{std::max(span.start, dayStart), std::min(effectiveFinish(span), dayEnd)};
    // Anything shorter than a slot is stretched to one: 9:00-9:10 becomes 9:00-9:30. Where that
    // would pass the end of the day it is moved back, so 23:50-23:55 becomes 23:30-24:00.
    if (visible.start.secsTo(visible.finish) < SlotMinutes * 60) {
        visible.finish = visible.start.addSecs(SlotMinutes * 60);
        if (visible.finish > dayEnd) {
            visible.finish = dayEnd;
            visible.start = dayEnd.addSecs(-SlotMinutes * 60);
        }
    }
    return visible;
}

QDateTime slotStartOf(const QDateTime &moment)
{
    const int minute = minuteOfDay(moment);
    return QDateTime(moment.date(), QTime(0, 0)).addSecs(qint64(minute - minute % SlotMinutes) * 60);
}

TimeSpan movedBy(const TimeSpan &span, qint64 minutes)
{
    return {span.start.addSecs(minutes * 60), span.finish.addSecs(minutes * 60)};
}

TimeSpan resizedTo(const TimeSpan &span, const QDateTime &finish)
{
    return {span.start, std::max(finish, span.start.addSecs(SlotMinutes * 60))};
}

TimeSpan movedToDay(const TimeSpan &span, const QDate &day)
{
    // Both ends move by the same number of days, so an event that runs over midnight still does.
    const qint64 days = span.start.date().daysTo(day);
    return {span.start.addDays(days), span.finish.addDays(days)};
}

double TimeGridGeometry::slotHeight() const
{
    // Zero stands for a grid without rows; slotAt and momentAt test for it before dividing.
    return slotCount() > 0 ? (area.height() - headerHeight) / slotCount() : 0.0;
}

double TimeGridGeometry::dayWidth() const
{
    return dayCount > 0 ? (area.width() - timeColumnWidth) / dayCount : 0.0;
}

QRectF TimeGridGeometry::dayHeaderRect(int day) const
{
    return {area.left() + timeColumnWidth + day * dayWidth(), area.top(), dayWidth(), headerHeight};
}

QRectF TimeGridGeometry::dayColumnRect(int day) const
{
    return {area.left() + timeColumnWidth + day * dayWidth(), area.top() + headerHeight, dayWidth(),
            area.height() - headerHeight};
}

QRectF TimeGridGeometry::slotRect(int slot) const
{
    return {area.left() + timeColumnWidth, area.top() + headerHeight + slot * slotHeight(),
            area.width() - timeColumnWidth, slotHeight()};
}

double TimeGridGeometry::yOfMinute(int minute) const
{
    // The cast keeps fractions of a slot: with firstMinute 480, 9:15 lies (555 - 480) / 30 = 2.5
    // slots down.
    return area.top() + headerHeight + double(minute - firstMinute) / SlotMinutes * slotHeight();
}

std::optional<QDateTime> TimeGridGeometry::slotAt(const QPointF &point) const
{
    const double x = point.x() - area.left() - timeColumnWidth;
    const double y = point.y() - area.top() - headerHeight;
    // Negative offsets must be refused before the conversion to int, which rounds towards zero and
    // would put a point just left of the columns in day 0.
    if (x < 0 || y < 0 || dayWidth() <= 0 || slotHeight() <= 0)
        return std::nullopt;
    const int day = int(x / dayWidth());
    const int slot = int(y / slotHeight());
    if (day >= dayCount || slot >= slotCount())
        return std::nullopt;
    return midnightOf(firstDate.addDays(day)).addSecs(qint64(firstMinute + slot * SlotMinutes) * 60);
}

QDateTime TimeGridGeometry::momentAt(const QPointF &point) const
{
    const double x = point.x() - area.left() - timeColumnWidth;
    const double y = point.y() - area.top() - headerHeight;
    // A positive day width implies at least one day, so the upper bound of the clamp is not below
    // 0.
    const int day = dayWidth() > 0 ? std::clamp(int(std::floor(x / dayWidth())), 0, dayCount - 1) : 0;
    const double rows = slotHeight() > 0 ? y / slotHeight() : 0.0;
    const int minute = std::clamp(firstMinute + int(std::floor(rows * SlotMinutes)), firstMinute, lastMinute);
    return midnightOf(firstDate.addDays(day)).addSecs(qint64(minute) * 60);
}

QRectF TimeGridGeometry::eventRect(const TimeSpan &spanOnDay, const ColumnPlacement &placement) const
{
    const qint64 day = firstDate.daysTo(spanOnDay.start.date());
    if (day < 0 || day >= dayCount)
        return {};
    const int startMinute = std::max(minuteOfDay(spanOnDay.start), firstMinute);
    // A finish on a later date is the midnight that ends the day and counts as 1440; its own
    // minute of day is 0, which would make the box empty.
    const int finishMinute = std::min(
        spanOnDay.finish.date() > spanOnDay.start.date() ? MinutesPerDay : minuteOfDay(spanOnDay.finish),
        lastMinute);
    if (finishMinute <= startMinute)
        return {};
    const QRectF column = dayColumnRect(int(day));
    const double width = column.width() / std::max(placement.columnCount, 1);
    return {column.left() + placement.column * width, yOfMinute(startMinute), width,
            yOfMinute(finishMinute) - yOfMinute(startMinute)};
}

double CellGridGeometry::cellWidth() const
{
    return area.width() / ColumnCount;
}

double CellGridGeometry::cellHeight() const
{
    return rowCount > 0 ? (area.height() - headerHeight) / rowCount : 0.0;
}

int CellGridGeometry::cellOf(const QDate &date) const
{
    const qint64 cell = firstDate.daysTo(date);
    // A date 9 days after firstDate is cell 9, which cellRect puts in row 1, column 2.
    return cell >= 0 && cell < qint64(rowCount) * ColumnCount ? int(cell) : -1;
}

QRectF CellGridGeometry::cellRect(int cell) const
{
    return {area.left() + (cell % ColumnCount) * cellWidth(),
            area.top() + headerHeight + (cell / ColumnCount) * cellHeight(), cellWidth(), cellHeight()};
}

QRectF CellGridGeometry::headerRect(int column) const
{
    return {area.left() + column * cellWidth(), area.top(), cellWidth(), headerHeight};
}

QRectF CellGridGeometry::cellBodyRect(int cell) const
{
    return cellRect(cell).adjusted(0, dayLabelHeight, 0, 0);
}

std::optional<QDate> CellGridGeometry::dateAt(const QPointF &point) const
{
    const double x = point.x() - area.left();
    const double y = point.y() - area.top() - headerHeight;
    if (x < 0 || y < 0 || cellWidth() <= 0 || cellHeight() <= 0)
        return std::nullopt;
    const int column = int(x / cellWidth());
    const int row = int(y / cellHeight());
    if (column >= ColumnCount || row >= rowCount)
        return std::nullopt;
    return dateOf(row * ColumnCount + column);
}

} // namespace scheduler
