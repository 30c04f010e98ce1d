// The plain program of the engine benchmark: the same work as the engine's
// cursor, straight on the sqlite3 C API. Prints "seconds=... cpu=... peak_kb=... values=...".
//   bench_plain insert FILE   append the sample games in one transaction
//   bench_plain first50 FILE  open the file and read the first 50 games in index order
//   bench_plain walk FILE     read every field of every game in index order
//   bench_plain update FILE   the same walk, writing each game's notes with a
//                             prepared UPDATE, in one transaction

#include "bench/engine/game_generator.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Must equal gameCount in bench_engine.cpp, since the report compares the times of both inserts
// directly.
constexpr int gameCount = 100000;

// The same sum of user and system time as in bench_engine.cpp. The ratios rest on these two
// functions, so a change to one, such as leaving out system time, has to be made in both.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// rfind with position 0 can match only at the start of the line, so it acts as a prefix test. The
// 6 skips "VmHWM:", and stol passes over the blanks and stops before "kB". Without such a line the
// result is 0.
long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Accepts the three codes that mean success: OK from most calls, ROW and DONE from a step.
// Anything else prints the connection's last error and ends the process with code 2, which
// bench_engine takes as a failed measurement. An open transaction is then never committed.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(2);
    }
}

// Empty text becomes NULL, as textOrNull does on the engine's side. SQLITE_TRANSIENT makes SQLite
// copy the bytes, so the binding doesn't depend on how long the caller's string lives.
void bindText(sqlite3_stmt *statement, int index, const std::string &text)
{
    if (text.empty())
        sqlite3_bind_null(statement, index);
    else
        sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

long insertGames(sqlite3 *db)
{
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt *insert = nullptr;
    // Prepared once and run for every game. Parameter ?n belongs to the nth name in the column
    // list, so adding or moving a column means renumbering the binds below.
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO zul_games (GameDate, GameYear, GameTime, Duration, Location, LocationMiles, "
                             "Division, Sport, OrgName, AssocName, Category, GameNumber, Position, Home, HomeColor, "
                             "HomeScore, Visitor, VisitorColor, VisitorScore, Contracted, ContractDate, FeeAmount, "
                             "FeePaid, FeePaidDate, ExpenseTotal, SetID, Notes, StartTime, EndTime, Description, Type, "
                             "Options) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
                             "?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32)",
                             -1, &insert, nullptr),
          db, "prepare");
    for (int n = 1; n <= gameCount; ++n) {
        const bench::GameRow game = bench::makeGame(n);
        bindText(insert, 1, game.gameDate);
        sqlite3_bind_int(insert, 2, game.gameYear);
        bindText(insert, 3, game.gameTime);
        sqlite3_bind_int(insert, 4, game.duration);
        bindText(insert, 5, game.location);
        sqlite3_bind_int(insert, 6, game.locationMiles);
        bindText(insert, 7, game.division);
        bindText(insert, 8, game.sport);
        bindText(insert, 9, game.orgName);
        bindText(insert, 10, game.assocName);
        bindText(insert, 11, game.category);
        bindText(insert, 12, game.gameNumber);
        bindText(insert, 13, game.position);
        bindText(insert, 14, game.home);
        bindText(insert, 15, game.homeColor);
        sqlite3_bind_int(insert, 16, game.homeScore);
        bindText(insert, 17, game.visitor);
        bindText(insert, 18, game.visitorColor);
        sqlite3_bind_int(insert, 19, game.visitorScore);
        sqlite3_bind_int(insert, 20, game.contracted ? 1 : 0);
        bindText(insert, 21, game.contractDate);
        sqlite3_bind_double(insert, 22, game.feeAmount);
        sqlite3_bind_int(insert, 23, game.feePaid ? 1 : 0);
        bindText(insert, 24, game.feePaidDate);
        // 25 and 26 are ExpenseTotal and SetID, which the generator doesn't supply; the engine's
        // append leaves them unset too.
        sqlite3_bind_null(insert, 25);
        sqlite3_bind_null(insert, 26);
        bindText(insert, 27, game.notes);
        bindText(insert, 28, game.startTime);
        bindText(insert, 29, game.endTime);
        bindText(insert, 30, game.description);
        sqlite3_bind_int(insert, 31, game.type);
        sqlite3_bind_int(insert, 32, game.options);
        check(sqlite3_step(insert), db, "insert");
        // A statement must be reset before it can be bound and run again. Reset keeps the old
        // bindings, which does no harm here because all 32 parameters are bound anew for each
        // game, NULL included.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    return gameCount;
}

// Reads up to `limit` games (all when negative), every column into a value;
// with `update`, writes each game's notes after reading it.
long readGames(sqlite3 *db, int limit, sqlite3_stmt *update = nullptr)
{
    // GameKey as the last sort column settles the order of games with the same date and time.
    sqlite3_stmt *select = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM zul_games ORDER BY GameDate, GameTime, GameKey", -1, &select,
                             nullptr),
          db, "prepare");
    long values = 0;
    double sum = 0;
    size_t textBytes = 0;
    int rows = 0;
    // The limit is tested before the step, so with 50 the program never fetches a 51st row. A
    // negative limit leaves the end of the rows to stop the loop.
    while ((limit < 0 || rows < limit) && sqlite3_step(select) == SQLITE_ROW) {
        ++rows;
        if (update) {
            // The literal lives as long as the program, so SQLITE_STATIC spares a copy. Column 0
            // of the SELECT * is used as the GameKey, which ties this code to the table's column
            // order. Notes is not part of the ORDER BY, so the write doesn't move the row within
            // the walk.
            sqlite3_bind_text(update, 1, "edited", -1, SQLITE_STATIC);
            sqlite3_bind_int64(update, 2, sqlite3_column_int64(select, 0));
            check(sqlite3_step(update), db, "update");
            sqlite3_reset(update);
        }
        const int columns = sqlite3_column_count(select);
        for (int i = 0; i < columns; ++i) {
            // Each value is fetched in its stored type, and text is copied into a string, so the
            // loop does real reading work. NULL falls to the default and isn't counted, as invalid
            // values aren't in the engine's walk.
            switch (sqlite3_column_type(select, i)) {
            case SQLITE_INTEGER:
                sum += double(sqlite3_column_int64(select, i));
                ++values;
                break;
            case SQLITE_FLOAT:
                sum += sqlite3_column_double(select, i);
                ++values;
                break;
            case SQLITE_TEXT: {
                const std::string text(reinterpret_cast<const char *>(sqlite3_column_text(select, i)),
                                       size_t(sqlite3_column_bytes(select, i)));
                textBytes += text.size();
                ++values;
                break;
            }
            default:
                break;
            }
        }
    }
    sqlite3_finalize(select);
    // Using both totals keeps the compiler from dropping the reads as unused. The test also
    // reports a walk that found no text at all, such as one over an empty table.
    if (sum < 0 || textBytes == 0)
        std::fprintf(stderr, "unexpected values\n");
    return values;
}

