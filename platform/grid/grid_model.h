#pragma once

#include "platform/grid/grid_source.h"
#include "platform/grid/grid_types.h"

#include <QAbstractItemModel>
#include <QHash>

#include <memory>
#include <vector>

namespace zul::grid {

// The rows of a grid as a tree: without grouping a flat list of records;
// with grouping, group rows (value and row count) whose children are the
// next level's groups or, at the last level, the records. Only keys are
// held: a level is read when it is first shown, and the values of records
// are read by key in blocks as they are painted. Read-only.
//
// Model column 0 is the tree column: it holds the indentation of grouped
// rows and the text of group rows (which span the whole row), so that the
// grid's own columns, from model column 1 on, keep their widths.
class GridModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,  // the record's key (data rows)
        IsGroupRole,                 // true for group rows
        LevelRole,                   // grouping level of a group row, from 0
        ValueRole,                   // the field's value (data rows), the group value
        CountRole,                   // rows in a group
    };

    GridModel(GridSource &source, QObject *parent = nullptr);
    ~GridModel() override;

    GridSource &source() const { return m_source; }
    static constexpr int TreeColumn = 0;

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    // The model column (header section) of a field; -1 when none shows it.
    int columnOfField(const QString &field) const;
    // The grid column at a model column; null for the tree column.
    const GridColumn *columnAt(int section) const;
    void setScope(const RowScope &scope);
    const RowScope &scope() const { return m_scope; }
    // Reads the rows again (after the table changed).
    void reload();

    bool isGroup(const QModelIndex &index) const;
    QVariant keyOf(const QModelIndex &index) const;
    // The group values from the top level down to this group row.
    QVariantList groupPath(const QModelIndex &index) const;
    // The row of a key in the open levels. ReadKeys reads the keys not read
    // yet and gives the view the rows up to the one found; RowsGiven looks
    // only at the rows the view has. Invalid when not found.
    enum class KeyLookup { ReadKeys, RowsGiven };
    QModelIndex indexOfKey(int key, KeyLookup lookup = KeyLookup::ReadKeys);
    // True while an open level has rows the view does not have yet.
    bool hasRowsToCome() const;
    // Gives the view the next window of top-level rows (as it scrolls down
    // to the last row it has), or every row (for the rows a report walks).
    void giveNextRows();
    void giveAllRows();
    // The group row of a path, reading levels as needed; invalid when gone.
    QModelIndex indexOfGroupPath(const QVariantList &path) const;
    // The text a group row shows: "Caption: value (count)".
    QString groupText(const QModelIndex &index) const;
    // The display text of a field value in that field's column format.
    QString displayText(const QString &field, const QVariant &value) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;  // the group node of a group row, root for invalid
    Node *parentNodeOf(const QModelIndex &index) const;
    void load(Node &node) const;
    // Rows under a node: its groups, or the number of its records.
    int rowsOf(const Node &node) const;
    // The key of the record at a row, reading the rest of the keys when the
    // row lies past the first window; -1 when there is none.
    int keyAt(Node &node, int row) const;
    void completeKeys(Node &node) const;
    // Gives the view the top-level rows up to `rows`.
    void giveRows(int rows);
    const QVariantList *rowValues(Node &parent, int row) const;
    dbengine::FieldType fieldType(const QString &field) const;

    GridSource &m_source;
    QList<GridColumn> m_columns;
    RowScope m_scope;
    std::unique_ptr<Node> m_root;
    mutable QHash<int, QVariantList> m_rowCache;
};

} // namespace zul::grid
