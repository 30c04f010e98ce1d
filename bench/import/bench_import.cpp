// The import of a 5,000-event calendar file (read, compared with the games
// and written with its links in one transaction) against appending the same
// 5,000 games through the engine's record appender, in the same run.
#include "database/table_definitions.h"
#include "main/editors/game_derived.h"
#include "main/import/import_file.h"
#include "main/import/import_plan.h"
#include "main/import/import_writer.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/query.h"
#include "platform/dbengine/record_appender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

// The schedule holds this many events, and both databases must end up with exactly this many
// games, or main stops the benchmark.
constexpr int kEvents = 5000;
constexpr int kVenues = 40;
// FreshDatabase stores this sport in zul_sports and main hands the same string to PlanImport, so
// the two must stay equal.
const QString kSport = QStringLiteral("Soccer");

// The number wraps at kVenues, so events 3 and 43 both take place at "Field 3". FreshDatabase
// takes its location rows from here as well, which keeps the names in the file and in the table
// the same.
QString Venue(int i)
{
    return QStringLiteral("Field %1").arg(i % kVenues);
}

// A service's schedule: games every few hours over the years, with zones,
// folded descriptions and escaped texts.
QByteArray Schedule()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Assigner//Bench//EN\r\n";
    const QDateTime first(QDate(2024, 1, 6), QTime(9, 0));
    for (int i = 0; i < kEvents; ++i) {
        // Steps of five elapsed hours from 6 January 2024, 09:00: event 37 is 185 hours later, on
        // 14 January at 02:00. The last event falls in November 2026, so the games span three
        // calendar years.
        const QDateTime start = first.addSecs(qint64(i) * 5 * 3600);
        // The index makes each UID unique, and the remainders vary the other texts. Event 37 is
        // U15, Team 6 vs Team 8, at Field 37 with a fee of $67.00. Doubled backslashes put
        // iCalendar's own escapes into the file, and the line that begins with a space continues
        // the description above it.
        text += "BEGIN:VEVENT\r\nUID:assignment-" + QByteArray::number(i) + "@assigner.example\r\n"
                "DTSTAMP:20270101T000000Z\r\nDTSTART;TZID=America/New_York:"
                + start.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1() + "\r\nDURATION:PT1H30M\r\n"
                "SUMMARY:U" + QByteArray::number(8 + i % 10) + " Boys: Team " + QByteArray::number(i % 31)
                + " vs Team " + QByteArray::number(i % 29) + "\r\nLOCATION:" + Venue(i).toLatin1()
                + "\\, 12 Main St\\, Springfield\\, IL 62701\r\nDESCRIPTION:Position: Referee\\nFee: $"
                + QByteArray::number(30 + i % 40) + ".00\\nArrive 30 minutes early\\; bring both shirts and the\r\n"
                " match report\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// Gives an open database with one sport, kVenues locations and no games added. The file name is
// the same each time, so every call needs a folder of its own, which must already exist. The
// caller owns the result.
std::unique_ptr<dbengine::Database> FreshDatabase(const QString &folder)
{
    auto db = std::make_unique<dbengine::Database>(folder, QStringLiteral("ZUL"));
    db->open();
    zul::CreateDefinedTables(*db);
    dbengine::Query insert(*db);
    insert.setSql(QStringLiteral("INSERT INTO zul_sports (SportName) VALUES (:name)"));
    insert.bindValue(QStringLiteral("name"), kSport);
    insert.execute();
    insert.setSql(QStringLiteral("INSERT INTO zul_locations (Location, City, State, Country, Distance) "
                                 "VALUES (:name, 'Springfield', 'IL', 'US', 12)"));
    // The statement is set once, and only the name is bound anew for each of the rows.
    for (int i = 0; i < kVenues; ++i) {
        insert.bindValue(QStringLiteral("name"), Venue(i));
        insert.execute();
    }
    return db;
}

// User and system time of the whole process since its start, so only the difference between two
// calls means anything.
double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// How long this (single-threaded) program has waited, ready to run, for a
// core: the second figure of the kernel's schedstat, in ns. 0 where the
// kernel does not keep it.
double RunQueueMs()
{
    QFile stat(QStringLiteral("/proc/self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // A content of "812000000 3500000 42" gives 3.5 ms. With fewer than two figures the result is
    // 0, as when the file cannot be opened.
    const QList<QByteArray> figures = stat.readAll().simplified().split(' ');
    return figures.size() >= 2 ? figures[1].toDouble() / 1e6 : 0;
}

// What neither the processor nor the queue accounts for is blocked time: 100 ms of wall time with
// 60 on the processor and 5 queued leaves 35 blocked.
struct Timing
{
    double wallMs = 0;
    double cpuMs = 0;
    double queuedMs = 0; // of the wall time, waiting for a core

    Timing operator+(const Timing &other) const
    {
        return {wallMs + other.wallMs, cpuMs + other.cpuMs, queuedMs + other.queuedMs};
    }
};

Timing Measure(const std::function<void()> &work)
{
    QElapsedTimer wall;
    // The two counters are read before the clock starts, so reading them adds nothing to the wall
    // time.
    const double cpu = CpuMs();
    const double queued = RunQueueMs();
    wall.start();
    work();
    // A braced list is evaluated from left to right, so the wall clock is read first, before the
    // closing calls that open and parse the schedstat file.
    return {double(wall.nsecsElapsed()) / 1e6, CpuMs() - cpu, RunQueueMs() - queued};
}

// The same games through the appender: the fields the import writes, the
// derived ones computed as the game editor computes them.
void AppendGames(dbengine::Database &db, const QList<zul::PlannedGame> &games)
{
    dbengine::Cursor cursor(db);
    cursor.setTableName(QStringLiteral("zul_games"));
    cursor.open();
    // The field numbers are looked up once, on the open cursor, so the loop does no search by name
    // for each of its 5,000 rows.
    const auto at = [&](const char *field) { return cursor.fieldIndex(QString::fromLatin1(field)); };
    const int date = at("GameDate"), year = at("GameYear"), time = at("GameTime"), duration = at("Duration"),
              location = at("Location"), miles = at("LocationMiles"), sport = at("Sport"), position = at("Position"),
              home = at("Home"), visitor = at("Visitor"), fee = at("FeeAmount"), paid = at("FeePaid"),
              contracted = at("Contracted"), notes = at("Notes"), start = at("StartTime"), end = at("EndTime"),
              description = at("Description"), type = at("Type"), options = at("Options"), org = at("OrgName"),
              assoc = at("AssocName"), homeScore = at("HomeScore"), visitorScore = at("VisitorScore");
    dbengine::RecordAppender appender(cursor);
    for (const zul::PlannedGame &game : games) {
        const zul::ImportedEvent &e = game.event;
        // Every row is bracketed by start and post, while finish is called once, after the last
        // row.
        appender.start();
        appender.setValue(date, e.date);
        appender.setValue(year, e.date.year());
        appender.setValue(time, e.time);
        appender.setValue(duration, e.duration);
        appender.setValue(location, game.location);
        // The same figure as the Distance that FreshDatabase gives every location.
        appender.setValue(miles, 12);
        appender.setValue(sport, game.sport);
        appender.setValue(position, e.position);
        appender.setValue(home, e.home);
        appender.setValue(visitor, e.visitor);
        // An event may carry no fee, and its game then gets 0.
        appender.setValue(fee, e.fee.value_or(0.0));
        appender.setValue(paid, false);
        appender.setValue(contracted, false);
        appender.setValue(notes, e.notes);
        appender.setValue(start, zul::GameStartTime(e.date, e.time));
        appender.setValue(end, zul::GameEndTime(e.date, e.time, e.duration));
        appender.setValue(description, zul::GameDescription(game.sport, QString(), e.position));
        appender.setValue(type, 0);
        appender.setValue(options, 0);
        appender.setValue(org, QString());
        appender.setValue(assoc, QString());
        appender.setValue(homeScore, 0);
        appender.setValue(visitorScore, 0);
        appender.post();
    }
    appender.finish();
}

int Count(dbengine::Database &db, const QString &table)
{
    dbengine::Query query(db);
    // A table name cannot be a bound parameter, so it is put into the text; pass only fixed names.
    // A count without grouping always yields one row, even for an empty table.
    query.setSql(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    query.open();
    return query.value(0).toInt();
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the first local time is worked out: Schedule formats local times and labels
    // them America/New_York, so in another zone the two would disagree.
    qputenv("TZ", "America/New_York");
    QCoreApplication app(argc, argv);
    // Deletes the folder and all in it when main returns. The databases live inside the loop below
    // and are gone by then.
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("schedule.ics"));
    {
        // The block closes the file, and so flushes it, before its size is taken and the import
        // reads it.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(Schedule()) < 0)
            return 1;
    }
    std::printf("%d events, file of %.1f KB\n", kEvents, QFile(file).size() / 1024.0);
    std::printf("Times in ms: wall / processor (user + system) / waiting for a core; the rest of the wall time\n"
                "is time blocked (the disk's syncs).\n\n"
                "run | read | compare | write | import | appender | import / appender (wall, processor) | "
                "write / appender (wall, processor)\n");
    const auto print = [](const Timing &t) { std::printf(" | %.1f / %.1f / %.1f", t.wallMs, t.cpuMs, t.queuedMs); };
    for (int run = 1; run <= 3; ++run) {
        // New folders for each run, so that no run meets the games of the one before.
        const QString importFolder = work.filePath(QStringLiteral("import%1").arg(run));
        const QString appendFolder = work.filePath(QStringLiteral("append%1").arg(run));
        QDir().mkpath(importFolder);
        QDir().mkpath(appendFolder);
        auto importDb = FreshDatabase(importFolder);
        auto appendDb = FreshDatabase(appendFolder);

        // Declared outside the timed lambdas because each step feeds the next: the events go into
        // the plan, and the plan into both the import and the appender.
        zul::ImportFile read;
        zul::ImportPlan plan;
        zul::ImportReport report;
        const Timing reading = Measure([&] { read = zul::ReadImportFile(file); });
        const Timing comparing = Measure(
            [&] { plan = zul::PlanImport(*importDb, QStringLiteral("Assigner"), read.events, {kSport, QString(), 60}); });
        const Timing writing = Measure([&] { report = zul::WriteImport(*importDb, plan); });
        // Takes the games already planned, so reading and comparing are not part of the appender's
        // time.
        const Timing appended = Measure([&] { AppendGames(*appendDb, plan.games); });
        // Times of an incomplete run would not be comparable, so a failure or a wrong count on
        // either side ends the program with 1.
        if (!report.ok() || report.added != kEvents || Count(*appendDb, QStringLiteral("zul_games")) != kEvents) {
            std::printf("the import or the append did not write every game: %s\n", qPrintable(report.text()));
            return 1;
        }
        const Timing imported = reading + comparing + writing;
        std::printf("%d", run);
        for (const Timing &step : {reading, comparing, writing, imported, appended})
            print(step);
        // Above 1 the import is the slower: 300 ms against 200 ms prints 1.50. The ratios are only
        // reported and do not affect the exit code.
        std::printf(" | %.2f, %.2f | %.2f, %.2f\n", imported.wallMs / appended.wallMs, imported.cpuMs / appended.cpuMs,
                    writing.wallMs / appended.wallMs, writing.cpuMs / appended.cpuMs);
    }
    return 0;
}
