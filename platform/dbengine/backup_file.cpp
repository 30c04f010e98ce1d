// Backup files: writing, reading their header, restoring tables from them.
// The format is described in maintenance.h.

#include "platform/dbengine/database.h"
#include "platform/dbengine/maintenance.h"
#include "platform/dbengine/maintenance_support.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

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
    if (info.imageSize <= 0)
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

// Copies the whole database into a new image file in one pass: page by page
// with SQLite's backup API, a batch at a time, or, when the database has
// free pages, rewritten compactly (VACUUM INTO), which saves compacting the
// image afterwards. The image is a scratch file that is compressed into the
// backup file afterwards, and that file alone is synced to disk: the image
// needs neither a journal nor syncs of its own.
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
    using Backup = std::unique_ptr<sqlite3_backup, int (*)(sqlite3_backup *)>;
    Backup backup(sqlite3_backup_init(image.handle(), "main", source.handle(), "main"), sqlite3_backup_finish);
    if (!backup)
        throw image.error(sqlite3_errcode(image.handle()), QStringLiteral("Backing up %1").arg(db.filePath()));
    // Another connection writing the file makes a step wait a moment; one
    // that keeps it locked for longer fails the backup.
    constexpr int patience = 40;
    for (int waits = 0;;) {
        const int rc = sqlite3_backup_step(backup.get(), PagesPerStep);
        if (rc == SQLITE_DONE)
            break;
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < patience) {
            sqlite3_sleep(50);
            continue;
        }
        if (rc != SQLITE_OK)
            throw source.error(rc, QStringLiteral("Backing up %1").arg(db.filePath()));
        const int total = sqlite3_backup_pagecount(backup.get());
        if (!progress.report(0, 40, total - sqlite3_backup_remaining(backup.get()), total))
            return false;
    }
    const int rc = sqlite3_backup_finish(backup.release());
    if (rc != SQLITE_OK)
        throw image.error(rc, QStringLiteral("Backing up %1").arg(db.filePath()));
    return true;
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

void Write(QSaveFile &out, const char *data, qint64 size)
{
    if (out.write(data, size) != size)
        throw FileError(ErrorCode::IoError, QStringLiteral("Unable to write the backup file %1"), out.fileName(),
                        out.errorString());
}

// Compresses the image into the backup file after its header.
bool WriteCompressed(QFile &image, QSaveFile &out, int level, Progress &progress)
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
            deflate(&z.stream, flush);
            Write(out, output.constData(), output.size() - z.stream.avail_out);
        } while (z.stream.avail_out == 0);
        if (!progress.report(45, 99, done, total))
            return false;
    }
    return true;
}

// Unpacks the image of a backup file into a file; false when cancelled.
bool WriteImage(QFile &backup, const OpenedBackup &opened, const QString &imagePath, Progress &progress)
{
    QFile image(imagePath);
    if (!image.open(QIODevice::WriteOnly))
        throw FileError(ErrorCode::CannotOpen, QStringLiteral("Unable to unpack the backup into %1"), imagePath,
                        image.errorString());
    ZStream z;
    if (inflateInit(&z.stream) != Z_OK)
        throw EngineError(ErrorCode::General, QStringLiteral("Unable to start reading the backup"));
    backup.seek(opened.imageOffset);
    const qint64 total = backup.size() - opened.imageOffset;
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
            const qint64 produced = output.size() - z.stream.avail_out;
            if (image.write(output.constData(), produced) != produced)
                throw FileError(ErrorCode::IoError, QStringLiteral("Unable to unpack the backup into %1"),
                                imagePath, image.errorString());
        } while (z.stream.avail_out == 0 && rc != Z_STREAM_END);
        if (!progress.report(0, 40, backup.pos() - opened.imageOffset, total))
            return false;
    }
    if (qint64(z.stream.total_out) != opened.info.imageSize || !image.flush())
        throw Damaged(backup.fileName());
    return true;
}

// The definitions and counter of one table of a backup image.
struct ImageTable
{
    QString name;
    QString createSql;
    QStringList indexSql;
    qint64 counter = 0;
};

