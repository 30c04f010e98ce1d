#pragma once

#include "platform/ical/calendar_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace ical {

// How a written calendar names itself and where its times are.
struct CalendarWriteOptions
{
    QString productId;   // PRODID, e.g. "-//Maker//Program//EN"
    QString calendarName; // X-WR-CALNAME, shown by calendars that subscribe
    QByteArray timeZoneId; // IANA id of the local zone; empty: the system's
};

// An iCalendar file of the entries (refused and cancelled ones are written
// as the STATUS says, refused ones not at all): start and end in local time
// with the zone's VTIMEZONE, or in UTC when the zone has no IANA id; lines
// folded and texts escaped as RFC 5545 says; a DTSTAMP of `stamp`.
QByteArray WriteCalendar(const QList<CalendarEntry> &entries, const CalendarWriteOptions &options,
                         const QDateTime &stamp);

} // namespace ical
