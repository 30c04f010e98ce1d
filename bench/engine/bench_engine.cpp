// Benchmark of the engine layer against a plain sqlite3 program on the same
// file. `bench_engine run FOLDER` runs every measurement three times, each in
// a fresh process, and prints the results as Markdown. The other modes are
// those processes; each prints "seconds=... peak_kb=... values=...":
//   create FOLDER    an empty database with the tables of the data model
//   append FOLDER    append the sample games through a cursor, one transaction
//   first50 FOLDER   open the database and a cursor on zul_games in index
//                    order and read every field of the first 50 records
//   walk FOLDER      open the same way and read every field of every record
//   edit FOLDER      open the same way and, in one transaction, edit, post
//                    and move to the next record for every record, writing
//                    its notes (against bench_plain's prepared UPDATE loop)

#include "bench/engine/game_generator.h"
#include "database/table_definitions.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

// bench_plain.cpp holds the same count, and the two must change together: the append ratio divides
// the times of both programs, so unequal counts would compare unequal work. The words "append
// 100,000 records" in runAll are fixed text and do not follow this constant.
constexpr int gameCount = 100000;
// An odd count gives median a true middle run: with 3 samples it takes index 3 / 2 = 1 of the
// sorted list.
constexpr int repetitions = 3;
const QString databaseName = QStringLiteral("ZUL");

// Adds user and system time since the process started. Seconds and microseconds are summed apart,
// so no carry is needed: 1 s 700,000 us of user time and 0 s 500,000 us of system time give 1 +
// 1.2 = 2.2. One reading means little here; runChild takes the difference of two.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Takes the kernel's high-water mark of resident memory, which covers the whole process including
// Qt, not just the cursor. A line such as "VmHWM:   51200 kB" gives 51200. The result is 0 where
// the file can't be opened or has no such line.
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+)")).match(text);
    return match.hasMatch() ? match.captured(1).toLong() : 0;
}

// Turns empty text into an invalid QVariant, the counterpart of bindText in bench_plain, which
// binds NULL for the same strings. Both must treat empty text alike, or the two databases would
// hold different amounts of data.
QVariant textOrNull(const std::string &text)
{
    return text.empty() ? QVariant() : QVariant(QString::fromStdString(text));
}

// A bulk append resolves its field names once, as an import does.
long appendGames(dbengine::Database &db)
{
    dbengine::Cursor games(db);
    games.setTableName(QStringLiteral("zul_games"));
    games.open();
    // The indexes found here serve every pass of the loop below. Looking the 30 names up inside it
    // would add three million lookups to the measured time for 100,000 games.
    const auto field = [&games](const char *name) { return games.fieldIndex(QString::fromLatin1(name)); };
    const int gameDate = field("GameDate"), gameYear = field("GameYear"), gameTime = field("GameTime"),
              duration = field("Duration"), location = field("Location"), locationMiles = field("LocationMiles"),
              division = field("Division"), sport = field("Sport"), orgName = field("OrgName"),
              assocName = field("AssocName"), category = field("Category"), gameNumber = field("GameNumber"),
              position = field("Position"), home = field("Home"), homeColor = field("HomeColor"),
              homeScore = field("HomeScore"), visitor = field("Visitor"), visitorColor = field("VisitorColor"),
              visitorScore = field("VisitorScore"), contracted = field("Contracted"),
              contractDate = field("ContractDate"), feeAmount = field("FeeAmount"), feePaid = field("FeePaid"),
              feePaidDate = field("FeePaidDate"), notes = field("Notes"), startTime = field("StartTime"),
              endTime = field("EndTime"), description = field("Description"), type = field("Type"),
              options = field("Options");
    // Opened after the name lookups and committed once after the last record, so the loop runs as
    // a single transaction, like the BEGIN and COMMIT around the plain program's inserts. A
    // transaction for each record would measure commits instead of appends.
    dbengine::Transaction transaction(db);
    for (int n = 1; n <= gameCount; ++n) {
        const bench::GameRow game = bench::makeGame(n);
        const QDate date(game.year, game.month, game.day);
        const QTime start(game.hour, game.minute);
        games.append();
        games.setValue(gameDate, date);
        games.setValue(gameYear, game.gameYear);
        games.setValue(gameTime, start);
        games.setValue(duration, game.duration);
        games.setValue(location, textOrNull(game.location));
        games.setValue(locationMiles, game.locationMiles);
        games.setValue(division, textOrNull(game.division));
        games.setValue(sport, textOrNull(game.sport));
        games.setValue(orgName, textOrNull(game.orgName));
        games.setValue(assocName, textOrNull(game.assocName));
        games.setValue(category, textOrNull(game.category));
        games.setValue(gameNumber, textOrNull(game.gameNumber));
        games.setValue(position, textOrNull(game.position));
        games.setValue(home, textOrNull(game.home));
        games.setValue(homeColor, textOrNull(game.homeColor));
        games.setValue(homeScore, game.homeScore);
        games.setValue(visitor, textOrNull(game.visitor));
        games.setValue(visitorColor, textOrNull(game.visitorColor));
        games.setValue(visitorScore, game.visitorScore);
        games.setValue(contracted, game.contracted);
        // The generator fills contractDate only for contracted games and then with the game's own
        // date, so testing the text is enough and the QDate already built can be reused. Otherwise
        // the field is not set at all. The paid date below works the same way.
        if (!game.contractDate.empty())
            games.setValue(contractDate, date);
        games.setValue(feeAmount, game.feeAmount);
        games.setValue(feePaid, game.feePaid);
        if (!game.feePaidDate.empty())
            games.setValue(feePaidDate, date);
        games.setValue(notes, textOrNull(game.notes));
        games.setValue(startTime, QDateTime(date, start));
        // Start and end share one date because the generated end never passes midnight; the latest
        // is 21:30.
        games.setValue(endTime, QDateTime(date, QTime(game.endHour, game.endMinute)));
        games.setValue(description, textOrNull(game.description));
        games.setValue(type, game.type);
        games.setValue(options, game.options);
        games.post();
    }
    transaction.commit();
    // For this mode the printed values figure is the number of records, whereas the reading modes
    // report a count of field values.
    return gameCount;
}

