// The calendar's operations in the main window over a real database: new
// games at a cell, editing, moving and resizing games with the mouse,
// duplicating a game and printing a range of the calendar.

#include "main_fixture.h"

#include "database/table_names.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "foundation/settings_key.h"
#include "foundation/single_instance.h"
#include "main/calendar_panel.h"
#include "main/editors/zul_duplicate_game.h"
#include "main/editors/zul_print_range_calendar.h"
#include "platform/report/report_outputs.h"
#include "platform/report/report_preview_window.h"
#include "platform/scheduler/day_cells_view.h"
#include "platform/scheduler/scheduler.h"
#include "platform/scheduler/time_grid_view.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace zul;
using scheduler::Arrangement;

Q_DECLARE_METATYPE(scheduler::Arrangement)
Q_DECLARE_METATYPE(zul::DuplicatePlacement::Mode)
Q_DECLARE_METATYPE(zul::PrintRange)

namespace {

const QDate kToday(2026, 12, 14);  // a Monday
const QTime kWeekdayStart(18, 15);
const QTime kWeekendStart(10, 45);

QString screenshotPath(const QString &name)
{
    return qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath()) + u'/' + name;
}

QString pdfText(const ReportDocument &document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calendar.pdf"));
    QString error;
    if (!writeReportPdf(document, path, &error))
        return error;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Dates and times as the printed texts below spell them.
void useUsFormats()
{
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
}

// Moves the mouse in small steps with the left button down, as a hand does.
void dragTo(QWidget *widget, const QPoint &from, const QPoint &to)
{
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(widget, from + (to - from) * step / 4);
}

} // namespace

class TestCalendarOps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newGameAtTheCell_data();
    void newGameAtTheCell();
    void editTheGameOfAnEvent_data();
    void editTheGameOfAnEvent();
    void editWithoutSportsOffersTheSportsWindow();
    void contextMenuFollowsTheMouse();
    void vanishedGameIsReported_data();
    void vanishedGameIsReported();
    void dragAcrossNewYear();
    void resizeFrom60To90();

    void nextHalfHour_data();
    void nextHalfHour();
    void duplicateDialogRemembersBothValues();
    void duplicate_data();
    void duplicate();
    void failedCopyWritesNothing();

    void proposedPrintRange_data();
    void proposedPrintRange();
    void printActionFollowsTheView();
    void sundayFirstWeekPrintsAsOneSundayFirstPage();
    void dayPrintsOneDayWithoutAMessage();
    void reversedRangeIsSwitchedAfterTheMessage();

private:
    TfrmZULMain &startIn(Arrangement arrangement, const QDate &date);
    scheduler::Scheduler *calendar() const { return m_fixture->window()->calendarPanel()->calendar(); }
    scheduler::DayCellsView *cells() const { return static_cast<scheduler::DayCellsView *>(calendar()->currentView()); }
    scheduler::TimeGridView *timeGrid() const { return static_cast<scheduler::TimeGridView *>(calendar()->currentView()); }
    QPoint cellPoint(const QDate &date) const;
    QPoint eventPointInCell(const QDate &date) const;
    QRect eventRectInGrid(int gameKey) const;
    // Opens the calendar's context menu at a point of the shown view and
    // closes it again; whether it showed.
    bool openContextMenuAt(const QPoint &point);
    // GameEdit belongs to the game editor: here it only records the game
    // that was current when it ran.
    void watchGameEdit();
    // The date and time a new game had when it was handed to the user: in
    // the game editor, or straight after when no editor opens.
    std::optional<QDateTime> newGameAfter(const std::function<void()> &act);
    // The print range window, answered by `step`, and the document the
    // preview then shows.
    // The preview's first page is saved as a screenshot under `shot`.
    std::optional<ReportDocument> printWith(const std::function<void(TfrmPrintRange *)> &step, const QString &shot);

    std::unique_ptr<MainFixture> m_fixture;
    QList<int> m_editedGames;
};

void TestCalendarOps::initTestCase()
{
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
}

void TestCalendarOps::init()
{
    Clock::setFixedNow(QDateTime(kToday, QTime(10, 0)));
    m_fixture = std::make_unique<MainFixture>();
    WriteConfigText(QStringLiteral("UserName"), QStringLiteral("Pat Official"));
    WriteConfigTime(QStringLiteral("DefaultWeekdayStartTime"), kWeekdayStart);
    WriteConfigTime(QStringLiteral("DefaultWeekendStartTime"), kWeekendStart);
    m_editedGames.clear();
}

