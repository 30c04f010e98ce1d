#pragma once

#include "main/data_source.h"
#include "main/lookup_query.h"
#include "main/section_store.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/maintenance.h"
#include "reports/report_framework.h"

#include <QAction>
#include <QHash>
#include <QObject>

#include <memory>

namespace zul {

// How a field is shown wherever it appears (grids, editors, reports).
enum class FieldDisplay { Plain, ShortDate, ShortTime };

// The main program's one shared data context: the connection, one cursor per
// table, the data sources the editors bind to, the two lookup queries of the
// sports window, the help action and the sport options window's settings.
// Every window works on these cursors, never on copies.
class TDataMod : public QObject
{
    Q_OBJECT

public:
    explicit TDataMod(QObject *parent = nullptr);
    ~TDataMod() override;

    // Connects to the configured database in the data folder, sets up and
    // links every cursor, and opens the four that stay open for the run
    // (games, expenses, locations, sports). Engine errors propagate.
    void OpenDataModule();

    // Makes the game with that key current; false (current game kept) when
    // there is none.
    bool LocateGameByKey(qint32 key);

    // The display of a field of a cursor's table, and a value in it.
    FieldDisplay displayOf(const dbengine::Cursor &cursor, const QString &field) const;
    QString displayText(const dbengine::Cursor &cursor, const QString &field, const QVariant &value) const;

    // The engine lock file of the data folder, held while the data is open.
    bool holdsEngineLock() const;

    dbengine::Database zulDB;

    dbengine::Cursor tableAssociations;
    dbengine::Cursor tableCategories;
    dbengine::Cursor tableGames;
    dbengine::Cursor tableLink_SportAssoc;
    dbengine::Cursor tableLink_SportOrg;
    dbengine::Cursor tableOrgs;
    dbengine::Cursor tablePositions;
    dbengine::Cursor tableSanctionList;
    dbengine::Cursor tableSanctions;
    dbengine::Cursor tableSports;
    dbengine::Cursor tableDivisions;
    dbengine::Cursor tableLocations;
    dbengine::Cursor tableExpenses;

    const DataSource DataSourceAssociations;
    const DataSource DataSourceCategories;
    const DataSource DataSourceGames;
    const DataSource DataSourceLinkSportAssoc;
    const DataSource DataSourceLinkSportOrg;
    const DataSource DataSourceOrgs;
    const DataSource DataSourcePositions;
    const DataSource DataSourceSanctionList;
    const DataSource DataSourceSanctions;
    const DataSource DataSourceSports;
    const DataSource DataSourceDivisions;
    const DataSource DataSourceLocations;
    const DataSource DataSourceExpenses;

    LookupQuery QueryOrg;
    LookupQuery QueryAssoc;

    // "&Help": opens the help file of the program folder. Every dialog's
    // Help button is bound to it.
    QAction GetHelp;

    // Sections of settings (the sport options window's placement).
    SectionStore RzRegIniFile;

    // The report system every report prints through.
    ReportFramework RvSystem;

signals:
    // The games cursor was opened: the game count needs showing.
    void gamesOpened();

private:
    void GetHelpExecute();

    QHash<const dbengine::Cursor *, QHash<QString, FieldDisplay>> m_displays;
    std::unique_ptr<dbengine::EngineLockFile> m_engineLock;
};

// The one data module of the program (set while it exists).
TDataMod *DataMod();

// The lines of the two lookup queries, sent joined by line breaks.
QStringList QueryOrgLines();
QStringList QueryAssocLines();

} // namespace zul
