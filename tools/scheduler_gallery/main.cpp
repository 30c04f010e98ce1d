// The calendar gallery: the calendar component over a sample database of
// fixtures that it creates, with a tool row for the arrangements, Today and
// printing. It reports in its status bar what the calendar signals, so the
// component's behaviour can be tried by hand; with --screenshots it saves
// pictures of the three arrangements and of a printed week instead.

#include "tools/scheduler_gallery/sample_calendar.h"

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/report/report_preview_window.h"
#include "platform/scheduler/calendar_print.h"
#include "platform/scheduler/event_source.h"
#include "platform/scheduler/scheduler.h"

#include "foundation/clock.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>

namespace {

using scheduler::Arrangement;
using scheduler::HitResult;
using scheduler::Scheduler;

// Shows the calendar and edits the fixtures behind it. The calendar reads through the same cursor
// that addFixture and deleteSelected write to, so the window borrows it and the cursor must
// outlive the window.
class GalleryWindow : public QMainWindow
{
public:
    GalleryWindow(dbengine::Cursor &cursor)
        : m_cursor(cursor)
        , m_calendar(new Scheduler(this))
    {
        setWindowTitle(QStringLiteral("Calendar Gallery"));
        setCentralWidget(m_calendar);
        // The mapping tells the calendar which fields hold the key, caption, times and venue. It
        // also sets the event source that print() dereferences.
        m_calendar->setEventSource(cursor, sample::fixtureMapping());

        QToolBar *tools = addToolBar(QStringLiteral("Calendar"));
        tools->setMovable(false);
        tools->addAction(QStringLiteral("&Print..."), this, &GalleryWindow::print);
        tools->addAction(QStringLiteral("&Today"), m_calendar, &Scheduler::goToToday);
        tools->addSeparator();
        tools->addAction(QStringLiteral("Day"), this, [this] { m_calendar->setArrangement(Arrangement::Day); });
        tools->addAction(QStringLiteral("Week"), this, [this] { m_calendar->setArrangement(Arrangement::Week); });
        tools->addAction(QStringLiteral("Month"), this, [this] { m_calendar->setArrangement(Arrangement::Month); });
        // A toggle: 1 becomes 3, and any other count becomes 1.
        tools->addAction(QStringLiteral("1 / 3 days"), this,
                         [this] { m_calendar->setDayCount(m_calendar->dayCount() == 1 ? 3 : 1); });

        // An event is only reported, while an empty cell gets a new fixture at its time. Hits of
        // other kinds do nothing.
        connect(m_calendar, &Scheduler::doubleClicked, this, [this](const HitResult &hit) {
            if (hit.isEvent())
                report(QStringLiteral("Open event %1").arg(hit.eventId.toString()));
            else if (hit.kind == scheduler::HitKind::Cell)
                addFixture(hit.time);
        });
        connect(m_calendar, &Scheduler::contextMenuRequested, this, &GalleryWindow::showMenu);
        // The selection may have no valid start; addFixture ignores the request then.
        connect(m_calendar, &Scheduler::insertPressed, this, [this] { addFixture(m_calendar->selection().start); });
        connect(m_calendar, &Scheduler::deletePressed, this, &GalleryWindow::deleteSelected);
        connect(m_calendar, &Scheduler::enterPressed, this, [this] {
            report(QStringLiteral("Enter on event %1").arg(m_calendar->firstSelectedEventId().toString()));
        });
        // This handler and the one for resizing only report; neither writes to the cursor.
        connect(m_calendar, &Scheduler::eventMoved, this, [this](const QVariant &id, const scheduler::TimeSpan &span) {
            report(QStringLiteral("Moved event %1 to %2").arg(id.toString(), zul::DisplayFormats::dateTimeToText(span.start)));
        });
        connect(m_calendar, &Scheduler::eventResized, this, [this](const QVariant &id, const scheduler::TimeSpan &span) {
            report(QStringLiteral("Event %1 now lasts %2 minutes").arg(id.toString()).arg(span.minutes()));
        });
        // Failures get a message box, since a status bar text vanishes after five seconds.
        connect(m_calendar, &Scheduler::failed, this, [](const QString &message) { zul::Messages::error(message); });
        statusBar()->showMessage(QStringLiteral("Drag an event to move it, drag its lower edge to resize it."));
    }

    Scheduler *calendar() const { return m_calendar; }

