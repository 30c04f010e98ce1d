#pragma once

// A data folder as the system leaves it: a real SQLite database with rows,
// a rotated backup file and a folder of its own.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#include <sqlite3.h>

// The bytes of a file as archived, with a database file's change counters
// left out: the archive holds a snapshot of the database, a page-for-page
// copy whose header counts its own changes.
inline QByteArray ArchivedContent(const QString &name, QByteArray bytes)
{
    if (name.endsWith(QStringLiteral(".db")) && bytes.size() >= 100) {
        bytes.replace(24, 4, QByteArray(4, '\0'));  // file change counter
        bytes.replace(92, 4, QByteArray(4, '\0'));  // version-valid-for number
    }
    return bytes;
}

// Fills the folder and returns the bytes of every file by its name in an
// archive of the folder's entries.
inline QMap<QString, QByteArray> CreateDataFolder(const QString &folder)
{
    QDir().mkpath(folder + QStringLiteral("/reports"));
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(folder + QStringLiteral("/ZUL.db")).constData(), &db) == SQLITE_OK) {
        sqlite3_exec(db,
                     "CREATE TABLE zul_games (GameKey INTEGER PRIMARY KEY AUTOINCREMENT, HomeTeam TEXT, GameFee REAL);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                     " INSERT INTO zul_games (HomeTeam, GameFee) SELECT 'Team ' || i, i * 1.5 FROM n;",
                     nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);

    const QMap<QString, QByteArray> others = {
        {QStringLiteral("zul_backup01.bkp"), QByteArray(40000, 'b')},
        {QStringLiteral("reports/summary.txt"), QByteArrayLiteral("Fees 2007\n")},
    };
    for (auto it = others.cbegin(); it != others.cend(); ++it) {
        QFile file(folder + u'/' + it.key());
        if (file.open(QIODevice::WriteOnly))
            file.write(it.value());
    }

    QMap<QString, QByteArray> contents = others;
    QFile database(folder + QStringLiteral("/ZUL.db"));
    if (database.open(QIODevice::ReadOnly))
        contents.insert(QStringLiteral("ZUL.db"), database.readAll());
    contents.insert(QStringLiteral("reports/"), QByteArray());
    return contents;
}
