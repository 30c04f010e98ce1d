#pragma once

// Writing new rows of a table, shared by the cursor's post and the record
// appender. Engine-internal: program code never includes this.

#include "platform/dbengine/definitions.h"
#include "platform/dbengine/sqlite_access.h"

#include <QList>
#include <QVariant>

namespace dbengine {

// A value for field number `field` of a record being written, converted to
// the field's type (see ToFieldValue); raises FieldNotFound for a number out
// of range and ReadOnlyField for the auto-increment field.
QVariant WritableFieldValue(const TableDef &def, int field, const QVariant &value);

// Raises RequiredField when a required field (other than the auto-increment
// one) of a record has no value.
void CheckRequiredFields(const TableDef &def, const QList<QVariant> &values);

// The prepared INSERT of one table, reused for every row.
class RowInserter
{
public:
    RowInserter(Connection &connection, const TableDef &def);

    // Checks the required fields and writes one row of field values (the
    // auto-increment field's value is ignored); gives the new row's rowid.
    // A failure raises an EngineError whose message starts with the context
    // and leaves the table as it was.
    qint64 insert(const QList<QVariant> &values, const QString &context);

private:
    Connection &m_connection;
    const TableDef &m_def;
    Statement m_statement;
};

} // namespace dbengine
