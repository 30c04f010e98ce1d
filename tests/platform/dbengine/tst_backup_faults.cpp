// Backup files against a full disk, crafted files and work that is
// interrupted: the older backup and the database always stay as they were.

#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/file_safety.h"
#include "platform/dbengine/maintenance.h"
#include "platform/dbengine/query.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>

using namespace dbengine;

namespace {

// The tests use this definition to create the table, to ask for a restore and as the expected
// result afterwards, so a change here moves both sides of those comparisons.
TableDef NotesDef()
{
    TableDef def;
    def.name = QStringLiteral("notes");
    def.fields = {{QStringLiteral("Key"), FieldType::AutoInc, 0, false},
                  {QStringLiteral("Title"), FieldType::Text, 40, true},
                  {QStringLiteral("Body"), FieldType::Memo, 0, false}};
    IndexDef primary;
    primary.primary = true;
    primary.unique = true;
    primary.fields = {QStringLiteral("Key")};
    IndexDef byTitle;
    byTitle.name = QStringLiteral("ByTitle");
    byTitle.fields = {QStringLiteral("Title")};
    byTitle.caseInsensitive = true;
    def.indexes = {primary, byTitle};
    return def;
}

TableDef KeptDef()
{
    TableDef def;
    def.name = QStringLiteral("kept");
    def.fields = {{QStringLiteral("KeptKey"), FieldType::AutoInc, 0, false},
                  {QStringLiteral("Label"), FieldType::Text, 20, false}};
    IndexDef primary;
    primary.primary = true;
    primary.unique = true;
    primary.fields = {QStringLiteral("KeptKey")};
    def.indexes = {primary};
    return def;
}

void Execute(Database &db, const QString &sql)
{
    Query query(db);
    query.setSql(sql);
    query.execute();
}

// The table name goes into the SQL unquoted, so only a plain identifier works here.
int Count(Database &db, const QString &table)
{
    Query query(db);
    query.setSql(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table));
    query.open();
    return query.value(QStringLiteral("n")).toInt();
}

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray FileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Goes to SQLite directly, past the engine, so that a test can change things in a database file
// that the engine's own interface is not asked to do.
void RawExecute(const QString &file, const char *sql)
{
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
    char *message = nullptr;
    const int rc = sqlite3_exec(raw, sql, nullptr, nullptr, &message);
    // The text is copied before sqlite3_free releases it; on success the message stays null and
    // becomes an empty string.
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(raw);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

// A backup file taken apart: its header and its database image.
struct BackupParts
{
    QJsonObject header;
    QByteArray image;
};

// The file is eight bytes of signature, two 32-bit numbers (version and header length), the JSON
// header from byte 16 on, then a bare zlib stream up to the end. Signature and version are read
// past, not checked, so this suits only files that BackupTables has just written.
BackupParts Unpack(const QString &backupFile)
{
    const QByteArray bytes = FileBytes(backupFile);
    QDataStream numbers(bytes.mid(8, 8));
    quint32 version = 0;
    quint32 length = 0;
    numbers >> version >> length;
    BackupParts parts;
    parts.header = QJsonDocument::fromJson(bytes.mid(16, length)).object();
    QByteArray stream;
    QDataStream size(&stream, QIODevice::WriteOnly);
    // qUncompress expects the inflated size in four big-endian bytes ahead of the stream, which
    // the file leaves out. They are rebuilt from the header: an imageSize of 40960 becomes 00 00
    // A0 00.
    size << quint32(parts.header.value(QStringLiteral("imageSize")).toInteger());
    stream += bytes.mid(16 + length);
    parts.image = qUncompress(stream);
    return parts;
}

// Writes a backup file around an image, the header stating `statedSize`.
void Pack(const QString &backupFile, QJsonObject header, const QByteArray &image, qint64 statedSize)
{
    // The header came by value, so replacing its size leaves the caller's copy alone. `statedSize`
    // is separate from the image so that a test can make the two disagree.
    header.insert(QStringLiteral("imageSize"), statedSize);
    const QByteArray json = QJsonDocument(header).toJson(QJsonDocument::Compact);
    QByteArray bytes("ZULBKUP\n");
    // Append mode puts the numbers behind the eight signature bytes, so the JSON starts at byte
    // 16, where Unpack looks for it.
    QDataStream numbers(&bytes, QIODevice::Append);
    numbers << quint32(1) << quint32(json.size());
    bytes += json;
    bytes += qCompress(image, 1).mid(4);  // the zlib stream without Qt's size prefix
    QFile out(backupFile);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(out.write(bytes), bytes.size());
}

// Files of this process may not grow beyond a size while it lives, as on a
// disk that is full: writes past it fail.
class FileSizeLimit
{
public:
    // The limit holds for the whole process and each file it writes, so an instance should live
    // only around the call under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it lets
        // that write fail with an error the engine can report. The signal stays ignored after the
        // object is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
        // limit, but could not undo a lowered hard limit.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // When the tested call throws, unwinding runs this before the catch block, so the checks there
    // and after it work without the limit.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    // A copy would put the old limit back at its own end, while the first object still counts on
    // the lower one.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, so every test starts with its own
// folder and freshly filled tables and may damage them freely.
class TestBackupFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fullDiskKeepsTheOlderBackup();
    void craftedDefinitionsAreNeverRun();
    void otherFieldsAreRefused();
    void inflatingStopsAtTheStatedSize();
    void snapshotIsConsistentWhileWritten();
    void abandonedWorkFoldersGo();

private:
    QString backupPath() const { return m_dir->filePath(QStringLiteral("save.bkp")); }
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after the folder and therefore destroyed before it, the same order that cleanup()
    // follows.
    std::unique_ptr<Database> m_db;
};

void TestBackupFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<Database>(m_dir->path(), QStringLiteral("T"));
    m_db->open();
    m_db->createTable(NotesDef());
    m_db->createTable(KeptDef());
    // Gives 400 rows, "Note 1" to "Note 400", with keys counting from 1. Each body is 120 random
    // bytes written as 240 hex digits, so the table has real bulk. The tests rely on the number
    // 400 and on deleting by key.
    Execute(*m_db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                  "INSERT INTO notes (Title, Body) SELECT 'Note ' || i, hex(randomblob(120)) FROM n"));
    // The single row is a witness: a restore of "notes" must leave it where it is.
    Execute(*m_db, QStringLiteral("INSERT INTO kept (Label) VALUES ('stays')"));
}

