/*
 * Reads the schema and the auto-increment counters of a database file through an open connection,
 * raises those counters, and attaches further files. Files are told apart by schema name, so the
 * same functions serve the main file and an attached one. That name is quoted into the statement
 * text, where SQLite takes no parameter for it, while table names, counters and paths are bound as
 * values.
 */
#include "platform/dbengine/maintenance_support.h"

#include <sqlite3.h>

namespace dbengine::maintenance {

namespace {

Statement Prepared(Connection &connection, const QString &sql, const QVariantList &values)
{
    Statement statement(connection, sql);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values[i]);
    return statement;
}

} // namespace

// sqlite3_changes counts the last INSERT, UPDATE or DELETE on the connection, so the result says
// nothing about another kind of statement, such as ATTACH.
int Run(Connection &connection, const QString &sql, const QVariantList &values)
{
    Statement statement = Prepared(connection, sql, values);
    while (statement.step()) {
    }
    return sqlite3_changes(connection.handle());
}

QVariant Scalar(Connection &connection, const QString &sql, const QVariantList &values)
{
    Statement statement = Prepared(connection, sql, values);
    return statement.step() ? statement.value(0) : QVariant();
}

QList<SchemaObject> SchemaObjects(Connection &connection, const QString &schema)
{
    // The name test drops sqlite_sequence, which has a defining statement too; the NULL test drops
    // the automatic indexes of UNIQUE and PRIMARY KEY. The expression type <> 'table' is 0 for
    // tables and 1 for the rest, so replaying the list in order creates a table before its
    // indexes.
    Statement list(connection,
                   QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master "
                                  "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                  "ORDER BY type <> 'table', rowid")
                       .arg(QuoteIdentifier(schema)));
    QList<SchemaObject> objects;
    while (list.step()) {
        objects << SchemaObject{list.value(0, FieldType::Text).toString(), list.value(1, FieldType::Text).toString(),
                                list.value(2, FieldType::Text).toString(), list.value(3, FieldType::Text).toString()};
    }
    return objects;
}

QString StoredTableName(Connection &connection, const QString &schema, const QString &table)
{
    // NOCASE folds ASCII letters only: sport finds Sport, but ä does not find Ä.
    const QVariant name = Scalar(connection,
                                 QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                                "AND name = ?1 COLLATE NOCASE")
                                     .arg(QuoteIdentifier(schema)),
                                 {table});
    if (!name.isValid())
        throw EngineError(ErrorCode::TableNotFound,
                          QStringLiteral("The table %1 does not exist in %2").arg(table, connection.filePath()));
    return name.toString();
}

QHash<QString, qint64> Counters(Connection &connection, const QString &schema)
{
    QHash<QString, qint64> counters;
    const QString quoted = QuoteIdentifier(schema);
    // SQLite creates sqlite_sequence with the first AUTOINCREMENT table; in a file without one the
    // query below would fail.
    if (!Scalar(connection,
                QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(quoted))
             .isValid())
        return counters;
    Statement list(connection, QStringLiteral("SELECT name, seq FROM %1.sqlite_sequence").arg(quoted));
    while (list.step()) {
        const QString table = list.value(0, FieldType::Text).toString().toLower();
        // Names that differ only in case share one key, and the higher counter wins: Sport 12 and
        // SPORT 9 give sport 12.
        counters[table] = std::max(counters.value(table), list.int64(1));
    }
    return counters;
}

// Needs sqlite_sequence to exist in the schema and the table name spelled as stored there, since
// this comparison heeds letter case.
void RaiseCounter(Connection &connection, const QString &schema, const QString &table, qint64 value)
{
    const QString quoted = QuoteIdentifier(schema);
    const QVariant current = Scalar(
        connection, QStringLiteral("SELECT max(seq) FROM %1.sqlite_sequence WHERE name = ?1").arg(quoted), {table});
    if (!current.isValid())
        Run(connection, QStringLiteral("INSERT INTO %1.sqlite_sequence (name, seq) VALUES (?1, ?2)").arg(quoted),
            {table, value});
    else if (current.toLongLong() < value)
        Run(connection, QStringLiteral("UPDATE %1.sqlite_sequence SET seq = ?2 WHERE name = ?1").arg(quoted),
            {table, value});
}

AttachedFile::AttachedFile(Connection &connection, const QString &filePath, const QString &schema)
    : m_connection(connection)
    , m_schema(schema)
{
    // When this throws, the destructor does not run, so nothing is detached that was not attached.
    Run(connection, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(QuoteIdentifier(schema)), {filePath});
}

AttachedFile::~AttachedFile()
{
    // Detaching fails only while a statement on the attached file is still
    // running, which the operations never leave behind; closing the
    // connection detaches it in any case.
    const QByteArray detach = "DETACH DATABASE " + QuoteIdentifier(m_schema).toUtf8();
    sqlite3_exec(m_connection.handle(), detach.constData(), nullptr, nullptr, nullptr);
}

} // namespace dbengine::maintenance
