// Duplicating a game from the calendar (the proposals, the dialog, the copy
// written or nothing written) and printing a range of the calendar through
// the real window, read back from the printed PDF.

#include "calendar_window.h"

#include "database/table_names.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/settings_key.h"
#include "foundation/single_instance.h"
#include "main/calendar_panel.h"
#include "main/editors/zul_duplicate_game.h"
#include "main/grid_panel.h"
#include "platform/grid/grid_view.h"
#include "platform/report/report_preview_window.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

using namespace zul;
using scheduler::Arrangement;

// Drives the calendar window as a user would, in two groups of tests: copying a game and printing
// a range. The proposed time and the proposed range are checked on their own from tables of rows.
// The window tests store the games they need, open the window at a date and give a handler for the
// dialog before the step that opens it, because that step returns after the dialog has closed.
// Results are read from the database, the games cursor and the text of the printed PDF. The three
// types declared here are carried as columns of data rows, which Qt's meta-type system must know.
Q_DECLARE_METATYPE(scheduler::Arrangement)
Q_DECLARE_METATYPE(zul::DuplicatePlacement::Mode)
Q_DECLARE_METATYPE(zul::PrintRange)

class TestGameCopyAndCalendarPrint : public CalendarTestBase
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots, and a failed check in it keeps them from
    // running.
    void initTestCase();
    // QtTest calls init and cleanup around every test function, and around each data row of one,
    // so a row starts with a window of its own.
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // A slot whose name ends in _data supplies the rows for the slot of the same name without the
    // ending. Renaming one without the other loses the rows.
    void nextHalfHour_data();
    void nextHalfHour();
    void duplicateDialogRemembersBothValues();
    void duplicate_data();
    void duplicate();
    void failedCopyWritesNothing();

    void proposedPrintRange_data();
    void proposedPrintRange();
    void sundayFirstWeekPrintsAsOneSundayFirstPage();
    void dayPrintsOneDayWithoutAMessage();
    void reversedRangeIsSwitchedAfterTheMessage();
    void titleNamesTheUser_data();
    void titleNamesTheUser();
};

// Takes the instance lock under the application's name before a window is started, and stops the
// run if another process already holds it.
void TestGameCopyAndCalendarPrint::initTestCase()
{
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
}

// Duplication -----------------------------------------------------------------

void TestGameCopyAndCalendarPrint::nextHalfHour_data()
{
    // The rule behind the rows: a full hour stays, minutes 1 to 29 go to the half hour, and
    // minutes 30 to 59 go to the next full hour. So 20:10 gives 20:30, while 20:30 gives 21:00.
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QTime>("proposed");
    QTest::newRow("8:45 PM") << QTime(20, 45) << QTime(21, 0);
    QTest::newRow("8:30 PM, half past itself") << QTime(20, 30) << QTime(21, 0);
    QTest::newRow("8:00 PM, a full hour stays") << QTime(20, 0) << QTime(20, 0);
    QTest::newRow("8:10 PM") << QTime(20, 10) << QTime(20, 30);
    QTest::newRow("8:01 AM") << QTime(8, 1) << QTime(8, 30);
    // The time moves by whole minutes: 8:59:30 moves on by one minute and keeps its 30 seconds.
    QTest::newRow("seconds stay") << QTime(8, 59, 30) << QTime(9, 0, 30);
    QTest::newRow("midnight") << QTime(0, 0) << QTime(0, 0);
    QTest::newRow("11:10 PM") << QTime(23, 10) << QTime(23, 30);
    // The next full hour would be midnight, which as a bare time would lie before the end it was
    // worked out from. From 23:30 on, the end itself is therefore proposed, whereas 23:10 can
    // still move to 23:30.
    QTest::newRow("11:30 PM stays on its day") << QTime(23, 30) << QTime(23, 30);
    QTest::newRow("11:59 PM stays on its day") << QTime(23, 59) << QTime(23, 59);
}

void TestGameCopyAndCalendarPrint::nextHalfHour()
{
    QFETCH(QTime, end);
    QFETCH(QTime, proposed);
    QCOMPARE(NextHalfHour(end), proposed);
}

