/*
 * Builds a tree of comparisons and turns it into SQL text. A leaf holds one field, comparison and
 * value; the two operators go through joined(), which drops empty sides and merges nodes of the
 * same kind. fieldNames() and sql() walk the tree from left to right, and sql() leaves column
 * names and placeholders to its callbacks.
 */
#include "platform/dbengine/row_filter.h"

namespace dbengine {

namespace {

QString comparisonSql(RowFilter::Comparison comparison)
{
    switch (comparison) {
    case RowFilter::Equal: return QStringLiteral(" = ");
    case RowFilter::NotEqual: return QStringLiteral(" <> ");
    case RowFilter::Less: return QStringLiteral(" < ");
    case RowFilter::LessOrEqual: return QStringLiteral(" <= ");
    case RowFilter::Greater: return QStringLiteral(" > ");
    case RowFilter::GreaterOrEqual: return QStringLiteral(" >= ");
    case RowFilter::Like: return QStringLiteral(" LIKE ");
    case RowFilter::IsNull: return QStringLiteral(" IS NULL");
    case RowFilter::IsNotNull: return QStringLiteral(" IS NOT NULL");
    }
    return {};
}

} // namespace

// The value is dropped for IsNull and IsNotNull, so two such filters on one field compare equal
// whatever value was passed.
RowFilter::RowFilter(const QString &field, Comparison comparison, const QVariant &value)
    : m_kind(Kind::Term)
    , m_field(field)
    , m_comparison(comparison)
    , m_value(comparison == IsNull || comparison == IsNotNull ? QVariant() : value)
{
}

RowFilter RowFilter::joined(Kind kind, const RowFilter &left, const RowFilter &right)
{
    if (left.isEmpty())
        return right;
    if (right.isEmpty())
        return left;
    RowFilter result;
    result.m_kind = kind;
    // A side of the same kind gives its parts instead of itself: (a && b) && c becomes one And of
    // three parts, while (a || b) && c keeps the Or as its first part.
    for (const RowFilter *side : {&left, &right}) {
        if (side->m_kind == kind)
            result.m_parts.insert(result.m_parts.end(), side->m_parts.begin(), side->m_parts.end());
        else
            result.m_parts.push_back(*side);
    }
    return result;
}

RowFilter operator&&(const RowFilter &left, const RowFilter &right)
{
    return RowFilter::joined(RowFilter::Kind::And, left, right);
}

RowFilter operator||(const RowFilter &left, const RowFilter &right)
{
    return RowFilter::joined(RowFilter::Kind::Or, left, right);
}

bool RowFilter::isEmpty() const
{
    return m_kind == Kind::All;
}

QStringList RowFilter::fieldNames() const
{
    if (m_kind == Kind::Term)
        return {m_field};
    QStringList names;
    for (const RowFilter &part : m_parts)
        names << part.fieldNames();
    return names;
}

QString RowFilter::sql(const std::function<QString(const QString &field)> &column,
                       const std::function<QString(const QVariant &value)> &bind) const
{
    switch (m_kind) {
    case Kind::All:
        return {};
    case Kind::Term: {
        const QString term = column(m_field) + comparisonSql(m_comparison);
        // The null tests end after the column, so bind is not called and no unused value is bound.
        return m_comparison == IsNull || m_comparison == IsNotNull ? term : term + bind(m_value);
    }
    case Kind::And:
    case Kind::Or: {
        QStringList terms;
        // AND binds tighter than OR in SQL, so each part gets brackets: (a || b) && c gives ((a)
        // OR (b)) AND (c).
        for (const RowFilter &part : m_parts)
            terms << QLatin1Char('(') + part.sql(column, bind) + QLatin1Char(')');
        return terms.join(m_kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    }
    }
    return {};
}

} // namespace dbengine
