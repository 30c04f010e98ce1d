// The database operations when things go wrong: a damaged or unreadable
// file, a database that another program holds, a backup that cannot be
// written, a repair that loses rows, creating over records. The official's
// records and the older backups survive each.

#include "tests/shared/db_fixture.h"

#include "database/db_utils.h"
#include "database/schema_import.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/query.h"
#include "platform/dbengine/sqlite_access.h"
#include "tests/shared/file_bytes.h"
#include "tests/shared/restore_answer.h"

#include <QApplication>
#include <QtTest>

using namespace zul;

namespace {

using test::contentOf;
using test::writeFile;

// The temporary folder of this process points elsewhere while it lives.
class TempFolderAt
{
public:
    // m_saved takes the old value in the initialiser list, before the body replaces it, so the
    // destructor has something to put back.
    explicit TempFolderAt(const QByteArray &path)
        : m_saved(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", path);
    }
    ~TempFolderAt() { qputenv("TMPDIR", m_saved); }
    // A copy would hold the same saved value and put it back at its own end, while the first
    // object still counts on the changed folder.
    TempFolderAt(const TempFolderAt &) = delete;
    TempFolderAt &operator=(const TempFolderAt &) = delete;

private:
    QByteArray m_saved;
};

} // namespace

// Answers to the program's questions are queued in m_fx.answers before the call under test, and
// what the user would have read is then compared through m_fx.messages.
class TestDbFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.tearDown(); }
    void unreadableDatabaseIsRestoredBesideIt_data();
    void unreadableDatabaseIsRestoredBesideIt();
    void unreadableDatabaseIsSetAsideNotDeleted();
    void busyDatabaseIsNeverDamage();
    void failingBackupKeepsEveryOlderBackup();
    void repairThatLosesRecordsSaysSo();
    void creatingOverRecordsAsksFirst_data();
    void creatingOverRecordsAsksFirst();

private:
    QString databaseFile() const { return dbengine::Database::filePathFor(m_fx.dataFolder(), "ZUL"); }
    void addSports(int count, const QString &prefix = QStringLiteral("Sport")) const;
    int sportCount() const;
    void answerRestoreDialog(const QString &file);

    test::DbFixture m_fx;
};

// Messages are cleared last, so that a test compares only what its own operations say and not what
// building the database said.
void TestDbFaults::init()
{
    m_fx.setUp();
    m_fx.createDatabase();
    m_fx.exportSchema();
    Config().AutomaticBackupNumFiles = 3;
    Config().AutomaticBackupFrequency = 7;
    // Seven days back with a frequency of 7 is exactly the due moment, so BackupDatabase() writes
    // a backup instead of skipping it.
    Config().AutomaticBackupLast = test::DbFixture::now().addDays(-7);
    m_fx.messages.clear();
}

// Rows go in under one transaction, so a batch of 900 is committed once and not row by row.
// Without the commit at the end the sports would not be there for the later counts.
void TestDbFaults::addSports(int count, const QString &prefix) const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Transaction transaction(db);
    dbengine::Query insert(db);
    insert.setSql("INSERT INTO zul_sports (SportName) VALUES (:name)");
    for (int i = 0; i < count; ++i) {
        // The number is padded to four digits, so row 7 is "Sport 0007". The names of one batch
        // differ from each other and have the same length up to 10000 rows.
        insert.bindValue("name", QStringLiteral("%1 %2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')));
        insert.execute();
    }
    transaction.commit();
}

// Opens the database anew for the count, so it reports what the file holds after a restore, a
// repair or a creation has replaced it.
int TestDbFaults::sportCount() const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Query select(db);
    select.setSql("SELECT count(*) AS n FROM zul_sports");
    select.open();
    return select.value("n").toInt();
}

// Call this before RestoreDatabase(): the answer has to be waiting when the dialog opens, because
// the test does not run on until the dialog is closed.
void TestDbFaults::answerRestoreDialog(const QString &file)
{
    test::AnswerRestoreDialog(file);
}

// The two kinds of damage differ in what is left. Garbage keeps the length but not a single byte
// of the database header; the half keeps the header and the first pages, so it still looks like a
// database from its start.
void TestDbFaults::unreadableDatabaseIsRestoredBesideIt_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("cut in half") << "half";
}

