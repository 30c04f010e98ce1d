/*
 * Builds the archive's path from the user's folder and name, and clears leftovers of killed runs
 * from that folder. Folder and name pass through the same blank collapsing before they are joined.
 */
#include "databackup/backup_destination.h"

#include "foundation/path_ops.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

namespace zul {

QString BackupDateStamp(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString CollapseBlanks(const QString &text)
{
    QString collapsed = text;
    collapsed.replace(QStringLiteral("  "), QStringLiteral(" "));
    return collapsed.trimmed();
}

QString DestinationFolderOf(const QString &folder)
{
    const QString collapsed = CollapseBlanks(folder);
    // Either slash counts as a separator on any platform, so "D:/Backup/" gets no second one.
    if (collapsed.isEmpty() || collapsed.endsWith(u'/') || collapsed.endsWith(u'\\'))
        return collapsed;
    return collapsed + NativeSeparator();
}

QString DestinationFileOf(const QString &folder, const QString &name, bool appendDate,
                          const QString &dateStamp)
{
    const QString path = DestinationFolderOf(folder) + CollapseBlanks(name);
    // The two-argument arg fills both places in one pass, so a "%2" within the path stays as
    // typed.
    if (appendDate)
        return QStringLiteral("%1 %2.zip").arg(path, dateStamp);
    return path + QStringLiteral(".zip");
}

QString ArchiveWriterLockPath()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("zul_databackup_writing.lock"));
}

QStringList RemovePartialArchives(const QString &folder)
{
    QLockFile writing(ArchiveWriterLockPath());
    // Zero means age alone never makes the lock stale, however long an archive takes.
    writing.setStaleLockTime(0);
    // An empty folder would make QDir search the current directory.
    if (folder.isEmpty() || !writing.tryLock(0))
        return {};
    const QDir destination(folder);
    QStringList removed;
    for (const QString &name :
         destination.entryList({QStringLiteral("*.zip.??????")}, QDir::Files | QDir::Hidden)) {
        if (QFile::remove(destination.filePath(name)))
            removed << destination.filePath(name);
    }
    return removed;
}

} // namespace zul
