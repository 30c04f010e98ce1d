#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace zul {

// The one source of "now" and "today" for every program. Tests pin it to a
// fixed moment so that due dates, tokens and time stamps are predictable.
class Clock
{
public:
    static QDateTime now();
    static QDate today();

    // Pins the clock to a moment (tests); an empty value returns to real time.
    static void setFixedNow(std::optional<QDateTime> moment);

private:
    static std::optional<QDateTime> &fixed();
};

} // namespace zul
