// The start sequence in the test process against the mishaps that used to
// cost the official their records: a database name in the settings that is
// not the schema's, a database that another program holds, a missing
// database file beside its backups, a schema file that lacks a table, and
// housekeeping (backup, optimisation) that fails.

#include "tests/shared/db_fixture.h"

#include "database/db_utils.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/query.h"
#include "platform/dbengine/sqlite_access.h"
#include "start/start_sequence.h"
#include "tests/shared/file_bytes.h"
#include "tests/shared/restore_answer.h"

#include <QApplication>
#include <QDomDocument>
#include <QtTest>

using namespace zul;

namespace {

using test::contentOf;
using test::writeFile;

} // namespace

// Every test starts from the installation that init builds: 40 sports, an exported schema file,
// the required program files, and settings under which neither backup nor optimisation is due. A
// test then upsets something, calls run, and checks the messages and the number of sports left.
class TestStartFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Qt Test calls this after a failed test too, so the answerer pointing into m_fx is removed in
    // that case as well.
    void cleanup() { m_fx.tearDown(); }
    void databaseNameOfTheSchemaHolds_data();
    void databaseNameOfTheSchemaHolds();
    void databaseInUseStopsWithoutRestoring();
    void failingHousekeepingDoesNotStopTheStart();
    void missingDatabaseOffersTheNewestBackup_data();
    void missingDatabaseOffersTheNewestBackup();
    void schemaWithoutATableIsDamaged();

private:
    QString databaseFile() const { return dbengine::Database::filePathFor(m_fx.dataFolder(), "ZUL"); }
    void addSports(int count, int first = 0) const;
    int sportCount() const;
    bool run();

    test::DbFixture m_fx;
};

void TestStartFaults::init()
{
    m_fx.setUp();
    m_fx.createDatabase();
    m_fx.exportSchema();
    // Files already present are left alone, so the schema exported just above cannot be
    // overwritten by the filler text.
    for (const QString &entry : RequiredFiles()) {
        if (!QFileInfo::exists(ProgramFolder() + entry))
            QVERIFY(writeFile(ProgramFolder() + entry, "installed"));
    }
    Config().AutomaticUpdate = false;
    Config().AutomaticBackup = true;
    Config().AutomaticBackupFrequency = 7;
    Config().AutomaticBackupNumFiles = 3;
    // One day of the seven has passed, so no backup is due; a test that wants one sets this seven
    // days back. Optimisation works the same way with its 30 days.
    Config().AutomaticBackupLast = test::DbFixture::now().addDays(-1);
    Config().AutomaticOptimize = true;
    Config().AutomaticOptimizeFrequency = 30;
    Config().AutomaticOptimizeLast = test::DbFixture::now().addDays(-1);
    // setUp filled this list; it is emptied so that the start cannot lean on names left by the
    // fixture.
    TableList().clear();
    addSports(40);
}

// The names run from first to first + count - 1: addSports(5, 40) adds "Sport 40" to "Sport 44",
// which repeats none of the 40 that init wrote.
void TestStartFaults::addSports(int count, int first) const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Query insert(db);
    insert.setSql("INSERT INTO zul_sports (SportName) VALUES (:name)");
    for (int i = first; i < first + count; ++i) {
        insert.bindValue("name", QStringLiteral("Sport %1").arg(i));
        insert.execute();
    }
}

// Counts through a database object of its own, so the result comes from the file and not from
// anything the start has in memory.
int TestStartFaults::sportCount() const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Query select(db);
    select.setSql("SELECT count(*) AS n FROM zul_sports");
    select.open();
    return select.value("n").toInt();
}

// Messages are cleared so that the checks see this start alone. Queued answers and settings stay,
// so a test sets them before the call, and a second run continues from what the first one left.
bool TestStartFaults::run()
{
    m_fx.messages.clear();
    return StartSequence({}).run();
}

