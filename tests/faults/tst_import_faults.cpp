/*
 * Drives an import into a database where a trigger raises an error at a chosen point, and checks
 * that the whole import is undone. Each data row picks the trigger and says whether an earlier
 * import has already succeeded. The test then plans a second calendar, chooses its games, writes
 * it, and compares the table rows taken before the write with those found after it.
 */
#include "main/import/import_file.h"
#include "main/import/import_plan.h"
#include "main/import/import_writer.h"
#include "platform/dbengine/query.h"
#include "tests/shared/file_bytes.h"
#include "tests/shared/reference_rows.h"
#include "tests/shared/test_database.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zul;

namespace {

const QString kSource = QStringLiteral("Valley Referees");

// The lines in `more` sit directly before END:VEVENT, so each must bring its own CRLF.
QByteArray Event(const QByteArray &uid, const QByteArray &start, const QByteArray &more = {})
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + start + "\r\nDURATION:PT1H\r\nSUMMARY:Lions vs Tigers\r\n"
           "LOCATION:Riverside Park\r\n" + more + "END:VEVENT\r\n";
}

QByteArray Calendar(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Assigner//EN\r\n" + events + "END:VCALENDAR\r\n";
}

} // namespace

// An import that fails half-way writes nothing: not the games added before
// the failure, nor the venues, sports, links or deletions of the same import.
class ImportFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void failureMidImportWritesNothing_data();
    void failureMidImportWritesNothing();
};

void ImportFaultsTest::failureMidImportWritesNothing_data()
{
    QTest::addColumn<bool>("importedBefore"); // the links table exists already
    QTest::addColumn<QString>("trigger");

    // The count is taken before the row goes in: an empty table accepts three games and refuses
    // the fourth. Games left by an earlier import count too.
    const QString thirdGame = QStringLiteral(
        "CREATE TRIGGER fail_import BEFORE INSERT ON zul_games WHEN (SELECT count(*) FROM zul_games) >= 3 "
        "BEGIN SELECT RAISE(ABORT, 'the disk failed'); END");
    // CREATE TRIGGER needs its table to exist, so this one is paired only with importedBefore =
    // true. It lets the links of other events pass and stops at n3, the last event of the
    // calendar.
    const QString link = QStringLiteral(
        "CREATE TRIGGER fail_import BEFORE INSERT ON zul_import_links WHEN NEW.UID = 'n3' "
        "BEGIN SELECT RAISE(ABORT, 'the disk failed'); END");
    // Fires only when a stored game is changed, so it needs the earlier import that o1 is then
    // moved from.
    const QString movedGame = QStringLiteral(
        "CREATE TRIGGER fail_import BEFORE UPDATE ON zul_games "
        "BEGIN SELECT RAISE(ABORT, 'the disk failed'); END");
    QTest::newRow("first import, third game") << false << thirdGame;
    QTest::newRow("next import, moved game") << true << movedGame;
    QTest::newRow("next import, third game") << true << thirdGame;
    QTest::newRow("next import, last link") << true << link;
}

void ImportFaultsTest::failureMidImportWritesNothing()
{
    QFETCH(bool, importedBefore);
    QFETCH(QString, trigger);

    QTemporaryDir folder;
    // Declared after the folder, so the database is closed before the folder is deleted.
    const std::unique_ptr<dbengine::Database> db = test::OpenDataModelDatabase(folder.path());
    test::AddSport(*db, QStringLiteral("Soccer"));
    test::AddLocation(*db, QStringLiteral("Riverside Park"));
    // Plans against the database as it is at the time of the call, so the second plan must be made
    // after the first import is written.
    const auto plan = [&](const QByteArray &calendar) {
        const QString path = folder.filePath(QStringLiteral("schedule.ics"));
        if (!test::writeFile(path, calendar))
            qFatal("cannot write the calendar");
        return PlanImport(*db, kSource, ReadImportFile(path).events, {QStringLiteral("Soccer"), QString(), 60});
    };
    if (importedBefore) {
        const ImportReport first = WriteImport(*db, plan(Calendar(Event("o1", "20270306T100000")
                                                                  + Event("o2", "20270313T100000"))));
        QCOMPARE(first.added, 2);
    }
    // Comes before the rows are recorded, so the failed import is the only thing that could make
    // the two lists differ.
    test::InsertRow(*db, trigger);
    const QStringList before = test::TableRows(*db);

    // A moved game, a cancelled one, three new ones with a venue and a sport
    // to create.
    ImportPlan next = plan(Calendar(
        Event("o1", "20270307T100000") + Event("o2", "20270313T100000", "STATUS:CANCELLED\r\n")
        + Event("n1", "20270320T100000") + Event("n2", "20270327T100000", "DESCRIPTION:Sport: Basketball\r\n")
        + Event("n3", "20270403T100000", "LOCATION:Oak Hall\r\n")));
    // Taken by reference, since the choice has to land in the plan itself and not in a copy.
    for (PlannedGame &game : next.games)
        game.chosen = game.choosable();
    const ImportReport report = WriteImport(*db, next);
    QVERIFY(!report.ok());
    // Finding the trigger's own text shows that the injected error stopped the import, not an
    // earlier problem that would also leave the tables unchanged.
    QVERIFY2(report.error.contains(QStringLiteral("the disk failed")), qPrintable(report.error));
    QVERIFY2(report.text().startsWith(QStringLiteral("No games were imported.")), qPrintable(report.text()));
    QCOMPARE(report.added, 0);
    QCOMPARE(test::TableRows(*db), before);
}

QTEST_GUILESS_MAIN(ImportFaultsTest)
#include "tst_import_faults.moc"
