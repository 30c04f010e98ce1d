#pragma once

#include "platform/grid/grid_types.h"

#include <QList>

namespace zul {

class TDataMod;

// The shipped columns and footers of the main window's three grids. Date and
// time columns take the data module's display formats.
QList<grid::GridColumn> GameColumns(const TDataMod &data);
QList<grid::FooterSummary> GameFooter();
QList<grid::GridColumn> ExpenseColumns(const TDataMod &data);
QList<grid::FooterSummary> ExpenseFooter();
QList<grid::GridColumn> LocationColumns();
QList<grid::FooterSummary> LocationFooter();

} // namespace zul
