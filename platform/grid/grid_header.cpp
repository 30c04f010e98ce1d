/*
 * Draws a filter arrow in each wide enough section that has a field, and sorts mouse input into
 * filter, sort, move and drag. A press on the arrow is reported at once and goes no further; any
 * other press is remembered and passed to QHeaderView, which does the resizing and moving. Later
 * move and release events compare with that remembered press to tell a click from a drag. Field
 * names set by the owner decide which sections take part, and an empty name excludes a section
 * from filtering and dragging out.
 */
#include "platform/grid/grid_header.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace zul::grid {

namespace {
// A section narrower than three of these, 42 pixels, shows no arrow and reacts to none.
constexpr int ButtonWidth = 14;
constexpr int EdgeWidth = 4;  // the resize handle at a section's edges
}

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFirstSectionMovable(false);  // the tree column stays first
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeader::setFilteredSections(const QSet<int> &sections)
{
    m_filtered = sections;
    // The sections are painted on the viewport, so that is the widget to repaint.
    viewport()->update();
}

void GridHeader::setFieldNames(const QStringList &fields)
{
    m_fields = fields;
}

// Leaves the resize handle free at the right. For a section from 0 to 99 the button covers 81 to
// 94.
QRect GridHeader::buttonRectIn(const QRect &sectionRect) const
{
    return QRect(sectionRect.right() - EdgeWidth - ButtonWidth, sectionRect.top(), ButtonWidth, sectionRect.height());
}

QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return buttonRectIn(section);
}

// The caller owns the result; mouseMoveEvent hands it to the QDrag. An index outside the names
// gives an empty field.
QMimeData *GridHeader::fieldMimeData(int logicalIndex) const
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(FieldMimeType), m_fields.value(logicalIndex).toUtf8());
    return mime;
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    // The same conditions as in mousePressEvent, so an arrow that is not drawn cannot be clicked.
    // Change both together.
    if (rect.width() < 3 * ButtonWidth || m_fields.value(logicalIndex).isEmpty())
        return;
    const QRect button = buttonRectIn(rect);
    const bool active = m_filtered.contains(logicalIndex);
    const QPoint centre = button.center();
    QPolygon arrow;
    arrow << QPoint(centre.x() - 4, centre.y() - 2) << QPoint(centre.x() + 4, centre.y() - 2) << QPoint(centre.x(), centre.y() + 3);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
    painter->drawPolygon(arrow);
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    const int section = logicalIndexAt(event->position().toPoint());
    // A press outside all sections gives section -1, whose field name is empty, so the size and
    // the button are not asked for. Returning early keeps QHeaderView from starting a move or
    // resize under the filter list.
    if (event->button() == Qt::LeftButton && !m_fields.value(section).isEmpty()
        && sectionSize(section) >= 3 * ButtonWidth
        && filterButtonRect(section).contains(event->position().toPoint())) {
        emit filterButtonClicked(section, mapToGlobal(filterButtonRect(section).bottomLeft()));
        return;
    }
    // Other buttons leave no pressed section, so their release never sorts.
    m_pressedSection = event->button() == Qt::LeftButton ? section : -1;
    m_pressPosition = event->position().toPoint();
    m_moved = false;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (m_pressedSection >= 0 && (position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
        m_moved = true;
    // Up out of the header: the column goes to the group area.
    if (position.y() < -height() / 2 && !m_fields.value(m_pressedSection).isEmpty()) {
        // With a header 24 pixels high this begins above y = -12. The pressed section is cleared
        // first, because exec below runs until the drop and the press must not count as a click
        // afterwards.
        const int section = m_pressedSection;
        m_pressedSection = -1;
        // End the header's own move at the place where it started.
        QMouseEvent release(QEvent::MouseButtonRelease, m_pressPosition, mapToGlobal(m_pressPosition),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // Goes straight to the base class, since this class's own handler could emit a sort
        // request.
        QHeaderView::mouseReleaseEvent(&release);
        auto *drag = new QDrag(this);
        drag->setMimeData(fieldMimeData(section));
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    const int section = m_pressedSection;
    const int x = m_pressPosition.x();
    // A press on a resize handle is no click. In a section from 100 to 179 these are the positions
    // 100 to 103 and 176 to 179.
    const bool onEdge = section >= 0
        && (x - sectionViewportPosition(section) < EdgeWidth || sectionViewportPosition(section) + sectionSize(section) - x <= EdgeWidth);
    // Judged before the base class handles the release, which may still move sections. The signal
    // is sent afterwards, when the header is done with the mouse.
    const bool click = section >= 0 && !m_moved && !onEdge && logicalIndexAt(event->position().toPoint()) == section;
    m_pressedSection = -1;
    QHeaderView::mouseReleaseEvent(event);
    if (click)
        emit sortRequested(section, event->modifiers());
}

} // namespace zul::grid