// Walks the cursor from its first record and counts the fields that hold a valid value, so nulls
// are read but not counted. A negative limit means no limit; with 50, the loop ends once 50
// records are read, or sooner at the end of the table. The count lets the report set the engine's
// walk beside the plain program's.
long readGames(dbengine::Database &db, int limit)
{
    dbengine::Cursor games(db);
    games.setTableName(QStringLiteral("zul_games"));
    games.open();
    long values = 0;
    int rows = 0;
    for (games.first(); !games.eof() && (limit < 0 || rows < limit); games.next()) {
        ++rows;
        for (int i = 0; i < games.fieldCount(); ++i) {
            if (games.value(i).isValid())
                ++values;
        }
    }
    return values;
}

// Reads each record in full before changing it, so the cost includes the same field reads as the
// walk. The count therefore reflects the values before the edit: a game without notes adds nothing
// for that field, even though "edited" is written to it a moment later.
long editGames(dbengine::Database &db)
{
    dbengine::Cursor games(db);
    games.setTableName(QStringLiteral("zul_games"));
    games.open();
    const int notes = games.fieldIndex(QStringLiteral("Notes"));
    const QString edited = QStringLiteral("edited");
    long values = 0;
    // One transaction spans the whole loop, matching updateGames in bench_plain; the ratio of the
    // two would otherwise include a different number of commits.
    dbengine::Transaction transaction(db);
    for (games.first(); !games.eof(); games.next()) {
        for (int i = 0; i < games.fieldCount(); ++i) {
            if (games.value(i).isValid())
                ++values;
        }
        // The order within a pass matters: edit opens the record for change, setValue alters it,
        // post writes it, and only then does the loop's next move on.
        games.edit();
        games.setValue(notes, edited);
        games.post();
    }
    transaction.commit();
    return values;
}

