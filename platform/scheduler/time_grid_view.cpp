/*
 * Shows days as columns of time slots that scroll beneath a fixed header. The scroll bar's value
 * is the only record of the scroll position; bodyGeometry subtracts it from the top of the grid,
 * so hit tests, drags and painting all work in widget coordinates. The header takes the same
 * columns without the offset. Scroll limits depend on the widget's height and are recomputed on
 * each resize.
 */
#include "platform/scheduler/time_grid_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace scheduler {

namespace {

// The lower edge of an event that resizes it, in pixels.
constexpr double ResizeEdge = 5.0;

} // namespace

TimeGridView::TimeGridView(CalendarState &state, QWidget *parent)
    : CalendarView(state, parent)
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    // Scrolling moves no child widgets, so each new value must trigger a repaint. qOverload picks
    // the update() without parameters.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    updateScrollRange();
}

// Leaves the scroll bar alone, so going to another day keeps the same hours in view.
void TimeGridView::setDays(const QDate &firstDate, int dayCount)
{
    m_firstDate = firstDate;
    m_dayCount = std::max(dayCount, 1);
    update();
}

double TimeGridView::rowHeight() const
{
    // A whole number of pixels, so converting it to int for scroll steps loses nothing: a font
    // height of 16 gives 22 (21.6).
    return std::ceil(QFontMetricsF(calendarStyle().font).height() * 1.35);
}

double TimeGridView::headerHeight() const
{
    return std::ceil(QFontMetricsF(calendarStyle().font).height() * 1.6);
}

double TimeGridView::viewportWidth() const
{
    // Uses the bar's preferred width, the same value updateScrollRange places it with, so the
    // columns end where the bar begins.
    return width() - m_scrollBar->sizeHint().width();
}

TimeGridGeometry TimeGridView::bodyGeometry() const
{
    TimeGridGeometry geometry;
    geometry.firstDate = m_firstDate;
    geometry.dayCount = m_dayCount;
    geometry.timeColumnWidth = timeColumnWidth(QFontMetricsF(calendarStyle().font), calendarStyle());
    // Scrolling lifts the top of the area above the header: with a header of 26 and a scroll value
    // of 100 it lies at -74.
    geometry.area = QRectF(0, headerHeight() - m_scrollBar->value(), viewportWidth(),
                           rowHeight() * (24 * 60 / SlotMinutes));
    return geometry;
}

TimeGridGeometry TimeGridView::headerGeometry() const
{
    // Starting from the body's geometry keeps the day headings aligned with the columns below;
    // only the area and header height differ.
    TimeGridGeometry geometry = bodyGeometry();
    geometry.area = QRectF(0, 0, viewportWidth(), headerHeight());
    geometry.headerHeight = headerHeight();
    return geometry;
}

QSize TimeGridView::sizeHint() const
{
    return {720, int(headerHeight() + rowHeight() * 24)};
}

void TimeGridView::scrollToTime(const QTime &time)
{
    // The scroll value is the distance in pixels from midnight. QScrollBar limits it to its range,
    // so a late time stops at the end of the day.
    m_scrollBar->setValue(int(time.msecsSinceStartOfDay() / 60000 / SlotMinutes * rowHeight()));
}

// Looks only at the row where the span starts, not at its end. The row's position already includes
// the scrolling, so the correction is the distance by which it is hidden: with a header of 26 and
// a top at -40, the grid moves back by 66.
void TimeGridView::ensureVisible(const TimeSpan &span)
{
    const TimeGridGeometry geometry = bodyGeometry();
    const int minute = span.start.time().msecsSinceStartOfDay() / 60000;
    const double top = geometry.yOfMinute(minute);
    const double bottom = top + rowHeight();
    if (top < headerHeight())
        m_scrollBar->setValue(m_scrollBar->value() - int(std::ceil(headerHeight() - top)));
    else if (bottom > height())
        m_scrollBar->setValue(m_scrollBar->value() + int(std::ceil(bottom - height())));
}

void TimeGridView::updateScrollRange()
{
    const int content = int(rowHeight() * (24 * 60 / SlotMinutes));
    // Never negative, even while the widget is shorter than its header.
    const int visible = std::max(0, height() - int(headerHeight()));
    // At the largest value the last row touches the lower edge: content of 1056 pixels with 556
    // visible scrolls up to 500.
    m_scrollBar->setRange(0, std::max(0, content - visible));
    m_scrollBar->setPageStep(visible);
    m_scrollBar->setSingleStep(int(rowHeight()));
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, int(headerHeight()), barWidth, visible);
}

