#pragma once

#include <QString>

#include <cstdint>

namespace zul {

// A running sum of amounts or distances with the number of values added.
class TSumReal
{
public:
    void Reset();
    void Clear() { Reset(); }
    void Add(double value);
    std::int32_t Count() const { return m_count; }
    double Total() const { return m_total; }
    // The total rounded to four decimals, as a currency amount with two.
    QString AsCurrencyText() const;
    // The total in its shortest decimal form ("7", "12.5").
    QString AsText() const;

private:
    std::int32_t m_count = 0;
    double m_total = 0.0;
};

// A running sum of whole numbers with the number of values added.
class TSumInt
{
public:
    void Reset();
    void Clear() { Reset(); }
    void Add(std::int32_t value);
    std::int32_t Count() const { return m_count; }
    std::int32_t Total() const { return m_total; }

private:
    std::int32_t m_count = 0;
    std::int32_t m_total = 0;
};

} // namespace zul
