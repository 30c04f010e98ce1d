#include "database/table_check_ahead.h"

#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/file_safety.h"
#include "platform/dbengine/maintenance.h"

#include <QFileInfo>
#include <QThread>

namespace zul {

namespace {

// File times are kept in ticks of the system's clock (or coarser, on some
// file systems): a change within the tick of a first look leaves the times
// as they were. A file changed this recently gives no verdicts.
constexpr qint64 kSettledMilliseconds = 1000;

TableCheckAhead *&current()
{
    static TableCheckAhead *check = nullptr;
    return check;
}

// The verdict on one table; none when the check cannot be made now (the
// table is then checked, and what stands in the way told, when it is
// validated).
std::optional<bool> VerdictOf(dbengine::Database &db, const QString &table)
{
    try {
        return CheckTableForStart(db, table);
    } catch (const dbengine::EngineError &) {
        return std::nullopt;
    }
}

} // namespace

bool CheckTableForStart(dbengine::Database &db, const QString &table)
{
    // Every start runs this: the check of every page and of the index entry
    // counts finds damaged pages and indexes out of step with their rows at
    // 40 % of the work of the thorough check, which the database utility's
    // Verify runs.
    return dbengine::VerifyTable(db, table, nullptr, dbengine::VerifyDepth::Pages);
}

TableCheckAhead::TableCheckAhead(const QString &folder, const QString &databaseName)
    : m_folder(folder)
    , m_databaseName(databaseName)
    , m_file(dbengine::Database::filePathFor(folder, databaseName))
{
    m_thread.reset(QThread::create([this] {
        run();
        m_done = true;
        QMetaObject::invokeMethod(this, [this] { emit done(); }, Qt::QueuedConnection);
    }));
    m_thread->start();
    current() = this;
}

TableCheckAhead::~TableCheckAhead()
{
    if (current() == this)
        current() = nullptr;
    m_thread->wait();
}

bool TableCheckAhead::isDone() const
{
    return m_done;
}

void TableCheckAhead::wait()
{
    m_thread->wait();
}

std::optional<TableCheckAhead::Stamp> TableCheckAhead::stampOf(const QString &file)
{
    for (const QString &companion : dbengine::CompanionFiles(file)) {
        if (QFileInfo::exists(companion))
            return std::nullopt;
    }
    const QFileInfo info(file);
    if (!info.isFile())
        return std::nullopt;
    // The file's own data is never read here: closing a descriptor of the
    // file would drop the locks that SQLite holds on it in this process.
    return Stamp{info.size(), info.birthTime(), info.lastModified(), info.metadataChangeTime()};
}

void TableCheckAhead::run()
{
    const std::optional<Stamp> before = stampOf(m_file);
    if (!before || before->changed.msecsTo(QDateTime::currentDateTime()) < kSettledMilliseconds)
        return;
    QHash<QString, bool> intact;
    try {
        dbengine::Database db(m_folder, m_databaseName);
        db.open();
        for (const QString &table : db.tableNames()) {
            if (const std::optional<bool> verdict = VerdictOf(db, table))
                intact.insert(table.toLower(), *verdict);
        }
    } catch (const dbengine::EngineError &) {
        return;  // no verdicts: the validation opens the file and tells what it finds
    }
    if (stampOf(m_file) != before)
        return;
    m_stamp = before;
    m_intact = std::move(intact);
}

std::optional<bool> TableCheckAhead::verdict(const QString &databaseFile, const QString &table) const
{
    if (!m_done || !m_stamp || databaseFile != m_file || stampOf(m_file) != m_stamp)
        return std::nullopt;
    const auto found = m_intact.constFind(table.toLower());
    if (found == m_intact.cend())
        return std::nullopt;
    return *found;
}

std::optional<bool> CheckedAheadVerdict(const QString &databaseFile, const QString &table)
{
    return current() ? current()->verdict(databaseFile, table) : std::nullopt;
}

} // namespace zul
