#pragma once

#include "platform/grid/grid_print.h"

namespace zul {

class TDataMod;

// The print links of the main window's three grids, with the options the
// window gives them: letter paper, half-inch margins, fitted to the page
// width; the games link with its own header and footer space and document
// caption, and without footers, caption or filter bar.
class PrintLinks
{
public:
    PrintLinks(grid::GridView &games, grid::GridView &expenses, grid::GridView &locations);

    grid::GridPrintLink games;
    grid::GridPrintLink expenses;
    grid::GridPrintLink locations;
};

// The detailed report of the games cursor's current record, for the game
// editor's print button once the editor has written the game. False when the
// user cancelled or the output failed.
bool PrintCurrentGameDetail(TDataMod &data, QWidget *parent);
// The detailed report of the expenses cursor's current record as the
// expense editor shows it. False when the output failed.
bool PrintCurrentExpenseDetail(TDataMod &data, QWidget *parent);
// The detailed report of the locations cursor's current record, once the
// location editor has written it. False when the user cancelled or the
// output failed.
bool PrintCurrentLocationDetail(TDataMod &data, QWidget *parent);

} // namespace zul
