#pragma once

#include "platform/scheduler/calendar_event.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

// Pure layout of the calendar: which events share the time of others and in
// which column each one goes, the days of a month grid, the fill of a day
// cell, and the geometry that turns points into times and times into points.
// The views and the printed calendar use the same functions.
namespace scheduler {

// Rows of the time grid are half an hour; moves and resizes snap to them.
inline constexpr int SlotMinutes = 30;

// Where an event goes among the events that share its time: its column and
// the number of columns of its group of overlapping events.
struct ColumnPlacement
{
    int column = 0;
    int columnCount = 1;
    bool operator==(const ColumnPlacement &) const = default;
};

// True when two spans share time; a span that takes no time shares the
// moment it stands at, unless another span ends there.
bool overlaps(const TimeSpan &a, const TimeSpan &b);

// Side-by-side placement of spans, one entry per span in the order given.
// Spans that overlap, directly or through others, form a group; each span
// takes the leftmost column that is free at its start (earlier spans, and of
// two equal starts the longer one, choose first); every span of a group gets
// the group's column count.
QList<ColumnPlacement> placeSideBySide(const QList<TimeSpan> &spans);

// The first day of the week that holds `date`.
QDate weekStartOf(const QDate &date, Qt::DayOfWeek firstDayOfWeek);

// The day cells of a month: whole weeks from the week of the 1st to the week
// of the last day.
struct MonthGrid
{
    QDate firstDay;
    int weekCount = 0;

    QDate lastDay() const { return firstDay.addDays(qint64(weekCount) * 7 - 1); }
    QDate dayAt(int week, int weekday) const { return firstDay.addDays(qint64(week) * 7 + weekday); }
    bool operator==(const MonthGrid &) const = default;
};
MonthGrid monthGridOf(const QDate &anyDayOfMonth, Qt::DayOfWeek firstDayOfWeek);

// True when the event is on that day: it shares time with it, or it takes no
// time and starts on it.
bool occursOn(const CalendarEvent &event, const QDate &day);
// Positions of the events on a day, ordered by start, then finish, then caption.
QList<int> eventsOnDay(const QList<CalendarEvent> &events, const QDate &day);
// The same for each of `dayCount` days from `first`, in one pass over the events.
QList<QList<int>> eventsByDay(const QList<CalendarEvent> &events, const QDate &first, int dayCount);

// What a day cell with room for `lines` lines shows of `count` events: all of
// them when they fit, else one line fewer than fit and, on the last line, an
// indicator of the `hidden` rest.
struct CellFill
{
    int shown = 0;
    int hidden = 0;
    bool operator==(const CellFill &) const = default;
};
CellFill cellFill(int count, int lines);

// The span clipped to one day; nothing when the event is not on that day.
// An event that takes no time is given one slot so that it can be seen.
std::optional<TimeSpan> visibleSpanOnDay(const TimeSpan &span, const QDate &day);

// A moment moved down to the start of its slot.
QDateTime slotStartOf(const QDateTime &moment);
// The span moved by whole minutes, its length kept.
TimeSpan movedBy(const TimeSpan &span, qint64 minutes);
// The span with a new finish, never shorter than one slot.
TimeSpan resizedTo(const TimeSpan &span, const QDateTime &finish);
// The span moved to another day at the same time of day.
TimeSpan movedToDay(const TimeSpan &span, const QDate &day);

// The geometry of a time grid: a header row of day names, a column of hours
// and one column per day, the rows of the hours from firstMinute to
// lastMinute of each day.
struct TimeGridGeometry
{
    QRectF area;
    QDate firstDate;
    int dayCount = 1;
    int firstMinute = 0;
    int lastMinute = 24 * 60;
    double headerHeight = 0.0;
    double timeColumnWidth = 0.0;

    int slotCount() const { return (lastMinute - firstMinute) / SlotMinutes; }
    double slotHeight() const;
    double dayWidth() const;
    QRectF dayHeaderRect(int day) const;
    QRectF dayColumnRect(int day) const;
    QRectF slotRect(int slot) const;  // across all days, the time column excluded
    double yOfMinute(int minuteOfDay) const;
    // The start of the slot under a point; nothing outside the day columns.
    std::optional<QDateTime> slotAt(const QPointF &point) const;
    // The moment under a point (to the minute), clamped to the grid.
    QDateTime momentAt(const QPointF &point) const;
    // The box of a span of one day, in its column of its group.
    QRectF eventRect(const TimeSpan &spanOnDay, const ColumnPlacement &placement) const;
};

// The geometry of day cells in rows of seven: the week and month arrangements.
struct CellGridGeometry
{
    QRectF area;
    QDate firstDate;
    int rowCount = 1;
    double headerHeight = 0.0;  // the row of weekday names
    double dayLabelHeight = 0.0;  // the date at the top of each cell

    static constexpr int ColumnCount = 7;
    double cellWidth() const;
    double cellHeight() const;
    QDate dateOf(int cell) const { return firstDate.addDays(cell); }
    int cellOf(const QDate &date) const;  // -1 when not shown
    QRectF cellRect(int cell) const;
    QRectF headerRect(int column) const;
    // Where a cell's events go, below its date.
    QRectF cellBodyRect(int cell) const;
    std::optional<QDate> dateAt(const QPointF &point) const;
};

} // namespace scheduler
