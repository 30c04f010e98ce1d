/*
 * Builds one game from its number by remainders and small formulas, with no random source or
 * stored state, so separate processes get the same data without sharing anything. makeGame does
 * the work: it moves a start date forward with addDays, which relies on daysInMonth, and writes
 * dates and times through format. Each moment is kept both as numbers and as text, and the two
 * forms must agree. Both benchmark programs call it inside their timed loops, so its cost is part
 * of both results.
 */
#pragma once

// Sample games for the benchmarks, identical for the engine and the plain
// program: every value derives from the game's number alone. Plain C++ so
// that the plain program needs nothing but SQLite.

#include <array>
#include <cstdio>
#include <string>

namespace bench {

// Optional text uses the empty string for null, and both programs turn it into a null when they
// store it.
struct GameRow
{
    // The date and times as numbers, for programs that build typed values.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, endHour = 0, endMinute = 0;
    std::string gameDate;   // yyyy-MM-dd
    int gameYear = 0;
    std::string gameTime;   // HH:mm:ss.zzz
    int duration = 0;
    std::string location;
    int locationMiles = 0;
    std::string division;
    std::string sport;
    std::string orgName;
    std::string assocName;
    std::string category;
    std::string gameNumber;
    std::string position;
    std::string home;
    std::string homeColor;
    int homeScore = 0;
    std::string visitor;
    std::string visitorColor;
    int visitorScore = 0;
    bool contracted = false;
    std::string contractDate;  // empty = null
    double feeAmount = 0;
    bool feePaid = false;
    std::string feePaidDate;   // empty = null
    std::string notes;
    std::string startTime;     // yyyy-MM-dd HH:mm:ss.zzz
    std::string endTime;
    std::string description;
    int type = 0;
    int options = 0;
};

// month must be 1 to 12, as it indexes the table directly. The century rule makes 2000 a leap year
// but not 1900.
inline int daysInMonth(int year, int month)
{
    static const std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[size_t(month - 1)];
}

// Adds days to a date given as year, month and day.
inline void addDays(int &year, int &month, int &day, int count)
{
    // Lets day overflow, then takes off one month at a time: 31 January plus 1 is day 32, and 32 -
    // 31 gives 1 February. The length is subtracted before the month advances, so it is that of
    // the month being left. count must not be negative.
    day += count;
    while (day > daysInMonth(year, month)) {
        day -= daysInMonth(year, month);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

// The pattern must use exactly three int conversions. Text beyond 63 characters would be cut off;
// the longest used here has 12.
inline std::string format(const char *pattern, int a, int b, int c)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

inline GameRow makeGame(int number)
{
    static const std::array<const char *, 5> sports = {"Soccer", "Hockey", "Basketball", "Baseball", "Lacrosse"};
    static const std::array<const char *, 4> positions = {"Referee", "Assistant Referee", "Fourth Official",
                                                          "Umpire"};
    static const std::array<const char *, 6> colors = {"Red", "Blue", "White", "Black", "Green", "Yellow"};
    static const std::array<const char *, 4> divisions = {"U12", "U14", "High School", "Adult"};

    GameRow game;
    int year = 2000;
    int month = 1;
    int day = 1;
    // The stride scatters neighbouring games over the calendar, so they aren't stored in date
    // order: game 1 lands on 2021-09-06 and game 2 on 2018-09-21. The remainder keeps dates
    // between 2000-01-01 and 2024-08-21. The product fits a 32-bit int up to number 271181.
    addDays(year, month, day, (number * 7919) % 9000);
    const int hour = 8 + number % 12;
    const int minute = (number % 4) * 15;
    game.year = year;
    game.month = month;
    game.day = day;
    game.hour = hour;
    game.minute = minute;
    game.gameDate = format("%04d-%02d-%02d", year, month, day);
    game.gameYear = year;
    game.gameTime = format("%02d:%02d:00.%03d", hour, minute, 0);
    game.duration = 60 + (number % 4) * 15;
    game.location = "Field Complex " + std::to_string(number % 250);
    game.locationMiles = number % 80;
    game.division = divisions[size_t(number % 4)];
    game.sport = sports[size_t(number % 5)];
    game.orgName = "Organization " + std::to_string(number % 40);
    game.assocName = "Association " + std::to_string(number % 30);
    game.category = number % 3 == 0 ? "Tournament" : "League";
    game.gameNumber = "G" + std::to_string(number);
    game.position = positions[size_t(number % 4)];
    game.home = "Home Team " + std::to_string(number % 300);
    game.homeColor = colors[size_t(number % 6)];
    game.homeScore = number % 7;
    game.visitor = "Visiting Team " + std::to_string((number * 13) % 300);
    // The shift of 3 among 6 colours means the teams never wear the same one.
    game.visitorColor = colors[size_t((number + 3) % 6)];
    game.visitorScore = (number / 7) % 6;
    game.contracted = number % 2 == 0;
    if (game.contracted)
        game.contractDate = game.gameDate;
    game.feeAmount = 25.0 + (number % 20) * 2.5;
    game.feePaid = number % 3 != 0;
    if (game.feePaid)
        game.feePaidDate = game.gameDate;
    game.notes = number % 5 == 0 ? "Notes for game " + std::to_string(number) + ": weather fine, no incidents."
                                 : std::string();
    game.startTime = game.gameDate + " " + game.gameTime;
    // Counted in minutes since midnight: game 1 starts at 9:15 and lasts 75 minutes, so 555 + 75 =
    // 630, or 10:30. The latest case is 19:45 plus 105 minutes, 21:30, so the end stays on the
    // same date.
    const int endMinutes = hour * 60 + minute + game.duration;
    game.endHour = endMinutes / 60;
    game.endMinute = endMinutes % 60;
    game.endTime = game.gameDate + " " + format("%02d:%02d:00.%03d", endMinutes / 60, endMinutes % 60, 0);
    game.description = std::string(game.sport) + " - " + game.division + " - " + game.position;
    return game;
}

} // namespace bench
