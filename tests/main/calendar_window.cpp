/*
 * Helpers for calendar tests that run in the real main window: they open it on a fixed day, find
 * the pixels of days and games, and act as the user in menus, editors and print dialogs. A test
 * calls setUpWindow, then startIn, then the other helpers, and tearDownWindow last; m_fixture
 * holds the window and data they all work on. Helpers that expect a dialog register its handler
 * before they trigger the action, because the dialog opens and closes within that call.
 */
#include "calendar_window.h"

#include "database/table_names.h"
#include "foundation/clock.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "main/calendar_panel.h"
#include "platform/report/report_outputs.h"
#include "platform/report/report_preview_window.h"
#include "platform/scheduler/day_cells_view.h"
#include "platform/scheduler/time_grid_view.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zul;
using scheduler::Arrangement;

QString screenshotPath(const QString &name)
{
    return qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath()) + u'/' + name;
}

QString pdfText(const ReportDocument &document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calendar.pdf"));
    QString error;
    // If writing fails, the error text is returned in place of the page text, so the reason is
    // there for the caller to see.
    if (!writeReportPdf(document, path, &error))
        return error;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished();
    // Line breaks and runs of spaces become single spaces, so callers can search for phrases
    // without knowing the column widths.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

void useUsFormats()
{
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
}

void dragTo(QWidget *widget, const QPoint &from, const QPoint &to)
{
    // Moves in four equal parts, for example 25, 50, 75 and 100 pixels of 100, and ends exactly on
    // the target. The caller presses and releases the button.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(widget, from + (to - from) * step / 4);
}

void CalendarTestBase::setUpWindow()
{
    // The clock is fixed before the fixture is built, so whatever reads the date from then on sees
    // kToday. The settings below are in place before startIn opens the window.
    Clock::setFixedNow(QDateTime(kToday, QTime(10, 0)));
    m_fixture = std::make_unique<MainFixture>();
    WriteConfigText(QStringLiteral("UserName"), QStringLiteral("Pat Official"));
    WriteConfigTime(QStringLiteral("DefaultWeekdayStartTime"), kWeekdayStart);
    WriteConfigTime(QStringLiteral("DefaultWeekendStartTime"), kWeekendStart);
    m_editedGames.clear();
}

void CalendarTestBase::tearDownWindow()
{
    // The fixture goes first, so anything that runs while it is destroyed still sees the fixed
    // date.
    m_fixture.reset();
    Clock::setFixedNow(std::nullopt);
}

scheduler::Scheduler *CalendarTestBase::calendar() const
{
    return m_fixture->window()->calendarPanel()->calendar();
}

scheduler::DayCellsView *CalendarTestBase::cells() const
{
    // The cast is not checked: call this only while the current view really is a DayCellsView. The
    // same holds for timeGrid and its type.
    return static_cast<scheduler::DayCellsView *>(calendar()->currentView());
}

scheduler::TimeGridView *CalendarTestBase::timeGrid() const
{
    return static_cast<scheduler::TimeGridView *>(calendar()->currentView());
}

TfrmZULMain &CalendarTestBase::startIn(Arrangement arrangement, const QDate &date)
{
    TfrmZULMain &window = m_fixture->start();
    window.resize(1200, 900);
    window.SetViewMode(arrangement == Arrangement::Day    ? ViewMode::CalendarDay
                       : arrangement == Arrangement::Week ? ViewMode::CalendarWeek
                                                          : ViewMode::CalendarMonth);
    // Fixes the first column, so the place of a date in the grid does not depend on the locale.
    calendar()->setFirstDayOfWeek(Qt::Monday);
    calendar()->goToDate(date);
    // Lets pending events run, so that positions are measured after the resize and the change of
    // view.
    QTest::qWait(0);
    return window;
}

QPoint CalendarTestBase::cellPoint(const QDate &date) const
{
    const scheduler::CellGridGeometry geometry = cells()->geometry();
    const QRectF body = geometry.cellBodyRect(geometry.cellOf(date));
    // Aims 4 pixels above the bottom edge, away from the events at the top of the cell, which
    // eventPointInCell aims for.
    return QPointF(body.center().x(), body.bottom() - 4).toPoint();
}

QPoint CalendarTestBase::eventPointInCell(const QDate &date) const
{
    const scheduler::CellGridGeometry geometry = cells()->geometry();
    return geometry.cellBodyRect(geometry.cellOf(date)).topLeft().toPoint() + QPoint(20, 8);
}

QRect CalendarTestBase::eventRectInGrid(int gameKey) const
{
    const QList<scheduler::CalendarEvent> &events = calendar()->state().events();
    // eventIndex points into the list passed in here, so the same list must be used for the lookup
    // below. A game that is not placed in the grid gives an empty rectangle.
    for (const scheduler::PlacedEvent &placed : placeTimeGridEvents(timeGrid()->bodyGeometry(), events)) {
        if (events[placed.eventIndex].id.toInt() == gameKey)
            return placed.rect.toRect();
    }
    return {};
}

bool CalendarTestBase::openContextMenuAt(const QPoint &point)
{
    QWidget *view = calendar()->currentView();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, view->mapToGlobal(point));
    // sendEvent returns after the view has handled the event, so the menu's visibility can be read
    // straight away.
    QApplication::sendEvent(view, &event);
    QMenu *menu = m_fixture->window()->calendarPanel()->findChild<QMenu *>();
    const bool shown = menu && menu->isVisible();
    if (menu)
        menu->close();
    return shown;
}

