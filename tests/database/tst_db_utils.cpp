/*
 * Runs the database maintenance functions (scheduled backup, restore, validation, schema update,
 * optimizing, deletion) against a real database in the fixture's data folder. Before a test,
 * init() builds a fresh database and a configuration in which backup and optimizing are just due;
 * a test then changes one condition, calls the function and compares the return value, the
 * messages, the log, the status texts and the files. Helpers and tests open short-lived
 * connections of their own, so that what they read comes from the file as the function left it.
 * Questions and the restore dialog are answered from values that must be set before the call.
 */
#include "tests/shared/db_fixture.h"

#include "database/db_utils.h"
#include "database/table_check_ahead.h"
#include "database/table_definitions.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/maintenance.h"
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

// The number in the text shows which old backup a file was before the rotation renamed it. The
// text stays far below the 64 bytes by which rotation() recognises a new backup: "old backup 3"
// has 12.
QByteArray marker(int n)
{
    return "old backup " + QByteArray::number(n);
}

} // namespace

// Qt Test calls init() before and cleanup() after each data row, so a row never sees the files or
// settings of the one before. A slot ending in _data supplies the rows of the slot it is named
// after.
class TestDbUtils : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fx.tearDown(); }
    void backupFileName_data();
    void backupFileName();
    void rotation_data();
    void rotation();
    void oldestBackupThatCannotGo();
    void backupDueByTheClock_data();
    void backupDueByTheClock();
    void freshStartIsNotDue();
    void restoreBringsBackTheBackup();
    void importLinksInTheScheduledBackup_data();
    void importLinksInTheScheduledBackup();
    void restoreRefusesWhatIsNoBackup_data();
    void restoreRefusesWhatIsNoBackup();
    void restoreWithoutBackups();
    void corruptTable_data();
    void corruptTable();
    void missingTableIsCreated();
    void tablesCheckedAhead_data();
    void tablesCheckedAhead();
    void updateDatabase_data();
    void updateDatabase();
    void optimizeWhenDue();
    void deleteDatabase_data();
    void deleteDatabase();

private:
    void addSports(const QStringList &names) const;
    QStringList sports() const;
    // Answers the next restore dialog with a file, or cancels it; records
    // the file name the dialog was opened with.
    void answerRestoreDialog(const QString &file);
    // Adds a sport behind the back of the table's indexes.
    void damageSports() const;

    test::DbFixture m_fx;
    // Status texts in the order they were reported, collected by the handler that init() installs.
    QStringList m_status;
    // Filled when the dialog opens, so it is meaningful only after RestoreDatabase() has returned.
    QString m_dialogPrefill;
};

// The folder has to exist before the database is made in it. The messages are cleared last, so
// that tests can compare the whole list with what their own calls produced.
void TestDbUtils::init()
{
    m_fx.setUp();
    m_fx.createDatabase();
    m_fx.exportSchema();
    Config().AutomaticBackupNumFiles = 3;
    Config().AutomaticBackupFrequency = 7;
    // Last run plus frequency gives exactly the fixed present: 7 days ago with a frequency of 7,
    // and below 30 days ago with 30. Both operations therefore count as due unless a test moves
    // the date.
    Config().AutomaticBackupLast = test::DbFixture::now().addDays(-7);
    Config().AutomaticOptimizeFrequency = 30;
    Config().AutomaticOptimizeLast = test::DbFixture::now().addDays(-30);
    // Equals the version of the exported schema file, so UpdateDatabase() has nothing to upgrade
    // unless a test lowers it.
    Config().CurrentSchema = 2;
    m_status.clear();
    m_dialogPrefill.clear();
    SetStatusHandler([this](const QString &text) { m_status << text; });
    m_fx.messages.clear();
}

// The rows go through the engine, which keeps the indexes in step; damageSports() relies on this
// for its first row.
void TestDbUtils::addSports(const QStringList &names) const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Query insert(db);
    insert.setSql("INSERT INTO zul_sports (SportName) VALUES (:name)");
    for (const QString &name : names) {
        insert.bindValue("name", name);
        insert.execute();
    }
}

