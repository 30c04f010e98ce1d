#pragma once

#include "platform/dbengine/definitions.h"

#include <QList>
#include <QString>

#include <optional>

namespace dbengine { class Database; }

// The tables of the data model, as data: their fields in order and their
// indexes, in the order in which a database is created.
namespace zul {

const QList<dbengine::TableDef> &TableDefinitions();
// The table of the games imported from other calendars: which event of which
// source became which game, and a digest of the fields it brought. The import
// creates it on first use; it is none of the data model's tables above, but
// lives in the same file and travels with it in backups.
const dbengine::TableDef &ImportLinksDefinition();

// The definition of a table by its exact name (the import links included).
std::optional<dbengine::TableDef> TableDefinition(const QString &tableName);
// The names of all tables, in creation order.
QStringList TableDefinitionNames();
// Creates one table of the data model unless the database has it already;
// true when it was created. Raises the engine's error when it cannot be.
bool CreateDefinedTable(dbengine::Database &db, const dbengine::TableDef &table);
// Creates every table of the data model that the database does not have yet,
// in creation order. Raises the engine's error when one cannot be created.
void CreateDefinedTables(dbengine::Database &db);

} // namespace zul
