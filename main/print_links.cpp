/*
 * Sets up the print options of the three grids and forwards the detail reports of the data
 * module's cursors to the report code. Each forwarding function only bundles the cursor and
 * settings its report needs.
 */
#include "main/print_links.h"

#include "main/zul_datamodule.h"
#include "reports/zul_rep_expenses.h"
#include "reports/zul_rep_game.h"
#include "reports/zul_rep_locations.h"

namespace zul {

namespace {

void setCommonOptions(grid::GridPrintOptions &options)
{
    options.page = PageFormat{};
    options.margins = QMarginsF(0.5, 0.5, 0.5, 0.5);
    options.fitToPageWidth = true;
}

} // namespace

PrintLinks::PrintLinks(grid::GridView &gamesGrid, grid::GridView &expensesGrid, grid::GridView &locationsGrid)
    : games(gamesGrid)
    , expenses(expensesGrid)
    , locations(locationsGrid)
{
    // The loop takes addresses so that it changes the members' own options. The lines after it set
    // only what differs between the links, leaving page, margins and fitting alone.
    for (grid::GridPrintLink *link : {&games, &expenses, &locations})
        setCommonOptions(link->options());
    grid::GridPrintOptions &gameOptions = games.options();
    gameOptions.headerSpace = 0.25;
    gameOptions.footerSpace = 0.25;
    gameOptions.documentCaption = QStringLiteral("Games Report");
    gameOptions.printFooters = false;
    gameOptions.printCaption = false;
    gameOptions.printFilterBar = false;
    locations.options().printFooters = false;
    locations.options().printCaption = false;
    expenses.options().printCaption = false;
}

// The braced GameReportSources selects the overload declared by the report code, so this isn't a
// recursive call. The expense and location functions work the same way.
bool PrintCurrentGameDetail(TDataMod &data, QWidget *parent)
{
    return PrintCurrentGameDetail(GameReportSources{data.zulDB, data.tableGames, data.RvSystem}, parent);
}

bool PrintCurrentExpenseDetail(TDataMod &data, QWidget *parent)
{
    return PrintCurrentExpenseDetail(ExpenseReportSources{data.tableExpenses, data.RvSystem}, parent);
}

bool PrintCurrentLocationDetail(TDataMod &data, QWidget *parent)
{
    return PrintCurrentLocationDetail(LocationReportSources{data.tableLocations, data.RvSystem}, parent);
}

} // namespace zul
