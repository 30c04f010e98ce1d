#pragma once

// Shared pieces of the maintenance operations: reading a file's schema and
// its auto-increment counters, and copying them into another file.

#include "platform/dbengine/sqlite_access.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace dbengine::maintenance {

// One object of a file's schema as SQLite keeps its definition.
struct SchemaObject
{
    QString type;   // "table", "index", "view" or "trigger"
    QString name;
    QString table;  // the table an index or trigger belongs to
    QString sql;    // the statement that creates it
};

// The objects of a schema ("main" or an attached name) that have a defining
// statement, tables first, each kind in the order of creation. SQLite's own
// objects are left out.
QList<SchemaObject> SchemaObjects(Connection &connection, const QString &schema);

// The table's name as the file spells it; TableNotFound when it has none.
QString StoredTableName(Connection &connection, const QString &schema, const QString &table);

// The auto-increment counters of a schema by table name (lower case).
QHash<QString, qint64> Counters(Connection &connection, const QString &schema);

// Raises the auto-increment counter of a table in a schema to at least the
// value; counters never go down.
void RaiseCounter(Connection &connection, const QString &schema, const QString &table, qint64 value);

// Runs one statement with the values bound to ?1, ?2, ...; gives the number
// of rows it changed.
int Run(Connection &connection, const QString &sql, const QVariantList &values = {});

// The first column of the first row of a query, or an invalid QVariant.
QVariant Scalar(Connection &connection, const QString &sql, const QVariantList &values = {});

// Attaches a file to a connection under a schema name for as long as it
// lives.
class AttachedFile
{
public:
    AttachedFile(Connection &connection, const QString &filePath, const QString &schema);
    ~AttachedFile();
    AttachedFile(const AttachedFile &) = delete;
    AttachedFile &operator=(const AttachedFile &) = delete;

private:
    Connection &m_connection;
    QString m_schema;
};

} // namespace dbengine::maintenance