void TestCalendarOps::cleanup()
{
    m_fixture.reset();
    Clock::setFixedNow(std::nullopt);
}

TfrmZULMain &TestCalendarOps::startIn(Arrangement arrangement, const QDate &date)
{
    TfrmZULMain &window = m_fixture->start();
    window.resize(1200, 900);
    window.SetViewMode(arrangement == Arrangement::Day    ? ViewMode::CalendarDay
                       : arrangement == Arrangement::Week ? ViewMode::CalendarWeek
                                                          : ViewMode::CalendarMonth);
    calendar()->setFirstDayOfWeek(Qt::Monday);
    calendar()->goToDate(date);
    QTest::qWait(0);
    return window;
}

QPoint TestCalendarOps::cellPoint(const QDate &date) const
{
    const scheduler::CellGridGeometry geometry = cells()->geometry();
    const QRectF body = geometry.cellBodyRect(geometry.cellOf(date));
    return QPointF(body.center().x(), body.bottom() - 4).toPoint();
}

QPoint TestCalendarOps::eventPointInCell(const QDate &date) const
{
    const scheduler::CellGridGeometry geometry = cells()->geometry();
    return geometry.cellBodyRect(geometry.cellOf(date)).topLeft().toPoint() + QPoint(20, 8);
}

QRect TestCalendarOps::eventRectInGrid(int gameKey) const
{
    const QList<scheduler::CalendarEvent> &events = calendar()->state().events();
    for (const scheduler::PlacedEvent &placed : placeTimeGridEvents(timeGrid()->bodyGeometry(), events)) {
        if (events[placed.eventIndex].id.toInt() == gameKey)
            return placed.rect.toRect();
    }
    return {};
}

bool TestCalendarOps::openContextMenuAt(const QPoint &point)
{
    QWidget *view = calendar()->currentView();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, view->mapToGlobal(point));
    QApplication::sendEvent(view, &event);
    QMenu *menu = m_fixture->window()->calendarPanel()->findChild<QMenu *>();
    const bool shown = menu && menu->isVisible();
    if (menu)
        menu->close();
    return shown;
}

void TestCalendarOps::watchGameEdit()
{
    QAction *gameEdit = m_fixture->window()->actions().GameEdit;
    QObject::disconnect(gameEdit, &QAction::triggered, nullptr, nullptr);
    gameEdit->setProperty("zulAwaitingWindow", false);
    gameEdit->setEnabled(true);
    connect(gameEdit, &QAction::triggered, this,
            [this] { m_editedGames << m_fixture->data()->tableGames.value(fields::GameKey).toInt(); });
}

std::optional<QDateTime> TestCalendarOps::newGameAfter(const std::function<void()> &act)
{
    dbengine::Cursor &games = m_fixture->data()->tableGames;
    std::optional<QDateTime> seen;
    const auto read = [&games, &seen] {
        if (games.state() == dbengine::Cursor::State::Insert)
            seen = QDateTime(games.value(fields::GameDate).toDate(), games.value(fields::GameTime).toTime());
    };
    QObject watch;
    test::whenShown<QDialog>(
        [&read](QDialog *editor) {
            read();
            editor->reject();
        },
        &watch);
    act();
    if (!seen)
        read();
    if (games.isEditing())
        games.cancel();
    return seen;
}

std::optional<ReportDocument> TestCalendarOps::printWith(const std::function<void(TfrmPrintRange *)> &step,
                                                         const QString &shot)
{
    std::optional<ReportDocument> printed;
    QObject watch;
    test::whenShown<TfrmPrintRange>(step, &watch);
    test::whenShown<ReportPreviewWindow>(
        [&printed, shot](ReportPreviewWindow *preview) {
            printed = preview->document();
            preview->pageImage().save(screenshotPath(shot + QStringLiteral(".png")));
            preview->grab().save(screenshotPath(shot + QStringLiteral("_window.png")));
            preview->accept();
        },
        &watch);
    m_fixture->window()->actions().Print->trigger();
    return printed;
}

// New games ------------------------------------------------------------------

