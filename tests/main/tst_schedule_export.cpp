/*
 * Writes games to calendar files and reads them back with the program's own reader, so the checks
 * look at entries and not at raw text. The first tests call the writer directly with different
 * scopes, one lets a keeper rewrite a file as the games table changes, and the last goes through
 * the export dialog of the main window. Games are put in through the fixture before the data
 * module or the window is opened. Each file lives in a temporary folder that disappears at the end
 * of its test.
 */
#include "foundation/single_instance.h"
#include "main/schedule/schedule_file.h"
#include "main/schedule/zul_export_schedule.h"
#include "main_fixture.h"
#include "platform/ical/ical_reader.h"
#include "tests/shared/file_bytes.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace zul;

namespace {

// A read error is returned inside the result and not raised here, so tests that need the reason
// look at ok() and error themselves.
ical::CalendarReadResult ReadBack(const QString &path)
{
    return ical::ReadCalendar(test::contentOf(path));
}

// Keeps the order of the file, so comparing with a list also checks how the games are sorted.
QStringList Summaries(const ical::CalendarReadResult &read)
{
    QStringList summaries;
    for (const ical::CalendarEntry &entry : read.entries)
        summaries << entry.summary;
    return summaries;
}

} // namespace

// The games written as a calendar file that other calendars import.
class ScheduleExportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gamesBecomeAppointments();
    void scopes_data();
    void scopes();
    void keptFileFollowsChanges();
    void unwritableFileIsReported();
    void exportFromTheMainWindow();
};

void ScheduleExportTest::initTestCase()
{
    // The main window runs as the first copy of the main program.
    CreateInstanceLock(QStringLiteral("zul_main"));
}

void ScheduleExportTest::gamesBecomeAppointments()
{
    MainFixture fixture;
    fixture.addLocation(QStringLiteral("Riverside Park"));
    // The start is chosen so that the game runs past midnight: 23:30 plus 90 minutes ends at 1:00
    // on the next day, 7 March.
    const int key = fixture.addGame({QDate(2027, 3, 6), QStringLiteral("Soccer U12 Boys"), false, 85.0,
                                     QStringLiteral("Soccer"), QTime(23, 30), 90});
    // There is no WHERE clause, so every game is changed; here that is the single one added above.
    fixture.execute(QStringLiteral("UPDATE zul_games SET Home = 'Central', Visitor = 'North'"));
    TDataMod &data = fixture.openData();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("games.ics"));
    // An empty scope sets neither a list of games nor a first day, and so takes in every game.
    const ScheduleWriteResult written = WriteScheduleFile(data, {}, path);
    QVERIFY2(written.ok(), qPrintable(written.error));
    QCOMPARE(written.games, 1);

    const ical::CalendarReadResult read = ReadBack(path);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.entries.size(), 1);
    const ical::CalendarEntry &game = read.entries.first();
    // The identifier depends on the game's key, which is how a calendar can recognise the same
    // game in a later file.
    QCOMPARE(game.uid, ScheduleUid(key));
    QCOMPARE(game.start, QDateTime(QDate(2027, 3, 6), QTime(23, 30)));
    QCOMPARE(game.end, QDateTime(QDate(2027, 3, 7), QTime(1, 0)));
    QCOMPARE(game.summary, QStringLiteral("Soccer U12 Boys"));
    // Only the start is compared: the name must come first and be followed by more of the address.
    QVERIFY2(game.location.startsWith(QStringLiteral("Riverside Park, ")), qPrintable(game.location));
    QVERIFY(game.description.contains(QStringLiteral("Home: Central\nVisitor: North\nPosition: Referee")));
    // Label and amount are looked for separately, which leaves open how the currency is written
    // between them.
    QVERIFY2(game.description.contains(QStringLiteral("Fee: ")) && game.description.contains(QStringLiteral("85.00")),
             qPrintable(game.description));
}

