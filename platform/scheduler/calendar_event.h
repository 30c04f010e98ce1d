#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace scheduler {

// The fields of a table that a calendar shows as events. Every name must be a
// field of the table; the start and finish fields hold date-times.
struct EventFieldMapping
{
    QString identifier;
    QString caption;
    QString start;
    QString finish;
    QString location;
    // Optional: a date field holding the day on which each event starts,
    // best the leading field of an index. With it, the events of a range of
    // days are read by that field, so only the range's own events (and those
    // of the days before it that may still run into it) are read, and an
    // event is no longer than `longestMinutes`: one made longer in the
    // calendar is cut to that length. The day is written with the start.
    QString day;
    int longestMinutes = 24 * 60 - 1;
};

// A stretch of time: from start (included) to finish (excluded).
struct TimeSpan
{
    QDateTime start;
    QDateTime finish;

    qint64 minutes() const { return start.secsTo(finish) / 60; }
    bool operator==(const TimeSpan &) const = default;
};

// One event as the calendar shows it. A finish before the start, or a missing
// finish, is read as the start: the event takes no time.
struct CalendarEvent
{
    QVariant id;
    QString caption;
    QDateTime start;
    QDateTime finish;
    QString location;

    TimeSpan span() const { return {start, finish}; }
};

} // namespace scheduler
