/*
 * Returns the pinned moment if one is set, otherwise the system time; today() goes through now(),
 * so a pin covers both.
 */
#include "foundation/clock.h"

namespace zul {

std::optional<QDateTime> &Clock::fixed()
{
    static std::optional<QDateTime> moment;
    return moment;
}

QDateTime Clock::now()
{
    return fixed().value_or(QDateTime::currentDateTime());
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setFixedNow(std::optional<QDateTime> moment)
{
    fixed() = std::move(moment);
}

} // namespace zul