int runChild(const QString &mode, const QString &folder)
{
    // Both clocks start before the Database object exists, so the figures include opening the file
    // as well as the work. Process start-up and the creation of the application object come
    // earlier and are left out of the differences.
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuSeconds();
    dbengine::Database db(folder, databaseName);
    long values = 0;
    try {
        // An unknown mode is noticed only after the file has been opened; it returns 1 without
        // printing a result. An EngineError from opening or from the work returns 2, and measure
        // stops the benchmark on either code.
        db.open();
        if (mode == QLatin1String("create"))
            zul::CreateDefinedTables(db);
        else if (mode == QLatin1String("append"))
            values = appendGames(db);
        else if (mode == QLatin1String("first50"))
            values = readGames(db, 50);
        else if (mode == QLatin1String("walk"))
            values = readGames(db, -1);
        else if (mode == QLatin1String("edit"))
            values = editGames(db);
        else
            return 1;
    } catch (const dbengine::EngineError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    // The parent reads this line back with a regular expression in measure, which also reads
    // bench_plain's output. Names, order and spacing must stay the same in all three places.
    std::printf("seconds=%.6f cpu=%.6f peak_kb=%ld values=%ld\n", double(timer.nsecsElapsed()) / 1e9,
                cpuSeconds() - cpuStart, peakKilobytes(), values);
    return 0;
}

// The figures of one child process, kept together so that a chosen run brings its own wall time
// and memory with it.
struct Sample
{
    double seconds = 0;
    double cpu = 0;
    long peakKb = 0;
    long values = 0;
};

// Runs one measurement in a new process and waits for it, so runs follow one another and never
// compete for the processor. The fresh process also makes the peak memory belong to this one job,
// since a high-water mark doesn't fall again within a process.
Sample measure(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The -1 removes the default timeout, which a long run could exceed. A failed start or a
    // non-zero exit code ends the whole benchmark with code 3, so no report is printed from
    // partial results.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
                     process.readAllStandardError().constData());
        std::exit(3);
    }
    const QString out = QString::fromLatin1(process.readAllStandardOutput());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("seconds=([0-9.]+) cpu=([0-9.]+) peak_kb=(\\d+) values=(\\d+)"))
            .match(out);
    return Sample{match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toLong(),
                  match.captured(4).toLong()};
}

// The run of median processor time.
Sample median(QList<Sample> samples)
{
    // Sorts by processor time alone and returns the whole middle run: times of 2.1, 1.9 and 2.0
    // sort to 1.9, 2.0, 2.1, and index 1 gives 2.0. Its wall time and peak memory come along and
    // need not be medians themselves. The list is taken by value, so the caller's order stays. It
    // must not be empty.
    std::sort(samples.begin(), samples.end(), [](const Sample &a, const Sample &b) { return a.cpu < b.cpu; });
    return samples.at(samples.size() / 2);
}

QString cpuModel()
{
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly)) {
        // The dot doesn't match a line break, so the capture ends with the line, and the first
        // processor listed speaks for the machine. Where no "model name" line exists, the
        // architecture name is returned instead.
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("model name\\s*:\\s*(.*)"))
                                                  .match(QString::fromLatin1(info.readAll()));
        if (match.hasMatch())
            return match.captured(1).trimmed();
    }
    return QSysInfo::currentCpuArchitecture();
}

