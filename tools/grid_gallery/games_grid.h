#pragma once

#include "platform/grid/grid_types.h"

#include <QList>

namespace zul::gallery {

// The columns and footer of a games grid, as the main program shows them.
QList<grid::GridColumn> GameColumns();
QList<grid::FooterSummary> GameFooter();

} // namespace zul::gallery
