// The games listing with its summary of 10,000 games to PDF, through the game
// reports' own code (scope walk over the games grid, six summary queries per
// game), against the canvas benchmark's plain QPdfWriter job in the same run;
// prints the time per page of both and their ratio, in wall time and in
// processor time (which other work on a shared machine does not inflate).
//   bench_game_listing [games]

#include "bench/report/plain_listing_job.h"
#include "database/table_names.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/grid/grid_view.h"
#include "reports/zul_rep_game.h"
#include "tools/sample_data/sample_data.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace zul;

namespace {

struct ListingRun
{
    double seconds = 0.0;
    int pages = 0;
};

// The processor time of this process so far, in seconds.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

ListingRun listingRun(dbengine::Database &database, const QString &path)
{
    dbengine::Cursor games(database);
    games.setTableName(tables::Games);
    games.open();
    grid::GridView grid;
    grid.setDataCursor(&games);
    grid.setColumns({{QStringLiteral("Date"), QStringLiteral("GameDate")}, {QStringLiteral("Sport"), QStringLiteral("Sport")}});
    grid.setSortOrder({{QStringLiteral("GameDate")}, {QStringLiteral("GameTime")}});
    grid.settle();

    ReportFramework framework;
    ListingRun run;
    framework.setOutput([&](ReportSystem &system, QWidget *) {
        QString error;
        const bool written = system.renderToFile(ReportDestination::Pdf, path, &error, [&run](int page) { run.pages = page; });
        if (!written)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return written;
    });
    GameReportPrinter printer({database, games, framework, &grid});
    QElapsedTimer timer;
    timer.start();
    RunGameReport(printer, grid, nullptr, {int(GameScope::AllGames), int(GameReportType::Listing), true, {}, {}}, nullptr);
    run.seconds = timer.nsecsElapsed() / 1e9;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int gameCount = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    dbengine::Database database(dir.path(), QStringLiteral("ZUL"));
    database.open();
    sample::SampleDataOptions options;
    options.seasons = 10;
    options.games = gameCount;
    const sample::SampleDataSummary filled = sample::FillSampleData(database, options);

    // Warm-up: fonts, the plain job's line count, the database's pages.
    const int plainPages = 500;
    int plainLines = 0;
    bench::canvasRun(plainPages, dir.filePath(QStringLiteral("warm.pdf")), &plainLines);
    listingRun(database, dir.filePath(QStringLiteral("warm-listing.pdf")));

    // Best of two alternating runs: other work on the machine only ever
    // makes a run slower.
    double plain = 1e9;
    double plainProcessor = 1e9;
    ListingRun listing{1e9, 0};
    double listingProcessor = 1e9;
    for (int run = 0; run < 2; ++run) {
        double started = processorSeconds();
        plain = std::min(plain, bench::plainRun(plainPages, plainLines, dir.filePath(QStringLiteral("plain.pdf"))));
        plainProcessor = std::min(plainProcessor, processorSeconds() - started);
        started = processorSeconds();
        const ListingRun timed = listingRun(database, dir.filePath(QStringLiteral("listing.pdf")));
        listingProcessor = std::min(listingProcessor, processorSeconds() - started);
        if (timed.seconds < listing.seconds)
            listing = timed;
    }
    const double listingPerPage = listing.seconds / listing.pages;
    const double plainPerPage = plain / plainPages;
    std::printf("games: %d, expenses: %d, listing pages: %d\n", filled.games, filled.expenses, listing.pages);
    std::printf("games listing with summary: %.2f s, %.1f pages/s, %.2f ms/page\n", listing.seconds,
                listing.pages / listing.seconds, listingPerPage * 1000.0);
    std::printf("plain QPdfWriter (%d pages): %.2f s, %.1f pages/s, %.2f ms/page\n", plainPages, plain,
                plainPages / plain, plainPerPage * 1000.0);
    std::printf("ratio per page listing/plain: %.2fx (target within 1.5x)\n", listingPerPage / plainPerPage);
    const double listingProcessorPerPage = listingProcessor / listing.pages;
    const double plainProcessorPerPage = plainProcessor / plainPages;
    std::printf("processor time: listing %.2f s, %.2f ms/page; plain %.2f s, %.2f ms/page; ratio per page %.2fx\n",
                listingProcessor, listingProcessorPerPage * 1000.0, plainProcessor, plainProcessorPerPage * 1000.0,
                listingProcessorPerPage / plainProcessorPerPage);
    return listingPerPage / plainPerPage <= 1.5 ? 0 : 1;
}