QList<ImageTable> ReadImageTables(const QString &imagePath, const QString &backupFile, const QStringList &tables)
{
    Connection image;
    try {
        image.openReadOnly(imagePath);
        if (Scalar(image, QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            throw Damaged(backupFile);
    } catch (const EngineError &error) {
        if (error.errorCode() == ErrorCode::NotADatabase || error.errorCode() == ErrorCode::Corrupt)
            throw Damaged(backupFile);
        throw;
    }
    const QList<SchemaObject> objects = SchemaObjects(image, QStringLiteral("main"));
    const QHash<QString, qint64> counters = Counters(image, QStringLiteral("main"));
    QList<ImageTable> found;
    for (const QString &table : tables) {
        ImageTable entry;
        for (const SchemaObject &object : objects) {
            if (object.type == QLatin1String("table") && object.name.compare(table, Qt::CaseInsensitive) == 0) {
                entry.name = object.name;
                entry.createSql = object.sql;
            }
        }
        if (entry.name.isEmpty())
            throw FileError(ErrorCode::TableNotFound,
                            QStringLiteral("The backup file %1 holds no table %2").arg(QStringLiteral("%1"), table),
                            backupFile);
        for (const SchemaObject &object : objects) {
            if (object.type == QLatin1String("index") && object.table == entry.name)
                entry.indexSql << object.sql;
        }
        entry.counter = counters.value(entry.name.toLower());
        found << entry;
    }
    return found;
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

QTemporaryDir WorkFolder()
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zul_maintenance_XXXXXX"));
    if (!folder.isValid())
        throw EngineError(ErrorCode::CannotOpen, QStringLiteral("Unable to create a working folder in %1 (%2)")
                                                     .arg(QDir::toNativeSeparators(QDir::tempPath()),
                                                          folder.errorString()));
    return folder;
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
    QTemporaryDir work = WorkFolder();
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
    QSaveFile out(backupFile);
    if (!out.open(QIODevice::WriteOnly))
        throw FileError(ErrorCode::CannotOpen, QStringLiteral("Unable to write the backup file %1"), backupFile,
                        out.errorString());
    const QByteArray header = HeaderBytes(info);
    Write(out, header.constData(), header.size());
    if (!WriteCompressed(image, out, compressionLevel, steps)) {
        out.cancelWriting();
        return Completion::Cancelled;
    }
    if (!out.commit())
        throw FileError(ErrorCode::IoError, QStringLiteral("Unable to write the backup file %1"), backupFile,
                        out.errorString());
    steps.report(0, 100, 1, 1);
    return Completion::Finished;
}

BackupInfo ReadBackupInfo(const QString &backupFile)
{
    QFile file(backupFile);
    OpenForReading(file);
    return ReadHeader(file).info;
}

Completion RestoreTables(Database &db, const QString &backupFile, const QStringList &tables,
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
    QTemporaryDir work = WorkFolder();
    const QString imagePath = work.filePath(QStringLiteral("image.db"));
    if (!WriteImage(file, opened, imagePath, steps))
        return Completion::Cancelled;
    const QList<ImageTable> restored = ReadImageTables(imagePath, backupFile, Deduplicated(tables));

    Connection &connection = db.connection();
    db.releaseStatements();
    QSet<QString> changed;
    {
        AttachedFile source(connection, imagePath, QStringLiteral("zul_restore"));
        Transaction transaction(db);
        const QHash<QString, qint64> counters = Counters(connection, QStringLiteral("main"));
        for (int i = 0; i < restored.size(); ++i) {
            const ImageTable &table = restored[i];
            if (db.tableExists(table.name))
                db.deleteTable(table.name);
            connection.execute(table.createSql);
            Run(connection, QStringLiteral("INSERT INTO main.%1 SELECT * FROM zul_restore.%1")
                                .arg(QuoteIdentifier(table.name)));
            for (const QString &index : table.indexSql)
                connection.execute(index);
            const qint64 counter = std::max(table.counter, counters.value(table.name.toLower()));
            if (counter > 0)
                RaiseCounter(connection, QStringLiteral("main"), table.name, counter);
            changed.insert(table.name);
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
