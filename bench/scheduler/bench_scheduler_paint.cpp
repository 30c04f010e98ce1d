// Paints the calendar over a sample database of fixtures: a month with 600
// events, a week with 150 in the Week arrangement and the same week as a
// seven-day time grid, each painted many times into an image of the window's
// size. Prints the mean, median and slowest paint of each. Target: under
// 30 ms a paint.
//   bench_scheduler_paint [paints]

#include "tools/scheduler_gallery/sample_calendar.h"

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/scheduler/scheduler.h"

#include "foundation/display_formats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

struct Case
{
    const char *name;
    scheduler::Arrangement arrangement;
    QDate date;
    int days;
};

void measure(scheduler::Scheduler &calendar, const Case &item, int paints)
{
    calendar.setArrangement(item.arrangement);
    calendar.setDayCount(item.days);
    calendar.goToDate(item.date);
    QApplication::processEvents();
    QWidget *view = calendar.currentView();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    view->render(&image);  // warm-up: fonts and glyph caches
    std::vector<double> times;
    times.reserve(size_t(paints));
    for (int i = 0; i < paints; ++i) {
        QElapsedTimer timer;
        timer.start();
        view->render(&image);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    std::printf("%-34s %4lld events  mean %6.2f ms  median %6.2f ms  slowest %6.2f ms\n", item.name,
                static_cast<long long>(calendar.state().events().size()), mean, times[times.size() / 2], times.back());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    zul::DisplayFormats::install(zul::LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    const int paints = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100;

    QTemporaryDir folder;
    dbengine::Database db(folder.path(), QStringLiteral("bench"));
    db.open();
    sample::createFixtureTable(db);
    dbengine::Cursor cursor(db);
    cursor.setTableName(sample::FixtureTable);
    cursor.open();
    // March 2027 has 600 events; the week of 14 June 2027 has 150.
    sample::addFixtures(cursor, QDate(2027, 3, 1), QDate(2027, 3, 31), 600, 1);
    sample::addFixtures(cursor, QDate(2027, 6, 14), QDate(2027, 6, 20), 150, 2);

    scheduler::Scheduler calendar;
    calendar.setEventSource(cursor, sample::fixtureMapping());
    calendar.resize(1200, 800);
    calendar.show();
    QApplication::processEvents();

    const Case cases[] = {
        {"month, 600 events", scheduler::Arrangement::Month, QDate(2027, 3, 15), 1},
        {"week, 150 events", scheduler::Arrangement::Week, QDate(2027, 6, 16), 1},
        {"seven-day time grid, 150 events", scheduler::Arrangement::Day, QDate(2027, 6, 14), 7},
    };
    std::printf("%d paints of %dx%d each\n", paints, calendar.width(), calendar.height());
    for (const Case &item : cases)
        measure(calendar, item, paints);
    return 0;
}
