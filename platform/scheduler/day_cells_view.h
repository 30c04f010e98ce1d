#pragma once

#include "platform/scheduler/calendar_view.h"

namespace scheduler {

// The Week and Month arrangements: days as cells in rows of seven, without a
// time grid, every day the same size. A cell lists its events in order of
// start; when they do not fit, its last line tells how many more there are.
// Dragging an event to another cell moves it to that day at the same time.
class DayCellsView : public CalendarView
{
    Q_OBJECT

public:
    explicit DayCellsView(CalendarState &state, QWidget *parent = nullptr);

    // Rows of seven days from firstDate. `linesPerEvent` is 3 for the week
    // (times, caption, location) and 1 for the month (time and caption). Cells outside
    // the month of `monthDay` are greyed (none when it is null).
    void setCells(const QDate &firstDate, int rowCount, int linesPerEvent, const QDate &monthDay);
    QDate firstDate() const { return m_firstDate; }
    int rowCount() const { return m_rowCount; }

    HitResult hitTest(const QPoint &point) const override;
    TimeSpan unitAt(const HitResult &hit) const override;
    CellGridGeometry geometry() const;
    QSize sizeHint() const override;

protected:
    TimeSpan draggedSpan(const Drag &drag, const QPoint &point) const override;
    qint64 arrowStepMinutes(int key) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    double lineHeight() const;

    QDate m_firstDate;
    int m_rowCount = 1;
    int m_linesPerEvent = 1;
    QDate m_monthDay;
};

} // namespace scheduler
