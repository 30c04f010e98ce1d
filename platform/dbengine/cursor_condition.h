#pragma once

// Which rows of its table a cursor shows: the master link and the filter,
// as one SQL condition whose parameters are all bound by name. Engine-
// internal: program code never includes this.

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/keyset.h"

#include <functional>

namespace dbengine {

class Statement;

// Binds every parameter of a statement by its name (with its colon).
void BindByName(Statement &statement, const ParameterSource &values);

class RowCondition
{
public:
    Cursor::MasterLink link;
    QString filterText;
    QVariantMap filterParameters;
    bool filtered = false;
    // The master's values that the shown rows were read for.
    Values masterValues;

    bool linkActive() const;
    // True when some rows may not be shown (a link or a filter applies).
    bool isActive() const;
    // The detail fields, defaulting to the master fields.
    QStringList detailFields() const;
    // The condition over the table, "" when every row is shown; `column`
    // gives the SQL of a field name, with its collation.
    QString sql(const std::function<QString(const QString &field)> &column) const;
    // The value of a parameter of that SQL or of a filter expression.
    QVariant parameter(const QString &name, const QString &table) const;
    // Prepares a filter expression once with its parameters, so that a
    // wrong one is refused before it applies.
    static void check(Connection &connection, const QString &table, const QString &expression,
                      const QVariantMap &parameters);
};

} // namespace dbengine
