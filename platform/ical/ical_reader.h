#pragma once

#include "platform/ical/calendar_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace ical {

// The events of a calendar file, or why the file cannot be read at all.
struct CalendarReadResult
{
    QList<CalendarEntry> entries;
    QString error; // empty when the file was read

    bool ok() const { return error.isEmpty(); }
};

// The largest calendar file read (an official's schedule of many seasons is a
// few hundred kilobytes).
constexpr qsizetype kLargestCalendarFile = 8 * 1024 * 1024;

// Reads an iCalendar file (RFC 5545): every VEVENT with its start and end
// (DTEND, or DTSTART plus DURATION, or no length at all), times with a TZID
// through the file's VTIMEZONE or the system's zone database, UTC times and
// floating (local) times, folded lines and escaped texts. Whole-day and
// repeating events come back refused. A file that is not a calendar, is
// truncated, too large or not text gives an error and no entries.
CalendarReadResult ReadCalendar(const QByteArray &data);

} // namespace ical
