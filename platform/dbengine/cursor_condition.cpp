#include "platform/dbengine/cursor_condition.h"

#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/sqlite_access.h"

namespace dbengine {

namespace {

// The link's own parameters; a filter's names never start so.
const QString linkPrefix = QStringLiteral(":zul_link");

QVariant filterValue(const QVariantMap &parameters, const QString &name, const QString &table)
{
    const auto bare = parameters.constFind(name.mid(1));
    if (bare != parameters.cend())
        return bare.value();
    const auto withColon = parameters.constFind(name);
    if (withColon != parameters.cend())
        return withColon.value();
    throw EngineError(ErrorCode::ParameterMissing,
                      QStringLiteral("The filter of table %1 has no value for %2").arg(table, name));
}

} // namespace

void BindByName(Statement &statement, const ParameterSource &values)
{
    for (int i = 1; i <= statement.parameterCount(); ++i)
        statement.bind(i, values(statement.parameterName(i)));
}

bool RowCondition::linkActive() const
{
    return link.isActive();
}

bool RowCondition::isActive() const
{
    return linkActive() || (filtered && !filterText.trimmed().isEmpty());
}

QStringList RowCondition::detailFields() const
{
    return link.detailFields.isEmpty() ? link.masterFields : link.detailFields;
}

QString RowCondition::sql(const std::function<QString(const QString &field)> &column) const
{
    QStringList terms;
    if (linkActive()) {
        const QStringList detail = detailFields();
        for (qsizetype i = 0; i < detail.size(); ++i)
            terms << QStringLiteral("%1 = %2%3").arg(column(detail[i]), linkPrefix).arg(i + 1);
    }
    if (filtered && !filterText.trimmed().isEmpty())
        terms << QLatin1Char('(') + filterText + QLatin1Char(')');
    return terms.join(QStringLiteral(" AND "));
}

QVariant RowCondition::parameter(const QString &name, const QString &table) const
{
    if (name.startsWith(linkPrefix)) {
        const int slot = name.mid(linkPrefix.size()).toInt() - 1;
        if (slot >= 0 && slot < masterValues.size())
            return masterValues[slot];
    }
    if (!name.startsWith(QLatin1Char(':')))
        throw EngineError(ErrorCode::ParameterMissing,
                          QStringLiteral("The filter of table %1 has a parameter without a name (%2); "
                                         "name each one (\":From\")")
                              .arg(table, name.isEmpty() ? QStringLiteral("?") : name));
    return filterValue(filterParameters, name, table);
}

void RowCondition::check(Connection &connection, const QString &table, const QString &expression,
                         const QVariantMap &parameters)
{
    if (expression.trimmed().isEmpty())
        return;
    Statement probe(connection, QStringLiteral("SELECT 1 FROM %1 WHERE (%2) LIMIT 0")
                                    .arg(QuoteIdentifier(table), expression));
    BindByName(probe, [&](const QString &name) {
        if (!name.startsWith(QLatin1Char(':')) || name.startsWith(linkPrefix))
            throw EngineError(ErrorCode::ParameterMissing,
                              QStringLiteral("The filter of table %1 has a parameter without a name of its own "
                                             "(%2); name each one (\":From\")")
                                  .arg(table, name.isEmpty() ? QStringLiteral("?") : name));
        return filterValue(parameters, name, table);
    });
}

} // namespace dbengine
