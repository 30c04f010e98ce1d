/*
 * Turns the list of entries to back up into the list of files to archive, with each database
 * replaced by a consistent copy in a work folder. Other files and folders pass through unchanged.
 */
#include "databackup/data_snapshot.h"

#include "foundation/db_log.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/maintenance.h"

#include <QFileInfo>

namespace zul {

namespace {

// The suffix must follow the database extension, so an unrelated file that merely ends in "-wal"
// is still archived.
bool isCompanionFile(const QString &path)
{
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (path.endsWith(dbengine::Database::fileExtension() + suffix))
            return true;
    }
    return false;
}

} // namespace

DataSnapshot::DataSnapshot(const QStringList &entries)
{
    for (const QString &entry : entries) {
        const QFileInfo info(entry);
        // These belong to the live database and may not match the copy's moment.
        if (isCompanionFile(entry))
            continue;
        if (!info.isFile() || !entry.endsWith(dbengine::Database::fileExtension())) {
            m_files << entry;
            continue;
        }
        const QString snapshot = m_work.filePath(info.fileName());
        try {
            dbengine::SnapshotDatabaseFile(entry, snapshot);
            m_files << snapshot;
        } catch (const dbengine::EngineError &failure) {
            // A file that is no database (damaged) is archived as it is.
            if (failure.errorCode() == dbengine::ErrorCode::NotADatabase
                || failure.errorCode() == dbengine::ErrorCode::Corrupt) {
                WriteLog(failure.message());
                m_files << entry;
                continue;
            }
            // Any other failure ends the work: m_files then holds only the entries handled before
            // this one.
            m_error = QStringLiteral("Unable to take a consistent copy of %1.\n\n%2").arg(entry, failure.message());
            return;
        }
    }
}

} // namespace zul
