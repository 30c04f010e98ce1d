#pragma once

#include <QString>
#include <QStringList>

namespace dbengine {
class EngineError;
}

// The database file as a whole: what it holds, why it cannot be opened, and
// deleting it. Both the operations on the database and creating it from
// the schema file stand on these.
namespace zul {

// True for an engine error that says the file is not a readable database
// (as opposed to busy, locked or missing).
bool IsUnreadableDatabase(const dbengine::EngineError &error);
// True for an engine error that says another program holds the database.
bool IsDatabaseBusy(const dbengine::EngineError &error);
// "Unable to open the <name> database (<file>)." and the engine's reason.
QString OpenFailureMessage(const QString &databaseName, const QString &folder, const dbengine::EngineError &error);
// "The database file that could not be read was kept as <file>."
QString KeptFileMessage(const QString &kept);

// The number of records in all tables of the database databaseName in
// folder; 0 when it has no file. Raises the engine's error.
qint64 DatabaseRecordCount(const QString &databaseName, const QString &folder);
// The tables of the database databaseName in folder, in the engine's order;
// none when its file does not exist. Raises the engine's error when the file
// cannot be read.
QStringList DatabaseTableNames(const QString &databaseName, const QString &folder);

// Deletes every table of the database databaseName in folder; a file that
// is no database is set aside instead and named in a notice. Asks nothing:
// the caller has asked. False (with its message) on failure.
bool DeleteDatabase(const QString &databaseName, const QString &folder);
bool DeleteDatabaseTable(const QString &databaseName, const QString &folder, const QString &tableName);

} // namespace zul
