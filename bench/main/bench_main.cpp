// Main window benchmark: the start of the main window, from the start of
// its process, to its first painted Month view and to its first painted All
// Games view over 500, 10,000 and 100,000 sample games (and a larger number
// when given), each start in a process of its own so that its peak memory is
// its own; then the switches between the five game views over 100,000 games
// beside the sqlite3 command-line program running each view's WHERE; then a
// month change of the calendar (a key press that leaves the shown month, to
// the next month painted) at each of the larger sizes.
//
//   bench_main [folder [games]]   (the sample databases are made there once)

#include "foundation/clock.h"
#include "bench/sqlite_cli.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/launcher.h"
#include "foundation/messages.h"
#include "foundation/single_instance.h"
#include "main/zul_datamodule.h"
#include "main/calendar_panel.h"
#include "main/zul_main_main.h"
#include "platform/dbengine/database.h"
#include "platform/scheduler/scheduler.h"
#include "tools/sample_data/sample_data.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <ctime>

using namespace zul;

namespace {

// Runs as parent and child from one executable. The parent makes the sample databases first, then
// starts itself again with "--child" for each measurement and waits for that process to end, so
// measurements do not overlap. A child opens the main window on one database, does what its mode
// asks and prints its figures as tab-separated text on standard output. The parent reads those
// fields by position, keeps the best of repeated starts and prints the results as Markdown tables.
// The order of the fields and the view names are therefore an agreement between the two sides.
QTextStream out(stdout);

const int kSizes[] = {500, 10000, 100000};
const QSize kScreen(1280, 1024);

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall and processor time of a stretch of work.
struct Stopwatch
{
    QElapsedTimer wall;
    // Member initialisers run before the constructor body, so the processor clock is read just
    // before the wall clock starts. Reading either figure does not stop the watch.
    double cpuStart = processCpuMs();
    Stopwatch() { wall.start(); }
    double wallMs() const { return double(wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return processCpuMs() - cpuStart; }
};

// This clock is common to all processes of the machine and is not moved by changes to the date, so
// a child can subtract a value its parent took.
double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The kernel gives the peak in kB: "VmHWM: 153600 kB" becomes 150.0. The result is 0 when the
// status file cannot be opened or has no such line.
double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The root must end with a slash: "/tmp/b/" and 500 give "/tmp/b/games500/".
QString dataFolder(const QString &root, int games)
{
    return root + QStringLiteral("games%1/").arg(games);
}

void ensureSampleDatabase(const QString &root, int games)
{
    const QString folder = dataFolder(root, games);
    QDir().mkpath(folder);
    dbengine::Database db(folder, QStringLiteral("ZUL"));
    // An existing file is kept whatever it contains, so after a change to the sample data the
    // folder has to be deleted for a new filling.
    if (db.fileExists())
        return;
    db.open();
    out << "Filling " << games << " sample games...\n";
    out.flush();
    // One season for each 1,000 games, at least one and at most MostSeasons: 500 games would give
    // 0 and are raised to 1, 10,000 games ask for 10.
    sample::FillSampleData(db, {qBound(1, games / 1000, sample::MostSeasons), games, 0, 20261214});
}

// --- the child: one start or the view switches -------------------------------

class MainUnderTest
{
public:
    explicit MainUnderTest(const QString &folder)
    {
        sample::InstallSampleFolders(folder, QStringLiteral(ZUL_PROGRAM_DIR "/zul_main"));
        // The welcome wizard is not what is measured.
        WriteConfigBool(QStringLiteral("ShowWelcomeWizard"), false);
        // Messages are answered at once with false, so no dialog waits for a user. Their text goes
        // to standard error because the parent parses standard output.
        Messages::setAnswerer([](MessageKind, const QString &text) {
            QTextStream(stderr) << "Message: " << text << '\n';
            return false;
        });
    }