// Switches the dialog back and forth between its two modes. Only one of the two editors is visible
// at a time, yet each must keep what was entered in it while the other is showing.
void TestGameCopyAndCalendarPrint::duplicateDialogRemembersBothValues()
{
    useUsFormats();
    // The two arguments are the proposals: the time editor starts at 21:00 and the date editor at
    // December 19.
    TfrmDuplicateGame dialog(QTime(21, 0), QDate(2026, 12, 19));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Duplicate Game"));
    QVERIFY(dialog.sameDateButton()->isChecked());
    QCOMPARE(dialog.valueLabel()->text(), QStringLiteral("New Time"));
    QVERIFY(dialog.timeEdit()->isVisible());
    dialog.grab().save(screenshotPath(QStringLiteral("duplicate_game.png")));

    // Neither 21:15 nor December 26 equals its proposal, so a dialog that went back to the
    // proposals on a mode change would fail the later checks.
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
    // The placement carries both values whatever the mode. The mode tells the caller which one
    // applies, so the 21:15 entered earlier is still there although the date is the one in use.
    const DuplicatePlacement placement = dialog.placement();
    QCOMPARE(placement.mode, DuplicatePlacement::Mode::SameTimeDifferentDate);
    QCOMPARE(placement.newTime, QTime(21, 15));
    QCOMPARE(placement.newDate, QDate(2026, 12, 26));
}

void TestGameCopyAndCalendarPrint::duplicate_data()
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
    // 19:00 plus 105 minutes ends at 20:45, so 21:00 is proposed. The copy keeps the duration and
    // ends at 22:45.
    QTest::newRow("same date at the proposed time")
        << friday << QTime(19, 0) << 105 << QTime(21, 0) << Mode::SameDateDifferentTime << QTime() << QDate()
        << QDateTime(friday, QTime(21, 0)) << QDateTime(friday, QTime(22, 45));
    // The game ends at 20:00, a full hour, so that is the proposed time. In this mode it is not
    // used: the copy stays at 19:00 and moves to the day after the original.
    QTest::newRow("same time on the proposed date")
        << friday << QTime(19, 0) << 60 << QTime(20, 0) << Mode::SameTimeDifferentDate << QTime() << QDate()
        << QDateTime(friday.addDays(1), QTime(19, 0)) << QDateTime(friday.addDays(1), QTime(20, 0));
    // The copy's year differs from the original's, which also makes this the row that reaches the
    // check of the yearly list in the test.
    QTest::newRow("a date in the next year")
        << QDate(2026, 12, 31) << QTime(19, 0) << 60 << QTime(20, 0) << Mode::SameTimeDifferentDate << QTime()
        << QDate(2027, 1, 9) << QDateTime(QDate(2027, 1, 9), QTime(19, 0)) << QDateTime(QDate(2027, 1, 9), QTime(20, 0));
    // The original ends at 21:30, which proposes 22:00, but the row enters 23:30 instead. With 90
    // minutes the copy ends at 1:00 on Saturday, so its end cannot be built from the game date
    // alone.
    QTest::newRow("a late copy ends the next day")
        << friday << QTime(20, 0) << 90 << QTime(22, 0) << Mode::SameDateDifferentTime << QTime(23, 30) << QDate()
        << QDateTime(friday, QTime(23, 30)) << QDateTime(friday.addDays(1), QTime(1, 0));
}

