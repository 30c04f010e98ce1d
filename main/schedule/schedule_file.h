#pragma once

#include "main/schedule/schedule_entries.h"

#include <QObject>
#include <QTimer>

namespace zul {

class TDataMod;

// What a schedule file holds once written, or why it could not be written.
struct ScheduleWriteResult
{
    int games = 0;
    QString error; // empty when written

    bool ok() const { return error.isEmpty(); }
};

// Writes the games of the scope to an iCalendar file in one step: the file
// is whole afterwards, or, on any failure, as it was before.
ScheduleWriteResult WriteScheduleFile(TDataMod &data, const ScheduleScope &scope, const QString &path);

// The schedule file kept current (stored with the configuration): the file,
// and the first day of the games it holds (none: every game).
struct KeptScheduleFile
{
    QString path;
    std::optional<QDate> from;

    static std::optional<KeptScheduleFile> load();
    static void clear();
    void store() const;
};

// Rewrites the kept schedule file shortly after games or venues change, so
// that calendars subscribed to it stay current. A failure is logged once per
// kind of failure and tried again at the next change.
class ScheduleFileKeeper : public QObject
{
    Q_OBJECT

public:
    explicit ScheduleFileKeeper(TDataMod &data, QObject *parent = nullptr);

    // Starts keeping `file`, or stops (nullopt).
    void keep(std::optional<KeptScheduleFile> file);
    const std::optional<KeptScheduleFile> &kept() const { return m_file; }

    // Writes the kept file now (the change timer's work).
    void rewrite();

signals:
    void rewritten(const ScheduleWriteResult &result);

private:
    TDataMod &m_data;
    std::optional<KeptScheduleFile> m_file;
    QTimer m_delay;
    QString m_lastError;
};

} // namespace zul
