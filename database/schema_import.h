#pragma once

#include <QString>
#include <QStringList>

// Reading the schema file: the table list, the database name and version it
// declares, and creating a database or one table from its definitions.
namespace zul {

// The root's SchemaVersion; 0 when the file cannot be read or the version is
// missing or not a whole number.
int GetSchemaVersion(const QString &schemaFile);

// Empties tableList, then fills it with the table names of the file in
// document order and sets databaseName from the file. False (with its
// message) when the file cannot be read.
bool PopulateTableList(const QString &schemaFile, QString &databaseName, QStringList &tableList);

// Replaces the database in databaseFolder by the tables of the schema file;
// databaseName receives the file's database name. The file is checked in
// full before anything is deleted.
bool CreateDatabaseFromSchema(const QString &databaseFolder, const QString &schemaFile,
                              QString &databaseName);

// Creates the table tableName (exact letter case) from the schema file. A
// name the file does not hold creates nothing and returns true.
bool CreateTableFromSchema(const QString &databaseName, const QString &databaseFolder,
                           const QString &schemaFile, const QString &tableName);

} // namespace zul
