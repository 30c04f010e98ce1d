// Export and import of 100,000 expenses through the table import/export
// library (progress window included, offscreen) against the sqlite3
// command-line program's ".mode csv" output and ".import" of the same rows,
// in the same run.
#include "database/table_definitions.h"
#include "foundation/display_formats.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "tablexfer/engine_table_cursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

const int kRows = qEnvironmentVariableIntValue("BENCH_ROWS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROWS") : 100000;

const QStringList kFields{"Description", "ExpYear",  "ExpDate",  "ExpAmount", "IsMileageExpense",
                          "ExpNumMiles", "ExpMileageRate", "isReimbursed", "Category", "Sport",
                          "GameKey",     "Notes"};

void fill(dbengine::Database &db)
{
    dbengine::Cursor expenses(db);
    expenses.setTableName("zul_expenses");
    expenses.open();
    dbengine::Transaction transaction(db);
    const QDate start(2020, 1, 1);
    for (int i = 0; i < kRows; ++i) {
        const QDate day = start.addDays(i % 2000);
        const bool mileage = i % 3 == 0;
        expenses.append();
        expenses.setValue("Description", QString("Expense %1, trip to field %2").arg(i).arg(i % 97));
        expenses.setValue("ExpYear", day.year());
        expenses.setValue("ExpDate", day);
        expenses.setValue("ExpAmount", mileage ? (i % 120) * 0.55 : 10 + (i % 500) / 4.0);
        expenses.setValue("IsMileageExpense", mileage);
        if (mileage) {
            expenses.setValue("ExpNumMiles", i % 120);
            expenses.setValue("ExpMileageRate", 0.55);
        }
        expenses.setValue("isReimbursed", i % 5 == 0);
        expenses.setValue("Category", i % 2 ? "Travel" : "Meals");
        expenses.setValue("Sport", i % 4 ? "Soccer" : "Basketball");
        expenses.setValue("GameKey", i % 7 ? i / 7 : 0);
        expenses.setValue("Notes", i % 11 ? QString() : QString("Receipt \"%1\" kept").arg(i));
        expenses.post();
    }
    transaction.commit();
}

// Wall time and processor time (user + system) of one step, in ms.
struct Timing
{
    qint64 wall = 0;
    qint64 processor = 0;
};

// Processor time used so far by this process or by its finished children.
qint64 processorMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval &t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Times a step of ours (processor time of this process) or of the
// command-line program (processor time of the children it waited for).
Timing timed(int who, const std::function<bool()> &work)
{
    QElapsedTimer timer;
    const qint64 processorBefore = processorMs(who);
    timer.start();
    if (!work()) {
        std::fprintf(stderr, "step failed\n");
        std::exit(1);
    }
    return {timer.elapsed(), processorMs(who) - processorBefore};
}

void printRatio(const char *step, const char *ours, const Timing &our, const char *theirs, const Timing &their)
{
    std::printf("%s: %s %6lld ms (processor %6lld ms), %s %6lld ms (processor %6lld ms); "
                "ratio wall %.2f, processor %.2f\n",
                step, ours, static_cast<long long>(our.wall), static_cast<long long>(our.processor), theirs,
                static_cast<long long>(their.wall), static_cast<long long>(their.processor),
                double(our.wall) / double(qMax<qint64>(their.wall, 1)),
                double(our.processor) / double(qMax<qint64>(their.processor, 1)));
}

// Runs a script in the command-line program; its output, when asked for.
// Its messages are dropped: importing into a table with one column more than
// the file, it notes the missing column once per line.
bool sqliteCli(const QString &dbFile, const QString &script, QByteArray *output = nullptr)
{
    QProcess cli;
    cli.setStandardErrorFile(QProcess::nullDevice());
    if (!output)
        cli.setStandardOutputFile(QProcess::nullDevice());
    cli.start("sqlite3", {"-batch", dbFile});
    if (!cli.waitForStarted())
        return false;
    cli.write(script.toUtf8());
    cli.closeWriteChannel();
    const bool done = cli.waitForFinished(-1) && cli.exitCode() == 0;
    if (output)
        *output = cli.readAllStandardOutput();
    return done;
}

// The definition of the engine's expenses table (types, indexes, the
// auto-increment key) with the key moved to the end, the order of the
// columns of the file the command-line program imports into it.
QString keyLastTable(const QString &dbFile)
{
    QByteArray schema;
    if (!sqliteCli(dbFile, ".schema zul_expenses\n", &schema))
        return {};
    QString sql = QString::fromUtf8(schema);
    const QString key = "\"Key\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL";
    if (!sql.contains(key + ", ") || !sql.contains(");"))
        return {};
    sql.remove(key + ", ");
    sql.insert(sql.indexOf(");"), ", " + key);
    return sql;
}

