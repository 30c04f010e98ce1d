// Grid benchmark: the games grid over 500 and over 100,000 games, side by
// side with the sqlite3 command-line program running the same statements.
//
//   bench_grid [folder]   (the sample databases are made there once)

#include "games_grid.h"

#include "foundation/common_vars.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/grid/grid_view.h"
#include "tools/sample_data/sample_data.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <sys/resource.h>

using namespace zul;

namespace {

QTextStream out(stdout);

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Wall time of the command-line program running one statement, its output
// read and thrown away; the best of three runs.
double sqliteCli(const QString &file, const QString &sql)
{
    double best = 1e12;
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral("sqlite3"), {file, sql});
        process.waitForFinished(-1);
        process.readAllStandardOutput();
        best = std::min(best, milliseconds(timer));
    }
    return best;
}

// Time of a grid operation up to the grid painted again; the best of three.
template<typename Operation>
double gridTime(grid::GridView &view, Operation operation, const std::function<void()> &undo)
{
    double best = 1e12;
    for (int run = 0; run < 3; ++run) {
        undo();
        view.grab();
        QElapsedTimer timer;
        timer.start();
        operation();
        view.grab();
        best = std::min(best, milliseconds(timer));
    }
    return best;
}

struct Figures
{
    double firstPaint = 0;
    double sort = 0, sortCli = 0;
    double group = 0, groupCli = 0;
    double filter = 0, filterCli = 0;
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

    QElapsedTimer timer;
    timer.start();
    dbengine::Cursor cursor(db);
    cursor.setTableName(QStringLiteral("zul_games"));
    cursor.open();
    grid::GridView view;
    view.setColumns(gallery::GameColumns());
    view.setDataCursor(&cursor);
    view.setFooterSummaries(gallery::GameFooter());
    view.resize(1000, 640);
    view.grab();
    figures.firstPaint = milliseconds(timer);

    figures.sort = gridTime(view, [&] { view.setSortOrder({{QStringLiteral("Location"), false}}); },
                            [&] { view.clearSorting(); });
    figures.sortCli = sqliteCli(file, QStringLiteral("SELECT GameKey FROM zul_games ORDER BY Location COLLATE NOCASE, GameKey;"));
    view.clearSorting();
    figures.group = gridTime(view, [&] { view.setGroupFields({QStringLiteral("Sport")}); }, [&] { view.setGroupFields({}); });
    figures.groupCli = sqliteCli(file, QStringLiteral("SELECT Sport, COUNT(*) FROM zul_games GROUP BY Sport COLLATE NOCASE ORDER BY Sport COLLATE NOCASE;"));
    view.setGroupFields({});
    figures.filter = gridTime(view, [&] {
        view.setFilter({{grid::FilterCondition{QStringLiteral("GameYear"), grid::FilterOperator::Equal, 2026, {}, {}}}, true});
    }, [&] { view.clearFilter(); });
    figures.filterCli = sqliteCli(file, QStringLiteral("SELECT GameKey FROM zul_games WHERE GameYear = 2026 ORDER BY GameKey;"));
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

    measure(folder, 500);  // warms up fonts, styles and the file cache, so first paints compare fairly
    const Figures small = measure(folder, 500);
    const Figures large = measure(folder, 100000);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = double(usage.ru_maxrss) / 1024.0;

    out << "| Measure | 500 games | 100,000 games | sqlite3 (100,000) | Ratio | Target |\n|---|---|---|---|---|---|\n";
    out << QStringLiteral("| First paint | %1 ms | %2 ms | | %3 | 2.0 (to 500 games) |\n")
               .arg(small.firstPaint, 0, 'f', 1).arg(large.firstPaint, 0, 'f', 1).arg(large.firstPaint / small.firstPaint, 0, 'f', 2);
    out << QStringLiteral("| Sort by location | %1 ms | %2 ms | %3 ms | %4 | 1.5 |\n")
               .arg(small.sort, 0, 'f', 1).arg(large.sort, 0, 'f', 1).arg(large.sortCli, 0, 'f', 1).arg(large.sort / large.sortCli, 0, 'f', 2);
    out << QStringLiteral("| Group by sport | %1 ms | %2 ms | %3 ms | %4 | 2.0 |\n")
               .arg(small.group, 0, 'f', 1).arg(large.group, 0, 'f', 1).arg(large.groupCli, 0, 'f', 1).arg(large.group / large.groupCli, 0, 'f', 2);
    out << QStringLiteral("| Filter by year | %1 ms | %2 ms | %3 ms | %4 | 2.0 |\n")
               .arg(small.filter, 0, 'f', 1).arg(large.filter, 0, 'f', 1).arg(large.filterCli, 0, 'f', 1).arg(large.filter / large.filterCli, 0, 'f', 2);
    out << QStringLiteral("| Peak memory (whole process) | | %1 MB | | | under 100 MB |\n").arg(peakMb, 0, 'f', 1);
    out.flush();
    return 0;
}
