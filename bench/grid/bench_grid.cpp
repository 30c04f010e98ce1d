// Grid benchmark: the games grid over 500 and over 100,000 (or the number
// given) games, side by side with the sqlite3 command-line program running
// the same statements.
//
//   bench_grid [folder [games]]   (the sample databases are made there once,
//                                  as bench<games>.db)

#include "games_grid.h"

#include "bench/sqlite_cli.h"
#include "foundation/common_vars.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/grid/grid_view.h"
#include "tools/sample_data/sample_data.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QTextStream>

#include <sys/resource.h>

#include <ctime>

using namespace zul;

namespace {

QTextStream out(stdout);

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A cursor over the games and a grid on it with the gallery's columns and
// footer, as the program shows them.
struct GamesGrid
{
    explicit GamesGrid(dbengine::Database &db)
        : cursor(db)
    {
        cursor.setTableName(QStringLiteral("zul_games"));
        cursor.open();
        view.setColumns(gallery::GameColumns());
        view.setDataCursor(&cursor);
        view.setFooterSummaries(gallery::GameFooter());
        view.resize(1000, 640);
    }

    dbengine::Cursor cursor;
    grid::GridView view;
};

// Times of a grid change: up to the grid painted, up to the grid complete
// (the work it leaves for after the paint, the footer sums and the move to
// the cursor's record, done and painted), and the longest turn of the event
// loop in between, during which input waits.
struct Times
{
    double painted = 1e12;
    double complete = 1e12;
    double longestTurn = 1e12;
    double longestTurnCpu = 1e12;  // the same turn's processor time: the wait without other load
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Times paintAndComplete(grid::GridView &view, const QElapsedTimer &timer)
{
    Times times;
    view.grab();
    times.painted = milliseconds(timer);
    times.longestTurn = 0;
    times.longestTurnCpu = 0;
    while (!view.isSettled()) {
        QElapsedTimer turn;
        turn.start();
        const double cpu = threadCpuMs();
        QCoreApplication::processEvents();
        times.longestTurn = std::max(times.longestTurn, milliseconds(turn));
        times.longestTurnCpu = std::max(times.longestTurnCpu, threadCpuMs() - cpu);
    }
    view.grab();
    times.complete = milliseconds(timer);
    return times;
}

void keepBest(Times &best, const Times &times)
{
    best.painted = std::min(best.painted, times.painted);
    best.complete = std::min(best.complete, times.complete);
    best.longestTurn = std::min(best.longestTurn, times.longestTurn);
    best.longestTurnCpu = std::min(best.longestTurnCpu, times.longestTurnCpu);
}

// The best of three runs of a grid change.
template<typename Operation>
Times gridTime(grid::GridView &view, Operation operation, const std::function<void()> &undo)
{
    Times best;
    for (int run = 0; run < 3; ++run) {
        undo();
        view.grab();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        operation();
        keepBest(best, paintAndComplete(view, timer));
    }
    return best;
}

struct Figures
{
    Times firstPaint;
    Times sort, group, filter;
    double sortCli = 0, groupCli = 0, filterCli = 0;
};

Figures measure(const QString &folder, int games)
{
    const QString name = QStringLiteral("bench%1").arg(games);
    const bool fresh = !dbengine::Database(folder, name).fileExists();
    dbengine::Database db(folder, name);
    db.open();
    if (fresh)
        sample::FillSampleData(db, {.games = games});
    const QString file = db.filePath();
    Figures figures;

    // The file opened, a new cursor and grid over it: the best of three.
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        dbengine::Database own(folder, name);
        own.open();
        GamesGrid grid(own);
        keepBest(figures.firstPaint, paintAndComplete(grid.view, timer));
    }

    GamesGrid grid(db);
    grid::GridView &view = grid.view;

