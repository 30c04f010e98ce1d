#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <vector>

namespace dbengine {
class Cursor;
}

namespace zul {

class LookupQuery;

// A column of a small list: its title, the field it shows and, where the
// plain value will not do, how the value is written (a date, an amount).
struct ListColumn
{
    QString title;
    QString field;
    std::function<QString(const QVariant &)> format = {};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The rows of a cursor or of a lookup query as a flat, read-only table for
// the small lists inside dialogs. Over a cursor it reads the cursor's rows
// as they are shown, without moving its current record; over a query it
// keeps a copy of the query's rows, read again whenever the query runs.
// Qt::DisplayRole gives the written value, SortRole the value itself.
class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int SortRole = Qt::UserRole + 1;

    RecordListModel(dbengine::Cursor &cursor, const QList<ListColumn> &columns, QObject *parent = nullptr);
    RecordListModel(LookupQuery &query, const QList<ListColumn> &columns, QObject *parent = nullptr);

    // The cursor the rows belong to; null for a query.
    dbengine::Cursor *cursor() const { return m_cursor; }
    const QList<ListColumn> &columns() const { return m_columns; }
    // A field of a row by name (any field of the row, shown or not).
    QVariant value(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reload();
    QVariant rawValue(int row, int column) const;

    QPointer<dbengine::Cursor> m_cursor;
    QPointer<LookupQuery> m_query;
    QList<ListColumn> m_columns;
    QList<int> m_fieldIndexes;            // of the cursor's fields, per column
    int m_rowCount = 0;
    QStringList m_queryFields;            // a query's field names
    std::vector<QVariantList> m_queryRows;
};

} // namespace zul
