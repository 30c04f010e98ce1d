/*
 * Opens databases and cursors for tests and runs small SQL statements on them. Callers own the
 * returned objects, and a cursor works on the database passed to it, so that database must outlive
 * it.
 */
#include "tests/shared/test_database.h"

#include "database/table_definitions.h"
#include "platform/dbengine/query.h"

namespace zul::test {

std::unique_ptr<dbengine::Database> OpenDataModelDatabase(const QString &folder)
{
    auto db = std::make_unique<dbengine::Database>(folder, QStringLiteral("ZUL"));
    db->open();
    // Tables are created only in an empty database, so opening the same folder again keeps its
    // rows.
    if (db->tableNames().isEmpty())
        CreateDefinedTables(*db);
    return db;
}

std::unique_ptr<dbengine::Cursor> OpenCursor(dbengine::Database &db, const QString &table, const QString &index)
{
    auto cursor = std::make_unique<dbengine::Cursor>(db);
    cursor->setTableName(table);
    cursor->setIndexName(index);
    cursor->open();
    return cursor;
}

qint64 InsertRow(dbengine::Database &db, const QString &sql, const QVariantMap &values)
{
    dbengine::Query query(db);
    query.setSql(sql);
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        query.bindValue(value.key(), value.value());
    query.execute();
    // SQLite keeps the last row id per connection, so it is read through the same database right
    // after the insert.
    dbengine::Query last(db);
    last.setSql(QStringLiteral("SELECT last_insert_rowid()"));
    last.open();
    return last.value(0).toLongLong();
}

int CountRows(dbengine::Database &db, const QString &table, const QString &where)
{
    dbengine::Query query(db);
    // The condition is pasted in as SQL, so any literal in it must already be quoted.
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : u" WHERE " + where));
    query.open();
    return query.value(0).toInt();
}

} // namespace zul::test
