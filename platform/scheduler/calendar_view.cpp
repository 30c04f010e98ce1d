/*
 * Turns mouse and key input into changes of the shared CalendarState and into signals for the
 * owner. The handlers ask the subclass's hitTest what lies under the pointer; a left press then
 * starts either an event drag (m_drag) or a time selection (m_selecting), which moves continue and
 * the release ends. The state's signals bring the repaint. Event times are not changed here: a
 * finished drag only goes out as spanChangeRequested.
 */
#include "platform/scheduler/calendar_view.h"

#include "foundation/clock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace scheduler {

CalendarView::CalendarView(CalendarState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_style(CalendarStyle::forScreen(font()))
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and the resize cursor
    // would not appear on hovering.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so a subclass has to paint its whole
    // area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_state, &CalendarState::eventsChanged, this, qOverload<>(&QWidget::update));
    connect(&m_state, &CalendarState::selectionChanged, this, qOverload<>(&QWidget::update));
    connect(&m_state, &CalendarState::eventSelectionChanged, this, qOverload<>(&QWidget::update));
}

void CalendarView::setCalendarStyle(const CalendarStyle &style)
{
    m_style = style;
    update();
}

void CalendarView::cancelDrag()
{
    m_drag.reset();
    unsetCursor();
    update();
}

PaintOptions CalendarView::paintOptions() const
{
    PaintOptions options;
    options.selectedIds = m_state.selectedEventIds();
    options.today = zul::Clock::today();
    options.selection = m_state.selection();
    return options;
}

void CalendarView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const HitResult hit = hitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        if (hit.kind == HitKind::MoreEvents) {
            emit clicked(hit);
            // Returns with neither a selection nor a drag begun.
            emit moreEventsClicked(hit.time.date());
            return;
        }
        if (hit.isEvent()) {
            if (event->modifiers() & Qt::ControlModifier) {
                m_state.toggleEvent(hit.eventId);
            } else {
                m_state.selectEvent(hit.eventId, false);
                // The result is used without a null check, so hitTest may return only ids of
                // events held by the state.
                const CalendarEvent *target = m_state.eventById(hit.eventId);
                // An event that finishes before it starts is dragged as one of zero length: 10:00
                // to 9:00 becomes 10:00 to 10:00.
                const TimeSpan span{target->start, std::max(target->start, target->finish)};
                m_drag = Drag{hit.eventId, hit.kind == HitKind::ResizeHandle, span, span,
                              event->position().toPoint(), false};
            }
        } else if (hit.kind == HitKind::Cell) {
            m_state.clearEventSelection();
            selectAt(hit, event->modifiers());
            m_selecting = true;
        }
    }
    emit clicked(hit);
}

void CalendarView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_drag) {
        // Small movements during a click do not move the event. Once started, the drag stays
        // started even if the pointer comes back to where it was pressed.
        if (!m_drag->started && (point - m_drag->pressPosition).manhattanLength() >= QApplication::startDragDistance())
            m_drag->started = true;
        if (m_drag->started) {
            m_drag->current = draggedSpan(*m_drag, point);
            update();
        }
        return;
    }
    const HitResult hit = hitTest(point);
    if (m_selecting) {
        extendSelectionTo(hit);
        return;
    }
    if (hit.kind == HitKind::ResizeHandle)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void CalendarView::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_selecting = false;
    if (!m_drag)
        return;
    // Copied and reset before the signal, so that slots already find the view without a drag.
    const Drag finished = *m_drag;
    m_drag.reset();
    update();
    // An event dropped back on its original span asks for nothing.
    if (finished.started && finished.current != finished.original)
        emit spanChangeRequested(finished.id, finished.current, finished.resize);
}

void CalendarView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_drag.reset();
    m_selecting = false;
    emit doubleClicked(hitTest(event->position().toPoint()));
}

void CalendarView::contextMenuEvent(QContextMenuEvent *event)
{
    const HitResult hit = hitTest(event->pos());
    if (hit.isEvent()) {
        // An event that is already selected keeps the whole selection, so the menu can apply to
        // several events.
        if (!m_state.isSelected(hit.eventId))
            m_state.selectEvent(hit.eventId, false);
    } else if (hit.kind == HitKind::Cell) {
        m_state.clearEventSelection();
        const TimeSpan unit = unitAt(hit);
        const TimeSpan selected = m_state.selection();
        // A click inside the selected time keeps it: with 9:00 to 11:00 selected, the row 10:00 to
        // 10:30 changes nothing, while the row at 11:00 replaces the selection.
        if (!(selected.start <= unit.start && unit.finish <= selected.finish))
            selectAt(hit, Qt::NoModifier);
    }
    emit contextMenuRequested(hit, event->globalPos());
}

void CalendarView::keyPressEvent(QKeyEvent *event)
{
    emit keyPressed(event->key());
    switch (event->key()) {
    case Qt::Key_Escape:
        // Without a drag, Escape goes on to QWidget, which lets a parent such as a dialog handle
        // it.
        if (m_drag) {
            cancelDrag();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        return;
    case Qt::Key_Insert:
        emit insertPressed();
        return;
    case Qt::Key_Delete:
        emit deletePressed();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // m_drag is set from the press on an event onwards, so arrow keys leave the selection
        // alone even before the drag has started.
        if (!m_drag) {
            moveSelection(event->key(), event->modifiers() & Qt::ShiftModifier);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CalendarView::selectAt(const HitResult &hit, Qt::KeyboardModifiers modifiers)
{
    // With Shift the old anchor stays, and the selection stretches from it to the hit.
    if ((modifiers & Qt::ShiftModifier) && m_selectionAnchor) {
        extendSelectionTo(hit);
        return;
    }
    m_selectionAnchor = unitAt(hit);
    m_state.setSelection(*m_selectionAnchor);
}

void CalendarView::extendSelectionTo(const HitResult &hit)
{
    if (hit.kind != HitKind::Cell && !hit.isEvent())
        return;
    const TimeSpan unit = unitAt(hit);
    if (!m_selectionAnchor)
        m_selectionAnchor = unit;
    // Covers both units whole in either direction: an anchor of 10:00 to 10:30 and a pointer on
    // 9:00 to 9:30 give 9:00 to 10:30.
    m_state.setSelection({std::min(m_selectionAnchor->start, unit.start),
                          std::max(m_selectionAnchor->finish, unit.finish)});
}

void CalendarView::moveSelection(int key, bool extend)
{
    const TimeSpan selected = m_state.selection();
    if (!selected.start.isValid())
        return;
    const qint64 step = arrowStepMinutes(key) * 60;
    m_state.clearEventSelection();
    if (extend) {
        // Extending moves only the finish. With 9:00 to 9:30 selected, a step of -30 minutes would
        // put the finish on the start, so the selection stays as it is.
        const QDateTime finish = selected.finish.addSecs(step);
        if (finish > selected.start)
            m_state.setSelection({selected.start, finish});
    } else {
        // A plain arrow steps from the start and shrinks the selection to the one unit found
        // there, which also becomes the new anchor.
        m_selectionAnchor = unitAt({HitKind::Cell, selected.start.addSecs(step), QVariant()});
        m_state.setSelection(*m_selectionAnchor);
    }
    selectionMovedByKey();
}

} // namespace scheduler
