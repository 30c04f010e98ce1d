#pragma once

// Which rows of its table a cursor shows: the master link and the filter,
// as one SQL condition whose parameters are all bound by name. Engine-
// internal: program code never includes this.

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/keyset.h"
#include "platform/dbengine/row_filter.h"

#include <functional>

namespace dbengine {

class Statement;

// Binds every parameter of a statement by its name (with its colon).
void BindByName(Statement &statement, const ParameterSource &values);

class RowCondition
{
public:
    Cursor::MasterLink link;
    RowFilter filter;
    bool filtered = false;
    // The master's values that the shown rows were read for.
    Values masterValues;

    bool linkActive() const;
    // True when some rows may not be shown (a link or a filter applies).
    bool isActive() const;
    // The detail fields, defaulting to the master fields.
    QStringList detailFields() const;
    // The condition over the table, "" when every row is shown; `column`
    // gives the SQL of a field name, with its collation. Keeps the filter's
    // values for parameter().
    QString sql(const std::function<QString(const QString &field)> &column);
    // The value of a parameter of that SQL.
    QVariant parameter(const QString &name, const QString &table) const;

private:
    // The values the filter's SQL binds, in the order of their parameters.
    QVariantList m_filterValues;
};

} // namespace dbengine
