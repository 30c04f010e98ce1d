#pragma once

#include <libical/ical.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QTimeZone>

namespace ical {

// The zone a TZID names: a VTIMEZONE of the file or a zone libical knows by
// that name (IANA names), else a zone of Qt's (IANA or Windows names, as
// some services write them); none when no one knows the name.
struct Zone
{
    icaltimezone *ical = nullptr;
    QTimeZone qt;
};

// The zones of one calendar's TZIDs, each looked up once: libical's own
// look-up searches its list of built-in zones name by name for every time
// it reads.
class ZoneCache
{
public:
    explicit ZoneCache(icalcomponent *calendar);

    // The zone of a time of `event` with this TZID, found as libical finds
    // it: a VTIMEZONE of the event or the calendar, then the built-in zones.
    Zone zone(icalcomponent *event, const char *tzid);

private:
    Zone lookUp(const char *tzid) const;

    icalcomponent *m_calendar;
    QHash<QByteArray, Zone> m_zones;
};

// A DATE or DATE-TIME value of an event as written, with its TZID.
struct ZonedTime
{
    icaltimetype value = icaltime_null_time(); // UTC when written with a Z
    const char *tzid = nullptr;                // the TZID (the calendar's text), if any
    Zone zone;
};

// The value of a DTSTART or DTEND property with the zone of its TZID.
ZonedTime TimeOf(icalproperty *property, icalcomponent *event, ZoneCache &zones);

// The time as the computer's local time: UTC times and times of a known
// zone converted, floating times taken as local. Null when the TZID names
// no zone anyone knows.
QDateTime LocalTime(const ZonedTime &time);

} // namespace ical