void TestCalendarOps::newGameAtTheCell_data()
{
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<QDateTime>("cell");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("empty Sunday in the week: weekend start")
        << Arrangement::Week << QDateTime(QDate(2026, 12, 20), QTime(0, 0)) << kWeekendStart;
    QTest::newRow("Wednesday in the month: weekday start")
        << Arrangement::Month << QDateTime(QDate(2026, 12, 16), QTime(0, 0)) << kWeekdayStart;
    QTest::newRow("Saturday in the day: the row's time")
        << Arrangement::Day << QDateTime(QDate(2026, 12, 19), QTime(14, 30)) << QTime(14, 30);
}

void TestCalendarOps::newGameAtTheCell()
{
    QFETCH(Arrangement, arrangement);
    QFETCH(QDateTime, cell);
    QFETCH(QTime, expected);
    m_fixture->addSport(QStringLiteral("Soccer"));
    m_fixture->addGame({QDate(2026, 12, 16), QStringLiteral("Midweek game")});
    startIn(arrangement, cell.date());

    QPoint point;
    if (arrangement == Arrangement::Day) {
        timeGrid()->scrollToTime(QTime(12, 0));
        const scheduler::TimeGridGeometry geometry = timeGrid()->bodyGeometry();
        const int minute = cell.time().hour() * 60 + cell.time().minute();
        point = QPointF(geometry.dayColumnRect(0).center().x(), geometry.yOfMinute(minute) + 3).toPoint();
    } else {
        point = cellPoint(cell.date());
    }
    QCOMPARE(calendar()->hitTest(calendar()->currentView()->mapTo(calendar(), point)).kind, scheduler::HitKind::Cell);

    const std::optional<QDateTime> byDoubleClick =
        newGameAfter([this, point] { QTest::mouseDClick(calendar()->currentView(), Qt::LeftButton, {}, point); });
    QCOMPARE(byDoubleClick.value_or(QDateTime()), QDateTime(cell.date(), expected));

    const std::optional<QDateTime> byMenu = newGameAfter([this, point] {
        QVERIFY(openContextMenuAt(point));
        m_fixture->window()->actions().CalendarGameNew->trigger();
    });
    QCOMPARE(byMenu.value_or(QDateTime()), QDateTime(cell.date(), expected));

    // Insert makes it at the cell the keyboard is on.
    QTest::mouseClick(calendar()->currentView(), Qt::LeftButton, {}, point);
    const std::optional<QDateTime> byInsert =
        newGameAfter([this] { QTest::keyClick(calendar()->currentView(), Qt::Key_Insert); });
    QCOMPARE(byInsert.value_or(QDateTime()), QDateTime(cell.date(), expected));
}

void TestCalendarOps::editTheGameOfAnEvent_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("double click") << QStringLiteral("double click");
    QTest::newRow("context menu") << QStringLiteral("menu");
    QTest::newRow("Edit button") << QStringLiteral("button");
    QTest::newRow("Enter") << QStringLiteral("enter");
}