    // Returns once the window reports that it is ready, or has been closed before that. The
    // reference is valid as long as this object lives.
    TfrmZULMain &start()
    {
        m_data = std::make_unique<TDataMod>();
        m_window = std::make_unique<TfrmZULMain>(*m_data, MainWindowOptions{{MakeStartToken()}, kScreen});
        m_window->show();
        // Startup goes on in the event loop, so events have to be processed here. Without the
        // visibility test a window that closed early would keep the loop running for ever.
        while (!m_window->isReady() && m_window->isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return *m_window;
    }

private:
    // Declared before the window, which is built on a reference to it, so that the window is
    // destroyed first.
    std::unique_ptr<TDataMod> m_data;
    std::unique_ptr<TfrmZULMain> m_window;
};

// The names are also the keys of the child's results, the first field of its output and what
// viewWhere compares with; a renamed view has to be changed there too.
const QList<QPair<QString, ViewMode>> &gameViews()
{
    static const QList<QPair<QString, ViewMode>> views{
        {QStringLiteral("Schedule"), ViewMode::Schedule},
        {QStringLiteral("Current Year Games"), ViewMode::CurrentYearGames},
        {QStringLiteral("All Games"), ViewMode::AllGames},
        {QStringLiteral("Game Fee Due"), ViewMode::GameFeeDue},
        {QStringLiteral("Game Fee Paid"), ViewMode::GameFeePaid}};
    return views;
}

// The best of three month changes: the selection on the last shown day, a
// Down key press takes it a week on, past the shown days, and the calendar
// shows the next month.
double monthChangeMs(TfrmZULMain &window)
{
    window.SetViewMode(ViewMode::CalendarMonth);
    scheduler::Scheduler *calendar = window.calendarPanel()->calendar();
    double best = 1e12;
    for (int run = 0; run < 3; ++run) {
        // grab paints the window into a pixmap before it returns, so the calendar is laid out when
        // its last visible day is asked for.
        window.grab();
        const QDate last = calendar->lastVisibleDate();
        // The selection covers one whole day, from midnight to the next midnight. It is painted
        // and its events are handled before the watch starts, which leaves only the key press and
        // its repaint in the figure.
        calendar->setSelection({QDateTime(last, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0))});
        window.grab();
        QCoreApplication::processEvents();
        const Stopwatch watch;
        QTest::keyClick(calendar->currentView(), Qt::Key_Down);
        window.grab();
        best = qMin(best, watch.wallMs());
        // A press that leaves the same days on show would give a very good but meaningless time.
        // The -1 tells the parent to print a text in place of a figure.
        if (calendar->lastVisibleDate() <= last)
            return -1;  // the month did not change
    }
    return best;
}

// "monthchange" and "switch" have branches of their own; the other modes measure a start, and
// "allgames" changes the view before the first paint.
int runChild(const QString &mode, const QString &folder, double parentStartMs)
{
    CreateInstanceLock(QStringLiteral("bench_main"));
    MainUnderTest program(folder);
    if (mode == u"monthchange") {
        TfrmZULMain &window = program.start();
        out << monthChangeMs(window) << '\n';
        return 0;
    }
    if (mode == u"switch") {
        TfrmZULMain &window = program.start();
        window.grab();
        QHash<QString, QPair<double, double>> best;
        // The rounds are the outer loop so that each switch comes from a different view. With the
        // loops exchanged, the second and third run would set the view already shown and win with
        // almost no work.
        for (int run = 0; run < 3; ++run) {
            for (const auto &[name, view] : gameViews()) {
                const Stopwatch watch;
                window.SetViewMode(view);
                window.grab();
                // A view not yet measured starts at 1e12, so its first time always replaces it.
                // Wall and processor minimum are kept apart and may come from different rounds.
                const auto previous = best.value(name, {1e12, 1e12});
                best[name] = {qMin(previous.first, watch.wallMs()), qMin(previous.second, watch.cpuMs())};
            }
        }
        // Goes through the list of views again because a QHash has no fixed order.
        for (const auto &entry : gameViews())
            out << entry.first << '\t' << best[entry.first].first << '\t' << best[entry.first].second << '\n';
        // What painting the window alone costs, inside every switch above.
        QPair<double, double> paint{1e12, 1e12};
        for (int run = 0; run < 3; ++run) {
            const Stopwatch watch;
            window.grab();
            paint = {qMin(paint.first, watch.wallMs()), qMin(paint.second, watch.cpuMs())};
        }
        out << "paint\t" << paint.first << '\t' << paint.second << '\n';
        return 0;
    }
    // From the start of this process: the parent's clock when it started it,
    // and all processor time of the process.
    TfrmZULMain &window = program.start();
    if (mode == u"allgames")
        window.SetViewMode(ViewMode::AllGames);
    // Forces the first paint; the three figures are read only after it.
    window.grab();
    // The parent took its time before launching the process, so creating and loading it are part
    // of the wall time. measureStart reads the fields in this order: wall, processor, memory.
    out << monotonicMs() - parentStartMs << '\t' << processCpuMs() << '\t' << peakMemoryMb() << '\n';
    return window.isReady() ? 0 : 1;
}

// --- the parent --------------------------------------------------------------

QStringList runChildProcess(const QString &settingsFolder, const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child's settings go to the benchmark's folder, so switching off the welcome wizard does
    // not touch the user's own configuration.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder);
    child.setProcessEnvironment(environment);
    // Messages of the child appear in the parent's terminal, while standard output stays free for
    // the figures.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // main reads these by position: 1 the flag, 2 the start time, 3 the mode, 4 the folder. The
    // time is written with three fixed decimals because the default of six significant digits
    // would turn 123456789 ms into 1.23457e+08.
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--child"), QString::number(monotonicMs(), 'f', 3)} + arguments);
    // Waits without a limit, as the default of 30 seconds could cut off a start over a large
    // database.
    child.waitForFinished(-1);
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

struct StartFigures
{
    double wall = 0, cpu = 0, memory = 0;
};

// The best of three starts (peak memory: the largest).
StartFigures measureStart(const QString &root, int games, const QString &mode)
{
    // The times begin high and the memory at 0, so the first run replaces all three.
    StartFigures best{1e12, 1e12, 0};
    for (int run = 0; run < 3; ++run) {
        const QStringList fields =
            runChildProcess(root + QStringLiteral("settings"), {mode, dataFolder(root, games)}).value(0).split(u'\t');
        best.wall = qMin(best.wall, fields.value(0).toDouble());
        best.cpu = qMin(best.cpu, fields.value(1).toDouble());
        best.memory = qMax(best.memory, fields.value(2).toDouble());
    }
    return best;
}

// Schedule starts with today: on 14 December 2026 the condition is GameDate > '2026-12-13'. All
// Games has no condition and gives an empty text, which leaves the query over the whole table.
QString viewWhere(const QString &view)
{
    const QDate today = Clock::today();
    if (view == u"Schedule")
        return QStringLiteral(" WHERE GameDate > '%1'").arg(today.addDays(-1).toString(Qt::ISODate));
    if (view == u"Current Year Games")
        return QStringLiteral(" WHERE GameYear = %1").arg(today.year());
    if (view == u"Game Fee Due")
        return QStringLiteral(" WHERE FeePaid = 0");
    if (view == u"Game Fee Paid")
        return QStringLiteral(" WHERE FeePaid = 1");
    return QString();
}

QString ms(double value)
{
    return QStringLiteral("%1 ms").arg(value, 0, 'f', 1);
}

int runParent(const QString &root, int largest)
{
    // All databases are made before the first measurement, so no filling falls into a timed start.
    for (int games : kSizes)
        ensureSampleDatabase(root, games);
    if (largest > 0)
        ensureSampleDatabase(root, largest);
    measureStart(root, 500, QStringLiteral("month"));  // warms the file cache and fonts

    QHash<int, StartFigures> month;
    QHash<int, StartFigures> allGames;
    for (int games : kSizes) {
        month[games] = measureStart(root, games, QStringLiteral("month"));
        allGames[games] = measureStart(root, games, QStringLiteral("allgames"));
    }

    out << "| Start to first paint | 500 games | 10,000 games | 100,000 games | Ratio 100,000 / 500 | Target |\n"
           "|---|---|---|---|---|---|\n";
    // The sizes written here must be keys filled from kSizes; a missing one would not fail but
    // read as zeros. A ratio of 1.50 means that 100,000 games take half as long again as 500.
    const auto startRow = [&](const char *name, const QHash<int, StartFigures> &figures) {
        out << "| " << name << ", wall | " << ms(figures[500].wall) << " | " << ms(figures[10000].wall) << " | "
            << ms(figures[100000].wall) << " | " << QString::number(figures[100000].wall / figures[500].wall, 'f', 2)
            << " | within 2.0 |\n";
        out << "| " << name << ", processor | " << ms(figures[500].cpu) << " | " << ms(figures[10000].cpu) << " | "
            << ms(figures[100000].cpu) << " | " << QString::number(figures[100000].cpu / figures[500].cpu, 'f', 2)
            << " | |\n";
        out << "| " << name << ", peak memory (VmHWM) | " << QString::number(figures[500].memory, 'f', 1) << " MB | "
            << QString::number(figures[10000].memory, 'f', 1) << " MB | "
            << QString::number(figures[100000].memory, 'f', 1) << " MB | | under 150 MB |\n";
    };
    startRow("Month view", month);
    startRow("All Games view", allGames);

    const QString file = dbengine::Database::filePathFor(dataFolder(root, 100000), QStringLiteral("ZUL"));
    out << "\n| Switch to (100,000 games) | Wall | Processor | sqlite3 | Ratio (wall / sqlite3) | Target |\n"
           "|---|---|---|---|---|---|\n";
    // The child has ended before the first line is handled, so sqlite3 does not compete with it
    // for the machine or the database.
    for (const QString &line : runChildProcess(root + QStringLiteral("settings"),
                                               {QStringLiteral("switch"), dataFolder(root, 100000)})) {
        const QStringList fields = line.split(u'\t');
        const QString view = fields.value(0);
        // Painting has no query behind it, so this row has no sqlite3 time and no ratio.
        if (view == u"paint") {
            out << "| (painting the window alone) | " << ms(fields.value(1).toDouble()) << " | "
                << ms(fields.value(2).toDouble()) << " | | | |\n";
            continue;
        }
        // Takes the conditions of the named view and sorts by date, time and key. A switch of 90
        // ms against 60 ms here gives a ratio of 1.50.
        const double cli = bench::SqliteCliMilliseconds(file, QStringLiteral("SELECT GameKey FROM zul_games") + viewWhere(view)
                                               + QStringLiteral(" ORDER BY GameDate, GameTime, GameKey;"));
        const double wall = fields.value(1).toDouble();
        out << "| " << view << " | " << ms(wall) << " | " << ms(fields.value(2).toDouble()) << " | " << ms(cli) << " | "
            << QString::number(wall / cli, 'f', 2) << " | within 2.0 |\n";
    }

    // The month change is measured at 100,000 games in any case, and at the extra size when one
    // was given.
    QList<int> larger{100000};
    if (largest > 0) {
        larger << largest;
        const StartFigures monthStart = measureStart(root, largest, QStringLiteral("month"));
        const StartFigures allStart = measureStart(root, largest, QStringLiteral("allgames"));
        // The English locale is named so that 250000 is printed as 250,000 whatever the system's
        // language.
        out << "\n| Start to first paint, " << QLocale(QLocale::English).toString(largest)
            << " games | Wall | Processor | Peak memory |\n|---|---|---|---|\n"
            << "| Month view | " << ms(monthStart.wall) << " | " << ms(monthStart.cpu) << " | "
            << QString::number(monthStart.memory, 'f', 1) << " MB |\n"
            << "| All Games view | " << ms(allStart.wall) << " | " << ms(allStart.cpu) << " | "
            << QString::number(allStart.memory, 'f', 1) << " MB |\n";
    }
    out << "\n| Month change, key press to the next month painted | Best of three | Target |\n|---|---|---|\n";
    for (int games : std::as_const(larger)) {
        const double change =
            runChildProcess(root + QStringLiteral("settings"), {QStringLiteral("monthchange"), dataFolder(root, games)})
                .value(0)
                .toDouble();
        out << "| " << QLocale(QLocale::English).toString(games) << " games | "
            << (change < 0 ? QStringLiteral("the month did not change") : ms(change)) << " | under 30 ms |\n";
    }
    out.flush();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform when the application object is made, so this has to come first; it
    // replaces a value set by the user.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == u"--child")
        return runChild(arguments.value(3), arguments.value(4), arguments.value(2).toDouble());
    // Made absolute and ended with a slash, because the folder names are appended to it directly.
    // "bench" in /home/x becomes "/home/x/bench/".
    const QString root = QDir(arguments.size() > 1 ? arguments.value(1) : QDir::tempPath() + QStringLiteral("/zul_bench_main"))
                             .absolutePath()
        + u'/';
    QDir().mkpath(root + QStringLiteral("settings"));
    // A missing or unreadable second argument becomes 0, which means no extra size.
    return runParent(root, arguments.value(2).toInt());
}
