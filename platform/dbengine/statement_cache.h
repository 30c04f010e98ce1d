#pragma once

// Prepared statements kept for reuse by the engine's own parts. Program code
// never includes this.

#include "platform/dbengine/sqlite_access.h"

#include <QString>

#include <vector>

namespace dbengine {

// The prepared statements of one connection, kept by their text so that a
// statement run again and again is prepared once. At most `capacity` are
// kept; the one unused longest goes first. A statement is lent out whole:
// while one user holds it, a second user of the same text (a nested query)
// gets one prepared for it alone. A statement comes back reset, with no
// values bound, so it holds no lock on the file while it waits.
class StatementCache
{
public:
    class Lease;

    static constexpr int DefaultCapacity = 32;

    explicit StatementCache(Connection &connection, int capacity = DefaultCapacity);
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement of the text: a kept one when one is free, otherwise a
    // new one. Raises what preparing raises.
    Lease take(const QString &sql);
    // Finalizes every kept statement; one lent out now is finalized when it
    // comes back. Needed before the connection closes.
    void flush();
    // How many statements are kept (none lent out is counted).
    int size() const;

private:
    struct Kept
    {
        QString sql;
        Statement statement;
        quint64 lastUse;
    };

    void giveBack(const QString &sql, Statement &&statement, quint64 generation);
    std::vector<Kept>::iterator find(const QString &sql);

    Connection &m_connection;
    const int m_capacity;
    // Few enough to be searched one by one, which costs less than hashing
    // the texts.
    std::vector<Kept> m_kept;
    quint64 m_clock = 0;
    // Counts the flushes: a statement lent out before one is not kept.
    quint64 m_generation = 0;
};

// A statement lent out by the cache; given back when the lease ends.
class StatementCache::Lease
{
public:
    Lease(Lease &&other) noexcept;
    Lease &operator=(Lease &&) = delete;
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    ~Lease();

    Statement &operator*() { return m_statement; }
    Statement *operator->() { return &m_statement; }

private:
    friend class StatementCache;
    Lease(StatementCache &cache, const QString &sql, Statement &&statement, quint64 generation);

    StatementCache *m_cache;
    QString m_sql;
    Statement m_statement;
    quint64 m_generation;
};

} // namespace dbengine