// Copies a paid game that has an expense and a sanction. The copy must take over the game's own
// details, but not its payment or its related records, and the original must stay as it was.
void TestGameCopyAndCalendarPrint::duplicate()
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
    // Answers the question about editing the new game with yes. The question comes after the copy
    // is written, so the answer has to be queued beforehand.
    m_fixture->script.answer({true});  // edit the new game
    TfrmZULMain &window = startIn(Arrangement::Week, date);
    dbengine::Cursor &games = m_fixture->data()->tableGames;
    QVERIFY(m_fixture->data()->LocateGameByKey(original));
    games.edit();
    // The paid date is set through the cursor, so that there is a date which the copy has to
    // clear.
    games.setValue(QStringLiteral("FeePaidDate"), QDate(2026, 12, 20));
    games.post();
    watchGameEdit();

    // Runs while the dialog is open. The proposals are compared before anything is entered, since
    // the entries overwrite them.
    test::whenShown<TfrmDuplicateGame>([&](TfrmDuplicateGame *dialog) {
        QCOMPARE(dialog->timeEdit()->time(), proposedTime);
        QCOMPARE(dialog->dateEdit()->date(), date.addDays(1));
        // The dialog opens in the same-date mode, so a click is needed only for the other one.
        if (mode == DuplicatePlacement::Mode::SameTimeDifferentDate)
            QTest::mouseClick(dialog->sameTimeButton(), Qt::LeftButton);
        if (newTime.isValid())
            dialog->timeEdit()->setTime(newTime);
        if (newDate.isValid())
            dialog->dateEdit()->setDate(newDate);
        dialog->accept();
    });
    QVERIFY(openContextMenuAt(eventPointInCell(date)));
    // Returns after the dialog and the question have been dealt with, which is why the results can
    // be read right below.
    window.actions().CalendarGameDuplicate->trigger();

    QCOMPARE(m_fixture->script.texts(), QStringList{QStringLiteral("Would you like to edit the new game?")});
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games")), 2);
    QCOMPARE(m_editedGames.size(), 1);
    const int copy = m_editedGames.first();
    QVERIFY(copy != original);

    // Read before the cursor is moved: the copy must already be the current record when the
    // command ends.
    QCOMPARE(games.value(fields::GameKey).toInt(), copy);
    QVERIFY(m_fixture->data()->LocateGameByKey(copy));
    QCOMPARE(games.value(fields::GameDate).toDate(), start.date());
    QCOMPARE(games.value(QStringLiteral("GameYear")).toInt(), start.date().year());
    QCOMPARE(games.value(fields::GameTime).toTime(), start.time());
    QCOMPARE(games.value(QStringLiteral("StartTime")).toDateTime(), start);
    QCOMPARE(games.value(QStringLiteral("EndTime")).toDateTime(), end);
    QCOMPARE(games.value(QStringLiteral("Duration")).toInt(), duration);
    // Payment does not carry over, neither the flag nor its date, but the amount of the fee does.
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

    // A copy in another year is one of that year's games.
    if (start.date().year() != date.year()) {
        // The list of the current year follows the clock, so the clock is moved into the copy's
        // year. The original belongs to 2026, which leaves the copy as the single row for 2027.
        Clock::setFixedNow(QDateTime(start.date(), QTime(9, 0)));
        window.SetViewMode(ViewMode::CurrentYearGames);
        const QList<grid::GridRow> rows = window.gamesPanel()->grid()->shownRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().key.toInt(), copy);
    }

    // The original is untouched, its details with it.
    const QString ofOriginal = QStringLiteral("GameKey = %1").arg(original);
    // The cursor still stands on the copy, so the original has to be located before its fields are
    // read.
    QVERIFY(m_fixture->data()->LocateGameByKey(original));
    QCOMPARE(games.value(fields::GameTime).toTime(), time);
    QCOMPARE(games.value(fields::GameDate).toDate(), date);
    QCOMPARE(games.value(QStringLiteral("FeePaid")).toBool(), true);
    QCOMPARE(games.value(QStringLiteral("FeePaidDate")).toDate(), QDate(2026, 12, 20));
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"), ofOriginal), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_sanctions"), ofOriginal), 1);
}

