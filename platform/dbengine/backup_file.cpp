// Backup files: writing, reading their header, restoring tables from them.
// The format is described in maintenance.h.

#include "platform/dbengine/database.h"
#include "platform/dbengine/file_safety.h"
#include "platform/dbengine/maintenance.h"
#include "platform/dbengine/maintenance_support.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <sqlite3.h>
#include <zlib.h>

#include <memory>

namespace dbengine {

using namespace maintenance;

namespace {

const QByteArray Magic("ZULBKUP\n");
constexpr qint64 FixedHeaderSize = 16;        // magic, version, header length
constexpr quint32 LargestHeader = 16u << 20;  // far above any real table list
constexpr qint64 ChunkSize = 256 * 1024;
constexpr int PagesPerStep = 1024;            // of the copy, between progress reports

// Percent reports of an operation in two phases, each given a share.
class Progress
{
public:
    explicit Progress(const ProgressCallback &callback)
        : m_callback(callback)
    {
    }
    // False when the caller cancels.
    bool report(int from, int to, qint64 done, qint64 total)
    {
        const int percent = total > 0 ? from + int((to - from) * std::min(done, total) / total) : to;
        if (!m_callback || percent == m_last)
            return true;
        m_last = percent;
        return m_callback(percent);
    }

private:
    const ProgressCallback &m_callback;
    int m_last = -1;
};

EngineError FileError(ErrorCode code, const QString &what, const QString &file, const QString &detail = {})
{
    QString message = what.arg(QDir::toNativeSeparators(file));
    if (!detail.isEmpty())
        message += QStringLiteral(" (%1)").arg(detail);
    return EngineError(code, message);
}

EngineError Damaged(const QString &file)
{
    return FileError(ErrorCode::Corrupt, QStringLiteral("The backup file %1 is damaged"), file);
}

struct ZStream
{
    z_stream stream{};
    bool deflating = false;
    ~ZStream()
    {
        if (deflating)
            deflateEnd(&stream);
        else
            inflateEnd(&stream);
    }
};

// The header and where the compressed image starts.
struct OpenedBackup
{
    BackupInfo info;
    qint64 imageOffset = 0;
};

OpenedBackup ReadHeader(QFile &file)
{
    const QString path = file.fileName();
    const QByteArray fixed = file.read(FixedHeaderSize);
    if (fixed.size() < Magic.size() || !fixed.startsWith(Magic))
        throw FileError(ErrorCode::NotADatabase, QStringLiteral("The file %1 is not a backup file"), path);
    if (fixed.size() < FixedHeaderSize)
        throw Damaged(path);
    QDataStream numbers(fixed.mid(Magic.size()));
    quint32 version = 0;
    quint32 headerSize = 0;
    numbers >> version >> headerSize;
    if (version == 0)
        throw FileError(ErrorCode::NotADatabase, QStringLiteral("The file %1 is not a backup file"), path);
    if (version > BackupFormatVersion)
        throw FileError(ErrorCode::General,
                        QStringLiteral("The backup file %1 was written by a newer version of the program "
                                       "(format %2; this version reads format %3 and older)")
                            .arg(QStringLiteral("%1"), QString::number(version), QString::number(BackupFormatVersion)),
                        path);
    if (headerSize > LargestHeader)
        throw Damaged(path);
    const QByteArray headerText = file.read(headerSize);
    QJsonParseError parseError;
    const QJsonDocument header = QJsonDocument::fromJson(headerText, &parseError);
    if (headerText.size() != qint64(headerSize) || parseError.error != QJsonParseError::NoError || !header.isObject())
        throw Damaged(path);

    const QJsonObject object = header.object();
    OpenedBackup opened;
    BackupInfo &info = opened.info;
    info.formatVersion = version;
    info.description = object.value(QLatin1String("description")).toString();
    info.created = QDateTime::fromString(object.value(QLatin1String("created")).toString(), Qt::ISODateWithMs);
    info.compressionLevel = object.value(QLatin1String("compressionLevel")).toInt();
    info.databaseName = object.value(QLatin1String("database")).toString();
    info.imageSize = object.value(QLatin1String("imageSize")).toInteger();
    for (const QJsonValue table : object.value(QLatin1String("tables")).toArray()) {
        const QJsonObject entry = table.toObject();
        info.tables << BackupTableInfo{entry.value(QLatin1String("name")).toString(),
                                       entry.value(QLatin1String("rows")).toInteger()};
    }
    // Deflate packs at most about 1032 bytes into one: a header that states
    // more than that is not to be believed.
    constexpr qint64 largestRatio = 1100;
    if (info.imageSize <= 0 || info.imageSize / largestRatio > file.size())
        throw Damaged(path);
    opened.imageOffset = FixedHeaderSize + headerSize;
    return opened;
}

void OpenForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(ErrorCode::CannotOpen, QStringLiteral("Unable to open the backup file %1"), file.fileName(),
                        file.errorString());
}

// Copies the whole of a file's database into an image file with SQLite's
// backup API, a page batch at a time: one consistent state of the file,
// whatever other connections write meanwhile.
bool CopyPages(Connection &source, Connection &image, Progress &progress, int pagesPerStep = PagesPerStep,
               int patience = 40)
{
    using Backup = std::unique_ptr<sqlite3_backup, int (*)(sqlite3_backup *)>;
    const QString context = QStringLiteral("Backing up %1").arg(QDir::toNativeSeparators(source.filePath()));
    Backup backup(sqlite3_backup_init(image.handle(), "main", source.handle(), "main"), sqlite3_backup_finish);
    if (!backup)
        throw image.error(sqlite3_errcode(image.handle()), context);
    // Another connection writing the file makes a step wait a moment (50 ms
    // a time, `patience` times); one that keeps it locked for longer fails
    // the backup.
    for (int waits = 0;;) {
        const int rc = sqlite3_backup_step(backup.get(), pagesPerStep);
        if (rc == SQLITE_DONE)
            break;
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < patience) {
            sqlite3_sleep(50);
            continue;
        }
        if (rc != SQLITE_OK) {
            // Writing fails on the image's disk, reading on the source's:
            // the message names the file whose disk is full or failing.
            const int primary = rc & 0xff;
            const bool writing = primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY
                                 || primary == SQLITE_CANTOPEN;
            throw (writing ? image : source).error(rc, context);
        }
        const int total = sqlite3_backup_pagecount(backup.get());
        if (!progress.report(0, 40, total - sqlite3_backup_remaining(backup.get()), total))
            return false;
    }
    const int rc = sqlite3_backup_finish(backup.release());
    if (rc != SQLITE_OK)
        throw image.error(rc, context);
    return true;
}

