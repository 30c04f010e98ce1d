/*
 * Lends prepared statements by moving them: take moves an entry out of the vector into a Lease,
 * and the Lease's destructor moves it back through giveBack, which decides whether it stays. The
 * lease carries the generation it was lent under, so a flush in between shows on return. It also
 * holds a plain pointer to the cache, so the cache must outlive its leases.
 */
#include "platform/dbengine/statement_cache.h"

#include <algorithm>

namespace dbengine {

StatementCache::StatementCache(Connection &connection, int capacity)
    : m_connection(connection)
    , m_capacity(std::max(1, capacity))
{
}

StatementCache::Lease StatementCache::take(const QString &sql)
{
    if (const auto kept = find(sql); kept != m_kept.end()) {
        Statement statement = std::move(kept->statement);
        // The moved-from entry has to go, or a nested take of the same text would find it and lend
        // out an empty statement.
        m_kept.erase(kept);
        return Lease(*this, sql, std::move(statement), m_generation);
    }
    return Lease(*this, sql, Statement(m_connection, sql, Statement::Use::Kept), m_generation);
}

void StatementCache::flush()
{
    ++m_generation;
    m_kept.clear();
}

int StatementCache::size() const
{
    return int(m_kept.size());
}

void StatementCache::giveBack(const QString &sql, Statement &&statement, quint64 generation)
{
    // A statement lent out before a flush, or a second one of a text already
    // kept, is not kept: it is finalized with its lease.
    if (generation != m_generation || find(sql) != m_kept.end())
        return;
    statement.reset();
    statement.clearBindings();
    if (int(m_kept.size()) >= m_capacity) {
        // The clock rises with each return, so the smallest lastUse marks the statement returned
        // longest ago.
        const auto oldest = std::min_element(m_kept.begin(), m_kept.end(),
                                             [](const Kept &a, const Kept &b) { return a.lastUse < b.lastUse; });
        m_kept.erase(oldest);
    }
    m_kept.push_back(Kept{sql, std::move(statement), ++m_clock});
}

std::vector<StatementCache::Kept>::iterator StatementCache::find(const QString &sql)
{
    return std::find_if(m_kept.begin(), m_kept.end(), [&sql](const Kept &kept) { return kept.sql == sql; });
}

StatementCache::Lease::Lease(StatementCache &cache, const QString &sql, Statement &&statement, quint64 generation)
    : m_cache(&cache)
    , m_sql(sql)
    , m_statement(std::move(statement))
    , m_generation(generation)
{
}

StatementCache::Lease::Lease(Lease &&other) noexcept
    : m_cache(std::exchange(other.m_cache, nullptr))
    , m_sql(std::move(other.m_sql))
    , m_statement(std::move(other.m_statement))
    , m_generation(other.m_generation)
{
}

StatementCache::Lease::~Lease()
{
    if (m_cache)
        m_cache->giveBack(m_sql, std::move(m_statement), m_generation);
}

} // namespace dbengine