void ScheduleExportTest::scopes_data()
{
    QTest::addColumn<QList<int>>("view"); // indexes of the games a view shows; empty: no view
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QStringList>("games");

    QTest::newRow("every game") << QList<int>() << QDate()
                                << QStringList{"Autumn paid", "Winter unpaid", "Spring unpaid"};
    // The indexes refer to the order in which the test adds its games: 0 is spring, 1 autumn and 2
    // winter. The expected lists are sorted by date instead, so 0 and 2 come back as winter, then
    // spring.
    QTest::newRow("a view's games") << QList<int>{0, 2} << QDate() << QStringList{"Winter unpaid", "Spring unpaid"};
    QTest::newRow("from a day on") << QList<int>() << QDate(2027, 1, 15)
                                   << QStringList{"Winter unpaid", "Spring unpaid"};
    // The first day is included: a game on 2 April is still written when the scope starts on 2
    // April.
    QTest::newRow("from the day of a game") << QList<int>() << QDate(2027, 4, 2) << QStringList{"Spring unpaid"};
    // Both limits apply together. The view holds autumn and winter, but the autumn game of October
    // 2026 lies before the first day.
    QTest::newRow("a view, from a day on") << QList<int>{1, 2} << QDate(2027, 1, 1) << QStringList{"Winter unpaid"};
}

void ScheduleExportTest::scopes()
{
    QFETCH(QList<int>, view);
    QFETCH(QDate, from);
    QFETCH(QStringList, games);

    MainFixture fixture;
    // The entries of a braced list are evaluated from left to right, so the position in the array
    // is the index used in the rows.
    const int keys[] = {fixture.addGame({QDate(2027, 4, 2), QStringLiteral("Spring unpaid")}),
                        fixture.addGame({QDate(2026, 10, 3), QStringLiteral("Autumn paid"), true}),
                        fixture.addGame({QDate(2027, 1, 20), QStringLiteral("Winter unpaid")})};
    TDataMod &data = fixture.openData();

    ScheduleScope scope;
    if (!view.isEmpty()) {
        // The set is created only for rows that name games. Left unset it means no restriction,
        // which is not the same as a set without games.
        scope.games.emplace();
        for (const int index : view)
            scope.games->insert(keys[index]);
    }
    // An invalid date stands for "no first day" and leaves the limit unset.
    if (from.isValid())
        scope.from = from;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("games.ics"));
    const ScheduleWriteResult written = WriteScheduleFile(data, scope, path);
    QVERIFY2(written.ok(), qPrintable(written.error));
    QCOMPARE(written.games, games.size());
    QCOMPARE(Summaries(ReadBack(path)), games);
}

void ScheduleExportTest::keptFileFollowsChanges()
{
    MainFixture fixture;
    const int first = fixture.addGame({QDate(2027, 4, 2), QStringLiteral("Opening day")});
    fixture.addGame({QDate(2027, 4, 9), QStringLiteral("Second week")});
    TDataMod &data = fixture.openData();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("subscribed.ics"));
    ScheduleFileKeeper keeper(data);
    // Connected before the keeper starts, so that no rewrite goes unnoticed.
    QSignalSpy rewritten(&keeper, &ScheduleFileKeeper::rewritten);
    keeper.keep(KeptScheduleFile{path, QDate(2027, 1, 1)});

    // An edit through the engine reaches the file shortly after.
    QVERIFY(data.tableGames.locate(QStringLiteral("GameKey"), first));
    // The change goes through the table's edit and post, not through SQL, since it is the table
    // the keeper has to notice.
    data.tableGames.edit();
    data.tableGames.setValue(QStringLiteral("Description"), QStringLiteral("Opening day, moved"));
    data.tableGames.post();
    // wait() needs a signal that arrives while it runs, so the file is rewritten from the event
    // loop after post() has returned. It ends as soon as the signal comes; the 10 seconds are only
    // the limit.
    QVERIFY(rewritten.wait(10000));
    QCOMPARE(Summaries(ReadBack(path)), (QStringList{"Opening day, moved", "Second week"}));

    // A deleted game leaves the file as well.
    QVERIFY(data.tableGames.locate(QStringLiteral("GameKey"), first));
    // Deletes the record the cursor stands on, so the game has to be located anew before this.
    data.tableGames.deleteRecord();
    QVERIFY(rewritten.wait(10000));
    QCOMPARE(Summaries(ReadBack(path)), QStringList{"Second week"});

    // Stopped, the file stays as it is.
    keeper.keep(std::nullopt);
    // Only "Second week" is left, so the first record is that game, and its old name in the file
    // shows that nothing was written.
    data.tableGames.first();
    data.tableGames.edit();
    data.tableGames.setValue(QStringLiteral("Description"), QStringLiteral("Not kept"));
    data.tableGames.post();
    // Here the wait has to run out. It proves something only as long as 2.5 seconds exceed the
    // delay with which the keeper writes.
    QVERIFY(!rewritten.wait(2500));
    QCOMPARE(Summaries(ReadBack(path)), QStringList{"Second week"});
}