// The names come back in alphabetical order, not in the order of insertion, so expected lists must
// be sorted: Soccer and Hockey are read as Hockey, Soccer.
QStringList TestDbUtils::sports() const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Query select(db);
    select.setSql("SELECT SportName FROM zul_sports ORDER BY SportName");
    select.open();
    QStringList names;
    for (; !select.eof(); select.next())
        names << select.value("SportName").toString();
    return names;
}

// Has to be called before RestoreDatabase(), which opens the dialog and returns only when it is
// done. A null file name cancels the dialog.
void TestDbUtils::answerRestoreDialog(const QString &file)
{
    test::AnswerRestoreDialog(file, &m_dialogPrefill);
}

// Afterwards the table holds Soccer and Hockey while its indexes know only Soccer. A repair that
// rebuilds the indexes from the rows therefore keeps both names.
void TestDbUtils::damageSports() const
{
    addSports({"Soccer"});
    // Hide the table's indexes from the schema, add a row that they then do
    // not hold, and put them back.
    const QString file = dbengine::Database::filePathFor(m_fx.dataFolder(), "ZUL");
    // The schema rows are kept whole, with their root pages: the index pages stay in the file, and
    // putting the same rows back attaches the old, now outdated, index content again.
    QList<QVariantList> indexes;
    {
        // This connection must be gone before the row is added. SQLite keeps the schema it has
        // read in memory, so the same connection would still know the indexes and update them with
        // the new row.
        dbengine::Connection raw;
        raw.open(file);
        dbengine::Statement select(raw, "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_schema "
                                        "WHERE type = 'index' AND tbl_name = 'zul_sports'");
        while (select.step())
            indexes << QVariantList{select.value(0), select.value(1), select.value(2), select.value(3),
                                    select.value(4)};
        // Without an index there would be nothing to damage. A failure here leaves only this
        // helper; the calling test runs on, already marked as failed.
        QVERIFY(!indexes.isEmpty());
        raw.execute("PRAGMA writable_schema = ON");
        raw.execute("DELETE FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'zul_sports'");
    }
    {
        dbengine::Connection raw;
        raw.open(file);
        // The insert must come before the schema rows return, while this connection knows of no
        // index on the table.
        raw.execute("INSERT INTO zul_sports (SportName) VALUES ('Hockey')");
        raw.execute("PRAGMA writable_schema = ON");
        dbengine::Statement insert(raw, "INSERT INTO sqlite_schema (type, name, tbl_name, rootpage, sql) "
                                        "VALUES (?, ?, ?, ?, ?)");
        // SQLite numbers parameters from 1 and the list from 0, hence i + 1. The reset makes the
        // statement ready for the next index.
        for (const QVariantList &index : std::as_const(indexes)) {
            for (int i = 0; i < index.size(); ++i)
                insert.bind(i + 1, index.at(i));
            insert.step();
            insert.reset();
        }
    }
}

// Numbers are padded to two digits but not cut: 7 gives 07, and 123 keeps its three digits.
void TestDbUtils::backupFileName_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "zul_backup00.bkp";
    QTest::newRow("7") << 7 << "zul_backup07.bkp";
    QTest::newRow("12") << 12 << "zul_backup12.bkp";
    QTest::newRow("123") << 123 << "zul_backup123.bkp";
}

// The expected path is joined without a separator, so the fixture's data folder must end in one.
void TestDbUtils::backupFileName()
{
    QFETCH(int, n);
    QFETCH(QString, name);
    QCOMPARE(BackupFileName(n), m_fx.dataFolder() + name);
}

