#pragma once

#include "platform/dbengine/definitions.h"
#include "platform/grid/grid_types.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "platform/dbengine/cursor.h"

namespace zul::grid {

// What a grid asks of its rows: the filter, the order and the grouping.
struct RowScope
{
    GridFilter filter;
    QList<SortKey> sort;
    QStringList groupFields;
};

struct GroupCount
{
    QVariant value;
    int count = 0;
};

// The grid's access to the rows of a cursor's table. Every question is one
// SQL statement over the table: the cursor's own filter and master link,
// the grid filter and the group values become bound parameters, and field
// names are taken from the table's definition and quoted, never from input.
// Rows are identified by the table's auto-increment key.
class GridSource
{
public:
    explicit GridSource(dbengine::Cursor &cursor);

    dbengine::Cursor &cursor() const { return *m_cursor; }
    const dbengine::TableDef &tableDef() const { return m_table; }
    QString keyField() const { return m_keyField; }
    // False once the cursor is closed or gone: every question then has no rows.
    bool isReadable() const;
    // The field's definition by name (letter case ignored), or nothing.
    std::optional<dbengine::FieldDef> field(const QString &name) const;

    // True when the rows of a group path are a choice of the table's rows
    // (a filter, a master link or a group value applies).
    bool selectsRows(const RowScope &scope, const QVariantList &groupPath) const;
    // The keys of the rows inside a group path (values of the first groupPath.size()
    // group fields), in the scope's order; the first `limit` of them when limit > 0.
    QVector<int> keys(const RowScope &scope, const QVariantList &groupPath, int limit = 0) const;
    // The groups one level below a group path, in group order, with their row counts.
    QList<GroupCount> groups(const RowScope &scope, const QVariantList &groupPath) const;
    // The values of the given fields for each key; keys that no longer exist are missing.
    QHash<int, QVariantList> rows(const QVector<int> &keys, const QStringList &fields) const;
    // Keys from `first` to `last`, both included.
    struct KeyRange
    {
        qint64 first = 0;
        qint64 last = -1;
    };
    // The lowest and the highest key of the table (an empty range when it
    // has no rows).
    KeyRange keyRange() const;
    // Sums and counts over the rows of the scope (grouping ignored), in
    // order; only over the rows whose keys lie in `keys`, when given.
    QVariantList summaries(const RowScope &scope, const QList<FooterSummary> &summaries,
                           const std::optional<KeyRange> &keys = std::nullopt) const;
    // The distinct values of a field (null left out) over the rows of the
    // scope (grouping ignored), in order; the first `limit` of them, and
    // whether there are more.
    struct Values
    {
        QVariantList values;
        bool cut = false;
    };
    Values distinctValues(const RowScope &scope, const QString &field, int limit) const;

private:
    struct Where;
    Where where(const RowScope &scope, const QVariantList &groupPath) const;
    QString identifier(const QString &field) const;  // validated and quoted
    QString quoted(const QString &field) const;      // the same, compared as the grid compares
    QString orderBy(const RowScope &scope, int fromGroupLevel) const;
    bool searchesIndex(const FilterCondition &condition) const;

    QPointer<dbengine::Cursor> m_cursor;
    dbengine::TableDef m_table;
    QString m_keyField;
};

// The value of a condition converted to its field's stored type; nothing
// when the value cannot be held by the field.
std::optional<QVariant> ConditionValue(const QVariant &value, const dbengine::FieldDef &field);

} // namespace zul::grid
