/*
 * Builds an iCalendar file as a libical component tree and returns it as text. WriteCalendar picks
 * one zone for the whole file, finds the years the appointments span, adds the zone's rules for
 * those years and then one VEVENT per appointment. Without a usable zone the times go out in UTC
 * and no VTIMEZONE is written. Each component or property added to a parent belongs to that
 * parent, so the handle on the calendar frees the whole tree.
 */
#include "platform/ical/ical_writer.h"

#include "platform/ical/ical_handle.h"

#include <QTimeZone>

namespace ical {

namespace {

// Copies the date and clock fields as they stand and attaches no zone. The caller must first
// convert the time to the zone it wants written.
icaltimetype ToIcalTime(const QDateTime &time)
{
    icaltimetype result = icaltime_null_time();
    result.year = time.date().year();
    result.month = time.date().month();
    result.day = time.date().day();
    result.hour = time.time().hour();
    result.minute = time.time().minute();
    result.second = time.time().second();
    result.is_date = 0;
    return result;
}

icaltimetype UtcTime(const QDateTime &time)
{
    icaltimetype result = ToIcalTime(time.toUTC());
    // The zone mark is what makes libical write the time with a trailing Z; without it the time
    // would read as floating.
    return icaltime_set_timezone(&result, icaltimezone_get_utc_timezone());
}

// Takes the offset in force before the change because a transition holds only the new one. For
// Berlin in spring 2024 the change is at 01:00 UTC with 3600 before it, giving DTSTART 02:00,
// TZOFFSETFROM +0100 and TZOFFSETTO +0200. The caller owns the result until it is added to a zone.
icalcomponent *Observance(const QTimeZone::OffsetData &transition, int offsetBefore)
{
    icalcomponent *observance = transition.daylightTimeOffset != 0 ? icalcomponent_new_xdaylight()
                                                                    : icalcomponent_new_xstandard();
    // DTSTART is the wall-clock time just before the change.
    const QDateTime wallClock = transition.atUtc.toUTC().addSecs(offsetBefore);
    icalcomponent_add_property(observance, icalproperty_new_dtstart(ToIcalTime(wallClock)));
    icalcomponent_add_property(observance, icalproperty_new_tzoffsetfrom(offsetBefore));
    icalcomponent_add_property(observance, icalproperty_new_tzoffsetto(transition.offsetFromUtc));
    if (!transition.abbreviation.isEmpty())
        icalcomponent_add_property(observance, icalproperty_new_tzname(transition.abbreviation.toUtf8().constData()));
    return observance;
}

// The zone's changes of offset over the years the entries cover (and one
// year either side), one observance each, as the system's zone database
// knows them; a zone without changes gets one standard observance.
icalcomponent *TimeZoneComponent(const QTimeZone &zone, int firstYear, int lastYear)
{
    icalcomponent *component = icalcomponent_new_vtimezone();
    icalcomponent_add_property(component, icalproperty_new_tzid(zone.id().constData()));
    // The extra year in front supplies the change already in force at the first entry: one in
    // January 2024 depends on the change of autumn 2023.
    const QDateTime from(QDate(firstYear - 1, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(lastYear + 1, 12, 31), QTime(23, 59), Qt::UTC);
    const QTimeZone::OffsetDataList transitions = zone.transitions(from, to);
    // Each observance starts from the offset the previous one ended with, so the transitions must
    // be taken in time order.
    int offsetBefore = zone.offsetFromUtc(from);
    for (const QTimeZone::OffsetData &transition : transitions) {
        icalcomponent_add_component(component, Observance(transition, offsetBefore));
        offsetBefore = transition.offsetFromUtc;
    }
    if (transitions.isEmpty()) {
        QTimeZone::OffsetData always;
        // Observance adds the offset back, so DTSTART comes out as midnight of 1 January 1970 on
        // the zone's clock. At +05:30 (19800 seconds) this is 18:30 UTC the day before, and both
        // offsets are written as +0530.
        always.atUtc = QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-offsetBefore);
        always.offsetFromUtc = offsetBefore;
        always.standardTimeOffset = offsetBefore;
        always.daylightTimeOffset = 0;
        always.abbreviation = zone.abbreviation(from);
        icalcomponent_add_component(component, Observance(always, offsetBefore));
    }
    return component;
}

// A time with its zone: the zone's wall clock with a TZID, or UTC.
icalproperty *TimeProperty(icalproperty *(*make)(icaltimetype), const QDateTime &time, const QTimeZone &zone)
{
    if (!zone.isValid())
        return make(UtcTime(time));
    icalproperty *property = make(ToIcalTime(time.toTimeZone(zone)));
    // The TZID must match the one in TimeZoneComponent letter for letter, or a reader cannot link
    // the time to its rules; both use zone.id().
    icalproperty_add_parameter(property, icalparameter_new_tzid(zone.id().constData()));
    return property;
}

void AddText(icalcomponent *event, icalproperty *(*make)(const char *), const QString &text)
{
    // An empty text adds no property at all. The UTF-8 buffer lives only until the end of the
    // statement, which is enough because libical keeps its own copy.
    if (!text.isEmpty())
        icalcomponent_add_property(event, make(text.toUtf8().constData()));
}

void AddExtension(icalcomponent *calendar, const char *name, const QString &value)
{
    if (value.isEmpty())
        return;
    icalproperty *property = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(calendar, property);
}

// An invalid zone is the signal for UTC. A requested id the system does not know also ends there;
// it does not fall back to the system's zone.
QTimeZone CalendarZone(const QByteArray &requested)
{
    const QByteArray id = requested.isEmpty() ? QTimeZone::systemTimeZoneId() : requested;
    if (id.isEmpty() || id == "UTC" || !QTimeZone::isTimeZoneIdAvailable(id))
        return {};
    return QTimeZone(id);
}

} // namespace

QByteArray WriteCalendar(const QList<CalendarEntry> &entries, const CalendarWriteOptions &options,
                         const QDateTime &stamp)
{
    PrepareLibical();
    const QTimeZone zone = CalendarZone(options.timeZoneId);

    const ComponentHandle calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(options.productId.toUtf8().constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    AddExtension(calendar.get(), "X-WR-CALNAME", options.calendarName);

    // Starting from the stamp's year gives the zone a sensible range even when there is no
    // appointment to write.
    int firstYear = stamp.date().year();
    int lastYear = firstYear;
    for (const CalendarEntry &entry : entries) {
        // Refused entries may have null times, whose year counts as 0 and would stretch the zone's
        // range back by some two thousand years.
        if (!entry.isAppointment())
            continue;
        firstYear = std::min(firstYear, entry.start.date().year());
        lastYear = std::max(lastYear, entry.end.date().year());
    }
    if (zone.isValid()) {
        AddExtension(calendar.get(), "X-WR-TIMEZONE", QString::fromUtf8(zone.id()));
        icalcomponent_add_component(calendar.get(), TimeZoneComponent(zone, firstYear, lastYear));
    }

    for (const CalendarEntry &entry : entries) {
        if (!entry.isAppointment())
            continue;
        icalcomponent *event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(entry.uid.toUtf8().constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(UtcTime(stamp)));
        icalcomponent_add_property(event, TimeProperty(icalproperty_new_dtstart, entry.start, zone));
        icalcomponent_add_property(event, TimeProperty(icalproperty_new_dtend, entry.end, zone));
        AddText(event, icalproperty_new_summary, entry.summary);
        AddText(event, icalproperty_new_location, entry.location);
        AddText(event, icalproperty_new_description, entry.description);
        icalcomponent_add_property(event, icalproperty_new_status(entry.cancelled ? ICAL_STATUS_CANCELLED
                                                                                  : ICAL_STATUS_CONFIRMED));
        icalcomponent_add_component(calendar.get(), event);
    }

    // This variant returns a buffer that the caller must give back to libical, so the text is
    // copied into the result before the buffer is freed.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

} // namespace ical
