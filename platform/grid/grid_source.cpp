/*
 * Builds and runs the SQL behind a grid on the table of one cursor, turning a scope of filter,
 * sort order and group fields into statements. where() collects the conditions together with their
 * bound values, and orderBy() produces an order that ends in the unique key; keys(), groups(),
 * summaries() and distinctValues() assemble their statements from these parts. Rows are found in
 * two steps: keys() lists the keys in display order, and rows() then fetches field values for a
 * handful of them. The reading methods return an empty result when the cursor is gone or closed,
 * and they test this before where() or orderBy(), which use the cursor unchecked.
 */
#include "platform/grid/grid_source.h"

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/sqlite_access.h"

#include <algorithm>

namespace zul::grid {

using dbengine::EngineError;
using dbengine::ErrorCode;
using dbengine::FieldDef;
using dbengine::FieldType;
using dbengine::Query;

namespace {

bool isText(const FieldDef &field)
{
    return field.type == FieldType::Text || field.type == FieldType::Memo;
}

} // namespace

// Two kinds of "nothing" are possible: an empty optional means the value cannot be converted to
// the field's type, while an optional holding an invalid QVariant is a successful conversion to
// null. Callers must test the optional first.
std::optional<QVariant> ConditionValue(const QVariant &value, const FieldDef &field)
{
    try {
        return dbengine::ToFieldValue(value, field);
    } catch (const EngineError &) {
        return std::nullopt;
    }
}

// The WHERE clause of a statement and the values bound to its parameters.
struct GridSource::Where
{
    // Joined with AND by text(), which puts each part in parentheses; a part may therefore contain
    // an OR of its own.
    QStringList parts;
    QList<std::pair<QString, QVariant>> bindings;
    // A condition can be answered by searching an index on its field.
    bool searchesIndex = false;

