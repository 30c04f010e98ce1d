#pragma once

#include "platform/grid/grid_source.h"

#include <QElapsedTimer>
#include <QVariantList>

#include <chrono>

namespace zul::grid {

// The footer summaries of a scope, summed a stretch of keys at a time, so
// that a window can spread a pass over a large table across turns of its
// event loop and keep answering input in between. Each stretch is one
// statement over a range of the key, the table's row id, which SQLite
// answers by a range search; the stretches grow or shrink to take about
// the same time each.
class SummaryPass
{
public:
    SummaryPass(const GridSource &source, RowScope scope, QList<FooterSummary> summaries);

    // Sums further stretches until the pass is done or about `budget` is
    // spent; true when done. Raises the engine's error when reading fails.
    bool advance(std::chrono::milliseconds budget);
    bool isDone() const { return m_done; }
    // The sums and counts in the order of the summaries, complete once done.
    QVariantList values() const;

private:
    void add(const QVariantList &stretch);

    const GridSource &m_source;
    RowScope m_scope;
    QList<FooterSummary> m_summaries;
    GridSource::KeyRange m_keys;   // still to sum
    qint64 m_stretch = 16384;      // keys in the next stretch
    QList<double> m_sums;
    QList<qint64> m_counts;
    bool m_started = false;
    bool m_done = false;
};

} // namespace zul::grid
