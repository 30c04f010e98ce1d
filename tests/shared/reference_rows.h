#pragma once

#include <QString>

namespace dbengine {
class Database;
}

namespace zul::test {

// Rows of the reference tables for a test; each gives the new record's key.
int AddSport(dbengine::Database &db, const QString &name);
int AddPosition(dbengine::Database &db, int sportKey, const QString &name);
int AddSanctionType(dbengine::Database &db, int sportKey, const QString &name);
int AddOrg(dbengine::Database &db, const QString &name);
int AddAssociation(dbengine::Database &db, const QString &name);
int AddDivision(dbengine::Database &db, const QString &name);
int AddCategory(dbengine::Database &db, const QString &name);
// A location in Springfield, IL, US.
int AddLocation(dbengine::Database &db, const QString &name, int distance = 0);
// Links a sport with an organization or an association.
void LinkSportOrg(dbengine::Database &db, int sportKey, int orgKey);
void LinkSportAssoc(dbengine::Database &db, int sportKey, int assocKey);

} // namespace zul::test
