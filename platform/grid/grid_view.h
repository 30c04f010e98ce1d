#pragma once

#include "platform/grid/grid_model.h"
#include "platform/grid/grid_types.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QTreeView;

namespace dbengine {
class Cursor;
}

namespace zul {
class SettingsKey;
}

namespace zul::grid {

class FilterBar;
class FooterBar;
class GridHeader;
class GridSource;
class SummaryPass;
class GroupPanel;

// A read-only grid over the rows of an engine cursor's table. Rows are
// read by key as they are shown; sorting, grouping, filtering and footer
// sums are done by the database. The focused data row is the cursor's
// current record, and the grid follows the cursor's notifications.
class GridView : public QWidget
{
    Q_OBJECT

public:
    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    // The cursor whose table the grid shows (an open cursor whose table has
    // an auto-increment key), and the columns, in their shipped order.
    void setDataCursor(dbengine::Cursor *cursor);
    dbengine::Cursor *dataCursor() const;
    void setColumns(const QList<GridColumn> &columns);
    // The columns in their displayed order, with width and visibility.
    QList<GridColumn> columns() const;
    // The caption printed above the grid (the view's title).
    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    // Sorting: several columns, the first one first.
    void setSortOrder(const QList<SortKey> &sort);
    QList<SortKey> sortOrder() const;
    void clearSorting();

    // Grouping, outermost first. A grouped column is hidden while grouped
    // through the group area and shown again when ungrouped there.
    void setGroupFields(const QStringList &fields);
    QStringList groupFields() const;
    bool isGrouped() const;
    void groupBy(const QString &field);
    void ungroupBy(const QString &field);
    void expandAll();
    void collapseAll();

    // The filter: conditions combined by AND. Conditions on fields the
    // table lacks, or with values their field cannot hold, are refused
    // (false, and a log line); the filter is then left as it was.
    bool setFilter(const GridFilter &filter);
    GridFilter filter() const;
    bool addFilterCondition(const FilterCondition &condition);
    void clearFilter();  // removes every condition and switches the filter off
    void setFilterActive(bool active);
    bool isFilterActive() const;
    // The filter as the filter bar shows it ("Year = 2026 and Fee Paid = No").
    QString filterText() const;

    // Footer summaries; the footer shows when there is at least one.
    void setFooterSummaries(const QList<FooterSummary> &summaries);
    QList<FooterSummary> footerSummaries() const;
    // The text of a column's footer, as shown.
    QString footerText(const QString &field) const;

    // The rows the reports walk. Shown rows are data and group rows in
    // display order (rows inside collapsed groups are not shown); selected
    // rows are in display order too.
    QList<GridRow> shownRows() const;
    QList<GridRow> selectedRows() const;
    // The keys of every record the filter lets through, in the grid's sort
    // order, whatever the grouping shows or hides.
    QVector<int> filteredKeys() const;
    // Makes a row the focused one; a data row's record becomes the cursor's
    // current record. False when the row is gone.
    bool focusRow(const GridRow &row);
    GridRow focusedRow() const;
    // Removes the sorting, clears the filter, shows the grouped columns and
    // removes the grouping.
    void resetView();

    // Stores the arrangement (columns, sorting, grouping, filter, footer
    // summaries) under a settings key; restores it, adding the columns the
    // stored one lacks. A missing key restores nothing (false); a broken or
    // foreign one is ignored with a log line (false).
    void storeArrangement(SettingsKey &key) const;
    bool restoreArrangement(const SettingsKey &key);

    // Reads the rows again, keeping the focused record and open groups.
    void refresh();
    // Completes the work a grid leaves for after it is painted, so that a
    // change shows at once: the footer summaries (a pass over all rows of
    // the filter) and the move to the cursor's record when that lies past
    // the keys read for the paint. The grid does it by itself after a
    // paint, the sums a slice per event-loop turn so that input is answered
    // meanwhile; the rows, footer texts and focused row given out below are
    // always complete.
    void settle() const;
    // True when no such work is left.
    bool isSettled() const { return !m_footerStale && !m_followPending; }

    QTreeView *treeView() const { return m_tree; }
    GridModel *model() const { return m_model.get(); }

signals:
    // A data row was double-clicked or Enter pressed on it.
    void rowActivated();
    void insertRequested();
    void deleteRequested();
    void focusedRowChanged();
    // Columns, sorting, grouping or filter changed (by the user or by code).
    void arrangementChanged();
    void groupingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyScope(const QStringList &groupFields, const QList<SortKey> &sort, const GridFilter &filter);
    void updateBars();
    // The footer sums are read again after the next paint.
    void invalidateFooter();
    // Sums the footer for about `budget`, or to the end when none is given;
    // shows it once complete. False while sums are left.
    bool advanceFooter(std::optional<std::chrono::milliseconds> budget) const;
    void showFooter(const QVariantList &values) const;
    // The work left after a paint, a slice per turn of the event loop.
    void settleAfterPaint();
    void spanGroupRows(const QModelIndex &parent);
    void showColumnMenu(const QPoint &position);
    void showFilterMenu(int section, const QPoint &globalPosition);
    void sortClicked(int section, Qt::KeyboardModifiers modifiers);
    void currentRowChanged(const QModelIndex &current);
    // Makes the cursor's record the focused row. Looking only at the rows
    // the view has, a record not among them is found after the next paint.
    void followCursor(GridModel::KeyLookup lookup) const;
    std::optional<FilterCondition> checkedCondition(const FilterCondition &condition) const;
    QString conditionText(const FilterCondition &condition) const;
    QString captionOf(const QString &field) const;
    GridRow rowOf(const QModelIndex &index) const;

    QPointer<dbengine::Cursor> m_cursor;
    std::unique_ptr<GridSource> m_source;
    std::unique_ptr<GridModel> m_model;
    QList<GridColumn> m_shippedColumns;
    QList<FooterSummary> m_summaries;
    GridFilter m_filter;
    QString m_caption;
    GroupPanel *m_groupPanel;
    QTreeView *m_tree;
    GridHeader *m_header;
    FooterBar *m_footer;
    FilterBar *m_filterBar;
    mutable bool m_following = false;
    mutable bool m_footerStale = false;
    mutable std::unique_ptr<SummaryPass> m_summaryPass;  // of a stale footer, once begun
    mutable bool m_followPending = false;
    bool m_settleQueued = false;
};

} // namespace zul::grid
