#pragma once

#include <QString>
#include <QVariantMap>

namespace dbengine {
class Database;
class Query;
}

namespace zul {

// The main program logs every statement it sends, as "Executing Query: %s".
void LogStatements(dbengine::Query &query);

// Runs one statement that returns no rows, its values bound by name and the
// statement logged; gives the number of rows changed. Engine errors propagate.
int RunLogged(dbengine::Database &db, const QString &sql, const QVariantMap &values = {});

} // namespace zul
