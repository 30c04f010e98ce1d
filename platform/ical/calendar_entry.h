#pragma once

#include <QDateTime>
#include <QString>

namespace ical {

// One event of a calendar file, in the computer's local time. The reader
// fills `refusal` instead of the times for an event it cannot take as one
// appointment (a whole-day event, a repeating one); such an entry still
// carries its identity and texts, so that a caller can say which it left out.
struct CalendarEntry
{
    QString uid;
    QDateTime start; // local time
    QDateTime end;   // local time, never before `start`
    QString summary;
    QString location;
    QString description;
    bool cancelled = false; // STATUS:CANCELLED
    QString refusal;        // why the event is not an appointment, else empty

    bool isAppointment() const { return refusal.isEmpty(); }
};

} // namespace ical