// In the column "after" the position is the new number and the value the old one; -2 means that no
// file may have that number. With 3 kept and 00 to 03 present, 03 is deleted, 02 becomes 03, 01
// becomes 02, 00 becomes 01 and the new backup takes 00.
void TestDbUtils::rotation_data()
{
    QTest::addColumn<int>("numFiles");
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<int>>("after");  // the old backup each number holds afterwards; -1 a new backup
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("3 kept, 00 to 03 present") << 3 << QList<int>{0, 1, 2, 3} << true << QList<int>{-1, 0, 1, 2}
                                             << QStringList();
    QTest::newRow("3 kept, only 00") << 3 << QList<int>{0} << true << QList<int>{-1, 0} << QStringList();
    QTest::newRow("3 kept, none") << 3 << QList<int>{} << true << QList<int>{-1} << QStringList();
    // A gap moves along with the files: 02 becomes 03, the missing 01 leaves 02 empty, and 00
    // becomes 01.
    QTest::newRow("3 kept, gap at 01") << 3 << QList<int>{0, 2} << true << QList<int>{-1, 0, -2, 2}
                                      << QStringList();
    // With 0 kept, 00 cannot be moved away: the backup fails and both old files stay as they were.
    QTest::newRow("0 kept, 00 and 01 present") << 0 << QList<int>{0, 1} << false << QList<int>{0, 1}
                                              << QStringList{"Unable to rename zul_backup00.bkp "};
}

// Follows the old backups by their marker texts through one rotation and checks that success and
// failure leave matching traces in the log and the configuration.
void TestDbUtils::rotation()
{
    QFETCH(int, numFiles);
    QFETCH(QList<int>, present);
    QFETCH(bool, result);
    QFETCH(QList<int>, after);
    QFETCH(QStringList, messages);
    Config().AutomaticBackupNumFiles = numFiles;
    for (int n : present)
        QVERIFY(writeFile(BackupFileName(n), marker(n)));
    addSports({"Soccer"});

    QCOMPARE(BackupDatabase(), result);
    QCOMPARE(m_fx.messages, messages);
    for (int n = 0; n < after.size(); ++n) {
        // A new backup is recognised by its size alone, since its bytes are not known beforehand.
        if (after.at(n) == -1)
            QVERIFY2(contentOf(BackupFileName(n)).size() > 64, qPrintable(BackupFileName(n)));
        else if (after.at(n) == -2)
            QVERIFY(!QFileInfo::exists(BackupFileName(n)));
        else
            QCOMPARE(contentOf(BackupFileName(n)), marker(after.at(n)));
    }
    // The number after the last expected one must be free: four entries cover 00 to 03, so 04 may
    // not exist.
    QVERIFY(!QFileInfo::exists(BackupFileName(int(after.size()))));
    const QStringList log = m_fx.logLines();
    QCOMPARE(log.back(), "Finished BackupDatabase");
    QCOMPARE(log.contains("Backup failed"), !result);
    QCOMPARE(log.contains("Successfully backed-up database"), result);
    // Only a successful backup moves the date. After a failure it stays seven days back, so the
    // operation remains due at the next start.
    QCOMPARE(Config().AutomaticBackupLast,
             result ? test::DbFixture::now() : test::DbFixture::now().addDays(-7));
    if (result)
        QCOMPARE(m_status, (QStringList{"Checking scheduled database backup", "Ordering backup files",
                                        "Database backup completed"}));
}

// A folder with a subfolder takes the place of backup 03, the one to be dropped when 3 are kept,
// and cannot be deleted like a file. The backup must stop there, before any renaming, so 00 keeps
// its old content.
void TestDbUtils::oldestBackupThatCannotGo()
{
    QVERIFY(QDir().mkpath(BackupFileName(3) + "/held"));
    QVERIFY(writeFile(BackupFileName(0), marker(0)));
    QVERIFY(!BackupDatabase());
    QCOMPARE(m_fx.messages, QStringList{"Unable to delete " + BackupFileName(3)});
    QCOMPARE(contentOf(BackupFileName(0)), marker(0));
}

// A value of -1 is no count of days: it selects a last run one second less than seven days ago.
void TestDbUtils::backupDueByTheClock_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("due");
    QTest::newRow("three days ago") << 3 << false;
    QTest::newRow("a second short of seven days") << -1 << false;
    QTest::newRow("exactly seven days ago") << 7 << true;
    QTest::newRow("a month ago") << 30 << true;
}

