/*
 * Answers questions about a database file and empties it table by table. The functions that read
 * or delete tables each open a connection of their own, which ends with the function, so the next
 * one finds the file free. Reading lets the engine's error through to the caller, while deleting
 * turns it into a message and false.
 */
#include "database/database_files.h"

#include "database/operation_prompts.h"
#include "foundation/db_log.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/file_safety.h"

#include <QDir>
#include <QFileInfo>

namespace zul {

bool IsUnreadableDatabase(const dbengine::EngineError &error)
{
    return error.errorCode() == dbengine::ErrorCode::NotADatabase
           || error.errorCode() == dbengine::ErrorCode::Corrupt;
}

bool IsDatabaseBusy(const dbengine::EngineError &error)
{
    return error.errorCode() == dbengine::ErrorCode::Busy;
}

QString OpenFailureMessage(const QString &databaseName, const QString &folder, const dbengine::EngineError &error)
{
    // One call of arg with three texts fills the places in a single pass, so a "%3" inside a file
    // name is not taken for a place.
    return QStringLiteral("Unable to open the %1 database (%2).\n\n%3")
        .arg(databaseName,
             QDir::toNativeSeparators(dbengine::Database::filePathFor(folder, databaseName)), error.message());
}

QString KeptFileMessage(const QString &kept)
{
    return QStringLiteral("The database file that could not be read was kept as %1.")
        .arg(QDir::toNativeSeparators(kept));
}

qint64 DatabaseRecordCount(const QString &databaseName, const QString &folder)
{
    dbengine::Database db(folder, databaseName);
    if (!db.fileExists())
        return 0;
    db.open();
    qint64 records = 0;
    for (const QString &table : db.tableNames()) {
        // Declared in the loop, so the cursor of one table is gone before the next is opened and
        // before the database closes. Two tables of 10 and 5 records give 15.
        dbengine::Cursor cursor(db);
        cursor.setTableName(table);
        cursor.open();
        records += cursor.recordCount();
    }
    return records;
}

QStringList DatabaseTableNames(const QString &databaseName, const QString &folder)
{
    dbengine::Database db(folder, databaseName);
    if (!db.fileExists())
        return {};
    db.open();
    return db.tableNames();
}

// Reads the table names first, because an error there decides the way: an unreadable file is set
// aside, and any other error, such as a busy database, leaves it alone. Deletion stops at the
// first table that fails, and the tables deleted before it stay deleted.
bool DeleteDatabase(const QString &databaseName, const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return true;
    QStringList tables;
    try {
        tables = DatabaseTableNames(databaseName, folder);
    } catch (const dbengine::EngineError &error) {
        if (!IsUnreadableDatabase(error)) {
            prompt::error(QStringLiteral("Unable to delete %1 database.\n\n%2").arg(databaseName, error.message()));
            return false;
        }
        // A file that is no database has no tables to delete: it is set
        // aside, never deleted, and a new database can take its place.
        WriteLog(error.message());
        try {
            prompt::information(
                KeptFileMessage(dbengine::SetDatabaseFileAside(dbengine::Database::filePathFor(folder, databaseName))));
        } catch (const dbengine::EngineError &failure) {
            prompt::error(QStringLiteral("Unable to delete %1 database.\n\n%2").arg(databaseName, failure.message()));
            return false;
        }
        return true;
    }
    for (const QString &table : std::as_const(tables)) {
        if (!DeleteDatabaseTable(databaseName, folder, table))
            return false;
    }
    return true;
}

bool DeleteDatabaseTable(const QString &databaseName, const QString &folder, const QString &tableName)
{
    try {
        dbengine::Database db(folder, databaseName);
        db.open();
        // A table that is already gone counts as deleted.
        if (db.tableExists(tableName))
            db.deleteTable(tableName);
        db.close();
    } catch (const dbengine::EngineError &error) {
        prompt::error(QStringLiteral("Unable to delete %1 database %2 table.%3%4")
                          .arg(databaseName, tableName, QStringLiteral("\n\n"), error.message()));
        return false;
    }
    return true;
}

} // namespace zul