    // The job that prints what the calendar shows.
    scheduler::CalendarPrintJob printJob() const
    {
        scheduler::CalendarPrintJob job;
        job.title = QStringLiteral("Calendar Gallery - Fixtures");
        job.firstDayOfWeek = QLocale().firstDayOfWeek();
        // Day and Month print around the selected date, and only Week follows the visible dates.
        const QDate selected = m_calendar->selection().start.date();
        switch (m_calendar->arrangement()) {
        case Arrangement::Day:
            job.style = scheduler::PrintStyle::Daily;
            // Prints a single day even while the calendar shows three side by side.
            job.first = job.last = selected;
            break;
        case Arrangement::Week:
            job.style = scheduler::PrintStyle::Weekly;
            job.first = m_calendar->firstVisibleDate();
            job.last = m_calendar->lastVisibleDate();
            break;
        case Arrangement::Month:
            job.style = scheduler::PrintStyle::Monthly;
            // The whole month of the selected date. Going a month ahead and one day back finds its
            // last day whatever its length: 1 February 2024 leads to 1 March, then to 29 February.
            job.first = QDate(selected.year(), selected.month(), 1);
            job.last = job.first.addMonths(1).addDays(-1);
            break;
        }
        return job;
    }

private:
    void report(const QString &text) { statusBar()->showMessage(text, 5000); }

    void print()
    {
        // Engine errors are caught here because Qt doesn't support exceptions that leave a slot
        // through its event loop. A false result is treated as a failure to save the print
        // settings, not as a failed print.
        try {
            if (!scheduler::previewCalendar(printJob(), *m_calendar->eventSource(),
                                            QStringLiteral("Software\\Quillmoor\\Calendar Gallery\\Print"), this))
                zul::Messages::warning(QStringLiteral("The print settings could not be saved."));
        } catch (const dbengine::EngineError &error) {
            zul::Messages::error(error.message());
        }
    }

    void showMenu(const HitResult &hit, const QPoint &globalPos)
    {
        // The menu can live on the stack because exec() returns only after it closes. Both entries
        // are always present and are disabled where they don't apply: New needs a valid time,
        // Delete an event under the pointer.
        QMenu menu;
        menu.addAction(QStringLiteral("&New"), this, [this, hit] { addFixture(hit.time); })->setEnabled(hit.time.isValid());
        menu.addAction(QStringLiteral("&Delete"), this, &GalleryWindow::deleteSelected)->setEnabled(hit.isEvent());
        menu.exec(globalPos);
    }

    void addFixture(const QDateTime &start)
    {
        if (!start.isValid())
            return;
        // A start at exactly midnight is taken as a day without a time and moved to 19:00, while
        // 10:30 stays 10:30.
        const QDateTime begin = start.time() == QTime(0, 0) ? QDateTime(start.date(), QTime(19, 0)) : start;
        try {
            // The record exists only after the post, so its key is read last, to select the new
            // event in the calendar.
            m_cursor.append();
            m_cursor.setValue(QStringLiteral("Description"), QStringLiteral("New fixture"));
            m_cursor.setValue(QStringLiteral("StartTime"), begin);
            m_cursor.setValue(QStringLiteral("EndTime"), begin.addSecs(3600));
            m_cursor.post();
            m_calendar->selectEvent(m_cursor.value(QStringLiteral("FixtureKey")));
        } catch (const dbengine::EngineError &error) {
            // An error between append and post leaves the cursor editing. Cancelling drops the
            // unfinished record, so that the next action doesn't meet it.
            if (m_cursor.isEditing())
                m_cursor.cancel();
            zul::Messages::error(error.message());
        }
    }

    void deleteSelected()
    {
        // Without a selection the id is invalid and nothing happens. Otherwise locate() moves the
        // cursor to the event's record, and both the caption and the deletion below depend on that
        // position.
        const QVariant id = m_calendar->firstSelectedEventId();
        if (!id.isValid() || !m_cursor.locate(QStringLiteral("FixtureKey"), id))
            return;
        const QString caption = m_cursor.value(QStringLiteral("Description")).toString();
        // Asked before the record is touched, so a refusal changes nothing.
        if (!zul::Messages::confirm(QStringLiteral("Are you sure you wish to remove \"%1\"?").arg(caption)))
            return;
        try {
            m_cursor.deleteRecord();
        } catch (const dbengine::EngineError &error) {
            zul::Messages::error(error.message());
        }
    }

