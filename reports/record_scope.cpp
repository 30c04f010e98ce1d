/*
 * Decides which grid rows a report covers and steps through them, handing each data row to a print
 * callback. Both row functions let the grid settle before reading its lists, and both treat every
 * scope other than rsSelected as the shown rows. A report of all records therefore needs
 * ResetViewForAllRecords first, or a filter would still narrow it.
 */
#include "reports/record_scope.h"

#include "foundation/messages.h"
#include "platform/grid/grid_view.h"

namespace zul {

int ScopeRowCount(const grid::GridView &grid, ReportScope scope)
{
    grid.settle();
    return scope == ReportScope::rsSelected ? int(grid.selectedRows().size()) : int(grid.shownRows().size());
}

int WalkScope(grid::GridView &grid, ReportScope scope, const ScopeMessages &messages,
              const std::function<void(int index, int count)> &print)
{
    grid.settle();
    const QList<grid::GridRow> rows = scope == ReportScope::rsSelected ? grid.selectedRows() : grid.shownRows();
    const int count = int(rows.size());
    if (count <= 0) {
        Messages::information(scope == ReportScope::rsSelected ? messages.noneSelected : messages.noRows);
        return 0;
    }
    if (scope == ReportScope::rsSelected && count == 1) {
        print(0, count);
        return count;
    }
    for (int i = 0; i < count; ++i) {
        const grid::GridRow &row = rows.at(i);
        // Skipped rows keep their place in the numbering: of five rows with groups at 0 and 3,
        // print gets indexes 1, 2 and 4 with a count of 5, and 5 is returned.
        if (row.isGroup || !grid.focusRow(row))
            continue;
        print(i, count);
    }
    return count;
}

bool ResetViewForAllRecords(grid::GridView &grid, const QString &question)
{
    if (!grid.filter().isApplied() && !grid.isGrouped())
        return true;
    if (!Messages::confirm(question.arg(QStringLiteral("\n\n"))))
        return false;
    grid.resetView();
    grid.refresh();
    return true;
}

ScopedViewFilter::ScopedViewFilter(grid::GridView &grid, const QList<grid::FilterCondition> &conditions)
    : m_grid(grid)
{
    grid::GridFilter filter;
    filter.conditions = conditions;
    filter.active = true;
    m_grid.setFilter(filter);
}

ScopedViewFilter::~ScopedViewFilter()
{
    m_grid.clearFilter();
}

} // namespace zul