void ScheduleExportTest::unwritableFileIsReported()
{
    MainFixture fixture;
    fixture.addGame({QDate(2027, 4, 2), QStringLiteral("Opening day")});
    TDataMod &data = fixture.openData();

    // A folder where the file should be: nothing is written, and the reason is given.
    QTemporaryDir folder;
    // The path of an existing folder can't be opened as a file, which makes the write fail on any
    // platform without changing access rights.
    const ScheduleWriteResult written = WriteScheduleFile(data, {}, folder.path());
    QVERIFY(!written.ok());
    QVERIFY(!written.error.isEmpty());
    QVERIFY(QFileInfo(folder.path()).isDir());
}

void ScheduleExportTest::exportFromTheMainWindow()
{
    MainFixture fixture;
    // The third value marks this game as paid, so the fee due view set below shows only the winter
    // game.
    fixture.addGame({QDate(2026, 10, 3), QStringLiteral("Autumn paid"), true});
    fixture.addGame({QDate(2027, 1, 20), QStringLiteral("Winter unpaid")});
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    window.SetViewMode(ViewMode::GameFeeDue);

    QTemporaryDir folder;
    // Given without a suffix on purpose: the file is looked for under "due.ics", so the dialog has
    // to add the suffix.
    const QString path = folder.filePath(QStringLiteral("due"));
    test::whenShown<TfrmExportSchedule>([&](TfrmExportSchedule *dialog) {
        // The view's games by default; a view is no calendar to subscribe to.
        QVERIFY(dialog->rbCurrentView->isChecked());
        QVERIFY(!dialog->cbKeepCurrent->isEnabled());
        dialog->edFile->setText(path);
        dialog->accept();
    });
    window.findChild<QAction *>(QStringLiteral("ScheduleExport"))->trigger();

    // Checked first because last() may not be called on an empty list.
    QVERIFY(!fixture.messages.isEmpty());
    QCOMPARE(Summaries(ReadBack(path + QStringLiteral(".ics"))), QStringList{"Winter unpaid"});
    QCOMPARE(fixture.messages.last().second, QStringLiteral("1 game was written to %1.").arg(path + ".ics"));

    // From a day on, kept current: stored for the next run.
    test::whenShown<TfrmExportSchedule>([&](TfrmExportSchedule *dialog) {
        // The day lies before both games, so the paid one is written too: this scope no longer
        // follows the view. It is also the choice with which the file can be kept current.
        dialog->rbFromDate->setChecked(true);
        dialog->edFromDate->setDate(QDate(2026, 1, 1));
        dialog->cbKeepCurrent->setChecked(true);
        // The suffix is already there this time and must not be added twice, as the file is read
        // back under the same name.
        dialog->edFile->setText(path + QStringLiteral(".ics"));
        dialog->accept();
    });
    window.findChild<QAction *>(QStringLiteral("ScheduleExport"))->trigger();
    QCOMPARE(Summaries(ReadBack(path + QStringLiteral(".ics"))), (QStringList{"Autumn paid", "Winter unpaid"}));
    const std::optional<KeptScheduleFile> kept = KeptScheduleFile::load();
    // load() gives an empty optional when nothing is stored, so this comes before the members are
    // read.
    QVERIFY(kept);
    QCOMPARE(kept->path, path + QStringLiteral(".ics"));
    // The stored day is optional itself, and QCOMPARE wants the same type on both sides, so the
    // expected date is wrapped.
    QCOMPARE(kept->from, std::optional(QDate(2026, 1, 1)));
}

QTEST_MAIN(ScheduleExportTest)
#include "tst_schedule_export.moc"