void TestCalendarOps::editTheGameOfAnEvent()
{
    QFETCH(QString, how);
    m_fixture->addSport(QStringLiteral("Soccer"));
    const QDate friday(2026, 12, 18);
    const int game = m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    const int other = m_fixture->addGame({QDate(2026, 12, 15), QStringLiteral("Tuesday game")});
    TfrmZULMain &window = startIn(Arrangement::Week, friday);
    watchGameEdit();
    QVERIFY(m_fixture->data()->LocateGameByKey(other));
    const QPoint point = eventPointInCell(friday);
    CalendarPanel *panel = window.calendarPanel();

    if (how == QLatin1String("double click")) {
        QTest::mouseDClick(cells(), Qt::LeftButton, {}, point);
    } else if (how == QLatin1String("menu")) {
        QVERIFY(openContextMenuAt(point));
        window.actions().CalendarGameEdit->trigger();
    } else {
        QTest::mouseClick(cells(), Qt::LeftButton, {}, point);
        QVERIFY(panel->editButton()->isEnabled());
        QVERIFY(m_fixture->data()->LocateGameByKey(other));
        if (how == QLatin1String("button"))
            QTest::mouseClick(panel->editButton(), Qt::LeftButton);
        else
            QTest::keyClick(cells(), Qt::Key_Return);
    }
    QCOMPARE(m_editedGames, QList<int>{game});
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestCalendarOps::editWithoutSportsOffersTheSportsWindow()
{
    const QDate friday(2026, 12, 18);
    m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    TfrmZULMain &window = startIn(Arrangement::Week, friday);
    watchGameEdit();
    QSignalSpy sports(window.actions().ConfigSports, &QAction::triggered);
    QObject::disconnect(window.actions().ConfigSports, &QAction::triggered, &window, nullptr);
    m_fixture->answer = false;
    QTest::mouseDClick(cells(), Qt::LeftButton, {}, eventPointInCell(friday));
    QCOMPARE(m_fixture->script.texts(),
             QStringList{QStringLiteral("You must have at least one sport defined in the system before you can edit a "
                                        "game. Would you like to define a Sport now?")});
    QCOMPARE(sports.count(), 0);
    QVERIFY(m_editedGames.isEmpty());

    m_fixture->answer = true;
    QTest::mouseDClick(cells(), Qt::LeftButton, {}, eventPointInCell(friday));
    QCOMPARE(sports.count(), 1);
    QVERIFY(m_editedGames.isEmpty());
}

void TestCalendarOps::contextMenuFollowsTheMouse()
{
    const QDate friday(2026, 12, 18);
    m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    TfrmZULMain &window = startIn(Arrangement::Week, friday);
    const MainActions &a = window.actions();
    for (const bool onEvent : {true, false, true}) {
        QVERIFY(openContextMenuAt(onEvent ? eventPointInCell(friday) : cellPoint(friday.addDays(1))));
        QVERIFY(a.CalendarGameNew->isEnabled());
        for (QAction *action : {a.CalendarGameEdit, a.CalendarGameDelete, a.CalendarGameDuplicate})
            QCOMPARE(action->isEnabled(), onEvent);
    }
}

void TestCalendarOps::vanishedGameIsReported_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("edit") << QStringLiteral("CalendarGameEdit") << QStringLiteral("Unable to locate selected game for editing.");
    QTest::newRow("duplicate") << QStringLiteral("CalendarGameDuplicate")
                               << QStringLiteral("Unable to locate record to duplicate.");
    QTest::newRow("delete") << QStringLiteral("CalendarGameDelete")
                            << QStringLiteral("Unable to locate selected game for deletion.");
}

