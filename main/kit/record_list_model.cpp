/*
 * Offers the rows of two kinds of source through one table interface. reload() alone sets the row
 * count and the lookup data, and runs as a full model reset whenever the source signals new rows.
 * Cursor values are fetched on demand by field position, while query rows are copied in one pass.
 * Views come in by column through data(), other code by field name through value().
 */
#include "main/kit/record_list_model.h"

#include "main/lookup_query.h"
#include "platform/dbengine/cursor.h"

namespace zul {

RecordListModel::RecordListModel(dbengine::Cursor &cursor, const QList<ListColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_cursor(&cursor)
    , m_columns(columns)
{
    connect(&cursor, &dbengine::Cursor::rowsReset, this, &RecordListModel::reload);
    // A source that is already open will not signal that again, so the first fill happens here.
    reload();
}

RecordListModel::RecordListModel(LookupQuery &query, const QList<ListColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_query(&query)
    , m_columns(columns)
{
    connect(&query, &LookupQuery::reopened, this, &RecordListModel::reload);
    connect(&query, &LookupQuery::closed, this, &RecordListModel::reload);
    reload();
}

void RecordListModel::reload()
{
    beginResetModel();
    // Everything is emptied first: with a closed or destroyed source neither branch below runs,
    // and the table ends up with no rows.
    m_rowCount = 0;
    m_fieldIndexes.clear();
    m_queryFields.clear();
    m_queryRows.clear();
    if (m_cursor && m_cursor->isOpen()) {
        for (const ListColumn &column : std::as_const(m_columns))
            m_fieldIndexes << m_cursor->fieldIndex(column.field);
        m_rowCount = m_cursor->recordCount();
    } else if (m_query && m_query->isOpen()) {
        dbengine::Query &rows = m_query->query();
        m_queryFields = rows.fieldNames();
        // Stepping through moves the query's own position and leaves it at the end.
        for (rows.first(); !rows.eof(); rows.next()) {
            QVariantList row;
            for (int field = 0; field < m_queryFields.size(); ++field)
                row << rows.value(field);
            m_queryRows.push_back(row);
        }
        m_rowCount = int(m_queryRows.size());
    }
    endResetModel();
}

QVariant RecordListModel::value(int row, const QString &field) const
{
    // Row -1, which RecordList uses for no selection, ends here with an invalid value.
    if (row < 0 || row >= m_rowCount)
        return QVariant();
    if (m_cursor)
        return m_cursor->valueAt(row, m_cursor->fieldIndex(field));
    // Names match whatever their case, so "Name" finds "NAME"; of two equal names the first wins.
    for (int index = 0; index < m_queryFields.size(); ++index) {
        if (m_queryFields[index].compare(field, Qt::CaseInsensitive) == 0)
            return m_queryRows[row].value(index);
    }
    return QVariant();
}

QVariant RecordListModel::rawValue(int row, int column) const
{
    if (m_cursor)
        return m_cursor->valueAt(row, m_fieldIndexes.value(column, -1));
    return value(row, m_columns[column].field);
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children; without this test a tree view would find the whole table again under
    // each row.
    return parent.isValid() ? 0 : m_rowCount;
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const ListColumn &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant value = rawValue(index.row(), index.column());
        // The format function is given the value as it is, null or invalid included, so it has to
        // cope with both.
        return column.format ? column.format(value) : value.toString();
    }
    case SortRole:
        // Sorting uses the value, not its text: as numbers 9 comes before 10, as text "10" would
        // come before "9".
        return rawValue(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    default:
        return QVariant();
    }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace zul
