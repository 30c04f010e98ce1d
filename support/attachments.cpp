/*
 * Builds the list of paths that go with a support request, logs first and then the data. The
 * archive is made by the function the caller passes in, and when that fails the data files are
 * listed singly. No error is returned: trouble goes to the log or a message, and the list comes
 * back with what could be found.
 */
#include "support/attachments.h"

#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "platform/zipper/zipper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zul::support {

namespace {

void attachLogFile(const QString &programName, QStringList &attachments)
{
    WriteLog(QStringLiteral("Entering AttachLogFile"));
    // Folder and name are joined without a separator, so TempFolder() has to end with one; the
    // data folder below is used the same way.
    const QString path = QStringLiteral("%1%2.log").arg(TempFolder(), programName);
    WriteLog(QStringLiteral("Looking for log file %1").arg(path));
    if (QFileInfo(path).isFile()) {
        WriteLog(QStringLiteral("Adding file to file list"));
        attachments << path;
    }
    WriteLog(QStringLiteral("Exiting AttachLogFile"));
}

void attachDatabaseFiles(const ZipFunction &zip, QStringList &attachments)
{
    const QString folder = AppDataFolder();
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The list is empty for a missing or unreadable folder as well as for one without entries.
    if (names.isEmpty()) {
        Messages::error(QStringLiteral("Unable to build list of database files for zipping."));
        return;
    }
    QStringList files;
    for (const QString &name : names)
        files << folder + name;

    const QString archive = TempFolder() + QStringLiteral("zul_dbfiles.zip");
    bool archived = false;
    // An old archive has to go first, so that old data is never sent as current. If it cannot be
    // deleted, zip is not called and the single files are used.
    if (QFileInfo::exists(archive) && !QFile::remove(archive))
        Messages::error(QStringLiteral("Unable to delete existing database file archive (%1).").arg(archive));
    else
        archived = zip(QStringLiteral("Compressing ZUL Database files"), files, archive);

    if (archived) {
        attachments << archive;
        return;
    }
    // Subfolders were handed to the archive too, but cannot be attached singly and are skipped
    // here.
    for (const QString &file : files) {
        if (QFileInfo(file).isFile())
            attachments << file;
    }
}

} // namespace

ZipFunction DefaultZipFunction()
{
    return [](const QString &caption, const QStringList &files, const QString &archive) {
        const bool written = ZipFiles(caption, files, archive);
        if (!written && !ZipFilesError().isEmpty())
            WriteLog(QStringLiteral("Database archive not made: %1").arg(ZipFilesError()));
        return written;
    };
}

QStringList CollectAttachments(bool attachLogs, bool attachDatabase, const ZipFunction &zip)
{
    QStringList attachments;
    if (attachLogs) {
        attachLogFile(QStringLiteral("zul_start"), attachments);
        attachLogFile(QStringLiteral("zul_main"), attachments);
    }
    if (attachDatabase)
        attachDatabaseFiles(zip, attachments);
    return attachments;
}

} // namespace zul::support
