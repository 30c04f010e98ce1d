/*
 * Holds the events, the selected time and the selected event ids that the views share, and emits a
 * signal once new data is in place, so slots read the new state. Selection calls that would change
 * nothing return without a signal.
 */
#include "platform/scheduler/calendar_state.h"

namespace scheduler {

void CalendarState::setEvents(QList<CalendarEvent> events)
{
    m_events = std::move(events);
    const qsizetype before = m_selectedIds.size();
    // Runs after the assignment because eventById searches the new list, and before eventsChanged
    // so that listeners do not meet ids of vanished events.
    m_selectedIds.removeIf([this](const QVariant &id) { return eventById(id) == nullptr; });
    emit eventsChanged();
    if (m_selectedIds.size() != before)
        emit eventSelectionChanged();
}

// The pointer leads into m_events and must not be kept across setEvents.
const CalendarEvent *CalendarState::eventById(const QVariant &id) const
{
    for (const CalendarEvent &event : m_events) {
        if (event.id == id)
            return &event;
    }
    return nullptr;
}

void CalendarState::setSelection(const TimeSpan &selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

QVariant CalendarState::firstSelectedEventId() const
{
    return m_selectedIds.isEmpty() ? QVariant() : m_selectedIds.first();
}

void CalendarState::selectEvent(const QVariant &id, bool addToSelection)
{
    // Without adding, only a selection of exactly this one id counts as unchanged; an event
    // selected along with others still drops the others.
    if (addToSelection ? isSelected(id) : m_selectedIds == QVariantList{id})
        return;
    if (!addToSelection)
        m_selectedIds.clear();
    m_selectedIds.append(id);
    emit eventSelectionChanged();
}

void CalendarState::toggleEvent(const QVariant &id)
{
    if (!m_selectedIds.removeOne(id))
        m_selectedIds.append(id);
    emit eventSelectionChanged();
}

void CalendarState::clearEventSelection()
{
    if (m_selectedIds.isEmpty())
        return;
    m_selectedIds.clear();
    emit eventSelectionChanged();
}

} // namespace scheduler
