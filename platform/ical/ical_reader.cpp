/*
 * Turns the bytes of an iCalendar file into entries in local time. ReadCalendar first lets
 * CheckText turn down data that is plainly no calendar, then has libical parse the rest and passes
 * each VEVENT to ReadEvent. An event that cannot be one appointment does not fail the file: it
 * comes back with a refusal, while an error concerns the file as a whole. LocalTime does the zone
 * work for both ends of an event.
 */
#include "platform/ical/ical_reader.h"

#include "platform/ical/ical_handle.h"

#include <QStringDecoder>
#include <QTimeZone>

#include <mutex>

namespace ical {

void PrepareLibical()
{
    // The setting is global to libical, so the flag makes it happen once even when several threads
    // read or write calendars.
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        icalerror_set_errors_are_fatal(0);
    });
}

namespace {

QString Text(const char *value)
{
    // libical returns null for a property the event lacks; that becomes an empty string here.
    return value ? QString::fromUtf8(value) : QString();
}

QDate DateOf(const icaltimetype &time)
{
    return QDate(time.year, time.month, time.day);
}

QTime TimeOf(const icaltimetype &time)
{
    return QTime(time.hour, time.minute, time.second);
}

// Reads the TZID from the property itself, because the time value alone does not tell which name
// the file used when libical found no zone for it.
QString TzidOf(icalcomponent *event, icalproperty_kind kind)
{
    icalproperty *property = icalcomponent_get_first_property(event, kind);
    icalparameter *tzid = property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    return tzid ? Text(icalparameter_get_tzid(tzid)) : QString();
}

// A time of the file as the computer's local time: UTC times and times of
// a zone the file or the zone database describes are converted; floating
// times are local already. Null when the TZID names no zone anyone knows.
QDateTime LocalTime(icaltimetype time, const QString &tzid)
{
    if (icaltime_is_utc(time))
        return QDateTime(DateOf(time), TimeOf(time), Qt::UTC).toLocalTime();
    // libical has matched the time to a zone. Going through UTC leaves the last step, from UTC to
    // local time, to Qt in every such case.
    if (icaltime_get_timezone(time)) {
        const icaltimetype utc = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
        return QDateTime(DateOf(utc), TimeOf(utc), Qt::UTC).toLocalTime();
    }
    if (tzid.isEmpty())
        return QDateTime(DateOf(time), TimeOf(time), Qt::LocalTime);
    // A TZID without a VTIMEZONE: an IANA name, or a Windows name as some
    // services write them.
    QByteArray ianaId = tzid.toUtf8();
    // For example, "W. Europe Standard Time" is no IANA id and is mapped to "Europe/Berlin". An
    // unknown Windows name maps to an empty id, and a mapped id may still be absent from this
    // system's database, hence the second test.
    if (!QTimeZone::isTimeZoneIdAvailable(ianaId))
        ianaId = QTimeZone::windowsIdToDefaultIanaId(ianaId);
    if (ianaId.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(ianaId))
        return {};
    return QDateTime(DateOf(time), TimeOf(time), QTimeZone(ianaId)).toLocalTime();
}

bool Repeats(icalcomponent *event)
{
    return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
        || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
}

// The checks run in order and the first that fails sets the refusal, so a repeating whole-day
// event is reported as whole-day. A refusal caused by the end time leaves `start` filled, so
// callers must go by isAppointment() and not by whether a time is set.
CalendarEntry ReadEvent(icalcomponent *event)
{
    CalendarEntry entry;
    entry.uid = Text(icalcomponent_get_uid(event));
    entry.summary = Text(icalcomponent_get_summary(event));
    entry.location = Text(icalcomponent_get_location(event));
    entry.description = Text(icalcomponent_get_description(event));
    entry.cancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;

    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start)) {
        entry.refusal = QStringLiteral("The event has no start time.");
        return entry;
    }
    if (icaltime_is_date(start)) {
        entry.refusal = QStringLiteral("A whole-day event has no start time of a game.");
        return entry;
    }
    if (Repeats(event)) {
        entry.refusal = QStringLiteral("A repeating event cannot be taken as one game.");
        return entry;
    }
    entry.start = LocalTime(start, TzidOf(event, ICAL_DTSTART_PROPERTY));
    if (!entry.start.isValid()) {
        entry.refusal = QStringLiteral("The event's time zone \"%1\" is unknown.").arg(TzidOf(event, ICAL_DTSTART_PROPERTY));
        return entry;
    }
    // DTEND, else DTSTART plus DURATION; an event without either lasts no time.
    const icaltimetype end = icalcomponent_get_dtend(event);
    entry.end = icaltime_is_null_time(end) ? entry.start : LocalTime(end, TzidOf(event, ICAL_DTEND_PROPERTY));
    if (!entry.end.isValid()) {
        entry.refusal = QStringLiteral("The event's time zone \"%1\" is unknown.").arg(TzidOf(event, ICAL_DTEND_PROPERTY));
        return entry;
    }
    if (entry.end < entry.start)
        entry.refusal = QStringLiteral("The event ends before it starts.");
    return entry;
}

QString CheckText(const QByteArray &data)
{
    if (data.size() > kLargestCalendarFile)
        return QStringLiteral("The file is too large to be a calendar (%1 MB).").arg(data.size() / (1024 * 1024));
    // The parser takes a C string and would stop at the first NUL, dropping the rest unnoticed.
    if (data.contains('\0'))
        return QStringLiteral("The file is not a calendar: it is not a text file.");
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder drops a leading byte order mark, so the BEGIN test below also works for files
    // that have one.
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return QStringLiteral("The file is not a calendar: it is not UTF-8 text.");
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String("BEGIN:VCALENDAR"), Qt::CaseInsensitive))
        return QStringLiteral("The file is not a calendar: it does not begin with BEGIN:VCALENDAR.");
    if (!trimmed.endsWith(QLatin1String("END:VCALENDAR"), Qt::CaseInsensitive))
        return QStringLiteral("The file is incomplete: the calendar does not end with END:VCALENDAR.");
    return {};
}

} // namespace

CalendarReadResult ReadCalendar(const QByteArray &data)
{
    PrepareLibical();
    CalendarReadResult result;
    result.error = CheckText(data);
    if (!result.ok())
        return result;

    // libical gets the raw bytes, not the decoded text, so the byte order mark has to be taken off
    // here as well.
    QByteArray text = data;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const ComponentHandle root(icalparser_parse_string(text.constData()));
    // Text with several calendars in a row passes CheckText, but libical wraps them in another
    // kind of root, which is turned down here.
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        result.error = QStringLiteral("The file is not a calendar that can be read.");
        return result;
    }
    // The position of this walk is kept inside the root component, so the loop body must not start
    // another walk over the root's children. The events belong to the root; ReadEvent copies what
    // it needs, so the entries outlive it.
    for (icalcomponent *event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
        result.entries.append(ReadEvent(event));
    return result;
}

} // namespace ical