void TestDbUtils::backupDueByTheClock()
{
    QFETCH(int, daysAgo);
    QFETCH(bool, due);
    const QDateTime now = test::DbFixture::now();
    // For -1 the operation falls due one second after the present and must be skipped. For 7 it
    // falls due at the present moment itself, which already counts as due.
    const QDateTime last = daysAgo < 0 ? now.addDays(-7).addSecs(1) : now.addDays(-daysAgo);
    Config().AutomaticBackupLast = last;
    // A skipped backup is a success too; whether one was made shows only in the file, the log and
    // the date.
    QVERIFY(BackupDatabase());
    QCOMPARE(QFileInfo::exists(BackupFileName(0)), due);
    const QStringList log = m_fx.logLines();
    QCOMPARE(log.contains("Skipping backup"), !due);
    QVERIFY(log.contains("Operation last performed " + DisplayFormats::dateTimeToText(last)));
    QVERIFY(log.contains("Operation performed every 7 days"));
    QVERIFY(log.contains("Operation due " + DisplayFormats::dateTimeToText(last.addDays(7))));
    QCOMPARE(Config().AutomaticBackupLast, due ? now : last);
}

// With default settings nothing may be due at once, or a new installation would begin with a
// backup and an optimizing run.
void TestDbUtils::freshStartIsNotDue()
{
    ReadConfiguration();  // an empty store: every value takes its default
    QVERIFY(!IsOperationDue(Config().AutomaticBackupFrequency, Config().AutomaticBackupLast));
    QVERIFY(!IsOperationDue(Config().AutomaticOptimizeFrequency, Config().AutomaticOptimizeLast));
    QVERIFY(!IsOperationDue(Config().AutomaticUpdateFrequency, Config().AutomaticUpdateLast));
    // Moving the fixed clock stands in for a week of waiting; the backup must be due by then.
    Clock::setFixedNow(test::DbFixture::now().addDays(7));
    QVERIFY(IsOperationDue(Config().AutomaticBackupFrequency, Config().AutomaticBackupLast));
}

void TestDbUtils::restoreBringsBackTheBackup()
{
    addSports({"Soccer", "Hockey"});
    QVERIFY(BackupDatabase());
    // Added after the backup, so its absence later proves that the table was replaced and not
    // merged.
    addSports({"Curling"});
    QCOMPARE(sports().size(), 3);

    answerRestoreDialog(BackupFileName(0));
    QVERIFY(RestoreDatabase());
    // The dialog must propose the backup that exists, here number 00.
    QCOMPARE(m_dialogPrefill, BackupFileName(0));
    QCOMPARE(sports(), (QStringList{"Hockey", "Soccer"}));
    QVERIFY(m_fx.messages.isEmpty());
    QVERIFY(m_status.contains("Database restore completed"));
    QCOMPARE(m_fx.logLines().back(), "Finished RestoreDatabase");

    // The second round cancels the dialog. That returns false, and the reason appears only in the
    // log, whose last two lines are compared.
    answerRestoreDialog(QString());
    QVERIFY(!RestoreDatabase());
    const QStringList log = m_fx.logLines();
    QCOMPARE(log.mid(log.size() - 2), (QStringList{"Restore cancelled by user", "Finished RestoreDatabase"}));
}

void TestDbUtils::importLinksInTheScheduledBackup_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("database readable") << false;
    QTest::newRow("database unreadable") << true;
}