void TestCalendarOps::vanishedGameIsReported()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    m_fixture->addSport(QStringLiteral("Soccer"));
    const QDate friday(2026, 12, 18);
    const int game = m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    TfrmZULMain &window = startIn(Arrangement::Week, friday);
    watchGameEdit();
    QVERIFY(openContextMenuAt(eventPointInCell(friday)));
    // Another program took the game away behind the calendar's back.
    m_fixture->execute(QStringLiteral("DELETE FROM zul_games WHERE GameKey = %1").arg(game));
    QObject watch;
    test::whenShown<QDialog>([](QDialog *opened) { QFAIL(qPrintable(opened->objectName())); }, &watch);
    window.findChild<QAction *>(action)->trigger();
    QCOMPARE(m_fixture->messages.size(), 1);
    QCOMPARE(m_fixture->messages.first(), qMakePair(MessageKind::Error, message));
    QVERIFY(m_editedGames.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

// Moving and resizing ---------------------------------------------------------

void TestCalendarOps::dragAcrossNewYear()
{
    const QDate newYearsEve(2026, 12, 31);  // a Thursday
    const int game = m_fixture->addGame({newYearsEve, QStringLiteral("Rovers v United")});
    startIn(Arrangement::Week, newYearsEve);
    const QDate saturday(2027, 1, 2);
    const QPoint grip = eventPointInCell(newYearsEve);
    const QPoint target = cellPoint(saturday);

    QTest::mousePress(cells(), Qt::LeftButton, {}, grip);
    dragTo(cells(), grip, target);
    QTest::mouseRelease(cells(), Qt::LeftButton, {}, target);

    dbengine::Cursor &games = m_fixture->data()->tableGames;
    QVERIFY(m_fixture->data()->LocateGameByKey(game));
    QCOMPARE(games.value(fields::GameDate).toDate(), saturday);
    QCOMPARE(games.value(QStringLiteral("GameYear")).toInt(), 2027);
    QCOMPARE(games.value(fields::GameTime).toTime(), QTime(19, 0));
    QCOMPARE(games.value(QStringLiteral("Duration")).toInt(), 60);
    QCOMPARE(games.value(QStringLiteral("StartTime")).toDateTime(), QDateTime(saturday, QTime(19, 0)));
    QCOMPARE(games.value(QStringLiteral("EndTime")).toDateTime(), QDateTime(saturday, QTime(20, 0)));
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"), QStringLiteral("GameYear = 2027")), 1);
}

void TestCalendarOps::resizeFrom60To90()
{
    const QDate friday(2026, 12, 18);
    const int game = m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    startIn(Arrangement::Day, friday);
    timeGrid()->scrollToTime(QTime(17, 0));
    const QRect box = eventRectInGrid(game);
    QVERIFY(box.isValid());
    const QPoint edge(box.center().x(), box.bottom() - 1);
    const QPoint target = edge + QPoint(0, int(timeGrid()->rowHeight()));

    QTest::mousePress(timeGrid(), Qt::LeftButton, {}, edge);
    dragTo(timeGrid(), edge, target);
    QTest::mouseRelease(timeGrid(), Qt::LeftButton, {}, target);

    dbengine::Cursor &games = m_fixture->data()->tableGames;
    QVERIFY(m_fixture->data()->LocateGameByKey(game));
    QCOMPARE(games.value(QStringLiteral("Duration")).toInt(), 90);
    QCOMPARE(games.value(fields::GameTime).toTime(), QTime(19, 0));
    QCOMPARE(games.value(QStringLiteral("EndTime")).toDateTime(), QDateTime(friday, QTime(20, 30)));
}

// Duplication -----------------------------------------------------------------

void TestCalendarOps::nextHalfHour_data()
{
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QTime>("proposed");
    QTest::newRow("8:45 PM") << QTime(20, 45) << QTime(21, 0);
    QTest::newRow("8:30 PM, half past itself") << QTime(20, 30) << QTime(21, 0);
    QTest::newRow("8:00 PM, a full hour stays") << QTime(20, 0) << QTime(20, 0);
    QTest::newRow("8:10 PM") << QTime(20, 10) << QTime(20, 30);
    QTest::newRow("8:01 AM") << QTime(8, 1) << QTime(8, 30);
    QTest::newRow("seconds stay") << QTime(8, 59, 30) << QTime(9, 0, 30);
    QTest::newRow("midnight") << QTime(0, 0) << QTime(0, 0);
    QTest::newRow("11:10 PM") << QTime(23, 10) << QTime(23, 30);
    QTest::newRow("11:30 PM stays on its day") << QTime(23, 30) << QTime(23, 30);
    QTest::newRow("11:59 PM stays on its day") << QTime(23, 59) << QTime(23, 59);
}

void TestCalendarOps::nextHalfHour()
{
    QFETCH(QTime, end);
    QFETCH(QTime, proposed);
    QCOMPARE(NextHalfHour(end), proposed);
}

void TestCalendarOps::duplicateDialogRemembersBothValues()
{
    useUsFormats();
    TfrmDuplicateGame dialog(QTime(21, 0), QDate(2026, 12, 19));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Duplicate Game"));
    QVERIFY(dialog.sameDateButton()->isChecked());
    QCOMPARE(dialog.valueLabel()->text(), QStringLiteral("New Time"));
    QVERIFY(dialog.timeEdit()->isVisible());
    dialog.grab().save(screenshotPath(QStringLiteral("duplicate_game.png")));

    dialog.timeEdit()->setTime(QTime(21, 15));
    QTest::mouseClick(dialog.sameTimeButton(), Qt::LeftButton);
    QCOMPARE(dialog.valueLabel()->text(), QStringLiteral("New Date"));
    QVERIFY(dialog.dateEdit()->isVisible());
    QVERIFY(!dialog.timeEdit()->isVisible());
    QCOMPARE(dialog.dateEdit()->date(), QDate(2026, 12, 19));
    dialog.dateEdit()->setDate(QDate(2026, 12, 26));
    dialog.grab().save(screenshotPath(QStringLiteral("duplicate_game_date.png")));

    QTest::mouseClick(dialog.sameDateButton(), Qt::LeftButton);
    QCOMPARE(dialog.valueLabel()->text(), QStringLiteral("New Time"));
    QCOMPARE(dialog.timeEdit()->time(), QTime(21, 15));
    QCOMPARE(dialog.placement().mode, DuplicatePlacement::Mode::SameDateDifferentTime);
    QTest::mouseClick(dialog.sameTimeButton(), Qt::LeftButton);
    QCOMPARE(dialog.dateEdit()->date(), QDate(2026, 12, 26));
    const DuplicatePlacement placement = dialog.placement();
    QCOMPARE(placement.mode, DuplicatePlacement::Mode::SameTimeDifferentDate);
    QCOMPARE(placement.newTime, QTime(21, 15));
    QCOMPARE(placement.newDate, QDate(2026, 12, 26));
}

void TestCalendarOps::duplicate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QTime>("proposedTime");
    QTest::addColumn<DuplicatePlacement::Mode>("mode");
    QTest::addColumn<QTime>("newTime");  // invalid: keep the proposal
    QTest::addColumn<QDate>("newDate");  // invalid: keep the proposal
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    using Mode = DuplicatePlacement::Mode;
    const QDate friday(2026, 12, 18);
    QTest::newRow("same date at the proposed time")
        << friday << QTime(19, 0) << 105 << QTime(21, 0) << Mode::SameDateDifferentTime << QTime() << QDate()
        << QDateTime(friday, QTime(21, 0)) << QDateTime(friday, QTime(22, 45));
    QTest::newRow("same time on the proposed date")
        << friday << QTime(19, 0) << 60 << QTime(20, 0) << Mode::SameTimeDifferentDate << QTime() << QDate()
        << QDateTime(friday.addDays(1), QTime(19, 0)) << QDateTime(friday.addDays(1), QTime(20, 0));
    QTest::newRow("a date in the next year")
        << QDate(2026, 12, 31) << QTime(19, 0) << 60 << QTime(20, 0) << Mode::SameTimeDifferentDate << QTime()
        << QDate(2027, 1, 9) << QDateTime(QDate(2027, 1, 9), QTime(19, 0)) << QDateTime(QDate(2027, 1, 9), QTime(20, 0));
    QTest::newRow("a late copy ends the next day")
        << friday << QTime(20, 0) << 90 << QTime(22, 0) << Mode::SameDateDifferentTime << QTime(23, 30) << QDate()
        << QDateTime(friday, QTime(23, 30)) << QDateTime(friday.addDays(1), QTime(1, 0));
}