void TestStartFaults::databaseNameOfTheSchemaHolds_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("schema's") << "ZUL" << true << QStringList();
    QTest::newRow("other letter case") << "zul" << true << QStringList();
    QTest::newRow("empty") << "" << true << QStringList();
    // Another name makes the start create the schema's database, which
    // holds records: it asks, and No keeps them.
    QTest::newRow("another name") << "Archive" << false
                                  << QStringList{"The ZUL database (%1) holds 40 records. Creating the database "
                                                 "deletes every one of them.\n\nDo you want to delete them and "
                                                 "create an empty database?",
                                                 "Unable to create database tables."};
}

void TestStartFaults::databaseNameOfTheSchemaHolds()
{
    QFETCH(QString, configured);
    QFETCH(bool, started);
    QFETCH(QStringList, messages);
    // No answers are queued, so the question in the "another name" row gets No and the 40 records
    // must survive.
    Config().DatabaseName = configured;
    QCOMPARE(run(), started);
    // The data function runs before init, when this test's folder does not exist yet, so the path
    // is filled in only here.
    if (!messages.isEmpty())
        messages.front() = messages.front().arg(QDir::toNativeSeparators(databaseFile()));
    QCOMPARE(m_fx.messages, messages);
    QCOMPARE(sportCount(), 40);
    // The other letter case and the empty name must both end up as the schema's own spelling.
    if (started)
        QCOMPARE(Config().DatabaseName, "ZUL");
}

void TestStartFaults::databaseInUseStopsWithoutRestoring()
{
    Config().DatabaseName = "ZUL";
    // Seven days back meets the frequency of 7, so this first start writes backup 0, which a wrong
    // restore could then use.
    Config().AutomaticBackupLast = test::DbFixture::now().addDays(-7);
    QVERIFY(run());
    QVERIFY(QFileInfo::exists(BackupFileName(0)));
    // These five exist only in the database and not in the backup: a restore would give 40 sports,
    // while the expected 45 proves that none took place.
    addSports(5, 40);
    const QByteArray before = contentOf(databaseFile());
    // The utility optimises the database meanwhile.
    dbengine::Connection utility;
    utility.open(databaseFile());
    utility.execute("BEGIN EXCLUSIVE");
    // With Yes waiting for any question, an offer to restore would be accepted and would show in
    // the checks below.
    m_fx.answers = {true, true, true};

    QVERIFY(!run());
    QCOMPARE(m_fx.messages, QStringList{"The ZUL database (" + QDir::toNativeSeparators(databaseFile())
                                        + ") is in use by another program. Close that program and try again."});
    // The lock has to go before sportCount can open and read the database.
    utility.execute("ROLLBACK");
    utility.close();
    QCOMPARE(contentOf(databaseFile()), before);
    QCOMPARE(sportCount(), 45);
}

void TestStartFaults::failingHousekeepingDoesNotStopTheStart()
{
    Config().DatabaseName = "ZUL";
    // Each file holds its own number, so a failed backup that still shifted or replaced one would
    // show in the comparison at the end.
    for (int n = 0; n <= 3; ++n)
        QVERIFY(writeFile(BackupFileName(n), "older backup " + QByteArray::number(n)));
    Config().AutomaticBackupLast = test::DbFixture::now().addDays(-7);
    Config().AutomaticOptimizeLast = test::DbFixture::now().addDays(-30);
    // No room for the backup's working copy; a reader keeps the file from
    // being rewritten compactly.
    const QString notAFolder = m_fx.dataFolder() + "not-a-folder";
    QVERIFY(writeFile(notAFolder, "file"));
    // Qt takes its temporary folder from TMPDIR on Unix. Pointing it at a plain file makes
    // creating anything inside fail; the old value is put back after the loop.
    const QByteArray temp = qgetenv("TMPDIR");
    qputenv("TMPDIR", notAFolder.toUtf8());
    dbengine::Connection reader;
    reader.open(databaseFile());
    // A plain BEGIN takes no lock in SQLite. The first step of the SELECT does, and because the
    // statement is left unfinished, the read lock lasts through all the starts.
    reader.execute("BEGIN");
    dbengine::Statement read(reader, "SELECT count(*) FROM zul_sports");
    read.step();

    // The dates are not set again between rounds, so a failed backup or optimisation must stay due
    // and be reported at each start. Two messages per start also mean that optimising reports one
    // failure, not one for each table.
    for (int start = 0; start < 3; ++start) {
        QVERIFY(run());
        QCOMPARE(m_fx.messages.size(), 2);
        QVERIFY(m_fx.messages.front().startsWith("Unable to complete database backup\n\n"));
        QVERIFY(m_fx.messages.back().startsWith("Unable to optimize zul_associations\n\n"));
    }
    // The unfinished SELECT is reset first, so no statement is still reading when the transaction
    // ends.
    read.reset();
    reader.execute("ROLLBACK");
    qputenv("TMPDIR", temp);
    for (int n = 0; n <= 3; ++n)
        QCOMPARE(contentOf(BackupFileName(n)), "older backup " + QByteArray::number(n));
    QCOMPARE(sportCount(), 40);
}

