#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace dbengine {

// Which rows of its table a cursor's filter lets through: comparisons of a
// field with a value, joined by "and" and "or". Field names are looked up
// in the table and quoted; values are always bound, never spliced into the
// SQL. An empty filter lets every row through.
//
//   cursor.setFilter(RowFilter("Count", RowFilter::GreaterOrEqual, 3)
//                    && RowFilter("Flag", RowFilter::Equal, true));
class RowFilter
{
public:
    enum Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Like, IsNull, IsNotNull };

    RowFilter() = default;
    // One comparison; IsNull and IsNotNull take no value.
    RowFilter(const QString &field, Comparison comparison, const QVariant &value = {});

    // Both must hold / either may hold; an empty side leaves the other.
    friend RowFilter operator&&(const RowFilter &left, const RowFilter &right);
    friend RowFilter operator||(const RowFilter &left, const RowFilter &right);

    bool isEmpty() const;
    // Every field the filter names, in order, as given.
    QStringList fieldNames() const;

    // The filter in SQL ("" when empty): column gives the SQL of a field
    // (raising the engine's error for a field the table lacks) and bind the
    // placeholder of a value that it binds.
    QString sql(const std::function<QString(const QString &field)> &column,
                const std::function<QString(const QVariant &value)> &bind) const;

    friend bool operator==(const RowFilter &, const RowFilter &) = default;

private:
    enum class Kind { All, Term, And, Or };
    static RowFilter joined(Kind kind, const RowFilter &left, const RowFilter &right);

    Kind m_kind = Kind::All;
    QString m_field;
    Comparison m_comparison = Equal;
    QVariant m_value;
    std::vector<RowFilter> m_parts;
};

} // namespace dbengine