void TestDbFaults::unreadableDatabaseIsRestoredBesideIt()
{
    QFETCH(QString, damage);
    addSports(300);
    QVERIFY(BackupDatabase());
    // The damaged bytes stay in this variable, because the set-aside file is later compared with
    // them byte for byte.
    QByteArray bytes = contentOf(databaseFile());
    bytes = damage == "garbage" ? QByteArray(bytes.size(), 'x') : bytes.left(bytes.size() / 2);
    QVERIFY(writeFile(databaseFile(), bytes));
    m_fx.messages.clear();

    answerRestoreDialog(BackupFileName(0));
    QVERIFY(RestoreDatabase());
    QCOMPARE(sportCount(), 300);
    // The unreadable file is kept, and the message says where.
    const QString kept = databaseFile() + ".damaged";
    QCOMPARE(contentOf(kept), bytes);
    QCOMPARE(m_fx.messages,
             QStringList{"The database file that could not be read was kept as " + QDir::toNativeSeparators(kept) + "."});
    // A right count alone would not show that the restored file is sound, so its tables are
    // checked as well.
    QVERIFY(ValidateTables());
}

// No answer is queued and the kept-file notice is the single message: records in a file that
// cannot be read cannot be counted, so the question of creatingOverRecordsAsksFirst() does not
// come up.
void TestDbFaults::unreadableDatabaseIsSetAsideNotDeleted()
{
    // Create Database (of the utility and of the start) deletes the database
    // first; a file that is no database is set aside instead of failing.
    const QByteArray garbage(20000, 'g');
    QVERIFY(writeFile(databaseFile(), garbage));
    QString name;
    QVERIFY(CreateDatabaseFromSchema(m_fx.dataFolder(), m_fx.schemaFile(), name));
    QCOMPARE(contentOf(databaseFile() + ".damaged"), garbage);
    QCOMPARE(m_fx.messages, QStringList{"The database file that could not be read was kept as "
                                        + QDir::toNativeSeparators(databaseFile() + ".damaged") + "."});
    QCOMPARE(sportCount(), 0);
}

// A lock must be told apart from damage. If it were taken for damage, the user would be offered a
// repair or a restore of a healthy database.
void TestDbFaults::busyDatabaseIsNeverDamage()
{
    addSports(20);
    // Taken before the backup, so the comparison at the end covers both the backup and the
    // validation: neither may change a byte.
    const QByteArray before = contentOf(databaseFile());
    QVERIFY(BackupDatabase());
    // Another program holds the database (an optimisation of the utility).
    dbengine::Connection other;
    other.open(databaseFile());
    // An exclusive transaction shuts out other connections at once, without a write having to
    // happen first.
    other.execute("BEGIN EXCLUSIVE");
    // Yes is queued for questions that should not come. Were one asked, it would show up among the
    // messages, and the consent could change the file.
    m_fx.answers = {true, true, true};

    QCOMPARE(ValidateDatabase(), Validation::InUse);
    QCOMPARE(m_fx.messages, QStringList{"The ZUL database (" + QDir::toNativeSeparators(databaseFile())
                                        + ") is in use by another program. Close that program and try again."});
    // The lock has to go before sportCount(), which would otherwise meet it too.
    other.execute("ROLLBACK");
    other.close();
    QCOMPARE(contentOf(databaseFile()), before);
    QCOMPARE(sportCount(), 20);
}

// Four failing attempts against four old files make a premature rotation plain. If the files were
// shifted before the new backup was ready, each attempt would push them up by one, and after the
// fourth none of the old contents would be left.
void TestDbFaults::failingBackupKeepsEveryOlderBackup()
{
    addSports(10);
    QList<QByteArray> older;
    for (int n = 0; n <= 3; ++n) {
        older << "older backup " + QByteArray::number(n);
        QVERIFY(writeFile(BackupFileName(n), older.back()));
    }
    // A failure must leave this date alone. If it moved, the next start would take the backup as
    // done and skip it.
    const QDateTime last = Config().AutomaticBackupLast;
    {
        // The temporary folder cannot be written (it is a file): every backup fails.
        const QString notAFolder = m_fx.dataFolder() + "not-a-folder";
        QVERIFY(writeFile(notAFolder, "file"));
        // The guard ends with this block, which gives the working folder back for the successful
        // backup further down.
        TempFolderAt unusable(notAFolder.toUtf8());
        for (int start = 0; start < 4; ++start)
            QVERIFY(!BackupDatabase());
    }
    for (int n = 0; n <= 3; ++n)
        QCOMPARE(contentOf(BackupFileName(n)), older.at(n));
    // Neither a file beyond the limit nor a half-made new backup may stay behind.
    QVERIFY(!QFileInfo::exists(BackupFileName(4)));
    QVERIFY(!QFileInfo::exists(NewBackupFileName()));
    QCOMPARE(Config().AutomaticBackupLast, last);
    QCOMPARE(m_fx.messages.size(), 4);
    QVERIFY2(m_fx.messages.front().startsWith("Unable to complete database backup\n\nUnable to create a working "
                                              "folder in " + QDir::toNativeSeparators(m_fx.dataFolder())),
             qPrintable(m_fx.messages.front()));

    // Once it works again, the new backup is rotated in.
    QVERIFY(BackupDatabase());
    // With three kept besides the newest, old 00 moves to 01 and old 02 to 03, while old 03 drops
    // out.
    QCOMPARE(contentOf(BackupFileName(1)), older.at(0));
    QCOMPARE(contentOf(BackupFileName(3)), older.at(2));
}

