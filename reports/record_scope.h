#pragma once

#include "platform/grid/grid_types.h"

#include <QString>

#include <functional>

namespace zul::grid {
class GridView;
}

namespace zul {

// Which rows of a grid a report covers.
enum class ReportScope { rsSelected, rsVisible, rsAll };

// The information messages of a report when its scope holds no row.
struct ScopeMessages
{
    QString noneSelected;
    QString noRows;
};

// The number of rows a scope walks: the selected rows, or the rows the view
// shows (data and group rows).
int ScopeRowCount(const grid::GridView &grid, ReportScope scope);

// Walks the rows of a scope, making each data row's record the cursor's
// current record and printing it with its row index and the row count;
// group rows are skipped. One selected row is printed as it is, without
// focusing it again. An empty scope shows its message. Returns the row count.
int WalkScope(grid::GridView &grid, ReportScope scope, const ScopeMessages &messages,
              const std::function<void(int index, int count)> &print);

// Before a report of every record: a filtered or grouped view is reset
// (sorting, filter and grouping removed) once the user agrees to `question`,
// whose %1 stands for two line breaks. False when the user declines.
bool ResetViewForAllRecords(grid::GridView &grid, const QString &question);

// Replaces the view's filter conditions by the given ones, switched on, for
// as long as it lives (a report over a date range or a year); the view is
// left without conditions afterwards.
class ScopedViewFilter
{
public:
    ScopedViewFilter(grid::GridView &grid, const QList<grid::FilterCondition> &conditions);
    ~ScopedViewFilter();
    ScopedViewFilter(const ScopedViewFilter &) = delete;
    ScopedViewFilter &operator=(const ScopedViewFilter &) = delete;

private:
    grid::GridView &m_grid;
};

} // namespace zul