// Which game came from which event of an assigning service lives beside
// the data model's tables; the scheduled backup keeps it, and the start's
// restore brings it back with the games, also into a new file.
void TestDbUtils::importLinksInTheScheduledBackup()
{
    QFETCH(bool, unreadable);
    const QString file = dbengine::Database::filePathFor(m_fx.dataFolder(), "ZUL");
    // Opens a new connection at each call, so the result reflects the file after the restore.
    const auto links = [&] {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        dbengine::Query select(db);
        select.setSql("SELECT UID FROM zul_import_links ORDER BY UID");
        select.open();
        QStringList uids;
        for (; !select.eof(); select.next())
            uids << select.value("UID").toString();
        return uids;
    };
    {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        CreateDefinedTable(db, ImportLinksDefinition());
        dbengine::Query insert(db);
        insert.setSql("INSERT INTO zul_import_links (Source, UID, GameKey, FieldsHash) VALUES ('League', :uid, 7, '')");
        insert.bindValue("uid", "a1");
        insert.execute();
    }
    addSports({"Soccer"});
    // Counted while zul_import_links already exists in the database: the list has 14 tables, and
    // the backup must still hold the links.
    QCOMPARE(TableList().size(), 14);
    QVERIFY(BackupDatabase());
    QVERIFY(dbengine::ReadBackupInfo(BackupFileName(0)).tableNames().contains("zul_import_links"));

    if (unreadable) {
        // Same size but no SQLite header any more, so nothing of the old database can be read and
        // the restore has to build a new file.
        QVERIFY(writeFile(file, QByteArray(int(QFileInfo(file).size()), 'x')));
    } else {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        dbengine::Query change(db);
        // Gives the restore something to undo: reading a1 again, and no b2, shows that the table's
        // content was replaced.
        change.setSql("UPDATE zul_import_links SET UID = 'b2'");
        change.execute();
    }
    answerRestoreDialog(BackupFileName(0));
    QVERIFY(RestoreDatabase());
    QCOMPARE(links(), QStringList{"a1"});
    QCOMPARE(sports(), QStringList{"Soccer"});
}

void TestDbUtils::restoreRefusesWhatIsNoBackup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << QByteArray("This is not a backup of anything.\n");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("zeros") << QByteArray(8192, '\0');
    QByteArray newer("ZULBKUP\n");
    // The length is passed because the literal begins with a zero byte, at which a plain C string
    // would end. The 10 bytes are two groups of four and the two braces.
    newer.append("\0\0\0\x63\0\0\0\x02{}", 10);
    QTest::newRow("newer format") << newer;
}

// Whatever the file holds, a refusal must give one message, leave the database as it was and
// return false.
void TestDbUtils::restoreRefusesWhatIsNoBackup()
{
    QFETCH(QByteArray, content);
    addSports({"Soccer"});
    const QString file = m_fx.dataFolder() + "impostor.bkp";
    QVERIFY(writeFile(file, content));
    answerRestoreDialog(file);
    QVERIFY(!RestoreDatabase());
    // The file lies in the data folder but does not carry a numbered backup name, so the dialog
    // must not propose it.
    QCOMPARE(m_dialogPrefill, QString());
    QCOMPARE(m_fx.messages.size(), 1);
    // Only the beginning is compared, as the rest may differ with the kind of content.
    QVERIFY(m_fx.messages.front().startsWith("Unable to restore database."));
    QCOMPARE(sports(), QStringList{"Soccer"});
    // A busy cursor set during the restore has to be taken back on the failure path as well.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// No dialog answer is prepared, because the function must give up before it opens one.
void TestDbUtils::restoreWithoutBackups()
{
    QVERIFY(!RestoreDatabase());
    QCOMPARE(m_fx.messages,
             QStringList{"There are no backup files in the application data folder, nothing to restore."});
}

void TestDbUtils::corruptTable_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("sports");
    QTest::newRow("repair declined") << QList<bool>{false} << false << QStringList{"Soccer"};
    QTest::newRow("repaired") << QList<bool>{true} << true << QStringList{"Hockey", "Soccer"};
}

// The table after the damaged one tells how far the validation got: zul_lnk_so is reached only
// when the repair was accepted.
void TestDbUtils::corruptTable()
{
    QFETCH(QList<bool>, answers);
    QFETCH(bool, result);
    damageSports();
    // The damaged table comes before the last one to check.
    TableList() = QStringList{"zul_categories", "zul_sports", "zul_lnk_so"};
    m_fx.answers = answers;

    QCOMPARE(ValidateTables(), result);
    QCOMPARE(m_fx.messages,
             QStringList{"The program's zul_sports table seems to be corrupted, would you like to try to repair the table?"});
    const QStringList log = m_fx.logLines();
    QVERIFY(log.contains("zul_categories validated"));
    QVERIFY(log.contains("zul_sports is corrupt"));
    QCOMPARE(log.contains("Validating zul_lnk_so table"), result);
    QCOMPARE(log.contains("zul_sports has been successfully repaired"), result);
    QCOMPARE(log.back(), "Finished ValidateTables");
    QCOMPARE(m_status, QStringList{"Validating Database Tables"});
    // A second run must find nothing to ask, which shows that the repair reached the file and was
    // not merely reported.
    if (result) {
        m_fx.messages.clear();
        QVERIFY(ValidateTables());
        QVERIFY(m_fx.messages.isEmpty());
    }
}