// Copies the whole database into a new image file in one pass: page by page
// with SQLite's backup API, or, when the database has free pages, rewritten
// compactly (VACUUM INTO), which saves compacting the image afterwards. The
// image is a scratch file that is compressed into the backup file afterwards,
// and that file alone is synced to disk: the image needs neither a journal
// nor syncs of its own.
bool CopyDatabase(Database &db, const QString &imagePath, Progress &progress)
{
    Connection &source = db.connection();
    if (Scalar(source, QStringLiteral("PRAGMA freelist_count")).toLongLong() > 0) {
        db.releaseStatements();
        const QVariant synchronous = Scalar(source, QStringLiteral("PRAGMA synchronous"));
        source.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        try {
            Run(source, QStringLiteral("VACUUM INTO ?1"), {imagePath});
        } catch (...) {
            source.execute(QStringLiteral("PRAGMA synchronous = %1").arg(synchronous.toInt()));
            throw;
        }
        source.execute(QStringLiteral("PRAGMA synchronous = %1").arg(synchronous.toInt()));
        return progress.report(0, 40, 1, 1);
    }
    Connection image;
    image.open(imagePath);
    image.execute(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"));
    return CopyPages(source, image, progress);
}

// Leaves only the listed tables in the image, compacted; gives their row counts.
QList<BackupTableInfo> KeepTables(Connection &image, const QStringList &tables)
{
    QSet<QString> keep;
    for (const QString &table : tables)
        keep.insert(table.toLower());
    bool dropped = false;
    for (const SchemaObject &object : SchemaObjects(image, QStringLiteral("main"))) {
        const bool table = object.type == QLatin1String("table");
        if ((table && !keep.contains(object.name.toLower())) || object.type == QLatin1String("view")) {
            image.execute(QStringLiteral("DROP %1 %2").arg(table ? QStringLiteral("TABLE") : QStringLiteral("VIEW"),
                                                         QuoteIdentifier(object.name)));
            dropped = true;
        }
    }
    // Compacting rewrites the whole image: only when pages are free.
    if (dropped || Scalar(image, QStringLiteral("PRAGMA freelist_count")).toLongLong() > 0)
        image.execute(QStringLiteral("VACUUM"));
    QList<BackupTableInfo> counts;
    for (const QString &table : tables) {
        counts << BackupTableInfo{
            table, Scalar(image, QStringLiteral("SELECT count(*) FROM %1").arg(QuoteIdentifier(table))).toLongLong()};
    }
    return counts;
}

QByteArray HeaderBytes(const BackupInfo &info)
{
    QJsonArray tables;
    for (const BackupTableInfo &table : info.tables)
        tables << QJsonObject{{QStringLiteral("name"), table.name}, {QStringLiteral("rows"), table.rows}};
    const QJsonObject header{{QStringLiteral("description"), info.description},
                             {QStringLiteral("created"), info.created.toString(Qt::ISODateWithMs)},
                             {QStringLiteral("compressionLevel"), info.compressionLevel},
                             {QStringLiteral("database"), info.databaseName},
                             {QStringLiteral("tables"), tables},
                             {QStringLiteral("imageSize"), info.imageSize}};
    const QByteArray json = QJsonDocument(header).toJson(QJsonDocument::Compact);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.writeRawData(Magic.constData(), int(Magic.size()));
    out << BackupFormatVersion << quint32(json.size());
    out.writeRawData(json.constData(), int(json.size()));
    return bytes;
}

void Write(QFile &out, const char *data, qint64 size)
{
    if (out.write(data, size) != size)
        throw FileError(ErrorCode::IoError, QStringLiteral("Unable to write the backup file %1"), out.fileName(),
                        out.errorString());
}

// Writes what is buffered and closes the file, then puts its data on the
// disk: a full disk or a failing device is found here, not after the rename.
void Finish(QFile &out)
{
    const QString path = out.fileName();
    if (!out.flush())
        throw FileError(ErrorCode::IoError, QStringLiteral("Unable to write the backup file %1"), path,
                        out.errorString());
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw FileError(ErrorCode::IoError, QStringLiteral("Unable to write the backup file %1"), path,
                        out.errorString());
    SyncFile(path);
}

// A file being written under a temporary name, removed unless kept.
class PartialFile
{
public:
    explicit PartialFile(QString path)
        : m_path(std::move(path))
    {
    }
    ~PartialFile()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;
    const QString &path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// Compresses the image into the backup file after its header.
bool WriteCompressed(QFile &image, QFile &out, int level, Progress &progress)
{
    ZStream z;
    if (deflateInit(&z.stream, level) != Z_OK)
        throw EngineError(ErrorCode::General, QStringLiteral("Unable to start compressing the backup"));
    z.deflating = true;
    QByteArray output(ChunkSize, Qt::Uninitialized);
    const qint64 total = image.size();
    qint64 done = 0;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const QByteArray input = image.read(ChunkSize);
        done += input.size();
        flush = image.atEnd() ? Z_FINISH : Z_NO_FLUSH;
        z.stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        z.stream.avail_in = uInt(input.size());
        do {
            z.stream.next_out = reinterpret_cast<Bytef *>(output.data());
            z.stream.avail_out = uInt(output.size());
            if (deflate(&z.stream, flush) == Z_STREAM_ERROR)
                throw EngineError(ErrorCode::General, QStringLiteral("Unable to compress the backup"));
            Write(out, output.constData(), output.size() - z.stream.avail_out);
        } while (z.stream.avail_out == 0);
        if (!progress.report(45, 99, done, total))
            return false;
    }
    return true;
}

// Inflates the image of a backup file, handing each piece to `sink`, and
// stops as soon as it would grow beyond the size its header states: a
// damaged or crafted file never fills the disk. Raises Damaged unless the
// stream ends, checksum intact, at exactly that size; false when cancelled.
bool InflateImage(QFile &backup, const OpenedBackup &opened, const std::function<void(const char *, qint64)> &sink,
                  Progress &progress)
{
    ZStream z;
    if (inflateInit(&z.stream) != Z_OK)
        throw EngineError(ErrorCode::General, QStringLiteral("Unable to start reading the backup"));
    backup.seek(opened.imageOffset);
    const qint64 total = backup.size() - opened.imageOffset;
    const qint64 expected = opened.info.imageSize;
    QByteArray output(ChunkSize, Qt::Uninitialized);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const QByteArray input = backup.read(ChunkSize);
        if (input.isEmpty())
            throw Damaged(backup.fileName());
        z.stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        z.stream.avail_in = uInt(input.size());
        do {
            z.stream.next_out = reinterpret_cast<Bytef *>(output.data());
            z.stream.avail_out = uInt(output.size());
            rc = inflate(&z.stream, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                throw Damaged(backup.fileName());
            if (qint64(z.stream.total_out) > expected)
                throw Damaged(backup.fileName());
            sink(output.constData(), output.size() - z.stream.avail_out);
        } while (z.stream.avail_out == 0 && rc != Z_STREAM_END);
        if (!progress.report(0, 40, backup.pos() - opened.imageOffset, total))
            return false;
    }
    if (qint64(z.stream.total_out) != expected)
        throw Damaged(backup.fileName());
    return true;
}

// Unpacks the image of a backup file into a file; false when cancelled.
bool WriteImage(QFile &backup, const OpenedBackup &opened, const QString &imagePath, Progress &progress)
{
    QFile image(imagePath);
    if (!image.open(QIODevice::WriteOnly))
        throw FileError(ErrorCode::CannotOpen, QStringLiteral("Unable to unpack the backup into %1"), imagePath,
                        image.errorString());
    const auto write = [&](const char *data, qint64 size) {
        if (image.write(data, size) != size)
            throw FileError(ErrorCode::IoError, QStringLiteral("Unable to unpack the backup into %1"), imagePath,
                            image.errorString());
    };
    if (!InflateImage(backup, opened, write, progress))
        return false;
    if (!image.flush())
        throw FileError(ErrorCode::IoError, QStringLiteral("Unable to unpack the backup into %1"), imagePath,
                        image.errorString());
    return true;
}

// One table of a backup image that matches the definition to restore.
struct ImageTable
{
    TableDef def;
    QString storedName;  // its name in the image
    qint64 counter = 0;
};

// The tables of the image that are to be restored. The image must hold each
// with exactly the fields of its definition (names, types, sizes, required
// flags); nothing of the image's own definitions is ever run.
QList<ImageTable> ReadImageTables(const QString &imageFolder, const QString &backupFile,
                                  const QList<TableDef> &tables)
{
    Database image(imageFolder, QStringLiteral("image"));
    QHash<QString, qint64> counters;
    QStringList names;
    try {
        image.open();
        if (Scalar(image.connection(), QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            throw Damaged(backupFile);
        counters = Counters(image.connection(), QStringLiteral("main"));
        names = image.tableNames();
    } catch (const EngineError &error) {
        if (error.errorCode() == ErrorCode::NotADatabase || error.errorCode() == ErrorCode::Corrupt)
            throw Damaged(backupFile);
        throw;
    }
    QList<ImageTable> found;
    for (const TableDef &def : tables) {
        const auto stored = std::find_if(names.cbegin(), names.cend(), [&](const QString &name) {
            return name.compare(def.name, Qt::CaseInsensitive) == 0;
        });
        if (stored == names.cend())
            throw FileError(ErrorCode::TableNotFound,
                            QStringLiteral("The backup file %1 holds no table %2").arg(QStringLiteral("%1"), def.name),
                            backupFile);
        QList<FieldDef> fields;
        try {
            fields = image.tableDef(*stored).fields;
        } catch (const EngineError &error) {
            if (error.errorCode() != ErrorCode::InvalidDefinition)
                throw;
        }
        const bool same = std::equal(fields.cbegin(), fields.cend(), def.fields.cbegin(), def.fields.cend(),
                                     [](const FieldDef &a, const FieldDef &b) {
                                         return a.name.compare(b.name, Qt::CaseInsensitive) == 0 && a.type == b.type
                                                && a.size == b.size && a.required == b.required;
                                     });
        if (!same)
            throw FileError(ErrorCode::InvalidDefinition,
                            QStringLiteral("The table %2 of the backup file %1 does not have the fields of the "
                                           "table %2 of this database")
                                .arg(QStringLiteral("%1"), def.name),
                            backupFile);
        found << ImageTable{def, *stored, counters.value(stored->toLower())};
    }
    return found;
}

QString ColumnList(const TableDef &def)
{
    QStringList columns;
    for (const FieldDef &field : def.fields)
        columns << QuoteIdentifier(field.name);
    return columns.join(QStringLiteral(", "));
}

QStringList Deduplicated(const QStringList &tables)
{
    QStringList unique;
    for (const QString &table : tables) {
        if (!unique.contains(table, Qt::CaseInsensitive))
            unique << table;
    }
    return unique;
}

QList<TableDef> Deduplicated(const QList<TableDef> &tables)
{
    QList<TableDef> unique;
    QStringList names;
    for (const TableDef &table : tables) {
        if (!names.contains(table.name, Qt::CaseInsensitive))
            unique << table;
        names << table.name;
    }
    return unique;
}

} // namespace

QStringList BackupInfo::tableNames() const
{
    QStringList names;
    for (const BackupTableInfo &table : tables)
        names << table.name;
    return names;
}

Completion BackupTables(Database &db, const QString &backupFile, const QStringList &tables,
                        const QString &description, int compressionLevel, const ProgressCallback &progress)
{
    if (compressionLevel < 0 || compressionLevel > 9)
        throw EngineError(ErrorCode::InvalidValue,
                          QStringLiteral("The compression level %1 is not between 0 and 9").arg(compressionLevel));
    if (!db.isOpen())
        throw EngineError(ErrorCode::NotOpen, QStringLiteral("The database %1 is not open").arg(db.databaseName()));
    if (db.inTransaction())
        throw EngineError(ErrorCode::General,
                          QStringLiteral("Unable to back up %1 while a transaction is active").arg(db.filePath()));
    QStringList stored;
    for (const QString &table : Deduplicated(tables))
        stored << StoredTableName(db.connection(), QStringLiteral("main"), table);

    Progress steps(progress);
    WorkFolder work;
    const QString imagePath = work.filePath(QStringLiteral("image.db"));
    BackupInfo info;
    info.description = description;
    info.created = QDateTime::currentDateTimeUtc();
    info.compressionLevel = compressionLevel;
    info.databaseName = db.databaseName();
    {
        if (!CopyDatabase(db, imagePath, steps))
            return Completion::Cancelled;
        Connection image;
        image.open(imagePath);
        info.tables = KeepTables(image, stored);
    }
    if (!steps.report(40, 45, 1, 1))
        return Completion::Cancelled;

    QFile image(imagePath);
    if (!image.open(QIODevice::ReadOnly))
        throw FileError(ErrorCode::CannotOpen, QStringLiteral("Unable to read the backup image %1"), imagePath,
                        image.errorString());
    info.imageSize = image.size();
    // The new file takes the old one's name only once it is complete, on the
    // disk and reads back as a backup: until then the old file stays as it was.
    PartialFile partial(PartialBackupFileName(backupFile));
    QFile out(partial.path());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(ErrorCode::CannotOpen, QStringLiteral("Unable to write the backup file %1"), backupFile,
                        out.errorString());
    const QByteArray header = HeaderBytes(info);
    Write(out, header.constData(), header.size());
    if (!WriteCompressed(image, out, compressionLevel, steps))
        return Completion::Cancelled;
    Finish(out);
    const BackupInfo written = VerifyBackupFile(partial.path());
    if (written.tableNames() != info.tableNames() || written.imageSize != info.imageSize)
        throw Damaged(partial.path());
    ReplaceFile(partial.path(), backupFile);
    partial.keep();
    steps.report(0, 100, 1, 1);
    return Completion::Finished;
}

void SnapshotDatabaseFile(const QString &databaseFile, const QString &snapshotFile)
{
    Connection source;
    source.open(databaseFile);
    Connection snapshot;
    snapshot.open(snapshotFile);
    // All pages in one step, under one read lock: another process that keeps
    // writing would otherwise restart a copy taken piece by piece. A program
    // that commits one change after another leaves the file free for a
    // moment now and then: wait up to ten seconds for one.
    Progress none({});
    CopyPages(source, snapshot, none, -1, 200);
    snapshot.close();
    SyncFile(snapshotFile);
}

QString PartialBackupFileName(const QString &backupFile)
{
    return backupFile + QStringLiteral(".partial");
}

BackupInfo ReadBackupInfo(const QString &backupFile)
{
    QFile file(backupFile);
    OpenForReading(file);
    return ReadHeader(file).info;
}

BackupInfo VerifyBackupFile(const QString &backupFile)
{
    QFile file(backupFile);
    OpenForReading(file);
    const OpenedBackup opened = ReadHeader(file);
    Progress none({});
    InflateImage(file, opened, [](const char *, qint64) {}, none);
    return opened.info;
}

Completion RestoreTables(Database &db, const QString &backupFile, const QList<TableDef> &tables,
                         const ProgressCallback &progress)
{
    if (!db.isOpen())
        throw EngineError(ErrorCode::NotOpen, QStringLiteral("The database %1 is not open").arg(db.databaseName()));
    if (db.inTransaction())
        throw EngineError(ErrorCode::General,
                          QStringLiteral("Unable to restore into %1 while a transaction is active").arg(db.filePath()));
    QFile file(backupFile);
    OpenForReading(file);
    const OpenedBackup opened = ReadHeader(file);
    Progress steps(progress);
    WorkFolder work;
    const QString imageFolder = work.filePath(QString());
    const QString imagePath = Database::filePathFor(imageFolder, QStringLiteral("image"));
    if (!WriteImage(file, opened, imagePath, steps))
        return Completion::Cancelled;
    const QList<ImageTable> restored = ReadImageTables(imageFolder, backupFile, Deduplicated(tables));

    Connection &connection = db.connection();
    db.releaseStatements();
    QSet<QString> changed;
    {
        AttachedFile source(connection, imagePath, QStringLiteral("zul_restore"));
        Transaction transaction(db);
        const QHash<QString, qint64> counters = Counters(connection, QStringLiteral("main"));
        for (int i = 0; i < restored.size(); ++i) {
            const ImageTable &table = restored[i];
            if (db.tableExists(table.def.name))
                db.deleteTable(table.def.name);
            db.createTable(table.def);
            const QString columns = ColumnList(table.def);
            Run(connection, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM zul_restore.%3")
                                .arg(QuoteIdentifier(table.def.name), columns, QuoteIdentifier(table.storedName)));
            const qint64 counter = std::max(table.counter, counters.value(table.def.name.toLower()));
            if (counter > 0)
                RaiseCounter(connection, QStringLiteral("main"), table.def.name, counter);
            changed.insert(table.def.name);
            if (!steps.report(40, 99, i + 1, restored.size()))
                return Completion::Cancelled;
        }
        transaction.commit();
    }
    changed.unite(connection.takeChangedTables());
    db.notifyTablesChanged(changed);
    steps.report(0, 100, 1, 1);
    return Completion::Finished;
}

} // namespace dbengine
