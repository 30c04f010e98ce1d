#pragma once

// What the calendar tests of the main window share: the window over a
// database of its own, in a calendar arrangement with Monday-first weeks,
// and the means to point at its days, events and times.

#include "main_fixture.h"

#include "main/editors/zul_print_range_calendar.h"
#include "platform/report/report_document.h"
#include "platform/scheduler/scheduler.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

namespace scheduler {
class DayCellsView;
class TimeGridView;
}

inline const QDate kToday(2026, 12, 14);  // a Monday
inline const QTime kWeekdayStart(18, 15);
inline const QTime kWeekendStart(10, 45);

QString screenshotPath(const QString &name);
// The text of a printed document, read back from its PDF.
QString pdfText(const zul::ReportDocument &document);
// Dates and times as the printed texts spell them.
void useUsFormats();
// Moves the mouse in small steps with the left button down, as a hand does.
void dragTo(QWidget *widget, const QPoint &from, const QPoint &to);

class CalendarTestBase : public QObject
{
protected:
    // Today is fixed; the user's name and the two default start times are set.
    void setUpWindow();
    void tearDownWindow();

    zul::TfrmZULMain &startIn(scheduler::Arrangement arrangement, const QDate &date);
    scheduler::Scheduler *calendar() const;
    scheduler::DayCellsView *cells() const;
    scheduler::TimeGridView *timeGrid() const;
    QPoint cellPoint(const QDate &date) const;
    QPoint eventPointInCell(const QDate &date) const;
    QRect eventRectInGrid(int gameKey) const;
    // Opens the calendar's context menu at a point of the shown view and
    // closes it again; whether it showed.
    bool openContextMenuAt(const QPoint &point);
    // GameEdit belongs to the game editor: here it only records the game
    // that was current when it ran (in m_editedGames).
    void watchGameEdit();
    // The date and time a new game had when it was handed to the user: in
    // the game editor, or straight after when no editor opens.
    std::optional<QDateTime> newGameAfter(const std::function<void()> &act);
    // The print range window, answered by `step`, and the document the
    // preview then shows; its first page is saved as a screenshot `shot`.
    std::optional<zul::ReportDocument> printWith(const std::function<void(zul::TfrmPrintRange *)> &step,
                                                 const QString &shot);

    std::unique_ptr<MainFixture> m_fixture;
    QList<int> m_editedGames;
};
