/*
 * Keeps a sorted view and its row source in step. View indexes belong to the sort proxy while
 * cursor positions count model rows, so each direction maps through the proxy. Over a cursor,
 * selectionMoved() moves the cursor and showCursorRecord() moves the selection, with
 * m_showingCursor keeping the second from setting off the first. Over a query, the first row in
 * sorted order is selected after each reset.
 */
#include "main/kit/record_list.h"

#include "platform/dbengine/cursor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>

namespace zul {

RecordList::RecordList(dbengine::Cursor &cursor, const QList<ListColumn> &columns, QWidget *parent)
    : QTreeView(parent)
    , m_rows(new RecordListModel(cursor, columns, this))
    , m_sorted(new QSortFilterProxyModel(this))
{
    setUp();
    // The cursor's record shows as selected, also after the rows were read again.
    connect(&cursor, &dbengine::Cursor::currentChanged, this, &RecordList::showCursorRecord);
    // Slots run in the order they were connected, so setUp() has to come first: the proxy and the
    // view have then finished their own reset before the selection is put back.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &RecordList::showCursorRecord);
    showCursorRecord();
}

RecordList::RecordList(LookupQuery &query, const QList<ListColumn> &columns, QWidget *parent)
    : QTreeView(parent)
    , m_rows(new RecordListModel(query, columns, this))
    , m_sorted(new QSortFilterProxyModel(this))
{
    setUp();
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        if (m_sorted->rowCount() > 0)
            setCurrentIndex(m_sorted->index(0, 0));
        emit currentRowChanged();
    });
    // The model filled itself before the connection above existed, so the first selection is made
    // by hand.
    if (m_sorted->rowCount() > 0)
        setCurrentIndex(m_sorted->index(0, 0));
}

void RecordList::setUp()
{
    m_sorted->setSourceModel(m_rows);
    m_sorted->setSortRole(RecordListModel::SortRole);
    m_sorted->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_sorted->setSortLocaleAware(true);
    setModel(m_sorted);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Enabling sorting sorts at once by the indicator's column; -1 set beforehand leaves the rows
    // in source order until a heading is clicked.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setSectionsMovable(false);
    setSortingEnabled(true);
    // The selection model exists only after setModel(), so this connection has to follow it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RecordList::selectionMoved);
}

int RecordList::currentRow() const
{
    const QModelIndex current = m_sorted->mapToSource(currentIndex());
    return current.isValid() ? current.row() : -1;
}

QVariant RecordList::currentValue(const QString &field) const
{
    return m_rows->value(currentRow(), field);
}

void RecordList::selectionMoved()
{
    // No signal is lost by returning here: showCursorRecord() emits currentRowChanged() itself
    // when it is done.
    if (m_showingCursor)
        return;
    // A record being edited or inserted stays current: moving off it would
    // post or drop it behind its editor's back.
    if (dbengine::Cursor *cursor = m_rows->cursor();
        cursor && !cursor->isEditing() && currentRow() >= 0 && cursor->recNo() != currentRow())
        cursor->moveTo(currentRow());
    emit currentRowChanged();
}

void RecordList::showCursorRecord()
{
    dbengine::Cursor *cursor = m_rows->cursor();
    // A closed cursor, or none, gives row -1, which maps to an invalid index and so clears the
    // selection below.
    const int row = cursor && cursor->isOpen() ? cursor->recNo() : -1;
    const QModelIndex shown = m_sorted->mapFromSource(m_rows->index(row, 0));
    if (shown != currentIndex()) {
        const QScopedValueRollback<bool> following(m_showingCursor, true);
        if (shown.isValid()) {
            selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(shown);
        } else {
            selectionModel()->clear();
        }
    }
    emit currentRowChanged();
}

void RecordList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Also on the empty area below the rows: the owners then add a record.
    if (event->button() == Qt::LeftButton) {
        // Selects the row under the pointer first, so that the owner edits that one; below the
        // rows the selection stays as it was.
        if (const QModelIndex row = indexAt(event->position().toPoint()); row.isValid())
            setCurrentIndex(row);
        emit editRequested();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void RecordList::keyPressEvent(QKeyEvent *event)
{
    // The handled keys stay accepted, so Enter does not travel on to the dialog and press its
    // default button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit editRequested();
        return;
    case Qt::Key_Insert:
        emit insertRequested();
        return;
    case Qt::Key_Delete:
        emit deleteRequested();
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

} // namespace zul