// Collects one sample per measurement in each round, then prints the table from the medians.
// Alternating engine and plain runs within a round spreads slow changes in the machine's load over
// both sides. The order inside a round is fixed by the data: create, append, read, and edit last.
int runAll(const QString &workFolder)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString plain = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_plain"));
    const QString engineFolder = QDir(workFolder).filePath(QStringLiteral("engine"));
    const QString plainFolder = QDir(workFolder).filePath(QStringLiteral("plain"));
    const QString engineFile = dbengine::Database::filePathFor(engineFolder, databaseName);
    const QString plainFile = dbengine::Database::filePathFor(plainFolder, databaseName);

    QList<Sample> engineAppend, plainInsert, engineFirst, plainFirst, engineWalk, plainWalk, engineEdit, plainUpdate;
    for (int round = 0; round < repetitions; ++round) {
        // Each round starts from empty folders, because the previous one left filled and edited
        // databases behind. The plain program's database is created by the engine too, which gives
        // both the same tables and indexes.
        for (const QString &folder : {engineFolder, plainFolder}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            measure(self, {QStringLiteral("create"), folder});
        }
        engineAppend << measure(self, {QStringLiteral("append"), engineFolder});
        plainInsert << measure(plain, {QStringLiteral("insert"), plainFile});
        engineFirst << measure(self, {QStringLiteral("first50"), engineFolder});
        // The plain program reads the engine's own file here and in the walk, so both sides see
        // the same pages and layout. Only the writing modes use plainFile, which keeps plain
        // inserts and updates out of the engine's database.
        plainFirst << measure(plain, {QStringLiteral("first50"), engineFile});
        engineWalk << measure(self, {QStringLiteral("walk"), engineFolder});
        plainWalk << measure(plain, {QStringLiteral("walk"), engineFile});
        // Edits come after the reads because they overwrite the notes of every game; run earlier,
        // they would change what the walks read and count.
        engineEdit << measure(self, {QStringLiteral("edit"), engineFolder});
        plainUpdate << measure(plain, {QStringLiteral("update"), plainFile});
    }

    // One row of the table. limit is the highest ratio of engine to plain processor time that
    // still meets the goal.
    struct Line
    {
        const char *what;
        Sample engine;
        Sample plain;
        double limit;
    };
    const QList<Line> lines = {
        {"open a cursor on zul_games in index order, read the first 50 records", median(engineFirst),
         median(plainFirst), 3.0},
        {"walk every record, reading every field", median(engineWalk), median(plainWalk), 1.5},
        {"append 100,000 records in one transaction", median(engineAppend), median(plainInsert), 1.5},
        {"edit, post and next over every record in one transaction, writing one field", median(engineEdit),
         median(plainUpdate), 2.0},
    };
    QTextStream out(stdout);
    out << "## Engine layer (`bench/engine`, `build/bench/bench_engine run FOLDER`)\n\n"
        << "A cursor of the engine against a plain program on the sqlite3 C API (`bench_plain`), on the same "
           "file in the same run. Goals: the first 50 records within 3x, the walk within 1.5x, the bulk append "
           "within 1.5x of the plain program, an edit/post/next loop over every record within 2x of the plain "
           "program's walk with a prepared UPDATE, peak memory of the walk under 60 MB. The bulk append "
           "resolves its field names once, as an import does.\n\n"
        << "Machine: " << cpuModel() << ", " << QThread::idealThreadCount() << " cores, "
        << QSysInfo::prettyProductName() << ", kernel " << QSysInfo::kernelVersion() << ", SQLite "
        << dbengine::Database::engineVersion() << "  \n"
        << "Date: " << QDateTime::currentDateTimeUtc().toString(Qt::ISODate) << "  \n"
        << "Data: " << gameCount << " games (bench/engine/game_generator.h), database file of "
        << QString::number(double(QFile(engineFile).size()) / (1024.0 * 1024.0), 'f', 1) << " MB  \n"
        << "Each figure is the run of median processor time out of " << repetitions
        << " runs, each run in a process of its own, covering opening the file and the work. The goals are "
           "judged on processor time (user + system): on this shared machine the wall-clock time mostly "
           "measures waiting for a core, and is shown beside it.\n\n"
        << "| Work | Engine CPU (s) | Plain CPU (s) | Ratio | Goal | Met | Engine wall (s) | Plain wall (s) |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    bool allMet = true;
    for (const Line &line : lines) {
        // Above 1 the engine is slower: 0.75 s against 0.5 s gives 1.5, which meets a limit of 1.5
        // because the comparison includes equality. One missed goal is enough to clear allMet for
        // good.
        const double ratio = line.engine.cpu / line.plain.cpu;
        const bool met = ratio <= line.limit;
        allMet = allMet && met;
        out << "| " << line.what << " | " << QString::number(line.engine.cpu, 'f', 3) << " | "
            << QString::number(line.plain.cpu, 'f', 3) << " | " << QString::number(ratio, 'f', 2) << " | <= "
            << line.limit << "x | " << (met ? "yes" : "no") << " | " << QString::number(line.engine.seconds, 'f', 3)
            << " | " << QString::number(line.plain.seconds, 'f', 3) << " |\n";
    }
    // This is the peak of the walk with median processor time, not the largest peak seen. VmHWM
    // counts in units of 1024 bytes, so 60 MB is 60 * 1024 = 61440, and reaching exactly that
    // misses the goal.
    const Sample walk = median(engineWalk);
    const bool memoryMet = walk.peakKb < 60 * 1024;
    allMet = allMet && memoryMet;
    out << "\nPeak memory (VmHWM) of the process that opened the cursor and walked it once: "
        << QString::number(double(walk.peakKb) / 1024.0, 'f', 1) << " MB (goal: under 60 MB, "
        << (memoryMet ? "met" : "not met") << "); the plain program's walk: "
        << QString::number(double(median(plainWalk).peakKb) / 1024.0, 'f', 1) << " MB.  \n"
        << "Values read per walk: engine " << walk.values << ", plain " << median(plainWalk).values << ".\n";
    out.flush();
    // Code 4 tells a script that every run worked but a goal was missed, as distinct from 3 for a
    // failed child process.
    return allMet ? 0 : 4;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name, which leaves exactly a mode and a folder. The children started by
    // runAll come through here as well, with their own mode in place of "run".
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: bench_engine run|create|append|first50|walk|edit FOLDER\n");
        return 1;
    }
    if (arguments.first() == QLatin1String("run"))
        return runAll(arguments.at(1));
    return runChild(arguments.first(), arguments.at(1));
}