// A missing table is no error: the validation creates it without a message and still succeeds.
void TestDbUtils::missingTableIsCreated()
{
    {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        db.deleteTable("zul_lnk_sa");
    }
    QVERIFY(ValidateTables());
    QVERIFY(m_fx.messages.isEmpty());
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    QVERIFY(db.tableExists("zul_lnk_sa"));
    QVERIFY(m_fx.logLines().contains("Located zul_lnk_sa table"));
}

// A verdict may be used only for the very file state that was checked. Where it is missing, the
// validation has to check the table itself, so the question follows the table's real state and not
// the verdict.
void TestDbUtils::tablesCheckedAhead_data()
{
    QTest::addColumn<bool>("damagedBefore");
    QTest::addColumn<bool>("settled");   // the file unchanged for a while when the check begins
    QTest::addColumn<QString>("after");  // what happens to the file between the check and the validation
    QTest::addColumn<int>("verdict");    // on zul_sports: 1 intact, 0 damaged, -1 none
    QTest::addColumn<bool>("asked");     // the repair question at the validation
    QTest::newRow("intact") << false << true << "" << 1 << false;
    QTest::newRow("damaged") << true << true << "" << 0 << true;
    QTest::newRow("damaged after the check") << false << true << "damage" << -1 << true;
    QTest::newRow("mended after the check") << true << true << "mend" << -1 << false;
    // The table is damaged, but the file is too fresh for a verdict; the question must come all
    // the same.
    QTest::newRow("changed just before the check") << true << false << "" << -1 << true;
    QTest::newRow("missing at the check, created after") << false << true << "create" << -1 << false;
}

void TestDbUtils::tablesCheckedAhead()
{
    QFETCH(bool, damagedBefore);
    QFETCH(bool, settled);
    QFETCH(QString, after);
    QFETCH(int, verdict);
    QFETCH(bool, asked);
    const QString file = dbengine::Database::filePathFor(m_fx.dataFolder(), "ZUL");
    if (damagedBefore)
        damageSports();
    if (after == "create")
        QVERIFY(QFile::remove(file));
    // Lets more than a second pass since the last write, so that the file counts as settled when
    // the check begins.
    if (settled)
        QTest::qSleep(1100);
    TableList() = QStringList{"zul_categories", "zul_sports", "zul_lnk_so"};

    TableCheckAhead check(m_fx.dataFolder(), "ZUL");
    // The check must have finished before the file is changed below, or the verdict would depend
    // on timing.
    check.wait();
    if (after == "damage") {
        damageSports();
    } else if (after == "mend") {
        dbengine::Connection raw;
        raw.open(file);
        // Rebuilds the indexes from the rows, so Hockey gets its entries. An outdated verdict
        // would still call the table damaged.
        raw.execute("REINDEX zul_sports");
    } else if (after == "create") {
        m_fx.createDatabase();
    }
    // The name is given in capitals although the list has it in small letters: verdicts are found
    // regardless of case.
    const std::optional<bool> found = check.verdict(file, "ZUL_SPORTS");
    QCOMPARE(found ? int(*found) : -1, verdict);
    // A verdict belongs to one database file; the same table name in another file must find none.
    QVERIFY(!check.verdict(dbengine::Database::filePathFor(m_fx.dataFolder(), "Other"), "zul_sports"));

    // No answer is queued in this test, and a validation that has to ask is expected to fail.
    QCOMPARE(ValidateTables(), !asked);
    QCOMPARE(m_fx.messages, asked ? QStringList{"The program's zul_sports table seems to be corrupted, would you "
                                                "like to try to repair the table?"}
                                  : QStringList());
    QCOMPARE(m_fx.logLines().contains("zul_sports is corrupt"), asked);
}

