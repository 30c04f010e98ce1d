// Archives a data folder of about 100 MB (a SQLite database with game rows,
// rotated backups of it and a folder of reports) with ZipFiles, progress
// window included, and with `zip -r -6` on the same folder, and prints both
// times, both sizes and the ratio of the times.

#include "platform/zipper/zipper.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// Grows the file row by row until its size on disk reaches targetBytes, so the number of rows
// follows from the size. One prepared insert serves all rows, inside transactions of 20,000 rows.
bool createDatabase(const QString &path, qint64 targetBytes)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    // The closing BEGIN opens the first transaction; without it SQLite would commit every insert
    // on its own, which is far slower.
    sqlite3_exec(db,
                 "CREATE TABLE zul_games (GameKey INTEGER PRIMARY KEY AUTOINCREMENT, GameDate TEXT, HomeTeam TEXT,"
                 " VisitingTeam TEXT, Location TEXT, GameFee REAL, Notes TEXT);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO zul_games (GameDate, HomeTeam, VisitingTeam, Location, GameFee, Notes)"
                           " VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    // The fixed seed repeats the same random sequence in each run, so timings from different runs
    // compare like with like.
    QRandomGenerator random(2007);
    const QStringList words = {"quick", "foul", "offside", "penalty", "corner", "keeper", "late", "tackle",
                               "warning", "coach", "field", "rain", "delay", "overtime", "shootout", "injury"};
    // A new QFileInfo each time reads the size afresh, not from a cache. Pages that SQLite still
    // holds in memory are not counted, so the finished file can be somewhat larger than
    // targetBytes.
    for (int row = 0; QFileInfo(path).size() < targetBytes; ++row) {
        QStringList notes;
        for (int w = 0; w < 12; ++w)
            notes << words.at(random.bounded(words.size()));
        const QByteArray date = QDate(2000, 1, 1).addDays(random.bounded(9000)).toString(Qt::ISODate).toUtf8();
        const QByteArray home = "Team " + QByteArray::number(random.bounded(400));
        const QByteArray visitor = "Team " + QByteArray::number(random.bounded(400));
        const QByteArray location = "Field " + QByteArray::number(random.bounded(120));
        // The words come from a list of 16 and compress well; the number after them adds digits
        // that seldom repeat.
        const QByteArray note = notes.join(u' ').toUtf8() + ' ' + QByteArray::number(random.generate());
        sqlite3_bind_text(insert, 1, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, home.constData(), int(home.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, visitor.constData(), int(visitor.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, location.constData(), int(location.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 5, random.bounded(200.0));
        sqlite3_bind_text(insert, 6, note.constData(), int(note.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // The statement must be reset before it can take the next row's bindings, and before the
        // COMMIT below.
        sqlite3_reset(insert);
        // True for rows 19999, 39999 and so on. The BEGIN right after the COMMIT keeps a
        // transaction open, which the last COMMIT after the loop relies on.
        if (row % 20000 == 19999) {
            sqlite3_exec(db, "COMMIT; BEGIN;", nullptr, nullptr, nullptr);
        }
    }
    // Must come before sqlite3_close, which returns SQLITE_BUSY while a statement is unfinalized.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    return sqlite3_close(db) == SQLITE_OK;
}

// Calls itself for subfolders, so a folder counts only through the files below it and an empty one
// gives 0.
qint64 folderSize(const QString &folder)
{
    qint64 total = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        total += entry.isDir() ? folderSize(entry.filePath()) : entry.size();
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString data = scratch.filePath(QStringLiteral("ZUL"));
    QDir().mkpath(data + QStringLiteral("/reports"));

    std::printf("Building a data folder of about 100 MB...\n");
    const QString database = data + QStringLiteral("/ZUL.db");
    if (!createDatabase(database, 60 * kMegabyte)) {
        std::fprintf(stderr, "could not create the database\n");
        return 1;
    }
    for (int copy = 1; copy <= 3; ++copy) {
        const QString name = QStringLiteral("/zul_backup%1.bkp").arg(copy, 2, 10, QLatin1Char('0'));
        QFile::copy(database, data + name);
        QFile backup(data + name);
        // Cuts the copies to 3/12, 2/12 and 1/12 of the database: 15, 10 and 5 MB for one of 60
        // MB. With the database and 40 reports of 256 KB (10 MB) that makes the 100 MB.
        backup.resize(backup.size() * (4 - copy) / 12);
    }
    QRandomGenerator random(22);
    for (int report = 0; report < 40; ++report) {
        QFile file(data + QStringLiteral("/reports/report%1.pdf").arg(report));
        file.open(QIODevice::WriteOnly);
        QByteArray bytes(256 * 1024, Qt::Uninitialized);
        // Sets every byte, as the array starts uninitialized. Indexes 0, 7, 14 and so on are
        // random and the others cycle through 'a' to 'm' (index 1 gives 'b'), so the reports
        // compress only in part.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i % 7 == 0 ? random.bounded(256) : 'a' + (i % 13));
        file.write(bytes);
    }
    // Bare names, which zip resolves against its working directory; ZipFiles gets the same entries
    // as full paths.
    const QStringList entries = QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QStringList paths;
    for (const QString &entry : entries)
        paths << data + u'/' + entry;
    std::printf("Data folder: %.1f MB in %lld entries\n", double(folderSize(data)) / kMegabyte,
                static_cast<long long>(entries.size()));

    const QString ours = scratch.filePath(QStringLiteral("zipper.zip"));
    QElapsedTimer timer;
    timer.start();
    const bool written = ZipFiles(QStringLiteral("Compressing ZUL Database files"), paths, ours);
    const qint64 oursMs = timer.elapsed();
    if (!written) {
        std::fprintf(stderr, "ZipFiles failed: %s\n", qPrintable(ZipFilesError()));
        return 1;
    }

    // Both archives lie beside the data folder, not in it, so neither becomes input of the other
    // run.
    const QString theirs = scratch.filePath(QStringLiteral("zip-r-6.zip"));
    QProcess zip;
    zip.setWorkingDirectory(data);
    timer.restart();
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-r"), QStringLiteral("-6"), QStringLiteral("-q"), theirs} + entries);
    // Waits without a time limit. A zip program that cannot be started also lands here, since
    // waitForFinished then returns false.
    if (!zip.waitForFinished(-1) || zip.exitCode() != 0) {
        std::fprintf(stderr, "zip failed: %s\n", zip.readAllStandardError().constData());
        return 1;
    }
    const qint64 theirsMs = timer.elapsed();

    std::printf("ZipFiles:  %6lld ms, archive %.1f MB\n", static_cast<long long>(oursMs),
                double(QFileInfo(ours).size()) / kMegabyte);
    std::printf("zip -r -6: %6lld ms, archive %.1f MB\n", static_cast<long long>(theirsMs),
                double(QFileInfo(theirs).size()) / kMegabyte);
    // The target is only printed; a slower ratio still exits with 0.
    std::printf("Time ratio ZipFiles / zip: %.2f (target at most 1.20)\n", double(oursMs) / double(theirsMs));
    return 0;
}
