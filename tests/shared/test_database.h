#pragma once

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace zul::test {

// The database "ZUL" with the 14 tables of the data model in a folder,
// created when it has none yet; open.
std::unique_ptr<dbengine::Database> OpenDataModelDatabase(const QString &folder);

// An open cursor over a table (in the order of an index, "" = primary).
std::unique_ptr<dbengine::Cursor> OpenCursor(dbengine::Database &db, const QString &table,
                                             const QString &index = QString());

// Runs one statement with its values bound by name; gives the key of the
// row it inserted (the last one of the connection).
qint64 InsertRow(dbengine::Database &db, const QString &sql, const QVariantMap &values = {});
// The rows of a table (meeting a condition in SQL, without values).
int CountRows(dbengine::Database &db, const QString &table, const QString &where = QString());
// Every row of every table, in a form that compares: to show that an
// operation that failed wrote nothing.
QStringList TableRows(dbengine::Database &db);

} // namespace zul::test
