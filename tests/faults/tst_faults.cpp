// The crash and fault suite: every long operation on the official's data is
// killed (SIGKILL, no chance to clean up) at random moments, and afterwards
// the database passes SQLite's integrity check with the collation
// registered, no committed row is lost, the older backup or archive is
// intact, and the next start recovers. Plus a full disk under the backup.
//
// The moments come from a seeded generator; the seed is printed, and
// ZUL_FAULT_SEED=<seed> replays a run. ZUL_FAULT_LONG=1 kills each operation
// many more times (for a local run; CI keeps a few per operation).

#include "database/db_utils.h"
#include "database/schema_export.h"
#include "database/table_definitions.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/file_safety.h"
#include "platform/dbengine/maintenance.h"
#include "platform/dbengine/query.h"
#include "platform/dbengine/sqlite_access.h"
#include "start/start_sequence.h"

#include "../zip_reader.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QtTest>

#include <unistd.h>

using namespace zul;

namespace {

constexpr int kSports = 30000;
constexpr int kImported = 20000;
constexpr int kRestoreExtra = 500;
constexpr int kLinks = 2000;

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The target is deleted first so that nothing from a killed run, such as a journal, stays beside
// the fresh copy, and because QFile::copy does not overwrite. Only the files directly in the
// folder are copied, not subfolders.
void copyFolder(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files))
        QFile::copy(entry.absoluteFilePath(), QDir(to).filePath(entry.fileName()));
}

// "ok" when the file is a sound database; what the check found otherwise.
QString integrityOf(const QString &file)
{
    // Reading the file after a kill also lets SQLite roll back a transaction left in a journal, so
    // the check sees the state a user would get. An engine error becomes the returned text, which
    // differs from "ok" and so appears in the failed comparison.
    try {
        dbengine::Connection db;  // registers the case-insensitive collation
        db.open(file);
        dbengine::Statement check(db, QStringLiteral("PRAGMA integrity_check"));
        QStringList found;
        while (check.step())
            found << check.value(0).toString();
        return found.join(u'\n');
    } catch (const dbengine::EngineError &error) {
        return error.message();
    }
}

// The engine wants a folder and a bare name, so the path is split: "extracted.db" is opened as
// "extracted" in its folder. The table name is put into the text because SQL cannot bind one, and
// engine errors pass to the caller.
qint64 rowCount(const QString &file, const QString &table)
{
    dbengine::Database db(QFileInfo(file).absolutePath(), QFileInfo(file).completeBaseName());
    db.open();
    dbengine::Query count(db);
    count.setSql(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table));
    count.open();
    return count.value(QStringLiteral("n")).toLongLong();
}

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around each test or data row, and
// cleanupTestCase last. The template folder is built once; init copies it over the data folder,
// and the tests call init again themselves before a further run. Kills hit a separate worker
// process, while the checks and the next start run in this one.
class TestFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void killDuringImport();
    void killDuringBackup();
    void killDuringRestore();
    void killDuringRepair();
    void killDuringFirstRunCreation();
    void killDuringDataBackup();
    void killDuringSettingsWrite();
    void killDuringWrites();
    void fullDiskUnderTheBackup_data();
    void fullDiskUnderTheBackup();