HitResult TimeGridView::hitTest(const QPoint &point) const
{
    // A scrolled grid extends beneath the header, so header points must be rejected before the
    // slot is looked up, or they would hit hidden rows.
    if (point.y() < headerHeight() || point.x() >= viewportWidth())
        return {};
    const TimeGridGeometry geometry = bodyGeometry();
    const std::optional<QDateTime> slot = geometry.slotAt(point);
    if (!slot)
        return {};
    const QList<PlacedEvent> placed = placeTimeGridEvents(geometry, state().events());
    // Searched from the back, so where boxes overlap the one placed last wins.
    for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
        if (!it->rect.contains(point))
            continue;
        // A box of 10 pixels or less has no resize edge, which leaves room to grip it for moving.
        // On a taller box ending at 200, the edge starts at 195.
        const bool onEdge = it->rect.height() > ResizeEdge * 2 && point.y() >= it->rect.bottom() - ResizeEdge;
        return {onEdge ? HitKind::ResizeHandle : HitKind::Event, *slot, state().events()[it->eventIndex].id};
    }
    return {HitKind::Cell, *slot, QVariant()};
}

TimeSpan TimeGridView::unitAt(const HitResult &hit) const
{
    const QDateTime start = slotStartOf(hit.time);
    return {start, start.addSecs(SlotMinutes * 60)};
}

TimeSpan TimeGridView::draggedSpan(const Drag &drag, const QPoint &point) const
{
    const TimeGridGeometry geometry = bodyGeometry();
    // Comparing slot starts makes the drag advance in whole slots, and movement within one slot
    // counts as 0. From the slot at 9:00 to the one at 11:00 is 120 minutes; one column to the
    // right adds a day. A resize applies the difference to the finish alone.
    const qint64 minutes = slotStartOf(geometry.momentAt(drag.pressPosition)).secsTo(slotStartOf(geometry.momentAt(point))) / 60;
    if (drag.resize)
        return resizedTo(drag.original, drag.original.finish.addSecs(minutes * 60));
    return movedBy(drag.original, minutes);
}

qint64 TimeGridView::arrowStepMinutes(int key) const
{
    switch (key) {
    case Qt::Key_Up:
        return -SlotMinutes;
    case Qt::Key_Down:
        return SlotMinutes;
    case Qt::Key_Left:
        return -24 * 60;
    default:
        return 24 * 60;
    }
}

void TimeGridView::selectionMovedByKey()
{
    ensureVisible(state().selection());
}

void TimeGridView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const PaintOptions options = paintOptions();
    const TimeGridGeometry body = bodyGeometry();
    painter.save();
    // The scrolled body reaches above its visible part, so it is clipped to keep it out of the
    // header and the scroll bar.
    painter.setClipRect(QRectF(0, headerHeight(), viewportWidth(), height() - headerHeight()));
    paintTimeGrid(painter, body, state().events(), calendarStyle(), options);
    if (drag() && drag()->started) {
        if (const CalendarEvent *dragged = state().eventById(drag()->id)) {
            CalendarEvent ghost = *dragged;
            ghost.start = drag()->current.start;
            ghost.finish = drag()->current.finish;
            painter.setOpacity(0.85);
            // A preview that crosses midnight is drawn piece by piece: from 22:00 to 2:00 it
            // appears in two columns, if both days are shown.
            for (int day = 0; day < m_dayCount; ++day) {
                const auto onDay = visibleSpanOnDay(ghost.span(), m_firstDate.addDays(day));
                if (onDay)
                    paintEventBox(painter, body.eventRect(*onDay, ColumnPlacement{}), ghost, 3, calendarStyle(), true);
            }
        }
    }
    // Removes the clip and the preview's opacity, without which the header would not be painted
    // properly.
    painter.restore();
    paintTimeGridHeader(painter, headerGeometry(), calendarStyle(), options);
}

void TimeGridView::resizeEvent(QResizeEvent *event)
{
    CalendarView::resizeEvent(event);
    updateScrollRange();
}

void TimeGridView::wheelEvent(QWheelEvent *event)
{
    // One wheel notch is 120 units and moves three rows. Turning the wheel away from the user
    // gives a positive delta, which is subtracted to go towards earlier hours.
    m_scrollBar->setValue(m_scrollBar->value() - event->angleDelta().y() / 120 * 3 * int(rowHeight()));
    event->accept();
}

} // namespace scheduler
