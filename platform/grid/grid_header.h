#pragma once

#include <QHeaderView>
#include <QSet>

class QMimeData;

namespace zul::grid {

// The column header of a grid: a click sorts (Shift adds the column to the
// sort, Ctrl removes it), a drag along the header moves the column, a drag
// up out of the header carries the column to the group area, and the arrow
// at a column's right edge opens its filter list.
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    static constexpr const char *FieldMimeType = "application/x-whistlebook-grid-field";

    explicit GridHeader(QWidget *parent = nullptr);

    // Columns whose filter arrow is drawn as active.
    void setFilteredSections(const QSet<int> &sections);
    // The field of each logical section, which a drag to the group area
    // carries; a section without one (the tree column) has no filter arrow
    // and stays where it is.
    void setFieldNames(const QStringList &fields);
    QRect filterButtonRect(int logicalIndex) const;
    // What a drag of a section to the group area carries.
    QMimeData *fieldMimeData(int logicalIndex) const;

signals:
    void sortRequested(int logicalIndex, Qt::KeyboardModifiers modifiers);
    void filterButtonClicked(int logicalIndex, const QPoint &globalPosition);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect buttonRectIn(const QRect &sectionRect) const;

    QSet<int> m_filtered;
    QStringList m_fields;
    int m_pressedSection = -1;
    QPoint m_pressPosition;
    bool m_moved = false;
};

} // namespace zul::grid
