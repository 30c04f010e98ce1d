#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Operations on the database as a whole: scheduled backup with its rotation
// of backup files, restore, verification with repair, optimisation,
// deletion and the structure upgrade. They work on the tables of
// TableList(), in AppDataFolder(), under Config().DatabaseName, and leave the
// database closed when they return.
namespace zul {

// Receives the one-line status of each step: the start program shows it in
// its window, the utility in its output area.
using StatusHandler = std::function<void(const QString &text)>;
void SetStatusHandler(StatusHandler handler);

// True when frequencyDays have passed since last.
bool IsOperationDue(int frequencyDays, const QDateTime &last);

// AppDataFolder() + "zul_backup" + n (at least two digits) + ".bkp".
QString BackupFileName(int n);
// Makes room for a new newest backup: drops the oldest kept one and moves
// each of the others one number up. Never overwrites a file.
bool CleanupBackupFiles(const QString &newFile);
// The scheduled backup, when due.
bool BackupDatabase();
// Asks for a backup file and restores the tables from it.
bool RestoreDatabase();

// Verifies every table, creating missing ones from the schema file and
// offering to repair damaged ones; stops at the first that fails.
bool ValidateTables();
bool ValidateTable(const QString &tableName);

// The scheduled optimisation, when due.
bool OptimizeTables();

// The tables of the database databaseName in folder, in the engine's order;
// none when its file does not exist. Raises the engine's error when the file
// cannot be read.
QStringList DatabaseTableNames(const QString &databaseName, const QString &folder);

bool DeleteDatabase(const QString &databaseName, const QString &folder, bool ask);
bool DeleteDatabaseTable(const QString &databaseName, const QString &folder, const QString &tableName);

// Brings the database up to the schema file's version.
bool UpdateDatabase();
bool UpdateExpenseIndex();

} // namespace zul
