#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

#include "database/database_files.h"
#include "database/operation_prompts.h"
#include "platform/dbengine/definitions.h"

namespace dbengine {
class EngineError;
}

// Operations on the database as a whole: scheduled backup with its rotation
// of backup files, restore, verification with repair, optimisation and
// the structure upgrade. They tell and ask through the prompts
// (operation_prompts.h). They work on the tables of
// TableList(), in AppDataFolder(), under Config().DatabaseName, and leave the
// database closed when they return.
namespace zul {

// True when frequencyDays have passed since last.
bool IsOperationDue(int frequencyDays, const QDateTime &last);

// AppDataFolder() + "zul_backup" + n (at least two digits) + ".bkp".
QString BackupFileName(int n);
// Makes room for a new newest backup: drops the oldest kept one and moves
// each of the others one number up. Never overwrites a file.
bool CleanupBackupFiles(const QString &newFile);
// The scheduled backup, when due.
bool BackupDatabase();
// Asks for a backup file (through the prompts) and restores the tables from it.
bool RestoreDatabase();
// The name under which the scheduled backup writes the new newest backup
// until it is complete and verified and the older ones have moved up.
QString NewBackupFileName();
// True when the data folder holds backup files.
bool HasBackupFiles();

// Restores the tables (of the data model) from a backup file into the
// database databaseName in folder. A database file that cannot be read as a
// database is never opened for this: the tables are restored into a new
// file, which then takes its place, and the unreadable file is kept; gives
// its new name (empty when the file was readable). Raises the engine's
// error when the restore fails; the database is then as it was.
QString RestoreBackupFile(const QString &folder, const QString &databaseName, const QString &backupFile,
                          const QStringList &tables, const std::function<bool(int)> &progress = {});
// The definitions of the data model for these table names; raises
// TableNotFound for a name that is not a table of the data model.
QList<dbengine::TableDef> DefinitionsOf(const QStringList &tables);
// Removes what killed runs left behind: abandoned working folders in the
// temporary folder and half-written backup and rebuilt files in the data
// folder. Logs what it removed.
void RemoveAbandonedFiles();

// Verifies every table, creating missing ones from the schema file and
// offering to repair damaged ones; stops at the first that fails.
bool ValidateTables();
// As ValidateTables, telling a database that another program holds (which
// is never damage and is never offered a restore) from a failed validation.
enum class Validation { Valid, Failed, InUse };
Validation ValidateDatabase();
bool ValidateTable(const QString &tableName);

// The scheduled optimisation, when due.
bool OptimizeTables();

// Brings the database up to the schema file's version.
bool UpdateDatabase();
bool UpdateExpenseIndex();

} // namespace zul
