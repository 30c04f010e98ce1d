#pragma once

#include <QWidget>

class QAction;
class QToolButton;

namespace dbengine {
class Cursor;
}

namespace zul {

namespace grid {
class GridView;
}

// The record actions of one grid panel.
struct GridPanelActions
{
    QAction *print;
    QAction *newRecord;
    QAction *editRecord;
    QAction *deleteRecord;
};

// A content panel with one grid over a shared cursor and its tool row:
// print, Expand All, Collapse All, New, Edit, Delete and Reset View. Edit and
// Delete are enabled while the current record's naming field, trimmed, is
// not empty; Insert and Delete in the grid act as New and Delete, a double
// click as Edit.
class GridPanel : public QWidget
{
    Q_OBJECT

public:
    GridPanel(const QString &name, const QString &namingField, const GridPanelActions &actions,
              QWidget *parent = nullptr);

    grid::GridView *grid() const { return m_grid; }
    // Shows the cursor's rows; the columns and footer are set on grid().
    void setDataCursor(dbengine::Cursor &cursor);
    // Re-evaluates the Edit and Delete rule (also done on every change of the
    // current record or its naming field).
    void updateRecordActions();

    QToolButton *expandAllButton() const { return m_expandAll; }
    QToolButton *collapseAllButton() const { return m_collapseAll; }
    QToolButton *resetViewButton() const { return m_resetView; }

signals:
    void resetViewRequested();

private:
    void updateGroupButtons();
    static void runIfEnabled(QAction *action);

    QString m_namingField;
    GridPanelActions m_actions;
    grid::GridView *m_grid;
    QToolButton *m_expandAll;
    QToolButton *m_collapseAll;
    QToolButton *m_resetView;
};

} // namespace zul
