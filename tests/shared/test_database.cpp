/*
 * Opens the data model's database for a test and gives it short ways to insert, count and dump
 * rows. The helpers take the open database that the first one hands out and put a new Query or
 * Cursor on it for each call, so they share its connection and nothing else.
 */
#include "tests/shared/test_database.h"

#include "database/table_definitions.h"
#include "platform/dbengine/definitions.h"
#include "platform/dbengine/query.h"

namespace zul::test {

std::unique_ptr<dbengine::Database> OpenDataModelDatabase(const QString &folder)
{
    auto db = std::make_unique<dbengine::Database>(folder, QStringLiteral("ZUL"));
    db->open();
    // A folder that already has tables keeps them with their rows, so a second call reopens the
    // same data.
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
    // SQLite keeps this number per connection, so it is read through the same db before another
    // insert can change it.
    dbengine::Query last(db);
    last.setSql(QStringLiteral("SELECT last_insert_rowid()"));
    last.open();
    return last.value(0).toLongLong();
}

int CountRows(dbengine::Database &db, const QString &table, const QString &where)
{
    dbengine::Query query(db);
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : u" WHERE " + where));
    query.open();
    return query.value(0).toInt();
}

QStringList TableRows(dbengine::Database &db)
{
    QStringList rows;
    for (const QString &table : db.tableNames()) {
        rows << QStringLiteral("table %1").arg(table);
        dbengine::Query query(db);
        // A fixed order makes two dumps of unchanged data equal line by line.
        query.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(dbengine::QuoteIdentifier(table)));
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            QStringList values;
            for (int field = 0; field < query.fieldNames().size(); ++field)
                values << query.value(field).toString();
            rows << values.join(u'|');
        }
    }
    return rows;
}

} // namespace zul::test