// The long names spread 900 rows over many leaf pages, so wrecking one page loses some of the rows
// and leaves the rest to be rescued.
void TestDbFaults::repairThatLosesRecordsSaysSo()
{
    addSports(900, QStringLiteral("A long enough name for a sport"));
    QVERIFY(BackupDatabase());
    QList<int> leaves;
    {
        dbengine::Connection raw;
        raw.open(databaseFile());
        // Rows of a table lie in its leaf pages; the inner pages hold just the way to them. Damage
        // to a leaf therefore costs the rows on it and not whole branches.
        dbengine::Statement pages(raw, "SELECT pageno FROM dbstat WHERE name = 'zul_sports' AND pagetype = 'leaf' "
                                       "ORDER BY pageno");
        while (pages.step())
            leaves << int(pages.int64(0));
    }
    QVERIFY(leaves.size() > 5);
    {
        QFile file(databaseFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1, so page 10 starts at byte 9 * 4096 = 36864. The middle leaf
        // is taken so that readable rows lie on both sides of the damage.
        file.seek(qint64(leaves.at(leaves.size() / 2) - 1) * 4096);
        file.write(QByteArray(4096, '\xff'));
    }
    // With one table in the list, the two messages can only be the repair question and the
    // question about the lost records.
    TableList() = QStringList{"zul_sports"};
    // Repair: yes; restore the newest backup instead: no.
    m_fx.answers = {true, false};

    // The result is true although rows are gone: the table is usable again, and the user chose to
    // keep it over the backup.
    QVERIFY(ValidateTables());
    QCOMPARE(m_fx.messages.size(), 2);
    const int kept = sportCount();
    QVERIFY(kept < 900);
    const QString damaged = QDir::toNativeSeparators(databaseFile() + ".damaged");
    // The number of lost records is derived from what is left: if 880 sports can still be counted,
    // the message has to say 20.
    QCOMPARE(m_fx.messages.back(),
             QStringLiteral("The zul_sports table was repaired, but %1 of its records could not be read and are lost. "
                            "The damaged database file was kept as %2.\n\nDo you want to restore the newest backup "
                            "instead?")
                 .arg(900 - kept)
                 .arg(damaged));
    QVERIFY(QFileInfo::exists(databaseFile() + ".damaged"));
}

void TestDbFaults::creatingOverRecordsAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no keeps the records") << false;
    QTest::newRow("yes creates anew") << true;
}

// The return value follows the answer, so a refusal reaches the caller as false with all 25
// records in place. The question names that number, which is how the user learns what is at stake.
void TestDbFaults::creatingOverRecordsAsksFirst()
{
    QFETCH(bool, answer);
    addSports(25);
    m_fx.answers = {answer};
    QString name;
    QCOMPARE(CreateDatabaseFromSchema(m_fx.dataFolder(), m_fx.schemaFile(), name), answer);
    QCOMPARE(m_fx.messages,
             QStringList{"The ZUL database (" + QDir::toNativeSeparators(databaseFile()) + ") holds 25 records. "
                         "Creating the database deletes every one of them.\n\nDo you want to delete them and create "
                         "an empty database?"});
    QCOMPARE(sportCount(), answer ? 0 : 25);
}

QTEST_MAIN(TestDbFaults)
#include "tst_db_faults.moc"