private:
    // This lies under the XDG_DATA_HOME that environment() sets, which matters for the data backup
    // tool: unlike the worker, it is not told the folder on its command line. The trailing slash
    // is needed because file names are appended directly.
    QString dataFolder() const { return m_root.filePath(QStringLiteral("data/ZUL")) + u'/'; }
    QString programFolder() const { return m_root.filePath(QStringLiteral("program")) + u'/'; }
    QString templateFolder() const { return m_root.filePath(QStringLiteral("template")) + u'/'; }
    QString databaseFile() const { return dataFolder() + QStringLiteral("ZUL.db"); }
    QProcessEnvironment environment() const;
    void startWorker(QProcess &worker, const QString &operation, const QString &file = {}) const;
    // Runs the operation to its end; gives how long it took in milliseconds.
    qint64 calibrate(const QString &operation, const QString &file = {});
    // Runs the operation and kills it after a random part of `duration`;
    // true when it was still running then.
    bool runAndKill(const QString &operation, qint64 duration, const QString &file = {});
    void damageSports();
    // The start program's sequence in this process: true when it would go
    // on to the main program, with a sound database and no abandoned
    // working folders left.
    void verifyNextStartRecovers();
    // The variable must hold a number other than 0 to count: unset, 0 or plain text all give 3
    // runs.
    int runsPerOperation() const { return qEnvironmentVariableIntValue("ZUL_FAULT_LONG") ? 20 : 3; }

    QTemporaryDir m_root;
    // Seeded once in initTestCase; each random delay in the suite then takes the next number from
    // it. Adding, removing or reordering draws therefore shifts the later kill moments.
    QRandomGenerator m_random;
    quint32 m_seed = 0;
    int m_runs = 0;
    int m_kills = 0;
    int m_faults = 0;
};

void TestFaults::initTestCase()
{
    bool seeded = false;
    m_seed = quint32(qEnvironmentVariableIntValue("ZUL_FAULT_SEED", &seeded));
    if (!seeded)
        m_seed = QRandomGenerator::global()->generate();
    m_random.seed(m_seed);
    qInfo("Fault suite seed %u (replay with ZUL_FAULT_SEED=%u)", m_seed, m_seed);

    QVERIFY(m_root.isValid());
    CommonVarsValues values;
    values.programFolder = programFolder();
    values.appDataFolder = dataFolder();
    values.tempFolder = QDir::tempPath() + u'/';
    values.registryRoot = QStringLiteral("Software\\Quillmoor\\Whistlebook\\");
    values.schemaFile = programFolder() + QStringLiteral("zul_schema.xml");
    InstallCommonVars(values);
    QVERIFY(QDir().mkpath(programFolder()));
    QVERIFY(QDir().mkpath(templateFolder()));
    Messages::setAnswerer([](MessageKind, const QString &text) {
        // The next start repairs what it finds damaged, and keeps what the
        // repair gave rather than going back to a backup.
        return text.startsWith(QStringLiteral("The program's "));
    });
    OpenLog();

    // The template: a database of the data model with the official's
    // records, its schema file, and three older backups of it.
    {
        dbengine::Database db(templateFolder(), QStringLiteral("ZUL"));
        db.open();
        CreateDefinedTables(db);
        dbengine::Query fill(db);
        fill.setSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "INSERT INTO zul_sports (SportName) SELECT 'S' || i || '-' || hex(randomblob(8)) "
                                   "FROM n")
                        .arg(kSports));
        fill.execute();
        // The schema file holds the data model's tables, which the links of
        // imported games are not; they travel in the backups with the games.
        QVERIFY(ExportSchema(QStringLiteral("ZUL"), templateFolder(), QStringLiteral("2"), SchemaFile()));
        CreateDefinedTable(db, ImportLinksDefinition());
        fill.setSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "INSERT INTO zul_import_links (Source, UID, GameKey, FieldsHash) "
                                   "SELECT 'League', 'event-' || i, i, '' FROM n")
                        .arg(kLinks));
        fill.execute();
        const QStringList tables = TableDefinitionNames() << ImportLinksDefinition().name;
        for (int n = 2; n >= 0; --n)
            dbengine::BackupTables(db, templateFolder() + QStringLiteral("zul_backup0%1.bkp").arg(n), tables,
                                   QStringLiteral("older %1").arg(n), 6);
    }
    for (const QString &entry : RequiredFiles()) {
        if (!QFileInfo::exists(programFolder() + entry))
            QVERIFY(writeFile(programFolder() + entry, "installed"));
    }
    QByteArray csv;
    for (int i = 0; i < kImported; ++i)
        csv += "Imported " + QByteArray::number(i) + "\r\n";
    QVERIFY(writeFile(templateFolder() + QStringLiteral("sports.csv"), csv));
}

