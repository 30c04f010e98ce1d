#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <algorithm>

namespace zul::bench {

// Wall time in milliseconds of the sqlite3 command-line program running one
// statement on a database file, process start included and its output read
// and thrown away; the best of three runs. The yardstick of the benchmarks.
inline double SqliteCliMilliseconds(const QString &file, const QString &sql)
{
    double best = 1e12;
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral("sqlite3"), {file, sql});
        process.waitForFinished(-1);
        process.readAllStandardOutput();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace zul::bench