void TestBackupFaults::cleanup()
{
    // The database closes first, while the folder with its files still exists.
    m_db.reset();
    m_dir.reset();
}

void TestBackupFaults::fullDiskKeepsTheOlderBackup()
{
    // Stored (level 0), so that the new file's size is known to the byte: the
    // disk fills while the last buffered piece is written out.
    const QStringList tables{QStringLiteral("notes"), QStringLiteral("kept")};
    const QString description(200, QLatin1Char('d'));
    QCOMPARE(BackupTables(*m_db, backupPath(), tables, description, 0), Completion::Finished);
    const QByteArray older = FileBytes(backupPath());
    const QString probe = m_dir->filePath(QStringLiteral("probe.bkp"));
    // The same tables, description and level give a file as long as the one attempted below, so
    // its size can be measured without touching the older backup.
    QCOMPARE(BackupTables(*m_db, probe, tables, description, 0), Completion::Finished);
    const qint64 full = QFileInfo(probe).size();
    // Shows that the image really was stored unpacked: the file exceeds it by more than the 200
    // characters of description that the header carries.
    QVERIFY(ReadBackupInfo(probe).imageSize < full - 200);

    try {
        // Ten bytes short of the full size: a probe of 200000 bytes would give a limit of 199990,
        // so nearly everything is written before the failure comes.
        FileSizeLimit disk(rlim_t(full - 10));
        BackupTables(*m_db, backupPath(), tables, description, 0);
        QFAIL("a backup that did not fit was reported as written");
    } catch (const EngineError &error) {
        // Either code will do, because a write past the limit fails with EFBIG and not with the
        // ENOSPC of a disk that is truly full.
        QVERIFY2(error.errorCode() == ErrorCode::IoError || error.errorCode() == ErrorCode::DiskFull,
                 qPrintable(error.message()));
    }
    QCOMPARE(FileBytes(backupPath()), older);
    QVERIFY(!QFileInfo::exists(PartialBackupFileName(backupPath())));
    QCOMPARE(VerifyBackupFile(backupPath()).tableNames(), tables);
}

