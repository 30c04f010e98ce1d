#pragma once

#include "platform/scheduler/calendar_painter.h"
#include "platform/scheduler/calendar_state.h"

#include <QWidget>

#include <optional>

namespace scheduler {

// What lies under a point of a calendar view.
enum class HitKind {
    Nothing,       // outside the days (headers, the hour column)
    Cell,          // an empty part of a day
    Event,         // an event
    ResizeHandle,  // the lower edge of an event in the time grid
    MoreEvents,    // the indicator of events that do not fit a day cell
};

struct HitResult
{
    HitKind kind = HitKind::Nothing;
    // The date and time of the cell: the start of the half-hour row in the
    // time grid, midnight of the day in day cells.
    QDateTime time;
    // The event (Event and ResizeHandle).
    QVariant eventId;

    bool isEvent() const { return kind == HitKind::Event || kind == HitKind::ResizeHandle; }
};

// The behaviour that every arrangement shares: selecting a stretch of time or
// events with the mouse and the keyboard, moving and resizing events by
// dragging, and telling its owner what the user asked for. A view never
// writes anything: it asks through spanChangeRequested.
class CalendarView : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarView(CalendarState &state, QWidget *parent = nullptr);

    virtual HitResult hitTest(const QPoint &point) const = 0;
    // The stretch of time a click at a hit selects (a row, or a whole day).
    virtual TimeSpan unitAt(const HitResult &hit) const = 0;

    void setCalendarStyle(const CalendarStyle &style);
    const CalendarStyle &calendarStyle() const { return m_style; }

    bool isDragging() const { return m_drag && m_drag->started; }
    // Drops a drag in progress; the event stays where it was.
    void cancelDrag();

signals:
    void clicked(const scheduler::HitResult &hit);
    void doubleClicked(const scheduler::HitResult &hit);
    void contextMenuRequested(const scheduler::HitResult &hit, const QPoint &globalPos);
    void keyPressed(int key);
    void enterPressed();
    void insertPressed();
    void deletePressed();
    void moreEventsClicked(const QDate &date);
    void spanChangeRequested(const QVariant &id, const scheduler::TimeSpan &span, bool resized);

protected:
    struct Drag
    {
        QVariant id;
        bool resize = false;
        TimeSpan original;
        TimeSpan current;
        QPoint pressPosition;
        bool started = false;
    };

    CalendarState &state() const { return m_state; }
    // Where the dragged event goes with the mouse at a point.
    virtual TimeSpan draggedSpan(const Drag &drag, const QPoint &point) const = 0;
    // How far an arrow key moves the selection, in minutes.
    virtual qint64 arrowStepMinutes(int key) const = 0;
    // Keeps the selection visible after the keyboard moved it.
    virtual void selectionMovedByKey() {}
    const std::optional<Drag> &drag() const { return m_drag; }
    PaintOptions paintOptions() const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void selectAt(const HitResult &hit, Qt::KeyboardModifiers modifiers);
    void extendSelectionTo(const HitResult &hit);
    void moveSelection(int key, bool extend);

    CalendarState &m_state;
    CalendarStyle m_style;
    std::optional<Drag> m_drag;
    std::optional<TimeSpan> m_selectionAnchor;  // the unit where a mouse selection began
    bool m_selecting = false;                   // the left button went down on a cell
};

} // namespace scheduler
