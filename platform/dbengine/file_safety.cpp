/*
 * Moves, copies and flushes database files so that a change reaches the disk, and manages
 * temporary work folders. Replacing a file or setting one aside renames it first and then syncs
 * the folder that holds the entry. A database file and its companions are kept under one common
 * base name, so they still belong together. A work folder is marked as in use by a lock file
 * inside it, which the cleanup of abandoned folders tests before it deletes anything.
 */
#include "platform/dbengine/file_safety.h"

#include "platform/dbengine/engine_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace dbengine {

namespace {

// WorkFolder builds its folder name from this prefix and RemoveAbandonedWorkFolders searches by
// it, so both must go on using the same one.
const QString WorkFolderPrefix = QStringLiteral("zul_maintenance_");
const QString OwnerLockName = QStringLiteral("owner.lock");

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
}

EngineError IoFailure(const QString &what, const QString &detail)
{
    return EngineError(ErrorCode::IoError, QStringLiteral("%1 (%2)").arg(what, detail));
}

// The companion files of `file` that exist, each with the suffix it has.
QList<std::pair<QString, QString>> ExistingCompanions(const QString &file)
{
    QList<std::pair<QString, QString>> found;
    for (const QString &companion : CompanionFiles(file)) {
        // The suffix is what follows the database path: for "a.db", the companion "a.db-wal" gives
        // "-wal".
        if (QFileInfo::exists(companion))
            found.append({companion, companion.mid(file.size())});
    }
    return found;
}

} // namespace

void SyncFile(const QString &path)
{
    QFile file(path);
#ifdef Q_OS_WIN
    // _commit needs a handle open for writing, whereas fsync accepts a read-only one.
    const bool opened = file.open(QIODevice::ReadWrite);
#else
    const bool opened = file.open(QIODevice::ReadOnly);
#endif
    if (!opened)
        throw IoFailure(QStringLiteral("Unable to write %1 to the disk").arg(QDir::toNativeSeparators(path)),
                        file.errorString());
#ifdef Q_OS_WIN
    const bool synced = _commit(file.handle()) == 0;
#else
    const bool synced = ::fsync(file.handle()) == 0;
#endif
    if (!synced)
        throw IoFailure(QStringLiteral("Unable to write %1 to the disk").arg(QDir::toNativeSeparators(path)),
                        QString::fromLocal8Bit(std::strerror(errno)));
}

void SyncFolder(const QString &folder)
{
#ifndef Q_OS_WIN
    // On POSIX systems a rename is lasting only once the folder itself is synced. This is a best
    // effort: a folder that cannot be opened is passed over without an error.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);  // NTFS journals its folder entries itself
#endif
}

void ReplaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    // Unlike QFile::rename, this replaces an existing target. Both paths must be on the same file
    // system, or it fails and raises.
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        throw IoFailure(QStringLiteral("Unable to put %1 in place of %2")
                            .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)),
                        QString::fromStdString(error.message()));
    SyncFolder(QFileInfo(to).absolutePath());
}

QStringList CompanionFiles(const QString &databaseFile)
{
    return {databaseFile + QStringLiteral("-journal"), databaseFile + QStringLiteral("-wal"),
            databaseFile + QStringLiteral("-shm")};
}

QString FreeFileName(const QString &base)
{
    QString candidate = base;
    // Numbers are appended directly to the base: if "a.db.damaged" exists, "a.db.damaged1" is
    // tried next, then "a.db.damaged2". Nothing reserves the returned name.
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = base + QString::number(n);
    return candidate;
}

QString SetDatabaseFileAside(const QString &databaseFile)
{
    const QString kept = FreeFileName(databaseFile + QStringLiteral(".damaged"));
    const auto companions = ExistingCompanions(databaseFile);
    // The database file goes first, so a failure here raises before any companion has moved.
    if (!QFile::rename(databaseFile, kept))
        throw EngineError(ErrorCode::IoError, QStringLiteral("Unable to set the damaged file %1 aside")
                                                  .arg(QDir::toNativeSeparators(databaseFile)));
    // A journal left beside a new file of the same name would be played into it.
    for (const auto &[companion, suffix] : companions)
        QFile::rename(companion, kept + suffix);
    SyncFolder(QFileInfo(databaseFile).absolutePath());
    return kept;
}

