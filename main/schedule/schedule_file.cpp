/*
 * Writes the schedule to a calendar file and keeps a chosen file up to date while the data
 * changes. WriteScheduleFile collects the entries, formats them and saves them, reporting failure
 * in its result. KeptScheduleFile holds the path and optional start date in the configuration.
 * ScheduleFileKeeper listens to the database and calls the writer after a short delay.
 */
#include "main/schedule/schedule_file.h"

#include "database/table_names.h"
#include "foundation/clock.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/version.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/engine_error.h"
#include "platform/ical/ical_writer.h"

#include <QSaveFile>

namespace zul {

namespace {

constexpr int kRewriteDelayMs = 1500;
const QString kFileSetting = QStringLiteral("ScheduleFile");
const QString kFromSetting = QStringLiteral("ScheduleFileFrom");

} // namespace

ScheduleWriteResult WriteScheduleFile(TDataMod &data, const ScheduleScope &scope, const QString &path)
{
    ScheduleWriteResult result;
    QList<ical::CalendarEntry> entries;
    try {
        entries = ScheduleEntries(data, scope);
    } catch (const dbengine::EngineError &error) {
        result.error = error.message();
        return result;
    }
    const QString owner = Config().UserName.trimmed();
    const QByteArray text = ical::WriteCalendar(
        entries,
        {QStringLiteral("-//Quillmoor//Whistlebook %1//EN").arg(QStringLiteral(ZUL_VERSION)),
         owner.isEmpty() ? QStringLiteral("Games") : QStringLiteral("%1 - Games").arg(owner), QByteArray()},
        Clock::now());

    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing schedule file as it was. The conditions must stay in this order:
    // open, write, commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.games = int(entries.size());
    return result;
}

std::optional<KeptScheduleFile> KeptScheduleFile::load()
{
    const QString path = ReadConfigText(kFileSetting, QString());
    if (path.isEmpty())
        return std::nullopt;
    // A missing or unreadable date means no lower limit, so the file then takes every game.
    const QDate from = QDate::fromString(ReadConfigText(kFromSetting, QString()), Qt::ISODate);
    return KeptScheduleFile{path, from.isValid() ? std::optional<QDate>(from) : std::nullopt};
}

void KeptScheduleFile::clear()
{
    WriteConfigText(kFileSetting, QString());
    WriteConfigText(kFromSetting, QString());
}

void KeptScheduleFile::store() const
{
    WriteConfigText(kFileSetting, path);
    WriteConfigText(kFromSetting, from ? from->toString(Qt::ISODate) : QString());
}

ScheduleFileKeeper::ScheduleFileKeeper(TDataMod &data, QObject *parent)
    : QObject(parent)
    , m_data(data)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(kRewriteDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &ScheduleFileKeeper::rewrite);
    const auto noteChange = [this](const QString &table) {
        // Each start() begins the delay anew, so a burst of changes ends in one write: changes at
        // 0, 500 and 1000 ms lead to a rewrite at 2500 ms.
        if (m_file && (table == tables::Games || table == tables::Locations))
            m_delay.start();
    };
    connect(&m_data.zulDB, &dbengine::Database::tablesChanged, this, [noteChange](const QSet<QString> &changed) {
        for (const QString &table : changed)
            noteChange(table);
    });
    connect(&m_data.zulDB, &dbengine::Database::rowChanged, this,
            [noteChange](const QString &table) { noteChange(table); });
}

// Neither writes the file nor stores the setting; the next change to games or locations triggers a
// write. Clearing the last error lets the first failure for the new file reach the log.
void ScheduleFileKeeper::keep(std::optional<KeptScheduleFile> file)
{
    m_file = std::move(file);
    m_lastError.clear();
    if (!m_file)
        m_delay.stop();
}

void ScheduleFileKeeper::rewrite()
{
    if (!m_file)
        return;
    // Passes no key set, so the file doesn't depend on what a view shows.
    const ScheduleWriteResult result = WriteScheduleFile(m_data, {std::nullopt, m_file->from}, m_file->path);
    // A failure that repeats is logged once. A success empties m_lastError, so the same error is
    // logged again if it returns later.
    if (!result.ok() && result.error != m_lastError)
        WriteLog(QStringLiteral("Unable to update the schedule file %1: %2").arg(m_file->path, result.error));
    m_lastError = result.error;
    emit rewritten(result);
}

} // namespace zul