// Appends two statements to the CREATE TABLE text that SQLite keeps for "notes" in the image. If a
// restore ran that text as it stands, "kept" would be dropped and "intruder" would appear. The
// restore has to succeed all the same, working from the definition the caller passes in.
void TestBackupFaults::craftedDefinitionsAreNeverRun()
{
    QCOMPARE(BackupTables(*m_db, backupPath(), {QStringLiteral("notes")}, QString(), 6), Completion::Finished);
    BackupParts parts = Unpack(backupPath());
    const QString image = m_dir->filePath(QStringLiteral("image.db"));
    {
        // The inner block closes the file, and so flushes it, before SQLite opens it.
        QFile out(image);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(parts.image);
    }
    // The stored definition of the table carries statements of its own.
    RawExecute(image, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = sql || "
                      "'; DROP TABLE kept; CREATE TABLE intruder (x)' WHERE name = 'notes'");
    // The stated size is that of the altered image, so the file agrees with itself and the restore
    // is not turned away over its size.
    Pack(backupPath(), parts.header, FileBytes(image), QFileInfo(image).size());

    // Leaves ten rows, so a count of 400 after the restore can only come from the backup.
    Execute(*m_db, QStringLiteral("DELETE FROM notes WHERE Key > 10"));
    QCOMPARE(RestoreTables(*m_db, backupPath(), {NotesDef()}), Completion::Finished);
    QCOMPARE(Count(*m_db, QStringLiteral("notes")), 400);
    // The whole list is compared: a missing "kept" or an added "intruder" would both show.
    QCOMPARE(m_db->tableNames(), QStringList({QStringLiteral("kept"), QStringLiteral("notes")}));
    QCOMPARE(Count(*m_db, QStringLiteral("kept")), 1);
    QCOMPARE(m_db->tableDef(QStringLiteral("notes")).indexes, NotesDef().indexes);
}

void TestBackupFaults::otherFieldsAreRefused()
{
    // A backup whose "notes" table has other fields than the database's.
    Database other(m_dir->path(), QStringLiteral("Other"));
    other.open();
    // Starts from the other table's fields and changes only the name, so the restore finds a
    // "notes" table and has to notice that its fields differ.
    TableDef notes = KeptDef();
    notes.name = QStringLiteral("notes");
    other.createTable(notes);
    QCOMPARE(BackupTables(other, backupPath(), {QStringLiteral("notes")}, QString(), 6), Completion::Finished);

    try {
        RestoreTables(*m_db, backupPath(), {NotesDef()});
        QFAIL("a backup of other tables was restored");
    } catch (const EngineError &error) {
        QCOMPARE(error.errorCode(), ErrorCode::InvalidDefinition);
        QVERIFY2(error.message().contains(QStringLiteral("notes")), qPrintable(error.message()));
    }
    // The refusal must come without any change: both the rows and the fields are still the old
    // ones.
    QCOMPARE(Count(*m_db, QStringLiteral("notes")), 400);
    QCOMPARE(m_db->tableDef(QStringLiteral("notes")).fields, NotesDef().fields);
}

