/*
 * Draws random values from one seeded generator and appends rows through a cursor whose field
 * positions are looked up once, at construction.
 */
#include "tools/sample_data/sample_support.h"

#include <cmath>
#include <numeric>

namespace zul::sample {

Dice::Dice(unsigned seed)
    : m_random(seed)
{
}

int Dice::below(int bound)
{
    // A bound of 1 or less gives 0 without using up a number of the generator.
    return bound <= 1 ? 0 : int(m_random.bounded(quint32(bound)));
}

int Dice::between(int lowest, int highest)
{
    return lowest + below(highest - lowest + 1);
}

double Dice::real(double lowest, double highest)
{
    return lowest + m_random.generateDouble() * (highest - lowest);
}

bool Dice::chance(double probability)
{
    return m_random.generateDouble() < probability;
}

int Dice::weighted(const QList<int> &weights)
{
    const int total = std::accumulate(weights.cbegin(), weights.cend(), 0);
    if (total <= 0)
        return below(int(weights.size()));
    // Subtracts weights until the throw drops below zero. With weights 2, 0, 3 a throw of 3 goes
    // to 1, 1, then -2, giving index 2; a zero weight is never picked.
    int throw_ = below(total);
    for (qsizetype i = 0; i < weights.size(); ++i) {
        throw_ -= weights[i];
        if (throw_ < 0)
            return int(i);
    }
    return int(weights.size()) - 1;
}

RowWriter::RowWriter(dbengine::Database &db, const QString &table, const QStringList &fields)
    : m_cursor(db)
{
    m_cursor.setTableName(table);
    m_cursor.open();
    for (const QString &field : fields)
        m_fields << m_cursor.fieldIndex(field);
    // Finds the automatic key field, whose value write() returns.
    for (int i = 0; i < m_cursor.fieldCount(); ++i) {
        if (m_cursor.fieldDef(i).type == dbengine::FieldType::AutoInc)
            m_keyField = i;
    }
}

int RowWriter::write(const QVariantList &values)
{
    Q_ASSERT(values.size() == m_fields.size());
    m_cursor.append();
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        m_cursor.setValue(m_fields[i], values[i]);
    m_cursor.post();
    ++m_rows;
    // Read after the post, once the record is stored.
    return m_cursor.value(m_keyField).toInt();
}

double Cents(double amount)
{
    // Halves round away from zero; 12.346 becomes 1235 cents, then 12.35.
    return std::round(amount * 100.0) / 100.0;
}

} // namespace zul::sample
