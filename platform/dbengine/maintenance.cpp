#include "platform/dbengine/maintenance.h"

#include "platform/dbengine/database.h"
#include "platform/dbengine/file_safety.h"
#include "platform/dbengine/maintenance_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include <optional>
#include <set>

namespace dbengine {

using namespace maintenance;

namespace {

void RequireOpen(const Database &db)
{
    if (!db.isOpen())
        throw EngineError(ErrorCode::NotOpen, QStringLiteral("The database %1 is not open").arg(db.databaseName()));
}

void RequireNoTransaction(const Database &db, const QString &operation)
{
    if (db.inTransaction())
        throw EngineError(ErrorCode::General,
                          QStringLiteral("Unable to %1 %2 while a transaction is active").arg(operation, db.filePath()));
}

// Lines for each index of a table that does not hold one entry per row: an
// entry lost or left over. An index is counted through its own pages, the
// rows through the table's.
QStringList MissingIndexEntries(Connection &connection, const QString &table)
{
    const QString source = QuoteIdentifier(table);
    const qint64 rows = Scalar(connection, QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(source)).toLongLong();
    QStringList indexes;
    Statement list(connection, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE partial = 0"));
    list.bind(1, table);
    while (list.step())
        indexes << list.value(0, FieldType::Text).toString();
    QStringList found;
    for (const QString &index : std::as_const(indexes)) {
        // A condition keeps SQLite from counting through another, smaller index.
        const qint64 entries = Scalar(connection, QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2 WHERE +rowid IS NOT NULL")
                                                      .arg(source, QuoteIdentifier(index)))
                                   .toLongLong();
        if (entries != rows)
            found << QStringLiteral("Index %1 holds %2 entries for %3 rows").arg(index).arg(entries).arg(rows);
    }
    return found;
}

// Reads of the connection go through a memory map of the file while it
// lives, so that what a check reads is still at hand for the counts after
// it. Only for reading: a file that shrinks under a mapping is a crash.
class MappedReads
{
public:
    explicit MappedReads(Connection &connection)
        : m_connection(connection)
        , m_before(Scalar(connection, QStringLiteral("PRAGMA mmap_size")).toLongLong())
    {
        m_connection.execute(QStringLiteral("PRAGMA mmap_size = %1").arg(MappedBytes));
    }
    void end() { m_connection.execute(QStringLiteral("PRAGMA mmap_size = %1").arg(m_before)); }

private:
    static constexpr qint64 MappedBytes = 0x7fff0000;  // SQLite's own upper bound
    Connection &m_connection;
    qint64 m_before;
};

// Rows of a damaged table by row id: a forward and a backward scan go as
// far as they can, and every index adds the rows it lists.
std::set<qint64> ReachableRowIds(Connection &connection, const QString &schema, const QString &table,
                                 const QStringList &indexes)
{
    std::set<qint64> ids;
    const QString source = QuoteIdentifier(schema) + QLatin1Char('.') + QuoteIdentifier(table);
    QStringList scans{QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(source),
                      QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid DESC").arg(source)};
    for (const QString &index : indexes)
        scans << QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(source, QuoteIdentifier(index));
    for (const QString &scan : std::as_const(scans)) {
        try {
            Statement rows(connection, scan);
            while (rows.step())
                ids.insert(rows.int64(0));
        } catch (const EngineError &damaged) {
            // A scan ends at the first unreadable page; the other scans reach
            // the rows beyond it. Anything but damage is a real failure.
            if (damaged.errorCode() != ErrorCode::Corrupt)
                throw;
        }
    }
    return ids;
}

// Copies the rows of a table of the attached file "damaged" into the same
// table of the connection's own file: all at once when every row reads,
// otherwise row by row, skipping the rows that cannot be read back. Gives
// the rows kept and lost. Runs without a transaction around it: SQLite rolls
// back the whole transaction of a statement that meets a damaged page, so
// each row is a transaction of its own.
std::pair<qint64, qint64> CopyRows(Connection &target, const SchemaObject &table, const QStringList &indexes)
{
    const QString name = QuoteIdentifier(table.name);
    const QString copy = QStringLiteral("INSERT INTO main.%1 SELECT * FROM damaged.%1").arg(name);
    try {
        return {Run(target, copy), 0};
    } catch (const EngineError &damaged) {
        if (damaged.errorCode() != ErrorCode::Corrupt)
            throw;
    }
    qint64 kept = 0;
    qint64 lost = 0;
    for (const qint64 id : ReachableRowIds(target, QStringLiteral("damaged"), table.name, indexes)) {
        try {
            kept += Run(target, copy + QStringLiteral(" WHERE rowid = ?1"), {id});
        } catch (const EngineError &unreadable) {
            if (unreadable.errorCode() != ErrorCode::Corrupt)
                throw;
            ++lost;
        }
    }
    return {kept, lost};
}

// Creates every object of the damaged file in the target as it was defined
// and copies every readable row; gives the rows kept and lost of `table`.
std::pair<qint64, qint64> CopyObjects(Connection &target, const QList<SchemaObject> &objects,
                                      const QHash<QString, qint64> &counters, const QString &table)
{
    std::pair<qint64, qint64> result{0, 0};
    for (const SchemaObject &object : objects) {
        if (object.type != QLatin1String("table"))
            continue;
        target.execute(object.sql);
        QStringList indexes;
        for (const SchemaObject &index : objects) {
            if (index.type == QLatin1String("index") && index.table == object.name)
                indexes << index.name;
        }
        const std::pair<qint64, qint64> copied = CopyRows(target, object, indexes);
        if (object.name.compare(table, Qt::CaseInsensitive) == 0)
            result = copied;
        if (counters.contains(object.name.toLower()))
            RaiseCounter(target, QStringLiteral("main"), object.name, counters.value(object.name.toLower()));
    }
    for (const SchemaObject &object : objects) {
        if (object.type != QLatin1String("table"))
            target.execute(object.sql);
    }
    return result;
}

// Writes the rebuilt file of a damaged one and puts it on the disk; gives
// the rows kept and lost of `table`.
std::pair<qint64, qint64> WriteRebuiltFile(const QString &damagedFile, const QString &rebuiltFile,
                                           const QString &table)
{
    std::pair<qint64, qint64> result;
    {
        Connection target;
        target.open(rebuiltFile);
        // Synced as a whole once complete: no journal needed while it is written.
        target.execute(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"));
        AttachedFile source(target, damagedFile, QStringLiteral("damaged"));
        result = CopyObjects(target, SchemaObjects(target, QStringLiteral("damaged")),
                             Counters(target, QStringLiteral("damaged")), table);
    }
    SyncFile(rebuiltFile);
    return result;
}

// Replaces the damaged file by a rebuilt one. The damaged file is kept
// under another name first, and the rebuilt one takes its name in one
// step: a crash at any moment leaves the database file, damaged or rebuilt.
void RebuildFile(Database &db, const QString &table, RepairReport &report)
{
    const QString file = db.filePath();
    const QString rebuilt = FreeFileName(file + QStringLiteral(".rebuild"));
    db.close();
    try {
        std::tie(report.rowsKept, report.rowsLost) = WriteRebuiltFile(file, rebuilt, table);
        report.damagedCopy = KeepDatabaseFileCopy(file);
        // The closed file's journal files are spent; none may meet the new file.
        for (const QString &companion : CompanionFiles(file))
            QFile::remove(companion);
        ReplaceFile(rebuilt, file);
    } catch (...) {
        QFile::remove(rebuilt);
        db.open();
        throw;
    }
    report.fileRebuilt = true;
    db.open();
}

} // namespace

bool VerifyTable(Database &db, const QString &table, QStringList *problems, VerifyDepth depth)
{
    RequireOpen(db);
    Connection &connection = db.connection();
    QStringList found;
    try {
        const QString name = StoredTableName(connection, QStringLiteral("main"), table);
        MappedReads mapped(connection);
        try {
            // Both checks walk every page and every row themselves: reading
            // the rows once more afterwards would find nothing new.
            Statement check(connection, depth == VerifyDepth::Pages
                                            ? QStringLiteral("SELECT * FROM pragma_quick_check(?1)")
                                            : QStringLiteral("SELECT * FROM pragma_integrity_check(?1)"));
            check.bind(1, name);
            while (check.step()) {
                const QString line = check.value(0, FieldType::Text).toString();
                if (line != QLatin1String("ok"))
                    found << line;
            }
            if (found.isEmpty() && depth == VerifyDepth::Pages)
                found = MissingIndexEntries(connection, name);
        } catch (...) {
            mapped.end();
            throw;
        }
        mapped.end();
    } catch (const EngineError &damaged) {
        if (damaged.errorCode() != ErrorCode::Corrupt)
            throw;
        found << damaged.message();
    }
    if (problems)
        *problems = found;
    return found.isEmpty();
}

RepairReport RepairTable(Database &db, const QString &table)
{
    RequireOpen(db);
    RequireNoTransaction(db, QStringLiteral("repair"));
    RepairReport report;
    if (VerifyTable(db, table)) {
        report.repaired = true;
        return report;
    }
    const QString name = StoredTableName(db.connection(), QStringLiteral("main"), table);
    db.releaseStatements();
    try {
        db.connection().execute(QStringLiteral("REINDEX %1").arg(QuoteIdentifier(name)));
        report.indexesRebuilt = true;
    } catch (const EngineError &damaged) {
        // Index pages too damaged to clear are dropped with the rebuilt file.
        if (damaged.errorCode() != ErrorCode::Corrupt)
            throw;
    }
    if (!VerifyTable(db, name))
        RebuildFile(db, name, report);
    report.repaired = VerifyTable(db, name);
    return report;
}

namespace {

// A database file as it stands: SQLite counts every change of the file in
// its header (the file change counter, four bytes at offset 24).
struct FileState
{
    QString path;
    qint64 size = 0;
    QByteArray changeCounter;

    bool operator==(const FileState &) const = default;
};

FileState StateOf(const Database &db)
{
    const QFileInfo info(db.filePath());
    FileState state{info.canonicalFilePath(), info.size(), {}};
    QFile file(db.filePath());
    if (file.open(QIODevice::ReadOnly) && file.seek(24))
        state.changeCounter = file.read(4);
    return state;
}

// The file this program rewrote last, as it was right afterwards.
std::optional<FileState> &LastOptimized()
{
    static std::optional<FileState> state;
    return state;
}

} // namespace

void OptimizeTable(Database &db, const QString &table)
{
    RequireOpen(db);
    StoredTableName(db.connection(), QStringLiteral("main"), table);
    if (!db.inTransaction() && LastOptimized() == StateOf(db))
        return;
    OptimizeDatabase(db);
}

void OptimizeDatabase(Database &db)
{
    RequireOpen(db);
    RequireNoTransaction(db, QStringLiteral("optimize"));
    db.releaseStatements();
    db.connection().execute(QStringLiteral("VACUUM"));
    LastOptimized() = StateOf(db);
}

QString EngineLockFileName()
{
    return QStringLiteral("dbisam.lck");
}

QString EngineLockFilePath(const QString &folder)
{
    return QDir(folder).filePath(EngineLockFileName());
}

bool DeleteEngineLockFile(const QString &folder)
{
    const QString path = EngineLockFilePath(folder);
    QFile::remove(path);
    return !QFileInfo::exists(path);
}

EngineLockFile::EngineLockFile(const QString &folder)
    : m_path(EngineLockFilePath(folder))
    , m_lock(m_path)
{
    // A program keeps the database open for hours: only a holder that no
    // longer runs makes the lock stale, never its age.
    m_lock.setStaleLockTime(0);
}

EngineLockFile::~EngineLockFile() = default;

bool EngineLockFile::tryAcquire()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

void EngineLockFile::release()
{
    m_lock.unlock();
}

bool EngineLockFile::isHeld() const
{
    return m_lock.isLocked();
}

QString EngineLockFile::filePath() const
{
    return m_path;
}

} // namespace dbengine