void CalendarTestBase::watchGameEdit()
{
    QAction *gameEdit = m_fixture->window()->actions().GameEdit;
    // Removes every receiver of the action, so triggering it opens no editor. The connection made
    // below only notes the key of the game that is current in the table at that moment.
    QObject::disconnect(gameEdit, &QAction::triggered, nullptr, nullptr);
    gameEdit->setProperty("zulAwaitingWindow", false);
    gameEdit->setEnabled(true);
    connect(gameEdit, &QAction::triggered, this,
            [this] { m_editedGames << m_fixture->data()->tableGames.value(fields::GameKey).toInt(); });
}

std::optional<QDateTime> CalendarTestBase::newGameAfter(const std::function<void()> &act)
{
    dbengine::Cursor &games = m_fixture->data()->tableGames;
    std::optional<QDateTime> seen;
    const auto read = [&games, &seen] {
        // Only a record being inserted counts; opening an existing game leaves the result empty.
        if (games.state() == dbengine::Cursor::State::Insert)
            seen = QDateTime(games.value(fields::GameDate).toDate(), games.value(fields::GameTime).toTime());
    };
    QObject watch;
    test::whenShown<QDialog>(
        [&read](QDialog *editor) {
            // Date and time are read while the editor is still open, since rejecting it may
            // discard the new record.
            read();
            editor->reject();
        },
        &watch);
    act();
    // If no dialog came up, the new record may still be waiting in the table, so it is read here.
    if (!seen)
        read();
    // Drops the unfinished record, so the next step starts with a table that is not being edited.
    if (games.isEditing())
        games.cancel();
    return seen;
}

std::optional<ReportDocument> CalendarTestBase::printWith(const std::function<void(TfrmPrintRange *)> &step,
                                                         const QString &shot)
{
    std::optional<ReportDocument> printed;
    QObject watch;
    // The given step must close the range dialog itself. If it cancels, no preview appears and the
    // result stays empty.
    test::whenShown<TfrmPrintRange>(step, &watch);
    test::whenShown<ReportPreviewWindow>(
        [&printed, shot](ReportPreviewWindow *preview) {
            // The document is copied before accept closes the preview. Two pictures are saved as
            // well: a shot named month gives month.png for the page and month_window.png for the
            // window.
            printed = preview->document();
            preview->pageImage().save(screenshotPath(shot + QStringLiteral(".png")));
            preview->grab().save(screenshotPath(shot + QStringLiteral("_window.png")));
            preview->accept();
        },
        &watch);
    m_fixture->window()->actions().Print->trigger();
    return printed;
}
