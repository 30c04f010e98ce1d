/*
 * Gives a query a logger that passes its statements to WriteLog, and runs single statements on a
 * short-lived query that has this logger attached before it executes.
 */
#include "main/kit/logged_query.h"

#include "foundation/db_log.h"
#include "platform/dbengine/query.h"

namespace zul {

void LogStatements(dbengine::Query &query)
{
    query.setLogger([](const QString &statement) { WriteLog(QStringLiteral("Executing Query: %1").arg(statement)); });
}

int RunLogged(dbengine::Database &db, const QString &sql, const QVariantMap &values)
{
    dbengine::Query query(db);
    LogStatements(query);
    query.setSql(sql);
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        query.bindValue(value.key(), value.value());
    return query.execute();
}

} // namespace zul
