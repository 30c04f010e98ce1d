#pragma once

#include "platform/scheduler/calendar_event.h"

#include <QList>
#include <QObject>
#include <QVariantList>

namespace scheduler {

// What every arrangement of one calendar shows and shares: the events of the
// shown days, the selected stretch of time and the selected events.
class CalendarState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QList<CalendarEvent> &events() const { return m_events; }
    void setEvents(QList<CalendarEvent> events);
    // The event with that identifier, or null.
    const CalendarEvent *eventById(const QVariant &id) const;

    // The selected stretch of time (its start is the "selection start").
    TimeSpan selection() const { return m_selection; }
    void setSelection(const TimeSpan &selection);

    // Selected events in the order they were selected; identifiers of events
    // that are no longer shown are dropped when the events change.
    const QVariantList &selectedEventIds() const { return m_selectedIds; }
    QVariant firstSelectedEventId() const;
    bool isSelected(const QVariant &id) const { return m_selectedIds.contains(id); }
    void selectEvent(const QVariant &id, bool addToSelection);
    void toggleEvent(const QVariant &id);
    void clearEventSelection();

signals:
    void eventsChanged();
    void selectionChanged();
    void eventSelectionChanged();

private:
    QList<CalendarEvent> m_events;
    TimeSpan m_selection;
    QVariantList m_selectedIds;
};

} // namespace scheduler