void TestCalendarOps::duplicate()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(int, duration);
    QFETCH(QTime, proposedTime);
    QFETCH(DuplicatePlacement::Mode, mode);
    QFETCH(QTime, newTime);
    QFETCH(QDate, newDate);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);

    MainFixture::Game paid{date, QStringLiteral("Rovers v United")};
    paid.time = time;
    paid.duration = duration;
    paid.feePaid = true;
    paid.fee = 42.5;
    const int original = m_fixture->addGame(paid);
    m_fixture->execute(QStringLiteral("UPDATE zul_games SET Home = 'Rovers', Notes = 'Bring the spare flags' "
                                      "WHERE GameKey = %1").arg(original));
    m_fixture->addExpense(QStringLiteral("Parking"), date, original);
    m_fixture->addSanction(original);
    m_fixture->script.answer({true});  // edit the new game
    TfrmZULMain &window = startIn(Arrangement::Week, date);
    dbengine::Cursor &games = m_fixture->data()->tableGames;
    QVERIFY(m_fixture->data()->LocateGameByKey(original));
    games.edit();
    games.setValue(QStringLiteral("FeePaidDate"), QDate(2026, 12, 20));
    games.post();
    watchGameEdit();

    test::whenShown<TfrmDuplicateGame>([&](TfrmDuplicateGame *dialog) {
        QCOMPARE(dialog->timeEdit()->time(), proposedTime);
        QCOMPARE(dialog->dateEdit()->date(), date.addDays(1));
        if (mode == DuplicatePlacement::Mode::SameTimeDifferentDate)
            QTest::mouseClick(dialog->sameTimeButton(), Qt::LeftButton);
        if (newTime.isValid())
            dialog->timeEdit()->setTime(newTime);
        if (newDate.isValid())
            dialog->dateEdit()->setDate(newDate);
        dialog->accept();
    });
    QVERIFY(openContextMenuAt(eventPointInCell(date)));
    window.actions().CalendarGameDuplicate->trigger();

    QCOMPARE(m_fixture->script.texts(), QStringList{QStringLiteral("Would you like to edit the new game?")});
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games")), 2);
    QCOMPARE(m_editedGames.size(), 1);
    const int copy = m_editedGames.first();
    QVERIFY(copy != original);

    QCOMPARE(games.value(fields::GameKey).toInt(), copy);
    QVERIFY(m_fixture->data()->LocateGameByKey(copy));
    QCOMPARE(games.value(fields::GameDate).toDate(), start.date());
    QCOMPARE(games.value(QStringLiteral("GameYear")).toInt(), start.date().year());
    QCOMPARE(games.value(fields::GameTime).toTime(), start.time());
    QCOMPARE(games.value(QStringLiteral("StartTime")).toDateTime(), start);
    QCOMPARE(games.value(QStringLiteral("EndTime")).toDateTime(), end);
    QCOMPARE(games.value(QStringLiteral("Duration")).toInt(), duration);
    QCOMPARE(games.value(QStringLiteral("FeePaid")).toBool(), false);
    QVERIFY(games.isNull(QStringLiteral("FeePaidDate")));
    QCOMPARE(games.value(QStringLiteral("FeeAmount")).toDouble(), 42.5);
    QCOMPARE(games.value(QStringLiteral("Home")).toString(), QStringLiteral("Rovers"));
    QCOMPARE(games.value(QStringLiteral("Notes")).toString(), QStringLiteral("Bring the spare flags"));
    QCOMPARE(games.value(fields::Description).toString(), QStringLiteral("Rovers v United"));
    QCOMPARE(games.value(fields::Location).toString(), QStringLiteral("Riverside Park"));
    const QString ofCopy = QStringLiteral("GameKey = %1").arg(copy);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"), ofCopy), 0);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_sanctions"), ofCopy), 0);

    // The original is untouched, its details with it.
    const QString ofOriginal = QStringLiteral("GameKey = %1").arg(original);
    QVERIFY(m_fixture->data()->LocateGameByKey(original));
    QCOMPARE(games.value(fields::GameTime).toTime(), time);
    QCOMPARE(games.value(fields::GameDate).toDate(), date);
    QCOMPARE(games.value(QStringLiteral("FeePaid")).toBool(), true);
    QCOMPARE(games.value(QStringLiteral("FeePaidDate")).toDate(), QDate(2026, 12, 20));
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"), ofOriginal), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_sanctions"), ofOriginal), 1);
}

