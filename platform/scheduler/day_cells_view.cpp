/*
 * Shows days as a grid of cells and translates mouse points, drags and arrow keys into whole days.
 * The grid is never stored: geometry() derives it from the widget's current size and the values
 * given to setCells, so painting, hit testing and dragging agree on the same rectangles. Events
 * come from the shared CalendarState, and the base class keeps the drag whose preview is painted
 * last.
 */
#include "platform/scheduler/day_cells_view.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace scheduler {

DayCellsView::DayCellsView(CalendarState &state, QWidget *parent)
    : CalendarView(state, parent)
{
}

void DayCellsView::setCells(const QDate &firstDate, int rowCount, int linesPerEvent, const QDate &monthDay)
{
    m_firstDate = firstDate;
    // Counts below 1 become 1, so the grid has a row and an event has a line to occupy.
    m_rowCount = std::max(rowCount, 1);
    m_linesPerEvent = std::max(linesPerEvent, 1);
    m_monthDay = monthDay;
    update();
}

double DayCellsView::lineHeight() const
{
    return QFontMetricsF(calendarStyle().font).height() + 1.0;
}

CellGridGeometry DayCellsView::geometry() const
{
    CellGridGeometry geometry;
    geometry.area = QRectF(rect());
    geometry.firstDate = m_firstDate;
    geometry.rowCount = m_rowCount;
    // Rounded up to whole pixels: a line height of 17 gives a header of 23 (22.1) and a day label
    // of 19 (18.7).
    geometry.headerHeight = std::ceil(lineHeight() * 1.3);
    geometry.dayLabelHeight = std::ceil(lineHeight() * 1.1);
    return geometry;
}

QSize DayCellsView::sizeHint() const
{
    return {720, 540};
}

HitResult DayCellsView::hitTest(const QPoint &point) const
{
    const CellGridGeometry cells = geometry();
    const std::optional<QDate> date = cells.dateAt(point);
    if (!date)
        return {};
    const QDateTime midnight(*date, QTime(0, 0));
    const CellLayout layout = placeCellEvents(cells, state().events(), lineHeight(), m_linesPerEvent);
    // Events and "more" lines lie inside cells, so both are tried before the plain cell. The index
    // of a placed event counts in the very list that was passed to placeCellEvents.
    for (const PlacedEvent &placed : layout.events) {
        if (placed.rect.contains(point))
            return {HitKind::Event, midnight, state().events()[placed.eventIndex].id};
    }
    for (const CellLayout::More &more : layout.more) {
        if (more.rect.contains(point))
            return {HitKind::MoreEvents, midnight, QVariant()};
    }
    return {HitKind::Cell, midnight, QVariant()};
}

TimeSpan DayCellsView::unitAt(const HitResult &hit) const
{
    const QDateTime midnight(hit.time.date(), QTime(0, 0));
    // Adding a day rather than 24 hours ends the unit at the next midnight even when the clocks
    // change.
    return {midnight, midnight.addDays(1)};
}

TimeSpan DayCellsView::draggedSpan(const Drag &drag, const QPoint &point) const
{
    const CellGridGeometry cells = geometry();
    const std::optional<QDate> from = cells.dateAt(drag.pressPosition);
    const std::optional<QDate> to = cells.dateAt(point);
    if (!from || !to)
        return drag.original;
    // The distance dragged counts, not the cell dropped on: an event that starts on Monday,
    // gripped on Tuesday and dropped on Thursday, goes to Wednesday.
    return movedToDay(drag.original, drag.original.start.date().addDays(from->daysTo(*to)));
}

qint64 DayCellsView::arrowStepMinutes(int key) const
{
    switch (key) {
    case Qt::Key_Up:
        return -7 * 24 * 60;
    case Qt::Key_Down:
        return 7 * 24 * 60;
    case Qt::Key_Left:
        return -24 * 60;
    default:
        return 24 * 60;
    }
}

void DayCellsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintOptions options = paintOptions();
    if (m_monthDay.isValid()) {
        options.month = m_monthDay.month();
        options.year = m_monthDay.year();
    }
    const CellGridGeometry cells = geometry();
    paintDayCells(painter, cells, state().events(), m_linesPerEvent, calendarStyle(), options);
    if (!drag() || !drag()->started)
        return;
    const CalendarEvent *dragged = state().eventById(drag()->id);
    const int cell = cells.cellOf(drag()->current.start.date());
    if (!dragged || cell < 0)
        return;
    // The preview is a copy, so the event in the state keeps its old times until the drop.
    CalendarEvent ghost = *dragged;
    ghost.start = drag()->current.start;
    ghost.finish = drag()->current.finish;
    const QRectF target = cells.cellRect(cell);
    painter.setPen(QPen(calendarStyle().eventBorder, 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target.adjusted(1, 1, -1, -1));
    const QRectF body = cells.cellBodyRect(cell);
    painter.setOpacity(0.85);
    paintEventBox(painter, QRectF(body.left() + 1, body.top(), body.width() - 2, lineHeight() * m_linesPerEvent + 2),
                  ghost, m_linesPerEvent, calendarStyle(), true);
}

} // namespace scheduler