qint64 rowCount(const QString &dbFile, const QString &table)
{
    QByteArray count;
    sqliteCli(dbFile, QString("SELECT count(*) FROM %1;\n").arg(table), &count);
    return count.trimmed().toLongLong();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zul::DisplayFormats::install(zul::LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;

    dbengine::Database source(dir.path(), "SOURCE");
    source.open();
    zul::CreateDefinedTables(source);
    fill(source);

    // Ours: export, then import into an empty database.
    dbengine::Cursor expenses(source);
    expenses.setTableName("zul_expenses");
    expenses.open();
    tablexfer::EngineTableCursor from(expenses);
    const QString ourFile = dir.filePath("ours.csv");
    const Timing ourExport = timed(RUSAGE_SELF, [&] {
        return tablexfer::ExportData("Exporting", ourFile, from, kFields, false);
    });

    dbengine::Database target(dir.path(), "TARGET");
    target.open();
    zul::CreateDefinedTables(target);
    dbengine::Cursor imported(target);
    imported.setTableName("zul_expenses");
    imported.open();
    tablexfer::EngineTableCursor into(imported);
    const Timing ourImport = timed(RUSAGE_SELF, [&] {
        dbengine::Transaction transaction(target);
        const bool done = tablexfer::ImportFile("Importing", into, ourFile, kFields, {}, {}, 1);
        transaction.commit();
        return done;
    });
    if (imported.recordCount() != kRows) {
        std::fprintf(stderr, "imported %d rows\n", imported.recordCount());
        return 1;
    }

    // The command-line program: the same columns out and back in, in rowid
    // order into a table without types or indexes, and in the cursor's order
    // (its primary index) into a table of the same definition.
    const QString columns = kFields.join(',');
    const QString cliFile = dir.filePath("cli.csv");
    const QString exportScript(".headers on\n.mode csv\n.output %1\nSELECT %2 FROM zul_expenses%3;\n");
    const Timing cliExport = timed(RUSAGE_CHILDREN, [&] {
        return sqliteCli(source.filePath(), exportScript.arg(cliFile, columns, QString()));
    });
    const QString cliOrderedFile = dir.filePath("cli_ordered.csv");
    const Timing cliOrderedExport = timed(RUSAGE_CHILDREN, [&] {
        return sqliteCli(source.filePath(),
                         exportScript.arg(cliOrderedFile, columns, " ORDER BY ExpYear, ExpDate, Key"));
    });

    const QString importScript(".mode csv\n.import --skip 1 %1 %2\n");
    const QString cliBare = dir.filePath("cli_bare.db");
    sqliteCli(cliBare, QString("CREATE TABLE e(%1);\n").arg(columns));
    const Timing cliImport = timed(RUSAGE_CHILDREN, [&] { return sqliteCli(cliBare, importScript.arg(cliFile, "e")); });
    const QString cliSame = dir.filePath("cli_same.db");
    const QString sameTable = keyLastTable(target.filePath());
    if (sameTable.isEmpty() || !sqliteCli(cliSame, sameTable)) {
        std::fprintf(stderr, "cannot make the expenses table for the command-line program\n");
        return 1;
    }
    // The same columns as the table, the key last: no row is short of a
    // column, so the command-line program has nothing to warn about.
    const QString cliSameFile = dir.filePath("cli_same.csv");
    if (!sqliteCli(source.filePath(), exportScript.arg(cliSameFile, columns + ",Key", " ORDER BY ExpYear, ExpDate, Key"))) {
        std::fprintf(stderr, "cannot write the file for the same table\n");
        return 1;
    }
    const Timing cliSameImport = timed(RUSAGE_CHILDREN, [&] {
        return sqliteCli(cliSame, importScript.arg(cliSameFile, "zul_expenses"));
    });
    if (rowCount(cliBare, "e") != kRows || rowCount(cliSame, "zul_expenses") != kRows) {
        std::fprintf(stderr, "the command-line program imported too few rows\n");
        return 1;
    }

    std::printf("%d expenses\n", kRows);
    printRatio("export", "ExportData", ourExport, "sqlite3 .mode csv, rowid order", cliExport);
    printRatio("export", "ExportData", ourExport, "sqlite3 .mode csv, index order", cliOrderedExport);
    printRatio("import", "ImportFile", ourImport, "sqlite3 .import, bare table", cliImport);
    printRatio("import", "ImportFile", ourImport, "sqlite3 .import, same table", cliSameImport);
    return 0;
}