void TestCalendarOps::failedCopyWritesNothing()
{
    const QDate friday(2026, 12, 18);
    const int original = m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    m_fixture->execute(QStringLiteral("CREATE TRIGGER refuse_games BEFORE INSERT ON zul_games "
                                      "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    TfrmZULMain &window = startIn(Arrangement::Week, friday);
    watchGameEdit();
    test::whenShown<TfrmDuplicateGame>([](TfrmDuplicateGame *dialog) { dialog->accept(); });
    QVERIFY(openContextMenuAt(eventPointInCell(friday)));
    window.actions().CalendarGameDuplicate->trigger();

    QCOMPARE(m_fixture->messages.size(), 1);
    QCOMPARE(m_fixture->messages.first().first, MessageKind::Error);
    QVERIFY2(m_fixture->messages.first().second.startsWith(QStringLiteral("Error updating table(s): ")),
             qPrintable(m_fixture->messages.first().second));
    QVERIFY(m_editedGames.isEmpty());
    dbengine::Cursor &games = m_fixture->data()->tableGames;
    QCOMPARE(games.state(), dbengine::Cursor::State::Browse);
    QCOMPARE(games.value(fields::GameKey).toInt(), original);
    QCOMPARE(games.recordCount(), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games")), 1);
}

// Printing --------------------------------------------------------------------

void TestCalendarOps::proposedPrintRange_data()
{
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<PrintRange>("expected");
    const QDate selected(2026, 12, 16);
    QTest::newRow("day: the selected day") << Arrangement::Day << PrintRange{selected, selected};
    QTest::newRow("week: the shown days") << Arrangement::Week << PrintRange{QDate(2026, 12, 13), QDate(2026, 12, 19)};
    QTest::newRow("month: the month of the selection")
        << Arrangement::Month << PrintRange{QDate(2026, 12, 1), QDate(2026, 12, 31)};
}

void TestCalendarOps::proposedPrintRange()
{
    QFETCH(Arrangement, arrangement);
    QFETCH(PrintRange, expected);
    QCOMPARE(ProposedPrintRange(arrangement, QDate(2026, 12, 16), QDate(2026, 12, 13), QDate(2026, 12, 19)), expected);
}

void TestCalendarOps::printActionFollowsTheView()
{
    TfrmZULMain &window = m_fixture->start();
    QAction *print = window.actions().Print;
    for (const ViewMode mode : {ViewMode::CalendarDay, ViewMode::Schedule, ViewMode::CalendarMonth,
                                ViewMode::Locations, ViewMode::AllExpenses, ViewMode::CalendarWeek}) {
        window.SetViewMode(mode);
        QCOMPARE(print->isEnabled(), IsCalendarView(mode));
    }
    QVERIFY(window.calendarPanel()->findChild<QToolButton *>(QStringLiteral("PrintButton"))->isEnabled());
}

void TestCalendarOps::sundayFirstWeekPrintsAsOneSundayFirstPage()
{
    m_fixture->addGame({QDate(2026, 12, 13), QStringLiteral("Sunday cup")});
    m_fixture->addGame({QDate(2026, 12, 19), QStringLiteral("Saturday league")});
    m_fixture->addGame({QDate(2026, 12, 20), QStringLiteral("Next week")});
    startIn(Arrangement::Week, QDate(2026, 12, 16));
    useUsFormats();
    calendar()->setFirstDayOfWeek(Qt::Sunday);
    QCOMPARE(calendar()->firstVisibleDate(), QDate(2026, 12, 13));

    const std::optional<ReportDocument> printed = printWith([](TfrmPrintRange *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Print Range"));
        QCOMPARE(dialog->range(), (PrintRange{QDate(2026, 12, 13), QDate(2026, 12, 19)}));
        dialog->grab().save(screenshotPath(QStringLiteral("print_range.png")));
        dialog->accept();
    }, QStringLiteral("printed_week"));
    QVERIFY(printed);
    QCOMPARE(printed->pages.size(), size_t(1));
    const QString text = pdfText(*printed);
    for (const char *expected : {"Pat Official - Game Calendar", "Sunday, December 13, 2026 - Saturday, December 19, 2026",
                                 "Sunday cup", "Saturday league", "Page 1 of 1"})
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Next week")));
    QVERIFY(m_fixture->messages.isEmpty());
    // The format settings went back to their key.
    QVERIFY(SettingsKey(CalendarLinkKey()).contains(QStringLiteral("DateFormat")));
}

void TestCalendarOps::dayPrintsOneDayWithoutAMessage()
{
    const QDate friday(2026, 12, 18);
    m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    startIn(Arrangement::Day, friday);
    useUsFormats();
    calendar()->setSelection({QDateTime(friday, QTime(14, 0)), QDateTime(friday, QTime(14, 30))});

    const std::optional<ReportDocument> printed = printWith([friday](TfrmPrintRange *dialog) {
        QCOMPARE(dialog->range(), (PrintRange{friday, friday}));
        dialog->accept();
    }, QStringLiteral("printed_day"));
    QVERIFY(printed);
    QCOMPARE(printed->pages.size(), size_t(1));
    QCOMPARE(printed->pageSize, QSizeF(8.5, 11.0));
    const QString text = pdfText(*printed);
    QVERIFY2(text.contains(QStringLiteral("Friday, December 18, 2026")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Rovers v United")), qPrintable(text));
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestCalendarOps::reversedRangeIsSwitchedAfterTheMessage()
{
    startIn(Arrangement::Week, QDate(2026, 12, 16));
    useUsFormats();
    // What was open when the message showed.
    QStringList openAtMessage;
    Messages::setAnswerer([&openAtMessage](MessageKind, const QString &text) {
        QWidget *modal = QApplication::activeModalWidget();
        openAtMessage << text + QStringLiteral(" | ") + (modal ? modal->objectName() : QString());
        return true;
    });
    const std::optional<ReportDocument> printed = printWith([](TfrmPrintRange *dialog) {
        dialog->startDateEdit()->setDate(QDate(2026, 12, 22));
        dialog->endDateEdit()->setDate(QDate(2026, 12, 14));
        dialog->accept();
    }, QStringLiteral("printed_weeks_switched"));
    Messages::setAnswerer({});
    QCOMPARE(openAtMessage,
             QStringList{QStringLiteral("The end date you entered is earlier than the start date - switching values. | ")});
    QVERIFY(printed);
    // The weeks of the 14th to the 22nd.
    QCOMPARE(printed->pages.size(), size_t(2));
    const QString text = pdfText(*printed);
    QVERIFY2(text.contains(QStringLiteral("Monday, December 14, 2026 - Sunday, December 20, 2026")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Monday, December 21, 2026 - Sunday, December 27, 2026")), qPrintable(text));
}

QTEST_MAIN(TestCalendarOps)
#include "tst_calendar_ops.moc"
