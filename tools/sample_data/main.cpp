// Fills a database with the sample official's history.
//
//   zul_sample_data [--seasons N] [--games N] [--last-year Y] [--seed S]
//                   <data folder> [database name]
//
// The database is the file the programs open for that data folder and
// database name (by default the configured one); it is created with the
// tables when missing. A database that already holds records is left alone.

#include "tools/sample_data/sample_data.h"

#include "database/table_definitions.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/path_ops.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <limits>
#include <optional>

using namespace zul;

namespace {

// A whole number from `lowest` to `highest` from an option, or nothing.
std::optional<int> numberOption(const QCommandLineParser &parser, const QCommandLineOption &option, int lowest,
                                int highest = std::numeric_limits<int>::max())
{
    // An option left out yields its default text, which passes through the same checks. Text that
    // is no number, or one too large for an int such as 3000000000, clears ok.
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// True when any table of the data model in the database has a record.
bool holdsRecords(dbengine::Database &db)
{
    for (const QString &table : TableDefinitionNames()) {
        // A new database has none of the tables yet, and counting in a missing one would fail; it
        // therefore counts as empty.
        if (!db.tableExists(table))
            continue;
        dbengine::Query query(db);
        // A table name cannot be a bound value in SQL, so it goes into the text as a quoted
        // identifier.
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(dbengine::QuoteIdentifier(table)));
        query.open();
        // COUNT(*) returns one row even for an empty table, so there is a value to read. The first
        // table with a record settles the answer.
        if (query.value(0).toInt() > 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    InitCommonVars();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills a new database with the history of a made-up official: sports, venues, games with "
                       "fees, expenses and sanctions."));
    parser.addHelpOption();
    // The limit in the help text and the check below use the same constant, and the default comes
    // from SampleDataOptions, so changing either there keeps the help right.
    const QCommandLineOption seasons(QStringLiteral("seasons"),
                                     QStringLiteral("Calendar years of games, 1 to %1 (default %2).")
                                         .arg(sample::MostSeasons)
                                         .arg(sample::SampleDataOptions().seasons),
                                     QStringLiteral("N"), QString::number(sample::SampleDataOptions().seasons));
    // The 0 stands for "not given" and is passed on as it is; that is why numberOption accepts 0
    // for this option and for the year.
    const QCommandLineOption games(QStringLiteral("games"),
                                   QStringLiteral("Games in all (default: about 120 a season)."), QStringLiteral("N"),
                                   QStringLiteral("0"));
    const QCommandLineOption lastYear(QStringLiteral("last-year"),
                                      QStringLiteral("Year of the last season (default: this year)."),
                                      QStringLiteral("Y"), QStringLiteral("0"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the made-up data (same seed, same data)."),
                                  QStringLiteral("S"), QString::number(sample::SampleDataOptions().seed));
    parser.addOptions({seasons, games, lastYear, seed});
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The data folder."));
    parser.addPositionalArgument(QStringLiteral("name"),
                                 QStringLiteral("The database name (default: the configured one)."), QStringLiteral("[name]"));
    // Ends the program by itself for --help or an unknown option, so the code below sees only
    // known options.
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    const std::optional<int> seasonCount = numberOption(parser, seasons, 1, sample::MostSeasons);
    const std::optional<int> gameCount = numberOption(parser, games, 0);
    const std::optional<int> year = numberOption(parser, lastYear, 0);
    bool seedOk = false;
    // The seed is unsigned and may exceed the range of int, so it does not go through
    // numberOption. A negative number is refused.
    const unsigned seedValue = parser.value(seed).toUInt(&seedOk);
    // All values are read before this one test, so any bad input leads to the same message with
    // the help and exit code 2; later failures return 1.
    if (arguments.isEmpty() || arguments.size() > 2 || !seasonCount || !gameCount || !year || !seedOk) {
        err << "Give a data folder, at most one database name, and whole numbers for the options "
               "(--seasons from 1 to " << sample::MostSeasons << ").\n\n"
            << parser.helpText();
        return 2;
    }
    // value(1) gives an empty string when there is no second argument, where at(1) would be out of
    // range. The configuration is read only in that case.
    QString name = arguments.value(1);
    if (name.isEmpty()) {
        ReadConfiguration();
        name = Config().DatabaseName;
    }

    const QString folder = AddTrailingSeparator(QDir(arguments.first()).absolutePath(), QLatin1Char('/'));
    // Creates missing parent folders too, and succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        err << "Unable to create the data folder " << QDir::toNativeSeparators(folder) << "\n";
        return 1;
    }
    try {
        dbengine::Database db(folder, name);
        db.open();
        // Must stand between opening and filling: the tables can be counted only in an open
        // database, and FillSampleData must not add to someone's records.
        if (holdsRecords(db)) {
            err << "The database " << QDir::toNativeSeparators(db.filePath())
                << " already holds records; sample data goes only into a new or empty database.\n";
            return 1;
        }
        // Started after the check for records, so the time shown covers the filling alone.
        QElapsedTimer timer;
        timer.start();
        // The values go in by position: seasons, games, last year, seed. The optionals can be read
        // here because the test above has returned if one was empty.
        const sample::SampleDataSummary summary =
            sample::FillSampleData(db, {*seasonCount, *gameCount, *year, seedValue});
        out << "Filled " << QDir::toNativeSeparators(db.filePath()) << " in "
            << QString::number(double(timer.elapsed()) / 1000.0, 'f', 2) << " s: " << summary.sports << " sports, "
            << summary.locations << " locations, " << summary.games << " games, " << summary.expenses << " expenses, "
            << summary.sanctions << " sanctions\n";
    } catch (const dbengine::EngineError &error) {
        // Catches engine errors from opening, counting and filling alike. The database object has
        // already been destroyed at this point, as it belongs to the try block.
        err << "Unable to fill the database: " << error.message() << "\n";
        return 1;
    }
    return 0;
}