void TestStartFaults::missingDatabaseOffersTheNewestBackup_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("declined") << false;
}

void TestStartFaults::missingDatabaseOffersTheNewestBackup()
{
    QFETCH(bool, restore);
    Config().DatabaseName = "ZUL";
    Config().AutomaticBackupLast = test::DbFixture::now().addDays(-7);
    QVERIFY(run());
    const QByteArray newest = contentOf(BackupFileName(0));
    QVERIFY(QFile::remove(databaseFile()));
    // Makes a backup due again, so the second start also writes one and moves the first from
    // number 0 to number 1.
    Config().AutomaticBackupLast = test::DbFixture::now().addDays(-7);
    m_fx.answers = {restore};
    QString offered;
    // The watcher must be in place before run, which blocks while the dialog is open. It is left
    // out when declining, because without an owner it would keep polling for a dialog that does
    // not come.
    if (restore)
        test::AnswerRestoreDialog(BackupFileName(0), &offered);

    QVERIFY(run());
    QCOMPARE(offered, restore ? BackupFileName(0) : QString());
    QCOMPARE(m_fx.messages.front(),
             "The ZUL database in " + QDir::toNativeSeparators(m_fx.dataFolder())
                 + " has no tables, but there are backups of it. Do you wish to restore the database from the "
                   "newest backup (zul_backup00.bkp)?");
    // Declining still lets the start succeed, but with newly created, empty tables.
    QCOMPARE(sportCount(), restore ? 40 : 0);
    // The backup of this start went in as the newest; the one before is kept.
    QCOMPARE(contentOf(BackupFileName(1)), newest);
}

void TestStartFaults::schemaWithoutATableIsDamaged()
{
    Config().DatabaseName = "ZUL";
    QDomDocument schema;
    {
        QFile file(m_fx.schemaFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(schema.setContent(&file));
    }
    QDomElement root = schema.documentElement();
    // A table is recognised by the text of its first child element. The loop stops right after the
    // removal, since a removed node no longer leads to its former siblings.
    for (QDomElement table = root.firstChildElement(); !table.isNull(); table = table.nextSiblingElement()) {
        if (table.firstChildElement().text() == "zul_games") {
            root.removeChild(table);
            break;
        }
    }
    QVERIFY(writeFile(m_fx.schemaFile(), schema.toByteArray()));
    // A backup is due, so the absence of backup 0 below shows that the damaged schema stops the
    // start before any backup is made.
    Config().AutomaticBackupLast = test::DbFixture::now().addDays(-7);

    QVERIFY(!run());
    QCOMPARE(m_fx.messages, QStringList{"The schema file " + QDir::toNativeSeparators(m_fx.schemaFile())
                                        + " is damaged: it does not define the zul_games table(s). Please "
                                          "reinstall the application and try again."});
    QVERIFY(!QFileInfo::exists(BackupFileName(0)));
    QCOMPARE(sportCount(), 40);
}

QTEST_MAIN(TestStartFaults)
#include "tst_start_faults.moc"