QString KeepDatabaseFileCopy(const QString &databaseFile)
{
    const QString kept = FreeFileName(databaseFile + QStringLiteral(".damaged"));
    // The database file has an empty suffix, so the loop gives it the bare kept name and treats it
    // like its companions.
    QList<std::pair<QString, QString>> files{{databaseFile, QString()}};
    files << ExistingCompanions(databaseFile);
    for (const auto &[file, suffix] : std::as_const(files)) {
        std::error_code error;
        // A second name for the same data costs nothing; where the file
        // system has none, a copy.
        std::filesystem::create_hard_link(nativePath(file), nativePath(kept + suffix), error);
        // The copy is tried only when linking failed. QFile::copy does not overwrite, so a target
        // that already exists ends in the error.
        if (error && !QFile::copy(file, kept + suffix))
            throw EngineError(ErrorCode::IoError, QStringLiteral("Unable to keep a copy of the damaged file %1")
                                                      .arg(QDir::toNativeSeparators(file)));
        // Only a real copy has new data to flush; a link adds just a folder entry, which the
        // folder sync below covers.
        if (error)
            SyncFile(kept + suffix);
    }
    SyncFolder(QFileInfo(databaseFile).absolutePath());
    return kept;
}

WorkFolder::WorkFolder()
    : m_folder(QDir::tempPath() + QLatin1Char('/') + WorkFolderPrefix + QStringLiteral("XXXXXX"))
{
    if (!m_folder.isValid())
        throw EngineError(ErrorCode::CannotOpen, QStringLiteral("Unable to create a working folder in %1 (%2)")
                                                     .arg(QDir::toNativeSeparators(QDir::tempPath()),
                                                          m_folder.errorString()));
    // The lock exists from here until destruction and marks the folder as in use for
    // RemoveAbandonedWorkFolders, which may run in another program.
    m_lock = std::make_unique<QLockFile>(m_folder.filePath(OwnerLockName));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        throw EngineError(ErrorCode::CannotOpen, QStringLiteral("Unable to create a working folder in %1")
                                                     .arg(QDir::toNativeSeparators(QDir::tempPath())));
}

WorkFolder::~WorkFolder()
{
    // Released in the body, before the members are destroyed, because Windows does not delete a
    // file that is still open.
    m_lock.reset();
}

QString WorkFolder::filePath(const QString &name) const
{
    return m_folder.filePath(name);
}

QStringList RemoveAbandonedWorkFolders()
{
    QStringList removed;
    // A QDir made from an empty path means the current folder, which would then be searched and
    // cleared of matching folders.
    if (QDir::tempPath().isEmpty())  // no usable temporary folder, so none of ours either
        return removed;
    const QDir temp(QDir::tempPath());
    for (const QFileInfo &entry :
         temp.entryInfoList({WorkFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir folder(entry.absoluteFilePath());
        {
            // A folder whose owner lock a running program holds is in use; a
            // lock of a program that no longer runs is taken over. A folder
            // without one (a kill before the lock was made) is abandoned too.
            const QString lockPath = folder.filePath(OwnerLockName);
            if (!QFileInfo::exists(lockPath)) {
                // A folder changed 59 seconds ago is left alone, one changed 60 seconds ago is
                // removed. A time in the future gives a negative number and is also left alone.
                if (entry.lastModified().secsTo(QDateTime::currentDateTime()) < 60)
                    continue;  // being set up this moment
            } else {
                QLockFile owner(lockPath);
                // Zero turns off expiry by age. With QLockFile's default of 30 seconds, the lock
                // of a program still running could be taken over once it was older than that.
                owner.setStaleLockTime(0);
                if (!owner.tryLock(0))
                    continue;
            }
        }
        // The block above has ended, so the lock taken for the test is already released and its
        // file closed before the folder is deleted. Folders that cannot be removed completely are
        // left out of the result.
        if (folder.removeRecursively())
            removed << entry.absoluteFilePath();
    }
    return removed;
}

} // namespace dbengine
