#pragma once

#include "main/kit/record_list_model.h"

#include <QTreeView>

class QSortFilterProxyModel;

namespace zul {

// A small list inside a dialog (a game's expenses, the sports, a sport's
// positions, the pickers, the sport options pages): whole rows selected,
// columns sorted by a click on their heading (first click ascending; the
// rows start in their own order), no grouping and no filters.
//
// Over a cursor the selection and the cursor's current record follow each
// other. A double click (on a row or below the rows) or Enter asks for the
// record to be edited; Insert
// and Delete ask for a new record and for the current one to go (Insert is
// consumed whatever the owner does with it).
class RecordList : public QTreeView
{
    Q_OBJECT

public:
    RecordList(dbengine::Cursor &cursor, const QList<ListColumn> &columns, QWidget *parent = nullptr);
    RecordList(LookupQuery &query, const QList<ListColumn> &columns, QWidget *parent = nullptr);

    RecordListModel *rows() const { return m_rows; }
    // The selected row's value of a field; invalid when no row is selected.
    QVariant currentValue(const QString &field) const;
    // The model row (of rows()) that is selected, -1 for none.
    int currentRow() const;

signals:
    void editRequested();
    void insertRequested();
    void deleteRequested();
    // Another row (or none) was selected.
    void currentRowChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setUp();
    void selectionMoved();
    void showCursorRecord();

    RecordListModel *m_rows;
    QSortFilterProxyModel *m_sorted;
    bool m_showingCursor = false;  // the selection follows the cursor
};

} // namespace zul
