/*
 * Turns a cursor's master link and filter into one SQL condition, then supplies the values its
 * parameters are bound to. sql() joins one equality per detail field with the filter's terms and
 * keeps the filter's values in the order it numbers them; parameter() maps a name back to its
 * slot. A statement must therefore be bound against the values of the sql() call that produced its
 * text.
 */
#include "platform/dbengine/cursor_condition.h"

#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/sqlite_access.h"

namespace dbengine {

namespace {

// The link's and the filter's parameters.
const QString linkPrefix = QStringLiteral(":zul_link");
const QString filterPrefix = QStringLiteral(":zul_filter");

} // namespace

void BindByName(Statement &statement, const ParameterSource &values)
{
    // SQLite numbers parameters from 1, so the count itself is the last valid index.
    for (int i = 1; i <= statement.parameterCount(); ++i)
        statement.bind(i, values(statement.parameterName(i)));
}

bool RowCondition::linkActive() const
{
    return link.isActive();
}

bool RowCondition::isActive() const
{
    return linkActive() || (filtered && !filter.isEmpty());
}

QStringList RowCondition::detailFields() const
{
    return link.detailFields.isEmpty() ? link.masterFields : link.detailFields;
}

QString RowCondition::sql(const std::function<QString(const QString &field)> &column)
{
    QStringList terms;
    if (linkActive()) {
        const QStringList detail = detailFields();
        for (qsizetype i = 0; i < detail.size(); ++i)
            terms << QStringLiteral("%1 = %2%3").arg(column(detail[i]), linkPrefix).arg(i + 1);
    }
    m_filterValues.clear();
    if (filtered && !filter.isEmpty())
        terms << QLatin1Char('(')
                     + filter.sql(column,
                                  [this](const QVariant &value) {
                                      // Stored before the number is taken: the first value makes
                                      // the size 1, is named :zul_filter1 and sits in slot 0.
                                      m_filterValues << value;
                                      return filterPrefix + QString::number(m_filterValues.size());
                                  })
                     + QLatin1Char(')');
    return terms.join(QStringLiteral(" AND "));
}

QVariant RowCondition::parameter(const QString &name, const QString &table) const
{
    const auto slotOf = [&name](const QString &prefix) {
        // :zul_link2 gives slot 1. Another prefix gives -1, and so does a suffix that is no
        // number, since toInt() then returns 0.
        return name.startsWith(prefix) ? name.mid(prefix.size()).toInt() - 1 : -1;
    };
    const int linkSlot = slotOf(linkPrefix);
    if (linkSlot >= 0 && linkSlot < masterValues.size())
        return masterValues[linkSlot];
    const int filterSlot = slotOf(filterPrefix);
    if (filterSlot >= 0 && filterSlot < m_filterValues.size())
        return m_filterValues[filterSlot];
    throw EngineError(ErrorCode::ParameterMissing,
                      QStringLiteral("The condition of table %1 has no value for %2").arg(table, name));
}

} // namespace dbengine