    // The name is numbered by the bindings so far, so the first value becomes :zulGrid0 and the
    // second :zulGrid1. Values must be added through here to keep the names distinct. Name and
    // value are recorded together, so two calls within one expression may run in either order
    // without mixing up their values.
    QString parameter(const QVariant &value)
    {
        const QString name = QStringLiteral(":zulGrid%1").arg(bindings.size());
        bindings.append({name, value});
        return name;
    }
    // Without parts the result is empty, so it can be appended to a statement as it is. Parts "a =
    // 1" and "b = 2 OR b IS NULL" give " WHERE (a = 1) AND (b = 2 OR b IS NULL)".
    QString text() const
    {
        return parts.isEmpty() ? QString() : QStringLiteral(" WHERE (") + parts.join(QStringLiteral(") AND (")) + QLatin1Char(')');
    }
    void bindTo(Query &query) const
    {
        for (const auto &[name, value] : bindings)
            query.bindValue(name, value);
    }
    // Walks the statement's parameters rather than the bindings, so a parameter left without a
    // value raises an error instead of being read by SQLite as null. The names on both sides
    // include the colon.
    void bindTo(dbengine::Statement &statement) const
    {
        for (int index = 1; index <= statement.parameterCount(); ++index) {
            const QString name = statement.parameterName(index);
            const auto found = std::find_if(bindings.cbegin(), bindings.cend(), [&](const auto &binding) {
                return binding.first.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (found == bindings.cend())
                throw EngineError(ErrorCode::ParameterMissing, QStringLiteral("Parameter %1 has no value").arg(name));
            statement.bind(index, found->second);
        }
    }
};

// The first auto-increment field becomes the key by which rows are listed and fetched. A table
// without one is refused here, so the other methods can rely on m_keyField being set.
GridSource::GridSource(dbengine::Cursor &cursor)
    : m_cursor(&cursor)
    , m_table(cursor.tableDef())
{
    for (const FieldDef &field : m_table.fields) {
        if (field.type == FieldType::AutoInc) {
            m_keyField = field.name;
            break;
        }
    }
    if (m_keyField.isEmpty())
        throw EngineError(ErrorCode::InvalidDefinition,
                          QStringLiteral("Table %1 has no auto-increment key for a grid to show.").arg(m_table.name));
}

bool GridSource::isReadable() const
{
    return m_cursor && m_cursor->isOpen();
}

std::optional<FieldDef> GridSource::field(const QString &name) const
{
    const int index = m_table.fieldIndex(name);
    if (index < 0)
        return std::nullopt;
    return m_table.fields.at(index);
}

// The name that goes into the SQL is the one from the table definition, quoted, not the text
// passed in. An unknown name raises FieldNotFound before any statement is prepared.
QString GridSource::identifier(const QString &name) const
{
    const std::optional<FieldDef> def = field(name);
    if (!def)
        throw EngineError(ErrorCode::FieldNotFound,
                          QStringLiteral("Field %1 not found in table %2.").arg(name, m_table.name));
    return dbengine::QuoteIdentifier(def->name);
}

QString GridSource::quoted(const QString &name) const
{
    // Runs first because it raises for an unknown field; the optional dereferenced below therefore
    // holds a definition.
    const QString column = identifier(name);
    return isText(*field(name)) ? column + QStringLiteral(" COLLATE NOCASE") : column;
}

// The conditions add up: the cursor's filter, its master link, the scope's filter and finally one
// condition for each group level in the path. An empty path selects the rows of all groups. The
// scope must name at least as many group fields as the path has values.
GridSource::Where GridSource::where(const RowScope &scope, const QVariantList &groupPath) const
{
    Where where;
    // The cursor's own rows: its filter and its master link.
    if (m_cursor->isFiltered() && !m_cursor->filter().isEmpty())
        where.parts << m_cursor->filter().sql([this](const QString &name) { return identifier(name); },
                                              [&where](const QVariant &value) { return where.parameter(value); });
    const dbengine::Cursor::MasterLink link = m_cursor->masterLink();
    if (link.isActive()) {
        // A link without detail fields uses the master's field names on both sides.
        const QStringList detailFields = link.detailFields.isEmpty() ? link.masterFields : link.detailFields;
        for (int i = 0; i < link.masterFields.size() && i < detailFields.size(); ++i) {
            const QVariant value = link.master->value(link.masterFields.at(i));
            // A null master value needs IS NULL, because "= NULL" is true for no row in SQL.
            if (value.isValid() && !value.isNull())
                where.parts << quoted(detailFields.at(i)) + QStringLiteral(" = ") + where.parameter(value);
            else
                where.parts << quoted(detailFields.at(i)) + QStringLiteral(" IS NULL");
        }
    }
    if (scope.filter.isApplied()) {
        for (const FilterCondition &condition : scope.filter.conditions) {
            const QString column = quoted(condition.field);
            // The plain column serves the tests for null and empty text, where letter case plays
            // no part.
            const QString bare = identifier(condition.field);
            where.searchesIndex = where.searchesIndex || searchesIndex(condition);
            switch (condition.op) {
            case FilterOperator::Equal:
                where.parts << column + QStringLiteral(" = ") + where.parameter(condition.value);
                break;
            // "<>" yields null for a null field, which would drop the row. With the added test,
            // "not equal to 5" on the values 5, 7 and null keeps both 7 and null.
            case FilterOperator::NotEqual:
                where.parts << column + QStringLiteral(" <> ") + where.parameter(condition.value) + QStringLiteral(" OR ") + bare + QStringLiteral(" IS NULL");
                break;
            case FilterOperator::Greater:
                where.parts << column + QStringLiteral(" > ") + where.parameter(condition.value);
                break;
            case FilterOperator::GreaterOrEqual:
                where.parts << column + QStringLiteral(" >= ") + where.parameter(condition.value);
                break;
            case FilterOperator::Less:
                where.parts << column + QStringLiteral(" < ") + where.parameter(condition.value);
                break;
            case FilterOperator::LessOrEqual:
                where.parts << column + QStringLiteral(" <= ") + where.parameter(condition.value);
                break;
            // Both ends belong to the range: 3 to 5 keeps 3, 4 and 5. When the first value is
            // greater than the second, no row matches.
            case FilterOperator::Between:
                where.parts << column + QStringLiteral(" >= ") + where.parameter(condition.value) + QStringLiteral(" AND ")
                                   + column + QStringLiteral(" <= ") + where.parameter(condition.value2);
                break;
            // Null and empty text both count as blank; a stored number is never equal to '', so
            // for numeric values only null does.
            case FilterOperator::Blank:
                where.parts << bare + QStringLiteral(" IS NULL OR ") + bare + QStringLiteral(" = ''");
                break;
            case FilterOperator::NotBlank:
                where.parts << bare + QStringLiteral(" IS NOT NULL AND ") + bare + QStringLiteral(" <> ''");
                break;
            }
        }
    }
    // Path values match the group fields by position. With group fields Country and City, a path
    // of one value fixes Country and leaves the cities open.
    for (int level = 0; level < groupPath.size(); ++level) {
        const QVariant &value = groupPath.at(level);
        const QString column = quoted(scope.groupFields.at(level));
        // GROUP BY gathers nulls into one group, whose value in the path is null; IS NULL finds
        // its rows again.
        if (value.isValid() && !value.isNull())
            where.parts << column + QStringLiteral(" = ") + where.parameter(value);
        else
            where.parts << identifier(scope.groupFields.at(level)) + QStringLiteral(" IS NULL");
    }
    return where;
}

// A group level takes its direction from the sort key of the same field, and is ascending when the
// field is not sorted.
static bool groupDescending(const RowScope &scope, const QString &groupField)
{
    for (const SortKey &key : scope.sort) {
        if (key.field.compare(groupField, Qt::CaseInsensitive) == 0)
            return key.descending;
    }
    return false;
}

// Group levels above fromGroupLevel are left out, since their value is the same for all rows of
// the open group. Grouped by City and sorted by Name descending, with no index set, level 0 gives
// City, Name DESC, key; level 1 gives Name DESC, key.
QString GridSource::orderBy(const RowScope &scope, int fromGroupLevel) const
{
    QStringList terms;
    for (int level = fromGroupLevel; level < scope.groupFields.size(); ++level)
        terms << quoted(scope.groupFields.at(level)) + (groupDescending(scope, scope.groupFields.at(level)) ? QStringLiteral(" DESC") : QString());
    // Starts with all group fields, including the skipped levels, so that a sort key on one of
    // them adds no second term. Sort keys are added as they are met, so a field sorted twice
    // counts only the first time.
    QStringList ordered = scope.groupFields;
    for (const SortKey &key : scope.sort) {
        if (!ordered.contains(key.field, Qt::CaseInsensitive))
            terms << quoted(key.field) + (key.descending ? QStringLiteral(" DESC") : QString());
        ordered << key.field;
    }
    // Rows the user's order leaves equal keep the cursor's own order: the
    // fields of its index, compared as the index compares them, then the key.
    const std::optional<dbengine::IndexDef> index = m_cursor->tableDef().index(m_cursor->indexName());
    const QString direction = index && index->descending ? QStringLiteral(" DESC") : QString();
    if (index) {
        for (const QString &name : index->fields) {
            const QString trimmed = name.trimmed();
            if (trimmed.compare(m_keyField, Qt::CaseInsensitive) == 0)
                break;  // unique: what follows it orders nothing
            if (ordered.contains(trimmed, Qt::CaseInsensitive))
                continue;
            terms << identifier(trimmed)
                    + (index->caseInsensitive ? QStringLiteral(" COLLATE ") + QLatin1String(dbengine::CaseInsensitiveCollation)
                                              : QString())
                    + direction;
        }
    }
    // The unique key makes the order complete: no two rows tie, so on unchanged data a read with a
    // LIMIT returns exactly the first rows of the read without one.
    terms << dbengine::QuoteIdentifier(m_keyField) + direction;
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// Tells whether any condition narrows the table, counting the cursor's own filter and link as well
// as the scope's. Nothing is run; only the clause is built.
bool GridSource::selectsRows(const RowScope &scope, const QVariantList &groupPath) const
{
    return isReadable() && !where(scope, groupPath).parts.isEmpty();
}

// The answer affects only how keys() writes its ORDER BY, not which rows are found. The field must
// come first in the index, because SQLite can search an index only from its leading column.
bool GridSource::searchesIndex(const FilterCondition &condition) const
{
    switch (condition.op) {
    case FilterOperator::Equal:
    case FilterOperator::Greater:
    case FilterOperator::GreaterOrEqual:
    case FilterOperator::Less:
    case FilterOperator::LessOrEqual:
    case FilterOperator::Between:
        break;
    default:
        return false;
    }
    const std::optional<FieldDef> def = field(condition.field);
    // Text conditions compare without letter case, which only such an index serves.
    const bool needsCaseInsensitive = def && isText(*def);
    return std::any_of(m_table.indexes.cbegin(), m_table.indexes.cend(), [&](const dbengine::IndexDef &index) {
        return !index.fields.isEmpty() && index.fields.first().compare(condition.field, Qt::CaseInsensitive) == 0
            && index.caseInsensitive == needsCaseInsensitive;
    });
}

// Returns the keys in display order; a limit of zero or less means all of them. For a path that
// stops above the last group level, the remaining group fields lead the order.
QVector<int> GridSource::keys(const RowScope &scope, const QVariantList &groupPath, int limit) const
{
    if (!isReadable())
        return {};
    // The one statement that may return every row of a large table: keys are
    // stepped through as plain integers, without a result held in between.
    const Where condition = where(scope, groupPath);
    QString order = orderBy(scope, int(groupPath.size()));
    // Ordered by the key alone, SQLite would rather walk the whole table in
    // key order than search the index of a condition and sort what it finds;
    // "+" takes the key order out of that choice.
    const QString keyOrder = QStringLiteral(" ORDER BY ") + dbengine::QuoteIdentifier(m_keyField);
    // The texts are equal only when no group, sort or index field comes before the key and the key
    // is ascending. The "+" leaves the resulting order unchanged.
    if (condition.searchesIndex && order == keyOrder)
        order = QStringLiteral(" ORDER BY +") + dbengine::QuoteIdentifier(m_keyField);
    dbengine::Statement statement(m_cursor->database().connection(),
                                  QStringLiteral("SELECT ") + dbengine::QuoteIdentifier(m_keyField) + QStringLiteral(" FROM ")
                                      + dbengine::QuoteIdentifier(m_table.name) + condition.text() + order
                                      + (limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString()));
    condition.bindTo(statement);
    QVector<int> result;
    while (statement.step())
        result.append(int(statement.int64(0)));
    return result;
}

// The length of the path picks the level to list: an empty path lists the first group field, a
// path of one value the second. It must be shorter than the list of group fields.
QList<GroupCount> GridSource::groups(const RowScope &scope, const QVariantList &groupPath) const
{
    if (!isReadable())
        return {};
    const QString groupField = scope.groupFields.at(groupPath.size());
    const QString column = quoted(groupField);
    const Where condition = where(scope, groupPath);
    Query query(m_cursor->database());
    // Grouping uses the same column expression that where() compares path values with, so the
    // count of a group and the rows later read for it follow one rule of equality.
    query.setSql(QStringLiteral("SELECT ") + identifier(groupField) + QStringLiteral(", COUNT(*) FROM ")
                 + dbengine::QuoteIdentifier(m_table.name) + condition.text() + QStringLiteral(" GROUP BY ") + column
                 + QStringLiteral(" ORDER BY ") + column + (groupDescending(scope, groupField) ? QStringLiteral(" DESC") : QString()));
    condition.bindTo(query);
    query.open();
    QList<GroupCount> result;
    for (query.first(); !query.eof(); query.next())
        result.append({query.value(0), query.value(1).toInt()});
    return result;
}

// Each value list follows the order of `fields`. A key whose row no longer exists is simply
// missing from the result, so callers must look keys up rather than expect one entry for each.
QHash<int, QVariantList> GridSource::rows(const QVector<int> &keys, const QStringList &fields) const
{
    QHash<int, QVariantList> result;
    if (keys.isEmpty() || !isReadable())
        return result;
    QStringList columns{dbengine::QuoteIdentifier(m_keyField)};
    for (const QString &name : fields)
        columns << identifier(name);
    QStringList parameters;
    // Each key takes a parameter of its own, so the number of keys in one call is bounded by
    // SQLite's limit on parameters; callers ask in blocks.
    for (int i = 0; i < keys.size(); ++i)
        parameters << QStringLiteral(":k%1").arg(i);
    Query query(m_cursor->database());
    query.setSql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                 + dbengine::QuoteIdentifier(m_table.name) + QStringLiteral(" WHERE ") + dbengine::QuoteIdentifier(m_keyField)
                 + QStringLiteral(" IN (") + parameters.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (int i = 0; i < keys.size(); ++i)
        query.bindValue(parameters.at(i), keys.at(i));
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        QVariantList values;
        values.reserve(fields.size());
        // Column 0 is the key, which shifts the fields by one: for two fields the values are in
        // columns 1 and 2.
        for (int i = 0; i < fields.size(); ++i)
            values.append(query.value(i + 1));
        result.insert(query.value(0).toInt(), values);
    }
    return result;
}

// Covers the whole table, regardless of filter or master link, so keys inside the range may belong
// to rows the grid does not show.
GridSource::KeyRange GridSource::keyRange() const
{
    if (!isReadable())
        return {};
    const QString key = dbengine::QuoteIdentifier(m_keyField);
    Query query(m_cursor->database());
    // Each in a statement of its own, so that SQLite reads either end of the
    // key's index instead of every row (as it does for both in one).
    query.setSql(QStringLiteral("SELECT (SELECT MIN(%1) FROM %2), (SELECT MAX(%1) FROM %2)")
                     .arg(key, dbengine::QuoteIdentifier(m_table.name)));
    query.open();
    // On an empty table the statement still returns one row, with both values null.
    if (query.value(0).isNull())
        return {};
    return {query.value(0).toLongLong(), query.value(1).toLongLong()};
}

QVariantList GridSource::summaries(const RowScope &scope, const QList<FooterSummary> &summaries,
                                   const std::optional<KeyRange> &keys) const
{
    // The list has one entry for each summary even when nothing is read, so callers can index it
    // by position; the entries are then invalid.
    if (!isReadable() || summaries.isEmpty())
        return QVariantList(summaries.size());
    // Every summary in one pass over the rows.
    QStringList aggregates;
    for (const FooterSummary &summary : summaries) {
        // TOTAL gives 0.0 when there is nothing to add up, where SUM would give null.
        aggregates << (summary.kind == SummaryKind::Count ? QStringLiteral("COUNT(*)")
                                                          : QStringLiteral("TOTAL(") + identifier(summary.field) + QLatin1Char(')'));
    }
    Where condition = where(scope, {});
    // Narrows the pass to a slice of keys, both ends included. Counts and totals of slices that do
    // not overlap, such as 1 to 1000 and 1001 to 2000, can be added to give the result for the
    // whole.
    if (keys) {
        const QString key = dbengine::QuoteIdentifier(m_keyField);
        condition.parts << key + QStringLiteral(" BETWEEN ") + condition.parameter(keys->first) + QStringLiteral(" AND ")
                               + condition.parameter(keys->last);
    }
    Query query(m_cursor->database());
    query.setSql(QStringLiteral("SELECT ") + aggregates.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                 + dbengine::QuoteIdentifier(m_table.name) + condition.text());
    condition.bindTo(query);
    query.open();
    QVariantList values;
    for (int i = 0; i < summaries.size(); ++i)
        values << query.value(i);
    return values;
}

GridSource::Values GridSource::distinctValues(const RowScope &scope, const QString &name, int limit) const
{
    if (!isReadable())
        return {};
    // Only the filter of the scope is passed on, as grouping and sorting do not affect which
    // values occur. The cursor's own filter and link still apply.
    Where condition = where({scope.filter, {}, {}}, {});
    // Nulls are left out of the list, while empty text remains a value.
    condition.parts << identifier(name) + QStringLiteral(" IS NOT NULL");
    const QString column = quoted(name);
    Query query(m_cursor->database());
    query.setSql(QStringLiteral("SELECT ") + identifier(name) + QStringLiteral(" FROM ")
                 + dbengine::QuoteIdentifier(m_table.name) + condition.text() + QStringLiteral(" GROUP BY ") + column
                 + QStringLiteral(" ORDER BY ") + column + QStringLiteral(" LIMIT :zulGridLimit"));
    condition.bindTo(query);
    // One value more than wanted is read to learn whether the list is complete. With a limit of
    // 100, 101 values mean it is cut and the last is dropped; exactly 100 mean nothing is missing.
    query.bindValue(QStringLiteral(":zulGridLimit"), limit + 1);
    query.open();
    Values result;
    for (query.first(); !query.eof(); query.next())
        result.values.append(query.value(0));
    result.cut = result.values.size() > limit;
    if (result.cut)
        result.values.removeLast();
    return result;
}

} // namespace zul::grid
