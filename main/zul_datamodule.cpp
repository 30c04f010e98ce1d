/*
 * Sets up the database connection, the cursors and the data sources that the windows share. The
 * constructor only wires the objects together; OpenDataModule then names the tables, links the
 * details and opens the cursors that stay open, and has to run before the data is used. While a
 * module exists, DataMod returns it and the report system's help goes through its help action.
 * Field displays are registered per cursor during the opening and read back by displayText.
 */
#include "main/zul_datamodule.h"

#include "reports/details_picker.h"

#include "database/table_names.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "foundation/launcher.h"
#include "platform/dbengine/binding/binding_group.h"

#include <QDate>
#include <QTime>

namespace zul {

namespace {

// Set by the constructor and cleared by the destructor, so it is null outside the module's life.
TDataMod *g_dataMod = nullptr;

} // namespace

// Every call makes a new group over the same shared cursor, so editors bound through one source
// act on one current record.
dbengine::BindingGroup *DataSource::bind(QObject *owner) const
{
    auto *group = new dbengine::BindingGroup(*m_cursor, owner);
    group->setAutoEdit(m_autoEdit);
    return group;
}

// The link table joins sports to organizations. The :SportKey parameter is tied to the sports
// cursor in the TDataMod constructor, so the names listed are those of the current sport.
QStringList QueryOrgLines()
{
    return {QStringLiteral("SELECT o.orgName"),
            QStringLiteral("FROM zul_lnk_so so INNER JOIN zul_orgs o ON o.OrgKey=so.OrgKey"),
            QStringLiteral("WHERE so.SportKey = :SportKey ORDER By o.orgName")};
}

QStringList QueryAssocLines()
{
    return {QStringLiteral("SELECT a.assocName"),
            QStringLiteral("FROM zul_lnk_sa sa INNER JOIN zul_associations a ON a.AssocKey=sa.AssocKey"),
            QStringLiteral("WHERE sa.SportKey = :SportKey  ORDER By a.assocName")};
}

TDataMod *DataMod()
{
    return g_dataMod;
}

// Members are built in the order of their declaration: the database before the cursors that refer
// to it, and the cursors before the data sources and queries. Reordering the declarations would
// hand out references to objects not yet built.
TDataMod::TDataMod(QObject *parent)
    : QObject(parent)
    , tableAssociations(zulDB)
    , tableCategories(zulDB)
    , tableGames(zulDB)
    , tableLink_SportAssoc(zulDB)
    , tableLink_SportOrg(zulDB)
    , tableOrgs(zulDB)
    , tablePositions(zulDB)
    , tableSanctionList(zulDB)
    , tableSanctions(zulDB)
    , tableSports(zulDB)
    , tableDivisions(zulDB)
    , tableLocations(zulDB)
    , tableExpenses(zulDB)
    , DataSourceAssociations(tableAssociations, true)
    , DataSourceCategories(tableCategories, true)
    , DataSourceGames(tableGames, true)
    , DataSourceLinkSportAssoc(tableLink_SportAssoc, true)
    , DataSourceLinkSportOrg(tableLink_SportOrg, true)
    , DataSourceOrgs(tableOrgs, true)
    , DataSourcePositions(tablePositions, true)
    , DataSourceSanctionList(tableSanctionList, true)
    , DataSourceSanctions(tableSanctions, true)
    , DataSourceSports(tableSports, true)
    , DataSourceDivisions(tableDivisions, true)
    // The location cursor goes into edit or insert state only when the main
    // window asks for it.
    , DataSourceLocations(tableLocations, false)
    , DataSourceExpenses(tableExpenses, true)
    , QueryOrg(zulDB, QueryOrgLines(), tableSports, fields::SportKey)
    , QueryAssoc(zulDB, QueryAssocLines(), tableSports, fields::SportKey)
    , GetHelp(QStringLiteral("&Help"))
    , RzRegIniFile(RegistryRoot())
{
    g_dataMod = this;
    connect(&GetHelp, &QAction::triggered, this, &TDataMod::GetHelpExecute);
    // The callback captures this module, which is why the destructor has to take it back.
    SetReportHelp([this] { GetHelp.trigger(); });
    // The sanctions always belong to the current game.
    tableSanctions.setMasterLink(&tableGames, {fields::GameKey});
}

TDataMod::~TDataMod()
{
    // Compared first, so that destroying one module does not clear the pointer to another that was
    // made later.
    if (g_dataMod == this)
        g_dataMod = nullptr;
    SetReportHelp({});
}

void TDataMod::OpenDataModule()
{
    WriteLog(QStringLiteral("Entering OpenDataModule"));
    // Folder and name come before open, which connects with them.
    zulDB.setFolder(AppDataFolder());
    zulDB.setDatabaseName(Config().DatabaseName);
    zulDB.open();
    m_engineLock = std::make_unique<dbengine::EngineLockFile>(AppDataFolder());
    // A lock that can't be taken is only logged and the opening goes on; holdsEngineLock then
    // reports false.
    if (!m_engineLock->tryAcquire())
        WriteLog(QStringLiteral("WARNING: Unable to take the database lock file %1").arg(m_engineLock->filePath()));

    // Pairs each cursor with its table name by reference, so the loop below sets the name on the
    // module's own cursors. A new cursor needs an entry here.
    const struct
    {
        dbengine::Cursor &cursor;
        const QString &table;
    } cursorTables[] = {
        {tableAssociations, tables::Associations}, {tableCategories, tables::Categories},
        {tableDivisions, tables::Divisions},       {tableExpenses, tables::Expenses},
        {tableGames, tables::Games},               {tableLocations, tables::Locations},
        {tableOrgs, tables::Orgs},                 {tablePositions, tables::Positions},
        {tableSanctionList, tables::SanctionList}, {tableSanctions, tables::Sanctions},
        {tableLink_SportAssoc, tables::LinkSportAssoc}, {tableLink_SportOrg, tables::LinkSportOrg},
        {tableSports, tables::Sports},
    };
    for (const auto &entry : cursorTables)
        entry.cursor.setTableName(entry.table);
    // These four show only the rows of the current sport, matched on SportKey. The link is made
    // before the sports cursor is opened.
    for (dbengine::Cursor *detail : {&tablePositions, &tableSanctionList, &tableLink_SportAssoc, &tableLink_SportOrg})
        detail->setMasterLink(&tableSports, {fields::SportKey});

    tableGames.open();
    // The displays are registered before gamesOpened is emitted, so a slot that formats a game's
    // date or time already finds them.
    m_displays[&tableGames] = {{fields::GameTime, FieldDisplay::ShortTime},
                               {fields::GameDate, FieldDisplay::ShortDate}};
    emit gamesOpened();

    // The index is chosen before the cursor is opened.
    tableExpenses.setIndexName(fields::GameKey);
    tableExpenses.open();
    m_displays[&tableExpenses] = {{fields::ExpDate, FieldDisplay::ShortDate}};
    tableLocations.open();
    tableSports.open();
    WriteLog(QStringLiteral("Finished OpenDataModule"));
}

bool TDataMod::LocateGameByKey(qint32 key)
{
    return tableGames.locate(fields::GameKey, QVariant::fromValue(key));
}

FieldDisplay TDataMod::displayOf(const dbengine::Cursor &cursor, const QString &field) const
{
    // An unknown cursor gives an empty inner table and an unknown field gives Plain, so neither
    // needs a test.
    return m_displays.value(&cursor).value(field, FieldDisplay::Plain);
}

QString TDataMod::displayText(const dbengine::Cursor &cursor, const QString &field, const QVariant &value) const
{
    // An invalid value in a date or time field gives empty text instead of a formatted invalid
    // date; a plain field uses the variant's own text.
    switch (displayOf(cursor, field)) {
    case FieldDisplay::ShortDate:
        return value.isValid() ? DisplayFormats::formatShortDate(value.toDate()) : QString();
    case FieldDisplay::ShortTime:
        return value.isValid() ? DisplayFormats::formatShortTime(value.toTime()) : QString();
    case FieldDisplay::Plain:
        break;
    }
    return value.toString();
}

bool TDataMod::holdsEngineLock() const
{
    // The lock object exists only after OpenDataModule, so before that the answer is false.
    return m_engineLock && m_engineLock->isHeld();
}

void TDataMod::GetHelpExecute()
{
    SpawnFile(ProgramFolder() + PlatformFileName(QStringLiteral("zul_help.chm")), QString(), ShowMode::Normal, false);
}

} // namespace zul
