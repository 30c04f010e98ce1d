#pragma once

#include "platform/scheduler/calendar_view.h"

class QScrollBar;

namespace scheduler {

// The Day arrangement: a time grid of one or more days in half-hour rows,
// scrolled vertically under a fixed row of day names. Events that share time
// stand side by side; an event is moved by dragging its body and lengthened
// or shortened by dragging its lower edge.
class TimeGridView : public CalendarView
{
    Q_OBJECT

public:
    explicit TimeGridView(CalendarState &state, QWidget *parent = nullptr);

    void setDays(const QDate &firstDate, int dayCount);
    QDate firstDate() const { return m_firstDate; }
    int dayCount() const { return m_dayCount; }

    // Scrolls so that the time of day is at the top of the grid.
    void scrollToTime(const QTime &time);
    // Scrolls as little as needed to show the start of the span.
    void ensureVisible(const TimeSpan &span);

    HitResult hitTest(const QPoint &point) const override;
    TimeSpan unitAt(const HitResult &hit) const override;
    // The grid in widget coordinates as it is scrolled now.
    TimeGridGeometry bodyGeometry() const;
    double headerHeight() const;
    double rowHeight() const;
    QSize sizeHint() const override;

protected:
    TimeSpan draggedSpan(const Drag &drag, const QPoint &point) const override;
    qint64 arrowStepMinutes(int key) const override;
    void selectionMovedByKey() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    TimeGridGeometry headerGeometry() const;
    double viewportWidth() const;
    void updateScrollRange();

    QDate m_firstDate;
    int m_dayCount = 1;
    QScrollBar *m_scrollBar;
};

} // namespace scheduler
