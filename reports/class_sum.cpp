/*
 * Keeps a running count and total of added values, one class for reals and one for integers.
 */
#include "reports/class_sum.h"

#include "foundation/display_formats.h"

#include <QLocale>

#include <cmath>

namespace zul {

void TSumReal::Reset()
{
    m_count = 0;
    m_total = 0.0;
}

void TSumReal::Add(double value)
{
    m_total += value;
    ++m_count;
}

QString TSumReal::AsCurrencyText() const
{
    // Rounding to four decimals first drops binary residue: 0.1 + 0.2 becomes 0.3 before it is
    // formatted.
    return DisplayFormats::formatCurrency(std::round(m_total * 10000.0) / 10000.0);
}

QString TSumReal::AsText() const
{
    return QLocale::c().toString(m_total, 'g', QLocale::FloatingPointShortest);
}

void TSumInt::Reset()
{
    m_count = 0;
    m_total = 0;
}

void TSumInt::Add(std::int32_t value)
{
    m_total += value;
    ++m_count;
}

} // namespace zul
