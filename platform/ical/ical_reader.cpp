/*
 * Turns the bytes of a calendar file into entries in local time. The raw bytes are checked for
 * size, encoding and both end markers before libical parses them into a tree. Each VEVENT directly
 * under the calendar then becomes one entry, its times resolved through a zone cache shared by the
 * whole file. A failure of the file goes into the result's error, while a failure of one event
 * goes into that entry's refusal and the others are still read.
 */
#include "platform/ical/ical_reader.h"

#include "platform/ical/ical_handle.h"
#include "platform/ical/ical_zones.h"

#include <QStringDecoder>

#include <mutex>

namespace ical {

// The switch is global to the process; call_once makes a thread that arrives during the first call
// wait until it is set.
void PrepareLibical()
{
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        icalerror_set_errors_are_fatal(0);
    });
}

namespace {

QString Text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

bool Repeats(icalcomponent *event)
{
    return icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
        || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
}

// The end of an event as libical has it: DTEND, else DTSTART plus DURATION
// (counted on the clock of the start's zone); an event without either, or
// with both, lasts no time.
ZonedTime EndOf(icalcomponent *event, const ZonedTime &start, ZoneCache &zones)
{
    icalproperty *end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
    if (end && !duration)
        return TimeOf(end, event, zones);
    // Copying the start keeps its zone, so 19:00 plus PT1H30M becomes 20:30 in that same zone; a
    // DTEND brings its own TZID instead.
    ZonedTime result = start;
    if (duration && !end && icalproperty_get_value(duration))
        result.value = icaltime_add(start.value, icalproperty_get_duration(duration));
    return result;
}

QString UnknownZone(const ZonedTime &time)
{
    return QStringLiteral("The event's time zone \"%1\" is unknown.").arg(Text(time.tzid));
}

CalendarEntry ReadEvent(icalcomponent *event, ZoneCache &zones)
{
    CalendarEntry entry;
    entry.uid = Text(icalcomponent_get_uid(event));
    entry.summary = Text(icalcomponent_get_summary(event));
    entry.location = Text(icalcomponent_get_location(event));
    entry.description = Text(icalcomponent_get_description(event));
    entry.cancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;

    icalproperty *dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const ZonedTime start = dtstart ? TimeOf(dtstart, event, zones) : ZonedTime();
    if (icaltime_is_null_time(start.value)) {
        entry.refusal = QStringLiteral("The event has no start time.");
        return entry;
    }
    // A date without a time has to be refused before LocalTime, which would read its zero clock
    // fields as midnight.
    if (icaltime_is_date(start.value)) {
        entry.refusal = QStringLiteral("A whole-day event has no start time of a game.");
        return entry;
    }
    if (Repeats(event)) {
        entry.refusal = QStringLiteral("A repeating event cannot be taken as one game.");
        return entry;
    }
    entry.start = LocalTime(start);
    if (!entry.start.isValid()) {
        entry.refusal = UnknownZone(start);
        return entry;
    }
    const ZonedTime end = EndOf(event, start, zones);
    entry.end = icaltime_is_null_time(end.value) ? entry.start : LocalTime(end);
    if (!entry.end.isValid()) {
        entry.refusal = UnknownZone(end);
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
    // The parser takes a C string and would stop at a NUL, dropping the rest unnoticed.
    if (data.contains('\0'))
        return QStringLiteral("The file is not a calendar: it is not a text file.");
    QStringDecoder decoder(QStringDecoder::Utf8);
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

    // CheckText accepts a byte order mark because QStringDecoder drops it, but libical gets the
    // raw bytes, where the mark would spoil the BEGIN line.
    QByteArray text = data;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const ComponentHandle root(icalparser_parse_string(text.constData()));
    // Several calendars in a row pass the text check, but libical gathers them under an XROOT
    // component, so they are refused here.
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
        result.error = QStringLiteral("The file is not a calendar that can be read.");
        return result;
    }
    ZoneCache zones(root.get());
    // The position of this walk is kept inside root, so nothing called from the loop may start
    // another walk over root's components.
    for (icalcomponent *event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
        result.entries.append(ReadEvent(event, zones));
    return result;
}

} // namespace ical
