/*
 * Fills real database files with made-up records and checks them with SQL, and runs the command
 * line program as a separate process. One database, filled once with the default options, is
 * shared by the tests that only read; tests that need other options or a second fill make their
 * own file in the same temporary folder. Fills inside this process take today from a fixed clock,
 * so the expected years, ranges and counts hold on whatever day the tests run. Two helpers carry
 * most checks: one reads a single value, the other turns a whole database into text for
 * comparison.
 */
#include "tools/sample_data/sample_data.h"

#include "database/table_definitions.h"
#include "foundation/clock.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace zul;
using sample::SampleDataOptions;

Q_DECLARE_METATYPE(zul::sample::SampleDataOptions)

namespace {

// The expected values below are worked out from this date: three seasons ending in 2026 start in
// 2024, and 42 days later is 25 January 2027. Changing it means recomputing them.
const QDate Today(2026, 12, 14);

// The first value of a statement's result; ":Today" stands for today.
QVariant scalar(dbengine::Database &db, const QString &sql, const QDate &today = Today)
{
    dbengine::Query query(db);
    query.setSql(sql);
    // Bound for statements that never mention :Today as well, so callers need not tell the two
    // kinds apart.
    query.bindValue(QStringLiteral("Today"), today);
    query.open();
    // Read without testing for an empty result: the callers pass COUNT, MIN or MAX without
    // grouping, which give exactly one row even over an empty table.
    return query.value(0);
}

// Every table's rows in key order, one text per row.
QStringList dump(dbengine::Database &db)
{
    // Two dumps are equal only when the tables hold the same rows with the same keys, so comparing
    // them also catches a changed key or a row moved to another table.
    QStringList rows;
    for (const QString &table : TableDefinitionNames()) {
        dbengine::Query query(db);
        // Without a fixed order the engine could return equal tables in different orders, and
        // equal databases would compare as different.
        query.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        query.open();
        for (; !query.eof(); query.next()) {
            // The table name leads the row: values 7, 2 and A in a table T become T|7|2|A.
            QStringList values{table};
            for (int i = 0; i < query.fieldNames().size(); ++i)
                values << query.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

struct ToolRun
{
    // Stays -1 when the program did not start, crashed or ran too long; the tests expect 0, 1 or
    // 2, so such a run cannot pass for a real result.
    int exitCode = -1;
    QString output;  // standard output and error
};

// The program runs in its own process, where the clock fixed by these tests has no effect; its
// tests therefore check counts and messages, not dates near today.
ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    // Has to be set before the start. Merging lets the tests look for a message without knowing
    // which of the two streams it was written to.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // With the variable unset the program name is empty, the start fails and the run ends in the
    // -1 result below.
    tool.start(qEnvironmentVariable("ZUL_SAMPLE_DATA_TOOL"), arguments);
    // The wait ends after 60 seconds; leaving then destroys the QProcess, which kills a program
    // that is still running.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), QString::fromLocal8Bit(tool.readAll())};
}

} // namespace

// Qt Test runs initTestCase once, then init before each test function and again before each row of
// its data. A slot named with _data supplies the rows for the test of the same name.
class TestSampleData : public QObject
{
    Q_OBJECT

private:
    // Declared before the shared database, so it is destroyed after it and the folder is not
    // removed under an open file.
    QTemporaryDir m_dir;
    std::unique_ptr<dbengine::Database> m_db;  // filled with the defaults
    // What the default fill reported; compared later with the rows really found in the tables.
    sample::SampleDataSummary m_summary;
    // Numbers the files: the shared database is sample1, and later ones count up from there.
    int m_databases = 0;

    // Gives an open, still unfilled database in a file of its own; the caller owns it, and it must
    // not outlive the temporary folder.
    std::unique_ptr<dbengine::Database> newDatabase()
    {
        auto db = std::make_unique<dbengine::Database>(m_dir.path() + QLatin1Char('/'),
                                                       QStringLiteral("sample%1").arg(++m_databases));
        db->open();
        return db;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Called by hand because Qt Test first calls init after this function; without it the
        // shared fill would use the real date.
        init();
        m_db = newDatabase();
        m_summary = sample::FillSampleData(*m_db, {});
    }

    void init()
    {
        // Repeated before each test because options() moves the clock to other days, which would
        // otherwise leak into the tests after it.
        Clock::setFixedNow(QDateTime(Today, QTime(15, 0)));
    }

    void cleanupTestCase()
    {
        Clock::setFixedNow(std::nullopt);
    }

    // Each statement counts the records that break one rule; none may.
    void references_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("game location") << "SELECT COUNT(*) FROM zul_games g WHERE NOT EXISTS "
                                          "(SELECT 1 FROM zul_locations l WHERE l.Location = g.Location)";
        // For a location that does not exist the inner SELECT gives NULL, the comparison is
        // unknown and the game is not counted; the row above catches that case.
        QTest::newRow("game miles") << "SELECT COUNT(*) FROM zul_games g WHERE g.LocationMiles <> "
                                       "(SELECT l.Distance FROM zul_locations l WHERE l.Location = g.Location)";
        QTest::newRow("game sport") << "SELECT COUNT(*) FROM zul_games g WHERE NOT EXISTS "
                                       "(SELECT 1 FROM zul_sports s WHERE s.SportName = g.Sport)";
        QTest::newRow("game division") << "SELECT COUNT(*) FROM zul_games g WHERE NOT EXISTS "
                                          "(SELECT 1 FROM zul_divisions d WHERE d.Division = g.Division)";
        QTest::newRow("game category") << "SELECT COUNT(*) FROM zul_games g WHERE NOT EXISTS "
                                          "(SELECT 1 FROM zul_categories c WHERE c.Category = g.Category)";
        // The position must belong to the game's own sport: one that exists only under another
        // sport counts as an error.
        QTest::newRow("game position of its sport")
            << "SELECT COUNT(*) FROM zul_games g WHERE NOT EXISTS (SELECT 1 FROM zul_positions p JOIN zul_sports s "
               "ON s.SportKey = p.SportKey WHERE s.SportName = g.Sport AND p.PositionName = g.Position)";
        // A game may go without an organization. When it names one, the link table must join that
        // organization to the game's sport; existing in zul_orgs is not enough.
        QTest::newRow("game organization of its sport")
            << "SELECT COUNT(*) FROM zul_games g WHERE g.OrgName <> '' AND NOT EXISTS (SELECT 1 FROM zul_lnk_so k "
               "JOIN zul_sports s ON s.SportKey = k.SportKey JOIN zul_orgs o ON o.OrgKey = k.OrgKey "
               "WHERE s.SportName = g.Sport AND o.OrgName = g.OrgName)";
        QTest::newRow("game association of its sport")
            << "SELECT COUNT(*) FROM zul_games g WHERE g.AssocName <> '' AND NOT EXISTS (SELECT 1 FROM zul_lnk_sa k "
               "JOIN zul_sports s ON s.SportKey = k.SportKey JOIN zul_associations a ON a.AssocKey = k.AssocKey "
               "WHERE s.SportName = g.Sport AND a.AssocName = g.AssocName)";
        // GameKey 0 marks an expense that belongs to no game, so it is left out here.
        QTest::newRow("expense game") << "SELECT COUNT(*) FROM zul_expenses e WHERE e.GameKey <> 0 AND NOT EXISTS "
                                         "(SELECT 1 FROM zul_games g WHERE g.GameKey = e.GameKey)";
        // The join drops expenses with GameKey 0. The others must repeat the sport, category and
        // date of their game.
        QTest::newRow("expense sport and category of its game")
            << "SELECT COUNT(*) FROM zul_expenses e JOIN zul_games g ON g.GameKey = e.GameKey "
               "WHERE e.Sport <> g.Sport OR e.Category <> g.Category OR e.ExpDate <> g.GameDate";
        // A game dated today counts as not yet played, so with the fixed date the latest game with
        // expenses is on 13 December.
        QTest::newRow("expense of a game not yet played")
            << "SELECT COUNT(*) FROM zul_expenses e JOIN zul_games g ON g.GameKey = e.GameKey "
               "WHERE g.GameDate >= :Today";
        QTest::newRow("expense category") << "SELECT COUNT(*) FROM zul_expenses e WHERE NOT EXISTS "
                                             "(SELECT 1 FROM zul_categories c WHERE c.Category = e.Category)";
        // A missing sport is allowed, but one that is given must exist.
        QTest::newRow("expense sport") << "SELECT COUNT(*) FROM zul_expenses e WHERE e.Sport IS NOT NULL AND NOT EXISTS "
                                          "(SELECT 1 FROM zul_sports s WHERE s.SportName = e.Sport)";
        QTest::newRow("sanction game") << "SELECT COUNT(*) FROM zul_sanctions x WHERE NOT EXISTS "
                                          "(SELECT 1 FROM zul_games g WHERE g.GameKey = x.GameKey)";
        // The sanction name must be in the list of the game's sport, which is found by name
        // because the game stores no sport key.
        QTest::newRow("sanction type and team of its game")
            << "SELECT COUNT(*) FROM zul_sanctions x JOIN zul_games g ON g.GameKey = x.GameKey WHERE "
               "x.Team NOT IN ('Home', 'Visitor') OR NOT EXISTS (SELECT 1 FROM zul_sanctionlist l "
               "JOIN zul_sports s ON s.SportKey = l.SportKey WHERE s.SportName = g.Sport AND l.SanctionName = x.SanctionName)";
        QTest::newRow("position sport") << "SELECT COUNT(*) FROM zul_positions p WHERE NOT EXISTS "
                                           "(SELECT 1 FROM zul_sports s WHERE s.SportKey = p.SportKey)";
        QTest::newRow("sanction type sport") << "SELECT COUNT(*) FROM zul_sanctionlist l WHERE NOT EXISTS "
                                                "(SELECT 1 FROM zul_sports s WHERE s.SportKey = l.SportKey)";
        QTest::newRow("organization link")
            << "SELECT COUNT(*) FROM zul_lnk_so k WHERE NOT EXISTS (SELECT 1 FROM zul_sports s WHERE s.SportKey = k.SportKey) "
               "OR NOT EXISTS (SELECT 1 FROM zul_orgs o WHERE o.OrgKey = k.OrgKey)";
        QTest::newRow("association link")
            << "SELECT COUNT(*) FROM zul_lnk_sa k WHERE NOT EXISTS (SELECT 1 FROM zul_sports s WHERE s.SportKey = k.SportKey) "
               "OR NOT EXISTS (SELECT 1 FROM zul_associations a WHERE a.AssocKey = k.AssocKey)";
        // The opposite direction to the rows above: those look for links that lead nowhere, this
        // one for a sport that has nothing to choose from in one of the four lists.
        QTest::newRow("sport without positions or sanction types")
            << "SELECT COUNT(*) FROM zul_sports s WHERE NOT EXISTS (SELECT 1 FROM zul_positions p WHERE p.SportKey = s.SportKey) "
               "OR NOT EXISTS (SELECT 1 FROM zul_sanctionlist l WHERE l.SportKey = s.SportKey) "
               "OR NOT EXISTS (SELECT 1 FROM zul_lnk_so k WHERE k.SportKey = s.SportKey) "
               "OR NOT EXISTS (SELECT 1 FROM zul_lnk_sa k WHERE k.SportKey = s.SportKey)";
    }

    void references()
    {
        QFETCH(QString, sql);
        QCOMPARE(scalar(*m_db, sql).toInt(), 0);
    }

    // The fields that follow from others, record by record, as the editors keep them.
    void derivedFields()
    {
        dbengine::Query games(*m_db);
        games.setSql(QStringLiteral("SELECT * FROM zul_games"));
        games.open();
        for (; !games.eof(); games.next()) {
            const QDate date = games.value(QStringLiteral("GameDate")).toDate();
            // Duration is in minutes: a game at 23:00 lasting 90 gives 5400 seconds and ends at
            // 00:30 the next day, which is why the end is compared with its date.
            const QDateTime start(date, games.value(QStringLiteral("GameTime")).toTime());
            QCOMPARE(games.value(QStringLiteral("GameYear")).toInt(), date.year());
            QCOMPARE(games.value(QStringLiteral("StartTime")).toDateTime(), start);
            QCOMPARE(games.value(QStringLiteral("EndTime")).toDateTime(),
                     start.addSecs(60 * games.value(QStringLiteral("Duration")).toInt()));
            // The three texts go in through one arg() call, so a percent sign inside a value is
            // not taken for a placeholder.
            QCOMPARE(games.value(QStringLiteral("Description")).toString(),
                     QStringLiteral("%1 - %2 %3").arg(games.value(QStringLiteral("Sport")).toString(),
                                                      games.value(QStringLiteral("Division")).toString(),
                                                      games.value(QStringLiteral("Position")).toString()));
            // A paid fee has a date from the game day up to today, both included; an unpaid one
            // must have none.
            const QDate paidDate = games.value(QStringLiteral("FeePaidDate")).toDate();
            if (games.value(QStringLiteral("FeePaid")).toBool())
                QVERIFY(paidDate >= date && paidDate <= Today);
            else
                QVERIFY(games.isNull(QStringLiteral("FeePaidDate")));
            // A contract date is present exactly when the game is marked as contracted.
            QCOMPARE(!games.isNull(QStringLiteral("ContractDate")), games.value(QStringLiteral("Contracted")).toBool());
            // Today's games are treated like future ones: not paid and without a score.
            if (date >= Today) {
                QVERIFY(!games.value(QStringLiteral("FeePaid")).toBool());
                QCOMPARE(games.value(QStringLiteral("HomeScore")).toInt() + games.value(QStringLiteral("VisitorScore")).toInt(), 0);
            }
        }

        dbengine::Query expenses(*m_db);
        expenses.setSql(QStringLiteral("SELECT * FROM zul_expenses"));
        expenses.open();
        for (; !expenses.eof(); expenses.next()) {
            QCOMPARE(expenses.value(QStringLiteral("ExpYear")).toInt(), expenses.value(QStringLiteral("ExpDate")).toDate().year());
            // Today is allowed here, unlike for expenses of a game, which must lie before it.
            QVERIFY(expenses.value(QStringLiteral("ExpDate")).toDate() <= Today);
            if (expenses.value(QStringLiteral("IsMileageExpense")).toBool()) {
                // The amount is miles times rate, rounded to cents: 33 miles at 0.625 give 20.625,
                // which is stored as 20.63.
                const double priced = expenses.value(QStringLiteral("ExpNumMiles")).toInt()
                    * expenses.value(QStringLiteral("ExpMileageRate")).toDouble();
                QCOMPARE(expenses.value(QStringLiteral("ExpAmount")).toDouble(), std::round(priced * 100.0) / 100.0);
            }
        }
    }

    // What the views and the calendar need to show something of every kind.
    void defaultsCoverEveryView()
    {
        // Expenses and sanctions are compared with themselves here, so this line fixes only the
        // first three numbers; the next two lines check the others against the tables. The 360
        // games are three seasons of 120.
        QCOMPARE(m_summary, (sample::SampleDataSummary{4, 40, 360, m_summary.expenses, m_summary.sanctions}));
        QCOMPARE(scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM zul_expenses")).toInt(), m_summary.expenses);
        QCOMPARE(scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM zul_sanctions")).toInt(), m_summary.sanctions);
        QVERIFY(m_summary.sanctions > 0);
        QCOMPARE(scalar(*m_db, QStringLiteral("SELECT MIN(GameYear) FROM zul_games")).toInt(), 2024);
        QVERIFY(scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM zul_games WHERE GameDate = :Today")).toInt() >= 1);
        // Here :Today is bound to 21 December, so the game must lie more than a week ahead.
        QVERIFY(scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM zul_games WHERE GameDate > :Today"), Today.addDays(7)).toInt() >= 1);
        QVERIFY(scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM zul_games WHERE GameDate < :Today "
                                             "AND NOT FeePaid")).toInt() >= 1);
        // More than half of all games, so at least 181, must be paid.
        QVERIFY(scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM zul_games WHERE FeePaid")).toInt() > 360 / 2);
        QVERIFY(scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM zul_expenses WHERE IsMileageExpense AND GameKey <> 0")).toInt() >= 1);
        QVERIFY(scalar(*m_db, QStringLiteral("SELECT COUNT(*) FROM zul_expenses WHERE GameKey = 0")).toInt() >= 1);
        QCOMPARE(scalar(*m_db, QStringLiteral("SELECT COUNT(DISTINCT Sport) FROM zul_games")).toInt(), 4);
        QCOMPARE(scalar(*m_db, QStringLiteral("SELECT COUNT(DISTINCT Country) FROM zul_locations")).toInt(), 2);
    }

    void sameSeedSameData()
    {
        // All three are filled under the same fixed date; otherwise a change of day between fills
        // could alter the data without a change of seed.
        const auto first = newDatabase();
        const auto second = newDatabase();
        const auto other = newDatabase();
        // The values are seasons, games, last year and seed. Only the seed differs in the third
        // fill, so a difference there can come from nothing else.
        sample::FillSampleData(*first, {2, 500, 0, 7});
        sample::FillSampleData(*second, {2, 500, 0, 7});
        sample::FillSampleData(*other, {2, 500, 0, 8});
        QCOMPARE(dump(*first), dump(*second));
        QVERIFY(dump(*first) != dump(*other));
    }

    // The dates are limits, not exact first and last days: a fill may stay inside them. Zero games
    // asks for the usual number per season, and zero as last year for the season of today.
    void options_data()
    {
        QTest::addColumn<SampleDataOptions>("options");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("games");
        QTest::addColumn<QDate>("earliest");
        QTest::addColumn<QDate>("latest");

        // Bookings reach at most six weeks ahead, here to 25 January 2027, although the last
        // season is 2026.
        QTest::newRow("N games") << SampleDataOptions{3, 2500, 0, 1} << Today << 2500 << QDate(2024, 1, 1)
                                 << Today.addDays(42);
        // Both limits are today, so a single game cannot fall on another day.
        QTest::newRow("one game is today's") << SampleDataOptions{1, 1, 0, 1} << Today << 1 << Today << Today;
        // On 3 January only two days of the season have passed, so most of its range is the six
        // weeks up to 14 February.
        QTest::newRow("new year: bookings of the first weeks only")
            << SampleDataOptions{1, 50, 0, 1} << QDate(2027, 1, 3) << 50 << QDate(2027, 1, 1) << QDate(2027, 2, 14);
        // Two seasons of 120 games; the range ends long before today, so no game may fall on it.
        QTest::newRow("past seasons") << SampleDataOptions{2, 0, 2021, 1} << Today << 240 << QDate(2020, 1, 1)
                                      << QDate(2021, 12, 31);
        QTest::newRow("seasons below one count as one") << SampleDataOptions{0, 0, 2021, 1} << Today << 120
                                                        << QDate(2021, 1, 1) << QDate(2021, 12, 31);
    }

    void options()
    {
        QFETCH(SampleDataOptions, options);
        QFETCH(QDate, today);
        QFETCH(int, games);
        QFETCH(QDate, earliest);
        QFETCH(QDate, latest);
        // Replaces the date set by init, and must come before the fill, which reads the clock.
        Clock::setFixedNow(QDateTime(today, QTime(9, 0)));
        const auto db = newDatabase();
        const sample::SampleDataSummary summary = sample::FillSampleData(*db, options);

        QCOMPARE(summary.games, games);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM zul_games")).toInt(), games);
        QVERIFY(scalar(*db, QStringLiteral("SELECT MIN(GameDate) FROM zul_games")).toDate() >= earliest);
        QVERIFY(scalar(*db, QStringLiteral("SELECT MAX(GameDate) FROM zul_games")).toDate() <= latest);
        // Compares two truths: a game today must exist when the range reaches today, and must not
        // when it ends earlier.
        QCOMPARE(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM zul_games WHERE GameDate = :Today"), today).toInt() > 0,
                 latest >= today);
    }

    // One transaction: a second fill meets the names of the first and
    // leaves the database as it was.
    void secondFillChangesNothing()
    {
        const auto db = newDatabase();
        sample::FillSampleData(*db, {1, 40, 0, 3});
        const QStringList before = dump(*db);
        try {
            // Another seed, so the refusal does not depend on both fills producing identical
            // records.
            sample::FillSampleData(*db, {1, 40, 0, 4});
            // Reached only when no exception came; QFAIL records the failure and leaves the test.
            QFAIL("the second fill was accepted");
        } catch (const dbengine::EngineError &error) {
            // The exact code tells the expected refusal from some other engine error, which would
            // fail here.
            QCOMPARE(error.code(), 9729);
        }
        // Rows written before the clash would show up here if they had not been rolled back.
        QCOMPARE(dump(*db), before);
    }

    // The program fills a new database by folder and name, and checks its arguments.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");  // %1 is a scratch folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("database");  // the file it made, under the scratch folder

        // Without a name argument the file is ZUL.db, and both missing folder levels are created.
        QTest::newRow("new folder, configured name") << QStringList{"--games", "30", "%1/new/data"} << 0 << "30 games"
                                                     << "new/data/ZUL.db";
        QTest::newRow("named, past seasons")
            << QStringList{"--seasons", "2", "--last-year", "2021", "--seed", "5", "%1/data", "Sample"} << 0
            << "240 games" << "data/Sample.db";
        QTest::newRow("no folder") << QStringList{"--games", "30"} << 2 << "Give a data folder" << QString();
        // The program refuses zero seasons, while FillSampleData itself counts them as one.
        QTest::newRow("no seasons") << QStringList{"--seasons", "0", "%1/data"} << 2 << "from 1 to 100" << QString();
        QTest::newRow("games not a number") << QStringList{"--games", "many", "%1/data"} << 2 << "whole numbers" << QString();
        QTest::newRow("two names") << QStringList{"%1/data", "A", "B"} << 2 << "at most one database name" << QString();
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, database);
        // Made anew for each row, so a file from an earlier row cannot satisfy the checks.
        QTemporaryDir scratch;
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("%1"), scratch.path());

        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.output.contains(output), qPrintable(run.output));
        if (!database.isEmpty()) {
            QVERIFY(QFileInfo::exists(scratch.filePath(database)));
            QVERIFY(run.output.contains(QDir::toNativeSeparators(scratch.filePath(database))));
        } else {
            // Wrong arguments must be found before anything is created, so not even the data
            // folder may appear.
            QVERIFY(!QFileInfo::exists(scratch.filePath(QStringLiteral("data"))));
        }
    }

    // Sample data never goes into a database that holds records already.
    void commandLineLeavesRecordsAlone()
    {
        QTemporaryDir scratch;
        QCOMPARE(runTool({QStringLiteral("--games"), QStringLiteral("20"), scratch.path()}).exitCode, 0);
        dbengine::Database db(scratch.path() + QLatin1Char('/'), QStringLiteral("ZUL"));
        db.open();
        const QStringList before = dump(db);
        // Closed while the program works on the same file, and opened again below to read what is
        // stored then.
        db.close();

        const ToolRun again = runTool({QStringLiteral("--seed"), QStringLiteral("9"), scratch.path()});
        // Code 1 is the refusal of a filled database; wrong arguments give 2.
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.output.contains(QStringLiteral("already holds records")), qPrintable(again.output));
        db.open();
        QCOMPARE(dump(db), before);
    }
};

// Needs no display, since it starts a QCoreApplication. The include below brings in the moc code
// for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSampleData)
#include "tst_sample_data.moc"
