#pragma once

#include "platform/dbengine/cursor.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QVariantList>

namespace zul::sample {

// The sample's one source of chance: the same seed gives the same throws.
class Dice
{
public:
    explicit Dice(unsigned seed);

    int below(int bound);                  // 0 .. bound - 1
    int between(int lowest, int highest);  // lowest .. highest
    double real(double lowest, double highest);
    bool chance(double probability);
    // An index by relative weights; any index when all weights are zero.
    int weighted(const QList<int> &weights);
    template<typename List>
    const auto &pick(const List &list)
    {
        return list.at(below(int(list.size())));
    }
    // An element of a list by the relative weight that `weight` gives it.
    template<typename List, typename Weight>
    const auto &pick(const List &list, Weight weight)
    {
        QList<int> weights;
        weights.reserve(list.size());
        for (const auto &element : list)
            weights << weight(element);
        return list.at(weighted(weights));
    }

private:
    QRandomGenerator m_random;
};

// Adds records to one table, the values given in the order of the fields
// named at construction (the others stay null). A cursor does it: it keeps
// its insert statement prepared, and gives the key of each new record.
class RowWriter
{
public:
    RowWriter(dbengine::Database &db, const QString &table, const QStringList &fields);
    // Adds a record and gives its key.
    int write(const QVariantList &values);
    int rows() const { return m_rows; }

private:
    dbengine::Cursor m_cursor;
    QList<int> m_fields;
    int m_keyField = -1;
    int m_rows = 0;
};
// Money to the cent.
double Cents(double amount);

} // namespace zul::sample