    // Owned by main(), which declares it before the window.
    dbengine::Cursor &m_cursor;
    // A child of the window, so Qt deletes it.
    Scheduler *m_calendar;
};

// Saves three pictures of the window and one of a printed week, and gives true only if all four
// were saved. One failure doesn't stop the rest.
bool saveScreenshots(GalleryWindow &window, const QString &folder)
{
    QDir().mkpath(folder);
    Scheduler *calendar = window.calendar();
    const QDate today = zul::Clock::today();
    const QList<std::pair<Arrangement, QString>> arrangements{
        {Arrangement::Day, QStringLiteral("calendar_day.png")},
        {Arrangement::Week, QStringLiteral("calendar_week.png")},
        {Arrangement::Month, QStringLiteral("calendar_month.png")}};
    bool saved = true;
    for (const auto &[arrangement, name] : arrangements) {
        calendar->setArrangement(arrangement);
        // Three days side by side for the Day picture; the count goes back to 1 for the other two.
        calendar->setDayCount(arrangement == Arrangement::Day ? 3 : 1);
        calendar->goToDate(today);
        calendar->setSelection({QDateTime(today, QTime(10, 0)), QDateTime(today, QTime(11, 0))});
        // The window isn't shown in this mode, so pending events are handled here to let the
        // changes take effect before the grab.
        QApplication::processEvents();
        // The save stands before the && so that it still runs after an earlier picture has failed.
        saved = window.grab().save(QDir(folder).filePath(name)) && saved;
    }
    // The loop ends in Month, and printJob() takes its style from the current arrangement, so Week
    // must be set again first.
    calendar->setArrangement(Arrangement::Week);
    scheduler::CalendarPrintJob job = window.printJob();
    // The pages are worked out first because their dates, from the first page to the last, set the
    // range of events to fetch. The list must not be empty.
    const QList<scheduler::PrintPage> pages =
        scheduler::calendarPrintPages(job.style, job.first, job.last, job.firstDayOfWeek);
    zul::ReportPreviewWindow preview(
        scheduler::printCalendar(job, calendar->eventSource()->eventsBetween(pages.first().first, pages.last().last)));
    preview.resize(1150, 900);
    preview.show();
    QApplication::processEvents();
    return preview.grab().save(QDir(folder).filePath(QStringLiteral("calendar_week_print.png"))) && saved;
}

} // namespace

// Opens or creates the sample database, then either shows the window until it is closed or saves
// the pictures and ends. The exit code is 1 when a picture can't be saved or the database fails.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Calendar Gallery"));
    // Installed before any window exists, as the status bar texts format dates through it.
    zul::DisplayFormats::install(zul::LocaleFormat::fromLocale(QLocale::system()));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The calendar component over a sample database."));
    parser.addHelpOption();
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Folder of the sample database."),
                                          QStringLiteral("folder"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshots"),
                                              QStringLiteral("Save pictures of the calendar in a folder and end."),
                                              QStringLiteral("folder"));
    parser.addOption(folderOption);
    parser.addOption(screenshotOption);
    // Ends the program itself after --help or an unknown option, so no database is created in
    // those cases.
    parser.process(app);

    // The default folder has a fixed name, so a later run finds the same database, with the
    // changes made by hand, as long as the temporary folder is kept.
    const QString folder = parser.isSet(folderOption)
        ? parser.value(folderOption)
        : QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/calendar_gallery");
    try {
        QDir().mkpath(folder);
        dbengine::Database db(folder, QStringLiteral("gallery"));
        db.open();
        // Must be asked before the table is created, since afterwards it exists in either case and
        // the fixtures would never be added.
        const bool isNew = !db.tableExists(sample::FixtureTable);
        sample::createFixtureTable(db);
        dbengine::Cursor cursor(db);
        cursor.setTableName(sample::FixtureTable);
        cursor.open();
        if (isNew) {
            // 45 days each way and today make 91 days, so 240 fixtures give between two and three
            // a day. The dates depend on the day of the first run, though the seed is fixed.
            const QDate today = zul::Clock::today();
            sample::addFixtures(cursor, today.addDays(-45), today.addDays(45), 240, 2026);
        }

        // Declared after the database and the cursor, so it is destroyed before them and the
        // calendar never outlives its data.
        GalleryWindow window(cursor);
        window.resize(1200, 800);
        if (parser.isSet(screenshotOption))
            return saveScreenshots(window, parser.value(screenshotOption)) ? 0 : 1;
        window.show();
        return app.exec();
    } catch (const dbengine::EngineError &error) {
        zul::Messages::error(QStringLiteral("The sample database cannot be used:\n\n%1").arg(error.message()));
        return 1;
    }
}
