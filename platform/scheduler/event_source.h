#pragma once

#include "platform/scheduler/calendar_event.h"

#include <QList>
#include <QObject>

#include <optional>

namespace dbengine {
class Cursor;
}

namespace scheduler {

// The events of a table, read through the fields that a mapping names. The
// rows of a range of days are read with one statement whose range values are
// bound; changes go through the table's cursor, so every view over that
// cursor sees them. The cursor's notifications announce new events.
class EventSource : public QObject
{
    Q_OBJECT

public:
    // The cursor must be open. Raises the engine's FieldNotFound error when
    // the mapping names a field that the table lacks (the location may be
    // left empty), and InvalidValue when the start or the finish is not a
    // date-time field.
    EventSource(dbengine::Cursor &cursor, const EventFieldMapping &mapping, QObject *parent = nullptr);

    dbengine::Cursor &cursor() const { return m_cursor; }
    const EventFieldMapping &mapping() const { return m_mapping; }

    // The events that share time with the days from `first` to `last`,
    // ordered by start. Raises the engine's error when reading fails.
    QList<CalendarEvent> eventsBetween(const QDate &first, const QDate &last) const;

    // The span as the events of this source may last: with a day field, cut
    // to the longest length.
    TimeSpan fitted(const TimeSpan &span) const;

    // Writes a new start and finish (fitted) to the event's record, with the
    // day when there is a day field; the record then is
    // the cursor's current record. On failure (the record is gone, the cursor
    // is busy with another record, or the engine refuses) nothing is written,
    // the cursor is back in browse state and the reason is returned.
    std::optional<QString> writeSpan(const QVariant &id, const TimeSpan &span);

signals:
    // The table's rows changed: events should be read again.
    void eventsChanged();

private:
    dbengine::Cursor &m_cursor;
    EventFieldMapping m_mapping;
    QString m_selectSql;
};

} // namespace scheduler
