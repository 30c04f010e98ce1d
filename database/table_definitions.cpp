/*
 * Holds the data model as table definitions in code and creates missing tables from them. Small
 * helpers build fields and indexes, buildDefinitions combines them into one list, and the
 * accessors hand out lists that are built once and then shared. CreateDefinedTables walks that
 * list in order and skips tables the database already has, so it can run on a partly filled
 * database. The import links definition stands outside the list: TableDefinition finds it by name,
 * but the name list and CreateDefinedTables leave it out.
 */
#include "database/table_definitions.h"

#include "database/table_names.h"
#include "platform/dbengine/database.h"

namespace zul {

namespace {

using dbengine::FieldDef;
using dbengine::FieldType;
using dbengine::IndexDef;
using dbengine::TableDef;

// Lets a definition say Req where a bare true would not explain itself.
constexpr bool Req = true;

// An automatically numbered, required field. It gets no index by itself; a table that must be
// searched by its key has to declare one.
FieldDef key(const QString &name)
{
    return FieldDef{name, FieldType::AutoInc, 0, Req};
}

// The one helper that sets a size. As in the schema import, every type other than Text has size 0.
FieldDef text(const QString &name, int size, bool required = false)
{
    return FieldDef{name, FieldType::Text, size, required};
}

// For every type without a size. Text fields go through text(), since a Text field made here would
// get size 0.
FieldDef field(const QString &name, FieldType type, bool required = false)
{
    return FieldDef{name, type, 0, required};
}

// The primary index is always unique, so no two records may agree in all of its fields together.
// The order of the list is the order of the index, which is why callers put the field they group
// by first.
IndexDef primary(const QStringList &fields, bool caseInsensitive = false)
{
    return IndexDef{QString(), fields, true, true, caseInsensitive, false};
}

// Not unique: many records may share the same values, such as several expenses of one game. Letter
// case counts here, as there is no parameter to change it.
IndexDef secondary(const QString &name, const QStringList &fields)
{
    return IndexDef{name, fields, false, false, false, false};
}

// A table of a key, a name unique without regard to case, and notes.
TableDef namedList(const QString &table, const QString &keyField, const QString &nameField, int size)
{
    // The primary index is on the name and not on the key, so "Final" and "FINAL" cannot both be
    // stored, and the key has no index of its own.
    return TableDef{table,
                    {key(keyField), text(nameField, size, Req), field(QStringLiteral("Notes"), FieldType::Memo)},
                    {primary({nameField}, true)}};
}

// Joins a sport to one other record by their keys. The index covers the pair, so a sport may have
// many partners and a partner many sports, but the same pair is stored once.
TableDef link(const QString &table, const QString &otherKey)
{
    return TableDef{table,
                    {key(QStringLiteral("Key")), field(fields::SportKey, FieldType::Integer, Req),
                     field(otherKey, FieldType::Integer, Req)},
                    {primary({fields::SportKey, otherKey})}};
}

// Name, abbreviation, address and telephones of an association or organization.
QList<FieldDef> bodyFields(const QString &prefix)
{
    // The prefix goes on the first three names only: "Org" gives OrgKey, OrgName and OrgAbbr,
    // while the address and telephone fields are named alike in both tables. The caller's primary
    // index must use the prefixed name.
    return {key(prefix + QStringLiteral("Key")),
            text(prefix + QStringLiteral("Name"), 50, Req),
            text(prefix + QStringLiteral("Abbr"), 10),
            text(QStringLiteral("Address1"), 30),
            text(QStringLiteral("Address2"), 30),
            text(QStringLiteral("City"), 20),
            text(QStringLiteral("State"), 20),
            text(QStringLiteral("PostalCode"), 10),
            text(QStringLiteral("Country"), 2),
            text(QStringLiteral("PhoneMain"), 20),
            text(QStringLiteral("PhoneAlt"), 20),
            text(QStringLiteral("PhoneFax"), 20)};
}

// The order of the appends is the creation order that the accessors report, and the order of
// fields in each definition is their order in the table.
QList<TableDef> buildDefinitions()
{
    QList<TableDef> tables;

    TableDef associations{tables::Associations, bodyFields(QStringLiteral("Assoc")),
                          {primary({QStringLiteral("AssocName")}, true)}};
    // Added behind the twelve shared fields, so URL is the 13th and Notes the 14th. This has to
    // happen before the definition is appended, because the list takes a copy.
    associations.fields << text(QStringLiteral("URL"), 50) << field(QStringLiteral("Notes"), FieldType::Memo);
    tables << associations;

    tables << namedList(tables::Categories, QStringLiteral("CatKey"), QStringLiteral("Category"), 20);
    tables << namedList(tables::Divisions, QStringLiteral("DivKey"), QStringLiteral("Division"), 20);

    // Expenses are ordered by year and date, with Key last so that two on the same day stay
    // distinct. GameKey is optional, so an expense may belong to no game; the second index puts it
    // first to reach the expenses of one game in date order. Category and Sport have the sizes of
    // the names in their own tables, 20 and 30.
    tables << TableDef{tables::Expenses,
                       {key(QStringLiteral("Key")),
                        text(QStringLiteral("Description"), 50, Req),
                        field(QStringLiteral("ExpYear"), FieldType::Integer, Req),
                        field(QStringLiteral("ExpDate"), FieldType::Date, Req),
                        field(QStringLiteral("ExpAmount"), FieldType::Currency, Req),
                        field(QStringLiteral("IsMileageExpense"), FieldType::Boolean),
                        field(QStringLiteral("ExpNumMiles"), FieldType::Integer),
                        field(QStringLiteral("ExpMileageRate"), FieldType::Currency),
                        field(QStringLiteral("isReimbursed"), FieldType::Boolean),
                        text(QStringLiteral("Category"), 20),
                        text(QStringLiteral("Sport"), 30),
                        field(fields::GameKey, FieldType::Integer),
                        field(QStringLiteral("Notes"), FieldType::Memo)},
                       {primary({QStringLiteral("ExpYear"), QStringLiteral("ExpDate"), QStringLiteral("Key")}),
                        secondary(fields::GameKey,
                                  {fields::GameKey, QStringLiteral("ExpYear"), QStringLiteral("ExpDate"),
                                   QStringLiteral("Key")})}};

    // Games stores sport, division, category, position, location and bodies as text, not as keys,
    // with the sizes their own tables use, such as 50 for OrgName. A size changed there has to be
    // changed here too, or a longer name no longer fits. The primary index orders by date and
    // time, and GameKey separates games that start together. Since GameKey comes last there, ByKey
    // is needed to find a game by its key alone.
    tables << TableDef{tables::Games,
                       {key(fields::GameKey),
                        field(QStringLiteral("GameDate"), FieldType::Date, Req),
                        field(QStringLiteral("GameYear"), FieldType::Integer, Req),
                        field(QStringLiteral("GameTime"), FieldType::Time, Req),
                        field(QStringLiteral("Duration"), FieldType::Integer, Req),
                        text(QStringLiteral("Location"), 50, Req),
                        field(QStringLiteral("LocationMiles"), FieldType::Integer),
                        text(QStringLiteral("Division"), 20),
                        text(QStringLiteral("Sport"), 30, Req),
                        text(QStringLiteral("OrgName"), 50),
                        text(QStringLiteral("AssocName"), 50),
                        text(QStringLiteral("Category"), 20),
                        text(QStringLiteral("GameNumber"), 10),
                        text(QStringLiteral("Position"), 20),
                        text(QStringLiteral("Home"), 30),
                        text(QStringLiteral("HomeColor"), 20),
                        field(QStringLiteral("HomeScore"), FieldType::Integer),
                        text(QStringLiteral("Visitor"), 30),
                        text(QStringLiteral("VisitorColor"), 20),
                        field(QStringLiteral("VisitorScore"), FieldType::Integer),
                        field(QStringLiteral("Contracted"), FieldType::Boolean),
                        field(QStringLiteral("ContractDate"), FieldType::Date),
                        field(QStringLiteral("FeeAmount"), FieldType::Currency),
                        field(QStringLiteral("FeePaid"), FieldType::Boolean),
                        field(QStringLiteral("FeePaidDate"), FieldType::Date),
                        field(QStringLiteral("ExpenseTotal"), FieldType::Currency),
                        field(QStringLiteral("SetID"), FieldType::Integer),
                        field(QStringLiteral("Notes"), FieldType::Memo),
                        field(QStringLiteral("StartTime"), FieldType::DateTime, Req),
                        field(QStringLiteral("EndTime"), FieldType::DateTime, Req),
                        text(QStringLiteral("Description"), 50, Req),
                        field(QStringLiteral("Type"), FieldType::Integer, Req),
                        field(QStringLiteral("Options"), FieldType::Integer, Req)},
                       {primary({QStringLiteral("GameDate"), QStringLiteral("GameTime"), fields::GameKey}),
                        secondary(QStringLiteral("ByKey"), {fields::GameKey})}};

    // City, State and Country are required here but optional in bodyFields, so this table lists
    // its address fields itself. The primary index holds only the location name, so one name
    // cannot be stored twice with different field numbers.
    tables << TableDef{tables::Locations,
                       {key(QStringLiteral("Key")),
                        text(QStringLiteral("Location"), 50, Req),
                        text(QStringLiteral("FieldNumber"), 10),
                        text(QStringLiteral("Address1"), 30),
                        text(QStringLiteral("Address2"), 30),
                        text(QStringLiteral("City"), 20, Req),
                        text(QStringLiteral("State"), 20, Req),
                        text(QStringLiteral("PostalCode"), 10),
                        text(QStringLiteral("Country"), 2, Req),
                        field(QStringLiteral("Distance"), FieldType::Integer),
                        text(QStringLiteral("Contact1"), 30),
                        text(QStringLiteral("Contact2"), 30),
                        text(QStringLiteral("PhoneMain"), 20),
                        text(QStringLiteral("PhoneAlt"), 20),
                        text(QStringLiteral("PhoneFax"), 20),
                        text(QStringLiteral("MapURL"), 255),
                        field(QStringLiteral("Directions"), FieldType::Memo),
                        field(QStringLiteral("Notes"), FieldType::Memo)},
                       {primary({QStringLiteral("Location")}, true)}};

    TableDef orgs{tables::Orgs, bodyFields(QStringLiteral("Org")),
                  {primary({QStringLiteral("OrgName")}, true)}};
    // Five more fields follow the twelve shared ones, again before the definition is copied into
    // the list.
    orgs.fields << field(QStringLiteral("RegistDate"), FieldType::DateTime) << text(QStringLiteral("Grade"), 10)
                << field(QStringLiteral("GradeDate"), FieldType::DateTime) << text(QStringLiteral("URL"), 50)
                << field(QStringLiteral("Notes"), FieldType::Memo);
    tables << orgs;

    // A name is unique within its sport, without regard to case: two sports may each have a
    // "Referee", but one sport cannot have both "Referee" and "referee".
    tables << TableDef{tables::Positions,
                       {key(QStringLiteral("PositionKey")), field(fields::SportKey, FieldType::Integer, Req),
                        text(QStringLiteral("PositionName"), 20, Req), field(QStringLiteral("Notes"), FieldType::Memo)},
                       {primary({fields::SportKey, QStringLiteral("PositionName")}, true)}};

    // GameKey leads the index, so the sanctions of one game lie together, ordered by period and
    // then time. Key closes it, so two entries that agree in everything else can both be stored.
    tables << TableDef{tables::Sanctions,
                       {key(QStringLiteral("Key")),
                        field(fields::GameKey, FieldType::Integer, Req),
                        text(QStringLiteral("SanctionName"), 30, Req),
                        text(QStringLiteral("Team"), 30, Req),
                        text(QStringLiteral("PlayerName"), 30, Req),
                        field(QStringLiteral("PlayerNumber"), FieldType::Integer),
                        field(QStringLiteral("Period"), FieldType::Integer, Req),
                        field(QStringLiteral("Time"), FieldType::Float),
                        field(QStringLiteral("Notes"), FieldType::Memo)},
                       {primary({fields::GameKey, QStringLiteral("Period"), QStringLiteral("Time"),
                                 QStringLiteral("Team"), QStringLiteral("PlayerName"), QStringLiteral("SanctionName"),
                                 QStringLiteral("Key")})}};

    // The primary index keeps a name unique within its sport. ByName starts with the name itself,
    // so it can be searched without a sport, and it allows the same name under several sports.
    tables << TableDef{tables::SanctionList,
                       {key(QStringLiteral("Key")), field(fields::SportKey, FieldType::Integer, Req),
                        text(QStringLiteral("SanctionName"), 30, Req), field(QStringLiteral("Notes"), FieldType::Memo)},
                       {primary({fields::SportKey, QStringLiteral("SanctionName")}, true),
                        secondary(QStringLiteral("ByName"), {QStringLiteral("SanctionName")})}};

    tables << namedList(tables::GameSets, QStringLiteral("SetKey"), QStringLiteral("SetName"), 30);
    tables << link(tables::LinkSportAssoc, QStringLiteral("AssocKey"));
    tables << link(tables::LinkSportOrg, QStringLiteral("OrgKey"));
    tables << namedList(tables::Sports, fields::SportKey, QStringLiteral("SportName"), 30);
    return tables;
}

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The
// source and UID together are unique: two sources may use the same UID, but one source has each
// UID once. The second index leads from a game back to its events and is not unique.
const TableDef &ImportLinksDefinition()
{
    static const TableDef table{tables::ImportLinks,
                                {text(QStringLiteral("Source"), 50, Req), text(QStringLiteral("UID"), 255, Req),
                                 field(fields::GameKey, FieldType::Integer, Req), text(QStringLiteral("FieldsHash"), 40)},
                                {primary({QStringLiteral("Source"), QStringLiteral("UID")}),
                                 secondary(fields::GameKey, {fields::GameKey})}};
    return table;
}

// The list is built on the first call; later calls return the same list, so references to its
// elements stay valid.
const QList<TableDef> &TableDefinitions()
{
    static const QList<TableDef> tables = buildDefinitions();
    return tables;
}

// Compares names with letter case and returns a copy, so a caller may change the result without
// touching the shared definitions. An unknown name gives an empty optional.
std::optional<TableDef> TableDefinition(const QString &tableName)
{
    for (const TableDef &table : TableDefinitions()) {
        if (table.name == tableName)
            return table;
    }
    // The import links are not in the list searched above, so they need this separate test.
    if (tableName == ImportLinksDefinition().name)
        return ImportLinksDefinition();
    return std::nullopt;
}

// Taken from the list alone, so the import links table is not among the names.
QStringList TableDefinitionNames()
{
    QStringList names;
    for (const TableDef &table : TableDefinitions())
        names << table.name;
    return names;
}

bool CreateDefinedTable(dbengine::Database &db, const TableDef &table)
{
    // False means the table was already there, not that something failed; a failure arrives as the
    // engine's exception. The existing table is not compared with the definition, so a field added
    // to the definitions does not reach it through this call.
    if (db.tableExists(table.name))
        return false;
    // No transaction is opened here; a caller that wants several tables created as one step must
    // provide it.
    db.createTable(table);
    return true;
}

void CreateDefinedTables(dbengine::Database &db)
{
    // The result is ignored because an existing table is a normal case. An exception ends the
    // loop: the tables after the failing one are not tried, and a later call goes on with those
    // still missing.
    for (const TableDef &table : TableDefinitions())
        CreateDefinedTable(db, table);
}

} // namespace zul