    figures.sort = gridTime(view, [&] { view.setSortOrder({{QStringLiteral("Location"), false}}); },
                            [&] { view.clearSorting(); });
    figures.sortCli = bench::SqliteCliMilliseconds(file, QStringLiteral("SELECT GameKey FROM zul_games ORDER BY Location COLLATE NOCASE, GameDate, GameTime, GameKey;"));
    view.clearSorting();
    figures.group = gridTime(view, [&] { view.setGroupFields({QStringLiteral("Sport")}); }, [&] { view.setGroupFields({}); });
    figures.groupCli = bench::SqliteCliMilliseconds(file, QStringLiteral("SELECT Sport, COUNT(*) FROM zul_games GROUP BY Sport COLLATE NOCASE ORDER BY Sport COLLATE NOCASE;"));
    view.setGroupFields({});
    figures.filter = gridTime(view, [&] {
        view.setFilter({{grid::FilterCondition{QStringLiteral("GameYear"), grid::FilterOperator::Equal, 2026, {}, {}}}, true});
    }, [&] { view.clearFilter(); });
    figures.filterCli = bench::SqliteCliMilliseconds(file, QStringLiteral("SELECT GameKey FROM zul_games WHERE GameYear = 2026 ORDER BY GameDate, GameTime, GameKey;"));
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitCommonVars();
    const QString folder = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + QStringLiteral("/zul_bench_grid")).absolutePath() + QLatin1Char('/');
    QDir().mkpath(folder);

    const int largeCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    if (largeCount < 1000) {
        QTextStream(stderr) << "Give at least 1000 games.\n";
        return 2;
    }
    measure(folder, 500);  // warms up fonts, styles and the file cache, so first paints compare fairly
    const Figures small = measure(folder, 500);
    const Figures big = measure(folder, largeCount);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = double(usage.ru_maxrss) / 1024.0;

    // Times as "painted / complete (longest turn)"; ratios of the painted and of the complete grid.
    const auto triple = [](const Times &times) {
        return QStringLiteral("%1 / %2 ms (%3 / %4 ms)")
            .arg(times.painted, 0, 'f', 1)
            .arg(times.complete, 0, 'f', 1)
            .arg(times.longestTurn, 0, 'f', 1)
            .arg(times.longestTurnCpu, 0, 'f', 1);
    };
    const auto ratios = [](const Times &times, double painted, double complete) {
        return QStringLiteral("%1 / %2").arg(times.painted / painted, 0, 'f', 2).arg(times.complete / complete, 0, 'f', 2);
    };
    const auto line = [&](const QString &measure, const Times &smallTimes, const Times &largeTimes, double cli, const QString &target) {
        const QString cliText = cli > 0 ? QStringLiteral("%1 ms").arg(cli, 0, 'f', 1) : QString();
        const QString ratio = cli > 0 ? ratios(largeTimes, cli, cli) : ratios(largeTimes, smallTimes.painted, smallTimes.complete);
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n").arg(measure, triple(smallTimes), triple(largeTimes), cliText, ratio, target);
    };
    const QString largeText = QLocale(QLocale::English).toString(largeCount);
    out << QStringLiteral("| Measure | 500 games (painted / complete (longest turn after the paint: wall / processor)) | %1 games (the same) | sqlite3 (%1) | Ratio | Target |\n").arg(largeText)
        << "|---|---|---|---|---|---|\n";
    line(QStringLiteral("First paint, file opened"), small.firstPaint, big.firstPaint, 0, QStringLiteral("2.0 (to 500 games)"));
    line(QStringLiteral("Sort by location"), small.sort, big.sort, big.sortCli, QStringLiteral("1.5"));
    line(QStringLiteral("Group by sport"), small.group, big.group, big.groupCli, QStringLiteral("2.0"));
    line(QStringLiteral("Filter by year"), small.filter, big.filter, big.filterCli, QStringLiteral("2.0"));
    out << QStringLiteral("| Peak memory (whole process) | | %1 MB | | | under 100 MB |\n").arg(peakMb, 0, 'f', 1);
    out.flush();
    return 0;
}
