/*
 * Inserts reference rows through three private helpers, one for each row shape: a single text
 * field, a text field with a sport key, and a pair of keys. The public functions mostly just
 * choose the table and field, while locations have a statement of their own. All of them end in
 * InsertRow, whose row id becomes the key handed back. A sport is added first, because positions,
 * sanction types and links take its key.
 */
#include "tests/shared/reference_rows.h"

#include "database/table_names.h"
#include "tests/shared/test_database.h"

namespace zul::test {

namespace {

// SQL cannot bind table or field names, so those are put into the text, while the name is bound
// and may hold quotes. For OrgName the statement ends in "(OrgName) VALUES (:name)". The 64-bit
// row id is narrowed to the int used for keys.
int addNamed(dbengine::Database &db, const QString &table, const QString &field, const QString &name)
{
    return int(InsertRow(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (:name)").arg(table, field),
                         {{QStringLiteral("name"), name}}));
}

int addOfSport(dbengine::Database &db, const QString &table, const QString &field, int sportKey, const QString &name)
{
    return int(InsertRow(db, QStringLiteral("INSERT INTO %1 (SportKey, %2) VALUES (:sport, :name)").arg(table, field),
                         {{QStringLiteral("sport"), sportKey}, {QStringLiteral("name"), name}}));
}

// The row id is dropped, since the caller already holds both keys that make up the link.
void link(dbengine::Database &db, const QString &table, const QString &keyField, int sportKey, int otherKey)
{
    InsertRow(db, QStringLiteral("INSERT INTO %1 (SportKey, %2) VALUES (:sport, :other)").arg(table, keyField),
              {{QStringLiteral("sport"), sportKey}, {QStringLiteral("other"), otherKey}});
}

} // namespace

int AddSport(dbengine::Database &db, const QString &name)
{
    return addNamed(db, tables::Sports, fields::SportName, name);
}

int AddPosition(dbengine::Database &db, int sportKey, const QString &name)
{
    return addOfSport(db, tables::Positions, QStringLiteral("PositionName"), sportKey, name);
}

int AddSanctionType(dbengine::Database &db, int sportKey, const QString &name)
{
    return addOfSport(db, tables::SanctionList, QStringLiteral("SanctionName"), sportKey, name);
}

int AddOrg(dbengine::Database &db, const QString &name)
{
    return addNamed(db, tables::Orgs, QStringLiteral("OrgName"), name);
}

int AddAssociation(dbengine::Database &db, const QString &name)
{
    return addNamed(db, tables::Associations, QStringLiteral("AssocName"), name);
}

int AddDivision(dbengine::Database &db, const QString &name)
{
    return addNamed(db, tables::Divisions, QStringLiteral("Division"), name);
}

int AddCategory(dbengine::Database &db, const QString &name)
{
    return addNamed(db, tables::Categories, QStringLiteral("Category"), name);
}

int AddLocation(dbengine::Database &db, const QString &name, int distance)
{
    // Only the name and distance are bound; the city, state and country are literals in the
    // statement.
    return int(InsertRow(db,
                         QStringLiteral("INSERT INTO %1 (Location, City, State, Country, Distance) "
                                        "VALUES (:name, 'Springfield', 'IL', 'US', :distance)")
                             .arg(tables::Locations),
                         {{QStringLiteral("name"), name}, {QStringLiteral("distance"), distance}}));
}

void LinkSportOrg(dbengine::Database &db, int sportKey, int orgKey)
{
    link(db, tables::LinkSportOrg, fields::OrgKey, sportKey, orgKey);
}

void LinkSportAssoc(dbengine::Database &db, int sportKey, int assocKey)
{
    link(db, tables::LinkSportAssoc, fields::AssocKey, sportKey, assocKey);
}

} // namespace zul::test
