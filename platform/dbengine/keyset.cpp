/*
 * Serves rows by position from a forward-only SQL statement: rowidAt pulls rows through stepStream
 * until the position is reached and remembers their rowids. The statement is disposable, because
 * predicate can rebuild the place after the last row read from its key and rowid, and the same
 * predicate turned round counts the rows before a record for positionOf. Removed and inserted
 * patch the list after a write; for a row that changed, removed must come first, or its old rowid
 * would still be listed. The value cache is keyed by position, so both empty it.
 */
#include "platform/dbengine/keyset.h"

#include "platform/dbengine/engine_error.h"

#include <QStringList>

namespace dbengine {

namespace {

// Rows that a view read by position are kept up to this many.
constexpr qsizetype cacheLimit = 1024;

const QString keyPrefix = QStringLiteral(":zul_key");
const QString keyRowid = QStringLiteral(":zul_keyrow");

// Parameter numbers start at 1 while columns start at 0: column 0 gives ":zul_key1". bind takes
// the 1 off again.
QString keyParameter(qsizetype i)
{
    return keyPrefix + QString::number(i + 1);
}

} // namespace

// The rowid breaks ties, so rows with equal keys keep a fixed order and reading can resume between
// them. It shares the direction of the columns, which lets predicate use one comparison for all: A
// and B descending give " ORDER BY A DESC, B DESC, rowid DESC".
QString OrderClause(const RowOrder &order)
{
    QStringList terms;
    const QString direction = order.descending ? QStringLiteral(" DESC") : QString();
    for (const QString &column : order.columns)
        terms << column + direction;
    terms << QStringLiteral("rowid") + direction;
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

Keyset::Keyset(Connection &connection)
    : m_connection(connection)
{
}

void Keyset::setSource(const TableDef &def, const RowOrder &order, const QString &condition,
                       ParameterSource parameters)
{
    // The prepared statements carry the old table, columns and condition in their text, so they go
    // before these change.
    dropStatements();
    m_def = def;
    m_order = order;
    m_condition = condition;
    m_parameters = std::move(parameters);
    QStringList columns;
    for (const FieldDef &field : def.fields)
        columns << QuoteIdentifier(field.name);
    // The columns stand in the order of def.fields, which readValues relies on to match columns to
    // fields.
    m_columns = columns.join(QStringLiteral(", "));
    m_readContext = QStringLiteral("Reading table %1").arg(def.name);
    reset();
}

// The lookup and counting statements stay, since their text depends on the source and not on the
// rows read.
void Keyset::reset()
{
    m_stream.reset();
    m_rowids.clear();
    m_boundaryRowid = 0;
    m_complete = false;
    m_count.reset();
    m_cache.clear();
}

// The boundary rowid is kept, so the next stepStream prepares a statement that starts after it.
void Keyset::release()
{
    m_stream.reset();
}

void Keyset::dropStatements()
{
    m_stream.reset();
    m_byRowid.reset();
    m_shows.reset();
    m_before.clear();
}

// The parentheses keep an OR inside the condition from taking in the extra term: "a OR b" with a
// rowid term becomes "(a OR b) AND rowid = ...".
QString Keyset::where(const QString &extra) const
{
    QStringList terms;
    if (!m_condition.isEmpty())
        terms << QLatin1Char('(') + m_condition + QLatin1Char(')');
    if (!extra.isEmpty())
        terms << extra;
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

// The rows that sort before (or after) a key and rowid in the order, where
// null sorts first and a descending order turns every field round.
QString Keyset::predicate(Side side, quint32 mask) const
{
    const bool forward = (side == Side::After) != m_order.descending;  // rows "greater" in SQL terms
    // Built from the innermost term outwards. For A, B ascending and Side::After it ends as A >
    // key1 OR (A = key1 AND (B > key2 OR (B = key2 AND rowid > keyrow))). The rowid comparison is
    // strict, so the row itself is on neither side.
    QString expression = QStringLiteral("rowid %1 %2").arg(forward ? QStringLiteral(">") : QStringLiteral("<"),
                                                            keyRowid);
    for (qsizetype i = m_order.columns.size() - 1; i >= 0; --i) {
        const QString &column = m_order.columns[i];
        const bool isNull = mask & (1u << i);
        QString strict;
        QString equal;
        // Comparing with null in SQL gives null, never true, so a null key needs IS NULL in place
        // of a parameter. Going forward, the non-null values follow it; going backward nothing
        // sorts before it, so strict stays empty.
        if (isNull) {
            equal = column + QStringLiteral(" IS NULL");
            if (forward)
                strict = column + QStringLiteral(" IS NOT NULL");
        } else {
            const QString key = keyParameter(i);
            equal = QStringLiteral("%1 = %2").arg(column, key);
            strict = forward ? QStringLiteral("%1 > %2").arg(column, key)
                             : QStringLiteral("(%1 IS NULL OR %1 < %2)").arg(column, key);
        }
        expression = strict.isEmpty() ? QStringLiteral("(%1 AND %2)").arg(equal, expression)
                                       : QStringLiteral("(%1 OR (%2 AND %3))").arg(strict, equal, expression);
    }
    // A range on the leading field lets SQLite start in the index there.
    if (!m_order.columns.isEmpty() && !(mask & 1u) && forward)
        expression = QStringLiteral("%1 >= %2 AND %3").arg(m_order.columns[0], keyParameter(0), expression);
    // The added range follows from the expression and changes no result. Going backward it would:
    // nulls belong to the rows before a key, and a range such as "A <= key" would drop them.
    return expression;
}

// Bit i stands for order column i, so a key of (null, 5) gives 1 and (7, null) gives 2. The mask
// selects the SQL text, as null and non-null fields need different comparisons.
quint32 Keyset::nullMask(const Values &key) const
{
    quint32 mask = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (!key[i].isValid())
            mask |= 1u << i;
    }
    return mask;
}

// The key follows m_order.fields, which must run parallel to m_order.columns: predicate and bind
// pair the two by index.
Values Keyset::keyOf(const Values &record) const
{
    Values key;
    key.reserve(m_order.fields.size());
    for (int field : m_order.fields)
        key << record.value(field);
    return key;
}

// Values are compared as variants, not by the column's collation, so a change of letter case alone
// counts as a difference.
bool Keyset::keyDiffers(const Values &a, const Values &b) const
{
    for (int field : m_order.fields) {
        if (a.value(field) != b.value(field))
            return true;
    }
    return false;
}

void Keyset::bind(Statement &statement, const Values *key, qint64 rowid) const
{
    for (int i = 1; i <= statement.parameterCount(); ++i) {
        const QString name = statement.parameterName(i);
        // This test must come before the prefix test, because ":zul_keyrow" also starts with
        // ":zul_key" and would be taken for a key field without a number.
        if (name == keyRowid)
            statement.bindInt64(i, rowid);
        else if (key && name.startsWith(keyPrefix))
            statement.bind(i, key->value(name.mid(keyPrefix.size()).toInt() - 1));
        else
            statement.bind(i, m_parameters(name));
    }
}

// One counting statement is kept for each pattern of nulls met, so repeated counts only bind new
// values.
Statement &Keyset::beforeStatement(quint32 mask)
{
    auto found = m_before.find(mask);
    if (found == m_before.end()) {
        found = m_before
                    .emplace(mask, Statement(m_connection, QStringLiteral("SELECT count(*) FROM %1")
                                                               .arg(QuoteIdentifier(m_def.name))
                                                               + where(predicate(Side::Before, mask))))
                    .first;
    }
    return found->second;
}

void Keyset::readValues(const Statement &statement, int firstColumn, Values &out) const
{
    // firstColumn skips what precedes the fields: 1 for the stream, which selects the rowid first,
    // and 0 for fetch.
    out.resize(m_def.fields.size());
    for (qsizetype i = 0; i < m_def.fields.size(); ++i)
        out[i] = statement.value(int(i + firstColumn), m_def.fields[i].type);
}

// Reads the next row of the stream, starting or resuming it when needed.
bool Keyset::stepStream(Values *out)
{
    if (m_complete)
        return false;
    if (!m_stream) {
        const QString head = QStringLiteral("SELECT rowid, %1 FROM %2").arg(m_columns, QuoteIdentifier(m_def.name));
        if (m_rowids.empty()) {
            m_stream.emplace(m_connection, head + where(QString()) + OrderClause(m_order));
            bind(*m_stream, nullptr, 0);
        } else {
            // Resuming after the last row read, by its key as it is now.
            Values last;
            // fetch ignores the condition, so a boundary row that no longer meets it still marks
            // the place to resume.
            if (!fetch(m_boundaryRowid, last)) {
                // Gone without notice: read again from the start.
                reset();
                // This recurses once at most: with no rowids left, the second call takes the
                // branch that reads from the start.
                return stepStream(out);
            }
            const Values key = keyOf(last);
            m_stream.emplace(m_connection, head + where(predicate(Side::After, nullMask(key))) + OrderClause(m_order));
            bind(*m_stream, &key, m_boundaryRowid);
        }
    }
    if (!m_stream->step(m_readContext)) {
        m_complete = true;
        // The rows read are now all the rows, so their number replaces an earlier count.
        m_count = int(m_rowids.size());
        m_stream.reset();
        return false;
    }
    const qint64 rowid = m_stream->int64(0);
    if (out)
        readValues(*m_stream, 1, *out);
    m_rowids.push_back(rowid);
    m_boundaryRowid = rowid;
    return true;
}

int Keyset::count()
{
    if (m_complete)
        return int(m_rowids.size());
    // The counted total is kept until a write or reset changes it, and does not require reading
    // the rows themselves.
    if (!m_count) {
        Statement counter(m_connection, QStringLiteral("SELECT count(*) FROM %1").arg(QuoteIdentifier(m_def.name))
                                            + where(QString()));
        bind(counter, nullptr, 0);
        counter.step(QStringLiteral("Counting the records of table %1").arg(m_def.name));
        m_count = int(counter.int64(0));
    }
    return *m_count;
}

bool Keyset::isEmpty()
{
    return m_rowids.empty() && !rowidAt(0);
}

std::optional<qint64> Keyset::rowidAt(int row, Values *out)
{
    if (row < 0)
        return std::nullopt;
    if (row < qsizetype(m_rowids.size())) {
        // A known position gives just the rowid; the values are read afresh, and a row deleted
        // meanwhile gives nothing.
        const qint64 rowid = m_rowids[size_t(row)];
        if (out && !fetch(rowid, *out))
            return std::nullopt;
        return rowid;
    }
    // Rows passed on the way are read without their values. If stepStream has to start over, the
    // list shrinks and the loop goes on until the wanted row fills `out` again.
    while (qsizetype(m_rowids.size()) <= row) {
        const bool wanted = qsizetype(m_rowids.size()) == row;
        if (!stepStream(wanted ? out : nullptr))
            return std::nullopt;
    }
    return m_rowids[size_t(row)];
}

bool Keyset::fetch(qint64 rowid, Values &out)
{
    if (!m_byRowid) {
        m_byRowid.emplace(m_connection, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                                            .arg(m_columns, QuoteIdentifier(m_def.name)));
    }
    m_byRowid->bindInt64(1, rowid);
    const bool found = m_byRowid->step(m_readContext);
    if (found)
        readValues(*m_byRowid, 0, out);
    // Resetting ends the read, so the kept statement does not hold the table open between lookups.
    m_byRowid->reset();
    return found;
}

bool Keyset::shows(qint64 rowid)
{
    if (!m_shows) {
        m_shows.emplace(m_connection, QStringLiteral("SELECT 1 FROM %1").arg(QuoteIdentifier(m_def.name))
                                          + where(QStringLiteral("rowid = ") + keyRowid));
    }
    bind(*m_shows, nullptr, rowid);
    const bool found = m_shows->step(m_readContext);
    m_shows->reset();
    return found;
}

int Keyset::positionOf(qint64 rowid, const Values &record)
{
    if (!m_condition.isEmpty() && !shows(rowid))
        return -1;
    // The number of rows before a row is its position from zero: with keys 10, 20, 20 and rowids
    // 5, 3, 7, rowid 7 has two before it and stands at 2.
    return rowsBefore(rowid, record);
}

int Keyset::rowsBefore(qint64 rowid, const Values &record)
{
    const Values key = keyOf(record);
    Statement &counter = beforeStatement(nullMask(key));
    bind(counter, &key, rowid);
    counter.step(QStringLiteral("Counting the records of table %1").arg(m_def.name));
    const int position = int(counter.int64(0));
    counter.reset();
    return position;
}

QVariant Keyset::valueAt(int row, int field)
{
    const auto cached = m_cache.constFind(row);
    if (cached != m_cache.cend())
        return cached->value(field);
    Values values;
    if (!rowidAt(row, &values))
        return QVariant();
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();
    // Taken before the record is moved into the cache, which leaves `values` without its contents.
    const QVariant result = values.value(field);
    m_cache.insert(row, std::move(values));
    return result;
}

void Keyset::removed(qint64 rowid, int position, bool wasShown)
{
    m_cache.clear();
    // The given position is a hint, believed only when that place holds the rowid; otherwise the
    // list is searched from the start.
    if (position < 0 || position >= qsizetype(m_rowids.size()) || m_rowids[size_t(position)] != rowid) {
        const auto found = std::find(m_rowids.begin(), m_rowids.end(), rowid);
        position = found == m_rowids.end() ? -1 : int(found - m_rowids.begin());
    }
    if (position < 0) {
        // Not among the rows read: it was either not shown or behind them,
        // where a half-read statement is not to meet it again.
        m_stream.reset();
        if (wasShown && m_count)
            --*m_count;
        else if (!m_complete)
            m_count.reset();
        return;
    }
    m_rowids.erase(m_rowids.begin() + position);
    if (m_count)
        --*m_count;
    // After the erase, an equal size means the last entry went: removing position 2 of three rows
    // leaves size 2.
    if (position == qsizetype(m_rowids.size())) {
        // The last row read went: reading goes on after the one before it.
        m_stream.reset();
        if (m_rowids.empty()) {
            // reset would also forget that reading had finished and the adjusted count, both of
            // which still hold for the emptied list.
            const bool complete = m_complete;
            const std::optional<int> count = m_count;
            reset();
            m_complete = complete;
            m_count = count;
        } else {
            m_boundaryRowid = m_rowids.back();
        }
    }
}

int Keyset::inserted(qint64 rowid, const Values &record)
{
    m_cache.clear();
    if (m_count)
        ++*m_count;
    if (m_rowids.empty()) {
        // Nothing read yet: the row is read in its turn.
        m_complete = false;
        m_stream.reset();
        return -1;
    }
    // Counted in the table as it is after the write; the new row does not count itself.
    const int position = positionOf(rowid, record);
    if (position < 0 || position >= qsizetype(m_rowids.size())) {
        // After the rows read: read in its turn.
        m_complete = false;
        m_stream.reset();
        return position;
    }
    // A position below the list's size lies before the boundary row, which the stream has passed,
    // so the row has to be put in here.
    m_rowids.insert(m_rowids.begin() + position, rowid);
    return position;
}

} // namespace dbengine