void TestFaults::cleanupTestCase()
{
    CloseLog();
    Messages::setAnswerer({});
    qInfo("Fault suite: seed %u, %d runs, %d kills in the middle of an operation, %d faults found", m_seed, m_runs,
          m_kills, m_faults);
}

void TestFaults::cleanup()
{
    // Counts tests or data rows that failed, at most one for each, however many checks went wrong
    // in it.
    if (QTest::currentTestFailed())
        ++m_faults;
}

void TestFaults::init()
{
    // Also called by hand inside the loops, since Qt Test runs it only once per test and a second
    // run would otherwise start from what the last kill left. The import file is removed because
    // the workers read it from the template folder.
    copyFolder(templateFolder(), dataFolder());
    QFile::remove(dataFolder() + QStringLiteral("sports.csv"));
}

QProcessEnvironment TestFaults::environment() const
{
    // Home, data and settings all point below the suite's own temporary folder, so the started
    // programs leave the real user's files alone. The offscreen platform lets QApplication start
    // without a display. TMPDIR is inherited, so workers normally share this process's temporary
    // folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void TestFaults::startWorker(QProcess &worker, const QString &operation, const QString &file) const
{
    worker.setProcessEnvironment(environment());
    // Only standard error is passed through to the suite's output; standard output stays readable,
    // because the tests of writes and settings take their progress from it.
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(qEnvironmentVariable("FAULT_WORKER"), {operation, programFolder(), dataFolder(), file});
    // A failed check in a helper returns from the helper only: the test is marked as failed, but
    // its caller carries on.
    QVERIFY(worker.waitForStarted());
}

qint64 TestFaults::calibrate(const QString &operation, const QString &file)
{
    // Started before the process, so the time includes the worker's own start. The operation
    // really happens: callers check its full result on the data folder and must reset the folder
    // before the first kill.
    QElapsedTimer clock;
    clock.start();
    QProcess worker;
    startWorker(worker, operation, file);
    // QVERIFY and QCOMPARE return without a value on failure, which does not compile in a function
    // that returns one. The lambdas take that return, and the method still goes on to give a
    // duration.
    [&] { QVERIFY(worker.waitForFinished(120000)); }();
    const qint64 took = clock.elapsed();
    [&] { QCOMPARE(worker.exitCode(), 0); }();
    qInfo("%s takes %lld ms", qPrintable(operation), took);
    return took;
}

bool TestFaults::runAndKill(const QString &operation, qint64 duration, const QString &file)
{
    // The upper bound is exclusive, hence the + 1: a duration of 800 gives delays from 0 to 800
    // ms.
    const int delay = int(m_random.bounded(quint32(duration) + 1));
    QProcess worker;
    startWorker(worker, operation, file);
    ++m_runs;
    // False after the delay means the worker is still busy. One that ended earlier counts as a run
    // but not as a kill, and the callers check its result in the same way.
    const bool running = !worker.waitForFinished(delay);
    if (running) {
        worker.kill();
        // Waits until the process is really gone, so that its file locks are released before the
        // checks open the database.
        worker.waitForFinished();
        ++m_kills;
    }
    qInfo("%s killed after %d ms%s", qPrintable(operation), delay, running ? "" : " (already finished)");
    return running;
}

void TestFaults::damageSports()
{
    QList<int> leaves;
    {
        // The leaf pages of the table hold its rows, and SQLite's dbstat table tells where they
        // are. The connection is closed at the end of the block, before the file is changed behind
        // the engine's back.
        dbengine::Connection raw;
        raw.open(databaseFile());
        dbengine::Statement pages(raw, QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'zul_sports' "
                                                      "AND pagetype = 'leaf' ORDER BY pageno"));
        while (pages.step())
            leaves << int(pages.int64(0));
    }
    // With more than ten leaves, overwriting one costs only a small part of the rows, which the
    // row check in killDuringRepair relies on.
    QVERIFY(leaves.size() > 10);
    QFile file(databaseFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Pages are numbered from 1, so page 5 starts at byte 4 * 4096 = 16384. The offset is right
    // only for a database with 4096-byte pages. The middle of 21 leaves is index 10.
    file.seek(qint64(leaves.at(leaves.size() / 2) - 1) * 4096);
    // 0xff is no valid type byte for a b-tree page, so SQLite reports the page as damaged instead
    // of reading wrong rows from it.
    file.write(QByteArray(4096, '\xff'));
}

void TestFaults::verifyNextStartRecovers()
{
    ConfigValues &config = Config();
    config = ConfigValues();
    config.DatabaseName = QStringLiteral("ZUL");
    config.AutomaticBackupNumFiles = 3;
    config.AutomaticBackupLast = QDateTime::currentDateTime();
    config.AutomaticOptimizeLast = QDateTime::currentDateTime();
    QVERIFY2(StartSequence({}).run(), "the next start did not get to the main program");
    QCOMPARE(integrityOf(databaseFile()), QStringLiteral("ok"));
    // A working folder killed before its owner lock was made looks like one
    // being set up this moment, so a start leaves it for a minute; it holds
    // nothing yet. Every other one is gone.
    QStringList abandoned;
    const QDir temp(QDir::tempPath());
    for (const QString &name :
         temp.entryList({QStringLiteral("zul_maintenance_*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QDir(temp.filePath(name)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            abandoned << name;
    }
    QVERIFY2(abandoned.isEmpty(), qPrintable(abandoned.join(u' ')));
    const QStringList halfWritten = QDir(dataFolder()).entryList(
        {QStringLiteral("*.partial"), QStringLiteral("zul_backup_new.tmp"), QStringLiteral("*.rebuild*"),
         QStringLiteral("*.restoring.db*")},
        QDir::Files);
    QVERIFY2(halfWritten.isEmpty(), qPrintable(halfWritten.join(u' ')));
}

void TestFaults::killDuringImport()
{
    const QString csv = templateFolder() + QStringLiteral("sports.csv");
    // The uninterrupted run also proves that the import works, since it must end at 50000 rows;
    // without that, a result of 30000 after each kill would prove nothing.
    const qint64 duration = calibrate(QStringLiteral("import"), csv);
    QCOMPARE(rowCount(databaseFile(), QStringLiteral("zul_sports")), kSports + kImported);
    for (int run = 0; run < runsPerOperation(); ++run) {
        init();
        runAndKill(QStringLiteral("import"), duration, csv);
        // The order matters: this opens the file first and lets SQLite undo an unfinished
        // transaction, and then the rows are counted. Only none or all of the imported rows may be
        // there.
        QCOMPARE(integrityOf(databaseFile()), QStringLiteral("ok"));
        const qint64 rows = rowCount(databaseFile(), QStringLiteral("zul_sports"));
        QVERIFY2(rows == kSports || rows == kSports + kImported, qPrintable(QString::number(rows)));
        verifyNextStartRecovers();
    }
}

void TestFaults::killDuringBackup()
{
    const QByteArray newestBefore = contentOf(dataFolder() + QStringLiteral("zul_backup00.bkp"));
    const qint64 duration = calibrate(QStringLiteral("backup"));
    for (int run = 0; run < runsPerOperation(); ++run) {
        init();
        runAndKill(QStringLiteral("backup"), duration);
        QCOMPARE(integrityOf(databaseFile()), QStringLiteral("ok"));
        QCOMPARE(rowCount(databaseFile(), QStringLiteral("zul_sports")), kSports);
        // Every backup file is whole, and the newest of before is among them.
        bool newestKept = false;
        for (const QString &name : QDir(dataFolder()).entryList({QStringLiteral("*.bkp")}, QDir::Files)) {
            try {
                dbengine::VerifyBackupFile(dataFolder() + name);
                QVERIFY2(dbengine::ReadBackupInfo(dataFolder() + name).tableNames().contains(QStringLiteral("zul_import_links")),
                         qPrintable(name));
            } catch (const dbengine::EngineError &error) {
                QFAIL(qPrintable(error.message()));
            }
            newestKept = newestKept || contentOf(dataFolder() + name) == newestBefore;
        }
        QVERIFY(newestKept);
        verifyNextStartRecovers();
    }
}

void TestFaults::killDuringRestore()
{
    const QString backup = templateFolder() + QStringLiteral("zul_backup00.bkp");
    const QByteArray backupBytes = contentOf(backup);
    const auto addRecords = [&] {
        dbengine::Database db(dataFolder(), QStringLiteral("ZUL"));
        db.open();
        dbengine::Query insert(db);
        insert.setSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO zul_sports (SportName) SELECT 'After ' || i FROM n")
                          .arg(kRestoreExtra));
        insert.execute();
        insert.setSql(QStringLiteral("INSERT INTO zul_import_links (Source, UID, GameKey, FieldsHash) "
                                     "VALUES ('League', 'after', 0, '')"));
        insert.execute();
    };
    addRecords();
    const qint64 duration = calibrate(QStringLiteral("restore"), backup);
    QCOMPARE(rowCount(databaseFile(), QStringLiteral("zul_sports")), kSports);
    QCOMPARE(rowCount(databaseFile(), QStringLiteral("zul_import_links")), kLinks);
    for (int run = 0; run < runsPerOperation(); ++run) {
        init();
        addRecords();
        runAndKill(QStringLiteral("restore"), duration, backup);
        QCOMPARE(integrityOf(databaseFile()), QStringLiteral("ok"));
        // The games' tables and the links of imported games are restored
        // together or not at all.
        const qint64 rows = rowCount(databaseFile(), QStringLiteral("zul_sports"));
        const qint64 links = rowCount(databaseFile(), QStringLiteral("zul_import_links"));
        QVERIFY2((rows == kSports && links == kLinks) || (rows == kSports + kRestoreExtra && links == kLinks + 1),
                 qPrintable(QStringLiteral("%1 sports, %2 links").arg(rows).arg(links)));
        QCOMPARE(contentOf(backup), backupBytes);
        verifyNextStartRecovers();
    }
}

void TestFaults::killDuringRepair()
{
    // The damage has to be there before the timing, so that the measured run has a page to repair.
    // It is done again after each init, which brings back the sound file.
    damageSports();
    const qint64 duration = calibrate(QStringLiteral("repair"));
    QCOMPARE(integrityOf(databaseFile()), QStringLiteral("ok"));
    for (int run = 0; run < runsPerOperation(); ++run) {
        init();
        damageSports();
        runAndKill(QStringLiteral("repair"), duration);
        // Damaged as before or repaired, the database file is there.
        QVERIFY(QFileInfo(databaseFile()).isFile());
        // Integrity is first checked in here, after the start sequence has had its chance to
        // repair: straight after the kill the file may still be damaged.
        verifyNextStartRecovers();
        // Rows on the overwritten page may be gone for good, so no exact number can be asked for,
        // only more than 15000 of the 30000.
        QVERIFY(rowCount(databaseFile(), QStringLiteral("zul_sports")) > kSports / 2);
    }
}

void TestFaults::killDuringFirstRunCreation()
{
    // Qt Test has already run init, so the folder holds a full database and its backups. They must
    // go, or this would not be a first run; the folder itself stays.
    const auto empty = [&] {
        for (const QString &name : QDir(dataFolder()).entryList(QDir::Files))
            QFile::remove(dataFolder() + name);
    };
    empty();
    const qint64 duration = calibrate(QStringLiteral("create"));
    for (int run = 0; run < runsPerOperation(); ++run) {
        empty();
        runAndKill(QStringLiteral("create"), duration);
        // A kill before the database was put in place leaves no file, which is accepted. If there
        // is one, it must already be sound.
        if (QFileInfo::exists(databaseFile()))
            QCOMPARE(integrityOf(databaseFile()), QStringLiteral("ok"));
        verifyNextStartRecovers();
        // Whichever state the kill left, the start sequence must end with a database that has as
        // many tables as the data model defines.
        dbengine::Database db(dataFolder(), QStringLiteral("ZUL"));
        db.open();
        QCOMPARE(db.tableNames().size(), TableDefinitionNames().size());
    }
}

void TestFaults::killDuringDataBackup()
{
    // Below the HOME given by environment(), so the archive does not land among the real user's
    // documents.
    const QString destination = m_root.filePath(QStringLiteral("home/Documents/ZUL"));
    const QString archive = destination + QStringLiteral("/ZUL Auto Backup %1.zip")
                                              .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QProcess writer;  // the record keeper, writing all the time
    startWorker(writer, QStringLiteral("write"));
    // The first output comes after the first commit, so the database is already being written when
    // the first archive is made.
    QVERIFY(writer.waitForReadyRead(30000));

    // The tool shows its success message when done; the archive is then there.
    const auto backUp = [&](qint64 killAfter) {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(qEnvironmentVariable("DATABACKUP_PROGRAM"), {QStringLiteral("/auto")});
        QVERIFY(tool.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        // For a file that does not exist this is an invalid time, so the loop sees both a first
        // archive and a replaced one as new.
        const QDateTime before = QFileInfo(archive).lastModified();
        while (clock.elapsed() < (killAfter < 0 ? 60000 : killAfter)) {
            if (killAfter < 0 && QFileInfo::exists(archive) && QFileInfo(archive).lastModified() != before)
                break;
            // Waiting through the event loop also keeps reading the writer's output, which would
            // otherwise fill its pipe and bring the writer to a stop.
            QTest::qWait(10);
        }
        tool.kill();
        tool.waitForFinished();
    };
    const auto archivedDatabaseIsSound = [&] {
        const QMap<QString, ZipEntryRead> entries = ReadZip(archive);
        QVERIFY2(entries.contains(QStringLiteral("ZUL.db")),
                 qPrintable(QStringLiteral("the archive cannot be read; the tool said: %1")
                                .arg(QString::fromUtf8(contentOf(QDir::tempPath() + QStringLiteral("/zul_databackup.log")))
                                         .right(600))));
        // The database is unpacked into a file of its own so that SQLite can open it. It must be
        // sound by itself, with no journal to help, although it was archived while the writer was
        // busy.
        const QString extracted = m_root.filePath(QStringLiteral("extracted.db"));
        QVERIFY(writeFile(extracted, entries.value(QStringLiteral("ZUL.db")).data));
        QCOMPARE(integrityOf(extracted), QStringLiteral("ok"));
        // The writer adds only to zul_divisions, so this count stays fixed whenever the archive
        // was made.
        QCOMPARE(rowCount(extracted, QStringLiteral("zul_sports")), kSports);
        QVERIFY(!entries.contains(QStringLiteral("ZUL.db-journal")));
    };

    QElapsedTimer clock;
    clock.start();
    backUp(-1);
    const qint64 duration = clock.elapsed();
    archivedDatabaseIsSound();
    for (int run = 0; run < runsPerOperation(); ++run) {
        const int delay = int(m_random.bounded(quint32(duration) + 1));
        ++m_runs;
        ++m_kills;
        backUp(delay);
        qInfo("zul_databackup killed after %d ms", delay);
        // The older archive, or a complete new one.
        archivedDatabaseIsSound();
        // The next run removes the partial archive and writes a sound one.
        QFile::remove(archive);
        // The archive was deleted just above, so the wait can end only with a newly written one.
        backUp(-1);
        archivedDatabaseIsSound();
        // Finds files whose names go on after ".zip", as working files beside the archive; the
        // finished archive does not match.
        QVERIFY(QDir(destination).entryList({QStringLiteral("*.zip.*")}, QDir::Files).isEmpty());
    }
    // The writer has run through all the backups, so this last check shows that the live database
    // came through them, and the writer's own kill, undamaged.
    writer.kill();
    writer.waitForFinished();
    QCOMPARE(integrityOf(databaseFile()), QStringLiteral("ok"));
}

// The record keeper posts one change after another through a statement the
// engine keeps prepared: killed at any moment, the file holds every
// transaction reported committed, each one whole.
void TestFaults::killDuringWrites()
{
    constexpr qint64 perTransaction = 200;  // as the worker commits them
    for (int run = 0; run < runsPerOperation(); ++run) {
        init();  // the worker's names start again with each run
        // Rows the template already has are subtracted later, so that only the worker's rows are
        // compared with its reports.
        const qint64 before = rowCount(databaseFile(), QStringLiteral("zul_divisions"));
        QProcess writer;
        startWorker(writer, QStringLiteral("write"));
        QVERIFY(writer.waitForReadyRead(30000));
        // Gives 0 to 999 ms, counted from the first output and not from the start, so at least one
        // transaction is committed before the kill.
        const int delay = int(m_random.bounded(1000u));
        QTest::qWait(delay);
        writer.kill();
        writer.waitForFinished();
        ++m_runs;
        ++m_kills;
        qInfo("writer killed %d ms after its first commit", delay);
        qint64 reported = 0;
        for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
            // The prefix is 10 characters long, so "committed 400" gives 400. The last such line
            // wins, as the totals only grow.
            if (line.startsWith("committed "))
                reported = line.mid(10).toLongLong();
        }
        QCOMPARE(integrityOf(databaseFile()), QStringLiteral("ok"));
        const qint64 written = rowCount(databaseFile(), QStringLiteral("zul_divisions")) - before;
        // With 400 reported, 400 or 600 rows are right: 600 when the kill fell between a commit
        // and its line. 500 would be half a transaction, and 200 would be a lost commit.
        QVERIFY2(written % perTransaction == 0 && (written == reported || written == reported + perTransaction),
                 qPrintable(QStringLiteral("%1 rows written, %2 reported committed").arg(written).arg(reported)));
    }
    verifyNextStartRecovers();
}

// The configuration is written as a whole: a program killed while writing it
// leaves the settings file with every value of the last complete write or of
// the one under way, never a mixture, never a value missing.
void TestFaults::killDuringSettingsWrite()
{
    const QString file = m_root.filePath(QStringLiteral("config/Quillmoor/Whistlebook.conf"));
    const QStringList marked{QStringLiteral("CurrentSchema"), QStringLiteral("AutomaticBackupFrequency"),
                             QStringLiteral("DefaultGameDuration"), QStringLiteral("ReportHeadingFontSize")};
    // Four times as many runs as elsewhere, 12 or 80, because each one is short.
    for (int run = 0; run < runsPerOperation() * 4; ++run) {
        // Without this the file could still hold a generation from the run before, while the new
        // worker counts from 1 again.
        QFile::remove(file);
        QProcess worker;
        startWorker(worker, QStringLiteral("settings"));
        ++m_runs;
        // Killed while it writes: after its first write, at a random moment.
        QVERIFY(worker.waitForReadyRead(60000));
        const int delay = int(m_random.bounded(150u));
        // The worker never ends by itself here, so finishing within the delay means that it
        // failed.
        QVERIFY(!worker.waitForFinished(delay));
        worker.kill();
        worker.waitForFinished();
        ++m_kills;
        const QStringList lines = QString::fromLatin1(worker.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // The part after the first space: "written 12" gives 12.
        const int finished = lines.isEmpty() ? 0 : lines.last().section(u' ', 1).toInt();
        qInfo("settings killed %d ms after its first write, %d writes finished", delay, finished);

        const QSettings stored(file, QSettings::IniFormat);
        QCOMPARE(stored.status(), QSettings::NoError);
        const int generation = stored.value(QStringLiteral("CurrentSchema"), 0).toInt();
        // After 12 reported writes the file may hold generation 12 or 13: the thirteenth write can
        // be complete without its line having been printed.
        QVERIFY2(generation == finished || generation == finished + 1,
                 qPrintable(QStringLiteral("%1 after %2").arg(generation).arg(finished)));
        if (generation == 0) {
            QVERIFY(stored.allKeys().isEmpty());
            continue;
        }
        // The number of values a complete write stores. It must be changed here when the
        // configuration gains or loses one.
        QCOMPARE(stored.allKeys().size(), 25);
        // Compared as floating point so that whole and fractional settings go through the same
        // check, however the number is spelled in the file.
        for (const QString &name : marked)
            QCOMPARE(stored.value(name).toDouble(), double(generation));
        QCOMPARE(stored.value(QStringLiteral("UserName")).toString(), QStringLiteral("Official %1").arg(generation));
        QCOMPARE(stored.value(QStringLiteral("DistanceUnit")).toString(), QStringLiteral("Unit %1").arg(generation));
    }
}

void TestFaults::fullDiskUnderTheBackup_data()
{
    QTest::addColumn<QString>("full");
    // The value picks the branch in the test, which runs once for each row, with a fresh data
    // folder from init each time.
    QTest::newRow("data folder") << "data";
    QTest::newRow("temporary folder") << "temp";
}

void TestFaults::fullDiskUnderTheBackup()
{
    QFETCH(QString, full);
    if (geteuid() != 0)
        QSKIP("A full disk is made with a small tmpfs, which needs root: skipped");
    // Room for the database and its backups, but not for one more backup;
    // or a temporary folder too small for the backup's working copy.
    qint64 used = 0;
    // The sum includes sports.csv, which is removed again after the copy. The data disk therefore
    // has about 64 KiB plus that file free: 20000 lines, 308890 bytes.
    for (const QFileInfo &entry : QDir(templateFolder()).entryInfoList(QDir::Files))
        used += entry.size();
    const QString mount = m_root.filePath(QStringLiteral("full"));
    QVERIFY(QDir().mkpath(mount));
    const qint64 room = full == u"data" ? used + 64 * 1024 : 256 * 1024;
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                    QStringLiteral("size=%1").arg(room), QStringLiteral("tmpfs"), mount})
        != 0)
        QSKIP("Unable to mount a small tmpfs: skipped");
    // Runs on each way out from here on, a failed check included; a folder still mounted could not
    // be deleted with the suite's temporary folder. The worker is declared later and so is
    // destroyed first.
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mount}); });

    QString folder = dataFolder();
    QProcessEnvironment env = environment();
    if (full == u"data") {
        folder = mount + u'/';
        // copyFolder tries to delete its target first, but a mount point in use cannot be removed,
        // so the copies still land on the small disk.
        copyFolder(templateFolder(), folder);
        QFile::remove(folder + QStringLiteral("sports.csv"));
    } else {
        // Only the worker gets the small temporary folder; this process keeps its own.
        env.insert(QStringLiteral("TMPDIR"), mount);
    }
    QList<QByteArray> older;
    for (int n = 0; n <= 2; ++n)
        older << contentOf(folder + QStringLiteral("zul_backup0%1.bkp").arg(n));
    QProcess worker;
    worker.setProcessEnvironment(env);
    // Started directly and not through startWorker, because the folder and environment differ and
    // standard error has to be captured here. The file argument may be left out.
    worker.start(qEnvironmentVariable("FAULT_WORKER"), {QStringLiteral("backup"), programFolder(), folder});
    QVERIFY(worker.waitForFinished(60000));
    ++m_runs;
    // Exactly 1: the operation failed and said so. 0 would claim a backup that had no room, and 2
    // would mean wrong arguments.
    QCOMPARE(worker.exitCode(), 1);
    const QString told = QString::fromLocal8Bit(worker.readAllStandardError());
    QVERIFY2(told.contains(QStringLiteral("Unable to complete database backup")), qPrintable(told));
    QVERIFY2(told.contains(mount), qPrintable(told));  // it names the disk that is full
    // A failed backup must leave the three older ones byte for byte under their own numbers, so
    // renumbering them before the new one is complete would fail here.
    for (int n = 0; n <= 2; ++n)
        QCOMPARE(contentOf(folder + QStringLiteral("zul_backup0%1.bkp").arg(n)), older.at(n));
    // Nor may a fourth backup appear, which would show that the older ones had been moved up or a
    // new one added.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("zul_backup03.bkp")));
    QCOMPARE(integrityOf(folder + QStringLiteral("ZUL.db")), QStringLiteral("ok"));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
