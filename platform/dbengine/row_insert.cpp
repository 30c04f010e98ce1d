/*
 * Converts, checks and writes rows of one table. WritableFieldValue prepares a single value of a
 * record; RowInserter takes the whole record, checks it for missing required values, binds it and
 * runs its INSERT. The auto-increment field is never written, so SQLite assigns it. RowInserter
 * refers to the connection and the table definition, which must both outlive it.
 */
#include "platform/dbengine/row_insert.h"

#include <QStringList>

#include <sqlite3.h>

namespace dbengine {

namespace {

QString insertSql(const TableDef &def)
{
    QStringList columns;
    QStringList placeholders;
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        if (def.fields[i].type == FieldType::AutoInc)
            continue;
        columns << QuoteIdentifier(def.fields[i].name);
        // The placeholder carries the field's number, not its place in the list: with an
        // auto-increment field first and two others after it, the list is ?2, ?3. insert() can
        // then bind field i to i + 1.
        placeholders << QStringLiteral("?%1").arg(i + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QuoteIdentifier(def.name), columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
}

} // namespace

QVariant WritableFieldValue(const TableDef &def, int field, const QVariant &value)
{
    if (field < 0 || field >= def.fields.size())
        throw EngineError(ErrorCode::FieldNotFound,
                          QStringLiteral("Field number %1 not found in table %2").arg(field).arg(def.name));
    const FieldDef &target = def.fields[field];
    if (target.type == FieldType::AutoInc)
        throw EngineError(ErrorCode::ReadOnlyField,
                          QStringLiteral("Field %1 of table %2 is assigned by the engine and cannot be changed")
                              .arg(target.name, def.name));
    return ToFieldValue(value, target);
}

void CheckRequiredFields(const TableDef &def, const QList<QVariant> &values)
{
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        const FieldDef &field = def.fields[i];
        // A list shorter than the table lacks its last fields. An empty text is a valid QVariant
        // and counts as a value.
        if (field.required && field.type != FieldType::AutoInc && (i >= values.size() || !values.at(i).isValid()))
            throw EngineError(ErrorCode::RequiredField,
                              QStringLiteral("Field %1 of table %2 requires a value").arg(field.name, def.name));
    }
}

RowInserter::RowInserter(Connection &connection, const TableDef &def)
    : m_connection(connection)
    , m_def(def)
    , m_statement(connection, insertSql(def))
{
}

qint64 RowInserter::insert(const QList<QVariant> &values, const QString &context)
{
    CheckRequiredFields(m_def, values);
    // Fields without a value are bound too, because SQLite keeps the previous row's bindings.
    // values needs an entry for each field bound here.
    for (qsizetype i = 0; i < m_def.fields.size(); ++i) {
        if (m_def.fields[i].type != FieldType::AutoInc)
            m_statement.bind(int(i + 1), values[i]);
    }
    m_statement.step(context);
    // SQLite refuses new bindings until the statement is reset; a step() that raises has already
    // reset it.
    m_statement.reset();
    return sqlite3_last_insert_rowid(m_connection.handle());
}

} // namespace dbengine