void TestBackupFaults::inflatingStopsAtTheStatedSize()
{
    QCOMPARE(BackupTables(*m_db, backupPath(), {QStringLiteral("notes")}, QString(), 6), Completion::Finished);
    BackupParts parts = Unpack(backupPath());
    // The header keeps the true image size while the packed stream inflates to 41943040 bytes
    // more.
    const qint64 stated = parts.image.size();
    // Forty megabytes of zeros pack into a few dozen kilobytes.
    Pack(backupPath(), parts.header, parts.image + QByteArray(40 << 20, '\0'), stated);
    QVERIFY(QFileInfo(backupPath()).size() < (1 << 20));

    try {
        // Far less room than the stream would take: inflating must stop by itself.
        FileSizeLimit disk(rlim_t(8 << 20));
        // The limit of 8388608 bytes lies far below those added zeros. Writing them all out would
        // run into it and give a write error, so the Corrupt expected below shows that the size
        // check came first.
        RestoreTables(*m_db, backupPath(), {NotesDef()});
        QFAIL("an oversized image was restored");
    } catch (const EngineError &error) {
        QCOMPARE(error.errorCode(), ErrorCode::Corrupt);
    }
    // Verifying runs without the limit, so here the stated size alone must cause the refusal.
    QVERIFY_THROWS_EXCEPTION(EngineError, VerifyBackupFile(backupPath()));
    QCOMPARE(Count(*m_db, QStringLiteral("notes")), 400);
}

void TestBackupFaults::snapshotIsConsistentWhileWritten()
{
    // Another connection is half-way through a transaction.
    Database writer(m_dir->path(), QStringLiteral("T"));
    writer.open();
    writer.beginTransaction();
    // Takes away 300 rows without committing. A snapshot that picked up this half-done work would
    // hold 100.
    Execute(writer, QStringLiteral("DELETE FROM notes WHERE Key > 100"));
    const QString snapshot = m_dir->filePath(QStringLiteral("snapshot.db"));
    SnapshotDatabaseFile(m_db->filePath(), snapshot);
    // Comes after the snapshot on purpose, as the transaction has to be open while the copy is
    // made.
    writer.rollback();

    Database copy(m_dir->path(), QStringLiteral("snapshot"));
    copy.open();
    QCOMPARE(Count(copy, QStringLiteral("notes")), 400);
    QVERIFY(VerifyTable(copy, QStringLiteral("notes")));
    // The snapshot has to be complete as a single file, with none of its companions beside it.
    for (const QString &companion : CompanionFiles(snapshot))
        QVERIFY(!QFileInfo::exists(companion));
}

void TestBackupFaults::abandonedWorkFoldersGo()
{
    const QString temp = QDir::tempPath();
    auto workFolders = [&] {
        return QDir(temp).entryList({QStringLiteral("zul_maintenance_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    // Clears what earlier runs left behind, so that `before` lists only folders that such a call
    // leaves in place.
    RemoveAbandonedWorkFolders();
    const QStringList before = workFolders();
    {
        // A folder in use stays.
        WorkFolder live;
        const QString livePath = QFileInfo(live.filePath(QStringLiteral("image.db"))).absolutePath();
        QVERIFY(!RemoveAbandonedWorkFolders().contains(livePath));
        QVERIFY(QFileInfo(livePath).isDir());
    }
    // The WorkFolder has gone out of scope by now and must have taken its folder with it.
    QCOMPARE(workFolders(), before);
    // A program killed in the middle leaves its folder and its lock behind:
    // a process that is gone holds it.
    QProcess child;
    child.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
    QVERIFY(child.waitForStarted());
    // Read between start and finish, because QProcess reports 0 once the process has ended.
    const qint64 gone = child.processId();
    QVERIFY(child.waitForFinished());
    const QString killed = temp + QStringLiteral("/zul_maintenance_killed");
    QVERIFY(QDir().mkpath(killed));
    QFile lock(killed + QStringLiteral("/owner.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The lock names the ended process, a program name and this machine, one to a line. The host
    // has to be our own, since a process id says nothing about processes on another machine.
    lock.write(QByteArray::number(gone) + "\nzul_start\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile left(killed + QStringLiteral("/image.db"));
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.close();

    // The paths are compared as text, so `killed` must be spelled just as the function returns it.
    QVERIFY(RemoveAbandonedWorkFolders().contains(killed));
    QVERIFY(!QFileInfo::exists(killed));
}

QTEST_GUILESS_MAIN(TestBackupFaults)
#include "tst_backup_faults.moc"
