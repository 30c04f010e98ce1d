#pragma once

// The rows a cursor shows, in order, as far as they were read: the row
// stream, the rowids by position and the record count. Engine-internal:
// program code never includes this.

#include "platform/dbengine/definitions.h"
#include "platform/dbengine/sqlite_access.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dbengine {

using Values = QList<QVariant>;

// The value of a named parameter (":From") of the rows' condition; raises
// ParameterMissing when there is none.
using ParameterSource = std::function<QVariant(const QString &name)>;

// Which rows, in which order.
struct RowOrder
{
    QList<int> fields;      // the index fields, by number
    QStringList columns;    // each as SQL, with its collation
    bool descending = false;
};

// " ORDER BY ..." of an order, rowid last.
QString OrderClause(const RowOrder &order);

// Keeps the rowids of the rows read so far by position (8 bytes a row) and
// reads on from where it stopped: after the last row read, found again by
// its key, so the statement it reads from can be let go of at any time.
// A post or delete keeps it current: the row leaves its place and, when it
// is still shown and falls among the rows read, goes in at its position,
// found by counting the rows before it in the index.
class Keyset
{
public:
    explicit Keyset(Connection &connection);

    // What to read; forgets every row. `condition` is an SQL expression
    // with named parameters ("" for every row).
    void setSource(const TableDef &def, const RowOrder &order, const QString &condition,
                   ParameterSource parameters);
    // Forgets every row read (the table changed in ways not told row by row).
    void reset();
    // Lets go of a half-read statement; the rows read stay.
    void release();
    // Lets go of every prepared statement (before the table's structure changes).
    void dropStatements();

    const RowOrder &order() const { return m_order; }
    const QString &condition() const { return m_condition; }
    // " WHERE ..." of the condition and an extra term, "" when there is none.
    QString where(const QString &extra) const;
    // Binds a statement's parameters: those of the condition and, given a
    // key, ":zul_key1"... and ":zul_keyrow".
    void bind(Statement &statement, const Values *key, qint64 rowid) const;

    int count();
    bool isEmpty();
    // The rowid of the row at a position, reading the row into `out` when
    // given; nothing when there is no such row.
    std::optional<qint64> rowidAt(int row, Values *out = nullptr);
    // The position of a row from its record's key, -1 when it is not shown.
    int positionOf(qint64 rowid, const Values &record);
    // How many rows shown sort before a record's key: its position, counted
    // in the index, whether or not the row itself is shown.
    int rowsBefore(qint64 rowid, const Values &record);
    // True when the row exists and meets the condition.
    bool shows(qint64 rowid);
    bool fetch(qint64 rowid, Values &out);
    // The values of one row for views, read through a small cache.
    QVariant valueAt(int row, int field);
    // True when the records differ in a field of the order.
    bool keyDiffers(const Values &a, const Values &b) const;

    // Keeping current after a write of this connection.
    // The row is gone from the rows shown, or no longer where it was.
    // `position` is its position when known, -1 otherwise; `wasShown` tells
    // that it was shown until now, which the record count follows.
    void removed(qint64 rowid, int position, bool wasShown);
    // The row is shown with this record; gives its position when it is among
    // the rows read (or when asked to find it), -1 otherwise.
    int inserted(qint64 rowid, const Values &record);

private:
    enum class Side { Before, After };

    QString predicate(Side side, quint32 nullMask) const;
    quint32 nullMask(const Values &key) const;
    Values keyOf(const Values &record) const;
    Statement &beforeStatement(quint32 mask);
    bool stepStream(Values *out);
    void readValues(const Statement &statement, int firstColumn, Values &out) const;

    Connection &m_connection;
    TableDef m_def;
    RowOrder m_order;
    QString m_condition;
    ParameterSource m_parameters;
    QString m_columns;
    QString m_readContext;

    std::vector<qint64> m_rowids;
    // The last row read, after whose key reading goes on.
    qint64 m_boundaryRowid = 0;
    bool m_complete = false;  // every row shown was read
    std::optional<int> m_count;
    std::optional<Statement> m_stream;
    std::optional<Statement> m_byRowid;
    std::optional<Statement> m_shows;
    std::unordered_map<quint32, Statement> m_before;
    QHash<int, Values> m_cache;
};

} // namespace dbengine