// The select and the updates share one connection and one transaction. readGames finalizes its
// SELECT before returning, and the UPDATE is finalized here, so no statement is still active at
// COMMIT.
long updateGames(sqlite3 *db)
{
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt *update = nullptr;
    check(sqlite3_prepare_v2(db, "UPDATE zul_games SET Notes = ?1 WHERE GameKey = ?2", -1, &update, nullptr), db,
          "prepare");
    const long values = readGames(db, -1, update);
    sqlite3_finalize(update);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    return values;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_plain insert|first50|walk|update FILE\n");
        return 1;
    }
    const std::string mode = argv[1];
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database. The
    // tables must already be there, which bench_engine's create mode sees to.
    check(sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    long values = 0;
    if (mode == "insert")
        values = insertGames(db);
    else if (mode == "first50")
        values = readGames(db, 50);
    else if (mode == "walk")
        values = readGames(db, -1);
    else if (mode == "update")
        values = updateGames(db);
    else
        return 1;
    // Taken before the connection is closed, so the figures cover opening and work but not
    // closing.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("seconds=%.6f cpu=%.6f peak_kb=%ld values=%ld\n", elapsed.count(), cpuSeconds() - cpuStart,
                peakKilobytes(), values);
    sqlite3_close(db);
    return 0;
}
