#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class QThread;

namespace dbengine {
class Database;
}

// The start checks every table of the database before it is allowed to work
// on it. Most of that time the start waits anyway, with its window shown, so
// the check is made then: a thread of its own opens the database file with a
// connection of its own and checks every table in it. ValidateTable takes a
// verdict from it in place of checking again only while the file is exactly
// as it was when that check began: any write, replacement or removal of the
// file since, a journal of an unfinished change beside it, or a file that did
// not exist then or had changed in the second before gives no verdict, and
// the table is checked when validated.
// The thread logs nothing and asks nothing: what a verdict means is told
// where the table is validated.
namespace zul {

// The check of a table that every start runs: every page of the table and
// of its indexes well formed and each index holding one entry per row.
bool CheckTableForStart(dbengine::Database &db, const QString &table);

// Checks the tables of the database databaseName in folder on a thread of
// its own from its construction on. While it lives, ValidateTable takes its
// verdicts (CheckedAheadVerdict). Destroying it waits for the thread.
class TableCheckAhead : public QObject
{
    Q_OBJECT

public:
    TableCheckAhead(const QString &folder, const QString &databaseName);
    ~TableCheckAhead() override;
    TableCheckAhead(const TableCheckAhead &) = delete;
    TableCheckAhead &operator=(const TableCheckAhead &) = delete;

    bool isDone() const;
    // Waits for the thread to end; the verdicts are complete then.
    void wait();
    // The verdict on a table of this database file (true: intact), when the
    // check reached one and the file has not changed since it began.
    std::optional<bool> verdict(const QString &databaseFile, const QString &table) const;

signals:
    // Emitted on the thread that created the check, once it is done.
    void done();

private:
    // What tells one state of the file from another.
    struct Stamp
    {
        qint64 size = 0;
        QDateTime born;
        QDateTime modified;
        QDateTime changed;  // any write or replacement sets it to the time it happened
        bool operator==(const Stamp &) const = default;
    };
    // The file's stamp; none when it is missing or a journal of a change
    // not yet in the file lies beside it.
    static std::optional<Stamp> stampOf(const QString &file);
    void run();

    const QString m_folder;
    const QString m_databaseName;
    const QString m_file;
    std::optional<Stamp> m_stamp;   // the file as the check found it; none: no verdicts
    QHash<QString, bool> m_intact;   // by table name in lower case
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_done = false;
};

// The verdict of the check ahead that lives, when it is done (see
// TableCheckAhead::verdict); nothing otherwise.
std::optional<bool> CheckedAheadVerdict(const QString &databaseFile, const QString &table);

} // namespace zul