void TestDbUtils::updateDatabase_data()
{
    QTest::addColumn<int>("currentSchema");
    QTest::addColumn<bool>("dropIndex");
    QTest::addColumn<bool>("upgraded");
    QTest::newRow("schema 2, file 2") << 2 << false << false;
    QTest::newRow("schema 1, index missing") << 1 << true << true;
    QTest::newRow("schema 0, index present") << 0 << false << true;
}

// Starts from a recorded schema number and checks that the table ends with the same definition
// whether its index was missing or already there.
void TestDbUtils::updateDatabase()
{
    QFETCH(int, currentSchema);
    QFETCH(bool, dropIndex);
    QFETCH(bool, upgraded);
    dbengine::TableDef expected;
    {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        // Noted before the index is dropped, as the measure for the comparison at the end.
        expected = db.tableDef("zul_expenses");
        // Leaves the table with its first index only, so the upgrade has to add what is missing.
        if (dropIndex)
            db.alterIndexes("zul_expenses", {expected.indexes.front()});
    }
    Config().CurrentSchema = currentSchema;
    QVERIFY(UpdateDatabase());
    QCOMPARE(Config().CurrentSchema, 2);
    QVERIFY(m_fx.messages.isEmpty());
    const QStringList log = m_fx.logLines();
    QVERIFY(log.contains(QStringLiteral("Current Schema: %1").arg(currentSchema)));
    QVERIFY(log.contains("Schema File Version: 2"));
    QCOMPARE(log.contains("Entering UpdateExpenseIndex"), upgraded);
    QCOMPARE(log.contains("Adding index to table"), upgraded && dropIndex);
    QCOMPARE(log.contains("Updating Index definition"), upgraded && !dropIndex);
    QCOMPARE(m_status, upgraded ? QStringList{"Upgrading Database structure"} : QStringList());

    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    QCOMPARE(db.tableDef("zul_expenses"), expected);
}

// With a frequency of 30, a run 29 days ago is due tomorrow and must be skipped without a status
// text; one 30 days ago is due now.
void TestDbUtils::optimizeWhenDue()
{
    addSports({"Soccer"});
    Config().AutomaticOptimizeLast = test::DbFixture::now().addDays(-29);
    QVERIFY(OptimizeTables());
    QVERIFY(m_fx.logLines().contains("Skipping optimize"));
    QVERIFY(m_status.isEmpty());

    Config().AutomaticOptimizeLast = test::DbFixture::now().addDays(-30);
    QVERIFY(OptimizeTables());
    QCOMPARE(Config().AutomaticOptimizeLast, test::DbFixture::now());
    const QStringList log = m_fx.logLines();
    QVERIFY(log.contains("Optimized zul_sports"));
    QCOMPARE(log.back(), "Finished OptimizeTables");
    QCOMPARE(m_status, QStringList{"Optimizing Database Tables"});
    QCOMPARE(sports(), QStringList{"Soccer"});
    QVERIFY(m_fx.messages.isEmpty());
}

// The waiting No would be used up by a question and stop the deletion, so success in that row
// shows that none was asked.
void TestDbUtils::deleteDatabase_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::newRow("no answers") << QList<bool>{};
    QTest::newRow("a No waiting") << QList<bool>{false};
}

// Deleting asks nothing: the utility asks before it deletes.
void TestDbUtils::deleteDatabase()
{
    QFETCH(QList<bool>, answers);
    m_fx.answers = answers;
    QVERIFY(DeleteDatabase("ZUL", m_fx.dataFolder()));
    QCOMPARE(m_fx.messages, QStringList());
    // Opening after the deletion must work and show a database without tables.
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    QVERIFY(db.tableNames().isEmpty());
    // Deleting in a folder that does not exist counts as success, since there is nothing left to
    // remove.
    QVERIFY(DeleteDatabase("ZUL", m_fx.dataFolder() + "missing/"));
}

// Supplies a QApplication, which the restore dialog and the cursor check need. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestDbUtils)
#include "tst_db_utils.moc"