void TestGameCopyAndCalendarPrint::failedCopyWritesNothing()
{
    const QDate friday(2026, 12, 18);
    const int original = m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    // The trigger comes after the original is stored, because it refuses every later insert into
    // the games table, the copy's included.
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
    // After the refusal the cursor must be out of its insert state and back on the original, with
    // no half-made record left in it.
    QCOMPARE(games.state(), dbengine::Cursor::State::Browse);
    QCOMPARE(games.value(fields::GameKey).toInt(), original);
    QCOMPARE(games.recordCount(), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games")), 1);
}

// Printing --------------------------------------------------------------------

void TestGameCopyAndCalendarPrint::proposedPrintRange_data()
{
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<PrintRange>("expected");
    const QDate selected(2026, 12, 16);
    // December 16, 2026 is a Wednesday. A day view proposes that day alone, a week view the
    // visible days from the 13th to the 19th, and a month view the whole of December, even though
    // the test passes the same visible days each time.
    QTest::newRow("day: the selected day") << Arrangement::Day << PrintRange{selected, selected};
    QTest::newRow("week: the shown days") << Arrangement::Week << PrintRange{QDate(2026, 12, 13), QDate(2026, 12, 19)};
    QTest::newRow("month: the month of the selection")
        << Arrangement::Month << PrintRange{QDate(2026, 12, 1), QDate(2026, 12, 31)};
}

void TestGameCopyAndCalendarPrint::proposedPrintRange()
{
    QFETCH(Arrangement, arrangement);
    QFETCH(PrintRange, expected);
    QCOMPARE(ProposedPrintRange(arrangement, QDate(2026, 12, 16), QDate(2026, 12, 13), QDate(2026, 12, 19)), expected);
}

// The week must be laid out from the calendar's own first day. Counted from Monday, December 13
// would fall in the week before and the same range would need two pages.
void TestGameCopyAndCalendarPrint::sundayFirstWeekPrintsAsOneSundayFirstPage()
{
    m_fixture->addGame({QDate(2026, 12, 13), QStringLiteral("Sunday cup")});
    m_fixture->addGame({QDate(2026, 12, 19), QStringLiteral("Saturday league")});
    // December 20 is the first day after the range, so this game shows whether the end date is
    // kept.
    m_fixture->addGame({QDate(2026, 12, 20), QStringLiteral("Next week")});
    startIn(Arrangement::Week, QDate(2026, 12, 16));
    useUsFormats();
    calendar()->setFirstDayOfWeek(Qt::Sunday);
    QCOMPARE(calendar()->firstVisibleDate(), QDate(2026, 12, 13));

    const std::optional<ReportDocument> printed = printWith([](TfrmPrintRange *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Print Range"));
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments.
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

void TestGameCopyAndCalendarPrint::dayPrintsOneDayWithoutAMessage()
{
    const QDate friday(2026, 12, 18);
    m_fixture->addGame({friday, QStringLiteral("Rovers v United")});
    startIn(Arrangement::Day, friday);
    useUsFormats();
    // Half an hour is selected, yet the proposed range is the whole day: only the date of the
    // selection counts.
    calendar()->setSelection({QDateTime(friday, QTime(14, 0)), QDateTime(friday, QTime(14, 30))});

    const std::optional<ReportDocument> printed = printWith([friday](TfrmPrintRange *dialog) {
        QCOMPARE(dialog->range(), (PrintRange{friday, friday}));
        dialog->accept();
    }, QStringLiteral("printed_day"));
    QVERIFY(printed);
    QCOMPARE(printed->pages.size(), size_t(1));
    // 8.5 by 11 is US Letter in upright position.
    QCOMPARE(printed->pageSize, QSizeF(8.5, 11.0));
    const QString text = pdfText(*printed);
    QVERIFY2(text.contains(QStringLiteral("Friday, December 18, 2026")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Rovers v United")), qPrintable(text));
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestGameCopyAndCalendarPrint::reversedRangeIsSwitchedAfterTheMessage()
{
    startIn(Arrangement::Week, QDate(2026, 12, 16));
    useUsFormats();
    // What was open when the message showed.
    QStringList openAtMessage;
    // Stands in for the message box and notes which modal window was active at that moment. It
    // holds a reference to a local list, so it has to be taken out again before the test ends.
    Messages::setAnswerer([&openAtMessage](MessageKind, const QString &text) {
        QWidget *modal = QApplication::activeModalWidget();
        openAtMessage << text + QStringLiteral(" | ") + (modal ? modal->objectName() : QString());
        return true;
    });
    const std::optional<ReportDocument> printed = printWith([](TfrmPrintRange *dialog) {
        // Enters the 22nd as the start and the 14th as the end. The range becomes the 14th to the
        // 22nd, and the printout fills it up to whole weeks: 14 to 20 and 21 to 27.
        dialog->startDateEdit()->setDate(QDate(2026, 12, 22));
        dialog->endDateEdit()->setDate(QDate(2026, 12, 14));
        dialog->accept();
    }, QStringLiteral("printed_weeks_switched"));
    Messages::setAnswerer({});
    // The expected text stops at the separator, so no modal window with a name was open when the
    // message appeared.
    QCOMPARE(openAtMessage,
             QStringList{QStringLiteral("The end date you entered is earlier than the start date - switching values. | ")});
    QVERIFY(printed);
    // The weeks of the 14th to the 22nd.
    QCOMPARE(printed->pages.size(), size_t(2));
    const QString text = pdfText(*printed);
    QVERIFY2(text.contains(QStringLiteral("Monday, December 14, 2026 - Sunday, December 20, 2026")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Monday, December 21, 2026 - Sunday, December 27, 2026")), qPrintable(text));
}

void TestGameCopyAndCalendarPrint::titleNamesTheUser_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("title");
    QTest::newRow("named") << QStringLiteral("Pat Official") << QStringLiteral("Pat Official - Game Calendar");
    // No name: no dangling separator before the title.
    QTest::newRow("empty") << QString() << QStringLiteral("Game Calendar");
    // A name made of blanks counts as no name.
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("Game Calendar");
}

void TestGameCopyAndCalendarPrint::titleNamesTheUser()
{
    QFETCH(QString, userName);
    QFETCH(QString, title);
    startIn(Arrangement::Week, QDate(2026, 12, 16));
    useUsFormats();
    // The name is set once the window is open and before printing, so the title has to be put
    // together at the time of printing.
    Config().UserName = userName;
    const std::optional<ReportDocument> printed =
        printWith([](TfrmPrintRange *dialog) { dialog->accept(); }, QStringLiteral("printed_title"));
    QVERIFY(printed);
    const QString text = pdfText(*printed);
    // The text must begin with the title. A mere search would also find it behind a leftover
    // separator.
    QVERIFY2(text.startsWith(title + QStringLiteral(" Monday, December 14, 2026")), qPrintable(text));
}

// Supplies the main function with a QApplication, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestGameCopyAndCalendarPrint)
#include "tst_calendar_copy_print.moc"
