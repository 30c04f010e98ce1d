#pragma once

#include "platform/scheduler/calendar_state.h"
#include "platform/scheduler/calendar_view.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCalendarWidget;
class QSplitter;
class QStackedWidget;

namespace dbengine {
class Cursor;
}

namespace scheduler {

class DayCellsView;
class EventSource;
class TimeGridView;

enum class Arrangement { Day, Week, Month };

// A calendar of the events of one table: the Day, Week and Month
// arrangements beside a month navigator. It shows, selects, moves and resizes
// events and tells its owner about everything else (double clicks, the
// context menu, Enter, Insert and Delete) so that the owner decides what those
// mean. Moves and resizes are written to the record through the cursor before
// eventMoved or eventResized is signalled.
class Scheduler : public QWidget
{
    Q_OBJECT

public:
    explicit Scheduler(QWidget *parent = nullptr);
    ~Scheduler() override;

    // Shows the events of the cursor's table. Raises the engine's error when
    // the mapping does not fit the table (see EventSource).
    void setEventSource(dbengine::Cursor &cursor, const EventFieldMapping &mapping);
    EventSource *eventSource() const { return m_source.get(); }

    Arrangement arrangement() const { return m_arrangement; }
    void setArrangement(Arrangement arrangement);
    // The day that begins each week of the Week and Month arrangements and of
    // the navigator: the locale's first day of the week until one is set.
    Qt::DayOfWeek firstDayOfWeek() const;
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    // The days of the Day arrangement side by side (1 to 14).
    void setDayCount(int days);
    int dayCount() const { return m_dayCount; }

    // The days shown now.
    QDate firstVisibleDate() const;
    QDate lastVisibleDate() const;
    int visibleDayCount() const;

    // Shows the date in the current arrangement; selects its day when the
    // selection is not on a shown day.
    void goToDate(const QDate &date);
    // Shows today and selects the whole of it.
    void goToToday();

    TimeSpan selection() const { return m_state.selection(); }
    void setSelection(const TimeSpan &span);
    QVariantList selectedEventIds() const { return m_state.selectedEventIds(); }
    QVariant firstSelectedEventId() const { return m_state.firstSelectedEventId(); }
    void selectEvent(const QVariant &id);

    // What lies under a point of this widget, and what lay under the mouse
    // at the last press, double click or context menu.
    HitResult hitTest(const QPoint &point) const;
    HitResult lastHit() const { return m_lastHit; }

    // Reads the shown days' events again.
    void reload();
    const CalendarState &state() const { return m_state; }
    CalendarView *currentView() const;
    QCalendarWidget *navigator() const { return m_navigator; }
    // The month navigator beside the days; the user may also narrow it or
    // drag it closed.
    bool isNavigatorVisible() const { return m_navigatorShown; }
    void setNavigatorVisible(bool visible);

signals:
    void arrangementChanged(scheduler::Arrangement arrangement);
    void visibleRangeChanged(const QDate &first, const QDate &last);
    void selectionChanged();
    void eventSelectionChanged();
    void clicked(const scheduler::HitResult &hit);
    void doubleClicked(const scheduler::HitResult &hit);
    void contextMenuRequested(const scheduler::HitResult &hit, const QPoint &globalPos);
    // Every key press, before enterPressed, insertPressed or deletePressed.
    void keyPressed(int key);
    void enterPressed();
    void insertPressed();
    void deletePressed();
    // The event's record already holds the new start and finish and is the
    // cursor's current record.
    void eventMoved(const QVariant &id, const scheduler::TimeSpan &span);
    void eventResized(const QVariant &id, const scheduler::TimeSpan &span);
    // Reading or writing events failed; the message tells why.
    void failed(const QString &message);
    void navigatorVisibleChanged(bool visible);

private:
    void connectView(CalendarView *view);
    void applyRange();
    void changeSpan(const QVariant &id, const TimeSpan &span, bool resized);
    void keepSelectionVisible();
    void markNavigatorDays();
    void navigatorPaneMoved();

    CalendarState m_state;
    std::unique_ptr<EventSource> m_source;
    Arrangement m_arrangement = Arrangement::Month;
    int m_dayCount = 1;
    QDate m_anchor;
    HitResult m_lastHit;
    QSplitter *m_splitter;
    QStackedWidget *m_stack;
    TimeGridView *m_timeGrid;
    DayCellsView *m_cells;
    QWidget *m_side;
    QCalendarWidget *m_navigator;
    QList<QDate> m_markedDays;
    std::optional<Qt::DayOfWeek> m_firstDayOfWeek;
    bool m_navigatorShown = true;
};

} // namespace scheduler
