/*
 * Turns iCalendar time properties into local QDateTime values. TimeOf takes the clock reading and
 * resolves its TZID through ZoneCache, and LocalTime converts the two together. A zone is held
 * either as libical's or as Qt's, and LocalTime tries them in that order. The TZID text and the
 * file's own zones belong to the parsed tree, which has to outlive them.
 */
#include "platform/ical/ical_zones.h"

#include <cstring>

namespace ical {

namespace {

QDate DateOf(const icaltimetype &time)
{
    return QDate(time.year, time.month, time.day);
}

QTime TimeOfDay(const icaltimetype &time)
{
    return QTime(time.hour, time.minute, time.second);
}

} // namespace

ZoneCache::ZoneCache(icalcomponent *calendar)
    : m_calendar(calendar)
{
}

Zone ZoneCache::zone(icalcomponent *event, const char *tzid)
{
    if (icaltimezone *own = icalcomponent_get_timezone(event, tzid))
        return {own, {}};
    // The raw-data key saves a copy for the search only; the key stored below owns its bytes,
    // because tzid goes away with the tree. A failed look-up is stored too, so an unknown name is
    // searched for once.
    const QByteArray key = QByteArray::fromRawData(tzid, qsizetype(std::strlen(tzid)));
    if (const auto known = m_zones.constFind(key); known != m_zones.cend())
        return *known;
    return *m_zones.insert(QByteArray(tzid), lookUp(tzid));
}

Zone ZoneCache::lookUp(const char *tzid) const
{
    for (icalcomponent *c = m_calendar; c; c = icalcomponent_get_parent(c)) {
        if (icaltimezone *zone = icalcomponent_get_timezone(c, tzid))
            return {zone, {}};
    }
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone_from_tzid(tzid))
        return {zone, {}};
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone(tzid))
        return {zone, {}};
    // A TZID without a VTIMEZONE that libical does not know: an IANA name of
    // Qt's, or a Windows name.
    QByteArray ianaId(tzid);
    if (!QTimeZone::isTimeZoneIdAvailable(ianaId))
        ianaId = QTimeZone::windowsIdToDefaultIanaId(ianaId);
    if (ianaId.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(ianaId))
        return {};
    return {nullptr, QTimeZone(ianaId)};
}

ZonedTime TimeOf(icalproperty *property, icalcomponent *event, ZoneCache &zones)
{
    ZonedTime time;
    time.value = icalvalue_get_datetime(icalproperty_get_value(property));
    if (icaltime_is_utc(time.value))
        return time;
    icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char *name = tzid ? icalparameter_get_tzid(tzid) : nullptr;
    if (name && *name) {
        time.tzid = name;
        time.zone = zones.zone(event, name);
    }
    return time;
}

QDateTime LocalTime(const ZonedTime &time)
{
    const icaltimetype &value = time.value;
    if (icaltime_is_utc(value))
        return QDateTime(DateOf(value), TimeOfDay(value), Qt::UTC).toLocalTime();
    if (time.zone.ical) {
        icaltimetype zoned = value;
        // This only labels the reading with its zone; the conversion after it does the shift.
        icaltime_set_timezone(&zoned, time.zone.ical);
        const icaltimetype utc = icaltime_convert_to_zone(zoned, icaltimezone_get_utc_timezone());
        return QDateTime(DateOf(utc), TimeOfDay(utc), Qt::UTC).toLocalTime();
    }
    if (time.zone.qt.isValid()) {
        const QDateTime zoned(DateOf(value), TimeOfDay(value), time.zone.qt);
        if (zoned.isValid())
            return zoned.toLocalTime();
        // A time the change to summer time skips: read with the zone's offset
        // after the change, as libical reads it in the zones it knows.
        const QDateTime asUtc(DateOf(value), TimeOfDay(value), Qt::UTC);
        // Taking the offset a day later gets past the change: 02:30, skipped between UTC-5 and
        // UTC-4, finds -14400 seconds and becomes 06:30 UTC.
        return asUtc.addSecs(-time.zone.qt.offsetFromUtc(asUtc.addDays(1))).toLocalTime();
    }
    if (!time.tzid)
        return QDateTime(DateOf(value), TimeOfDay(value), Qt::LocalTime);
    // The invalid value tells ReadEvent that a TZID was named but not found.
    return {};
}

} // namespace ical
