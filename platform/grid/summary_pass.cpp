/*
 * Adds up footer sums and counts over a key range, one query per stretch of keys. The first
 * advance() reads the range, and later calls resume at the first key not yet summed. Until
 * advance() returns true, values() holds partial totals.
 */
#include "platform/grid/summary_pass.h"

#include <algorithm>

namespace zul::grid {

namespace {

// What one stretch should take: several fit into a turn of the event loop.
constexpr qint64 StretchNanoseconds = 15'000'000;
constexpr qint64 FewestKeys = 1024;

} // namespace

// The source is held by reference and must outlive the pass.
SummaryPass::SummaryPass(const GridSource &source, RowScope scope, QList<FooterSummary> summaries)
    : m_source(source)
    , m_scope(std::move(scope))
    , m_summaries(std::move(summaries))
    , m_sums(m_summaries.size(), 0.0)
    , m_counts(m_summaries.size(), 0)
{
}

bool SummaryPass::advance(std::chrono::milliseconds budget)
{
    QElapsedTimer spent;
    spent.start();
    if (!m_started) {
        m_started = true;
        m_keys = m_source.keyRange();
    }
    while (!m_done) {
        if (m_keys.first > m_keys.last) {
            m_done = true;
            break;
        }
        // Checked only between stretches, so the last one may overrun the budget, and a zero
        // budget reads nothing.
        if (spent.elapsed() >= budget.count())
            break;
        const qint64 last = m_keys.last - m_keys.first < m_stretch ? m_keys.last : m_keys.first + m_stretch - 1;
        QElapsedTimer stretch;
        stretch.start();
        add(m_source.summaries(m_scope, m_summaries, GridSource::KeyRange{m_keys.first, last}));
        const qint64 took = std::max<qint64>(stretch.nsecsElapsed(), 1);
        // Scales by time taken: 16384 keys in 60 ms give 4096 next; in 1 ms, growth stops at
        // 65536.
        m_stretch = std::clamp(m_stretch * StretchNanoseconds / took, FewestKeys, m_stretch * 4);
        // Moves on only after the totals are added, so a stretch whose read throws is not skipped.
        m_keys.first = last + 1;
    }
    return m_done;
}

void SummaryPass::add(const QVariantList &stretch)
{
    for (int i = 0; i < m_summaries.size(); ++i) {
        if (m_summaries.at(i).kind == SummaryKind::Count)
            m_counts[i] += stretch.value(i).toLongLong();
        else
            m_sums[i] += stretch.value(i).toDouble();
    }
}

QVariantList SummaryPass::values() const
{
    QVariantList values;
    for (int i = 0; i < m_summaries.size(); ++i)
        values << (m_summaries.at(i).kind == SummaryKind::Count ? QVariant(m_counts.at(i)) : QVariant(m_sums.at(i)));
    return values;
}

} // namespace zul::grid
