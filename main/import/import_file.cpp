/*
 * Reads a chosen file into memory, decides whether it is a calendar or a CSV file and hands the
 * data to the matching reader. A calendar comes back as finished events; a CSV file comes back as
 * its table without events, since those need a column mapping first. Each failure after the file
 * is opened goes through one helper, which clears partial results and names the file.
 */
#include "main/import/import_file.h"

#include "main/import/calendar_events.h"
#include "platform/ical/ical_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zul {

namespace {

bool LooksLikeCalendar(const QString &path, const QByteArray &data)
{
    // A known suffix decides alone. For other names the first 64 bytes are looked at, and blanks
    // before the opening line are allowed.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"ics" || suffix == u"ical" || suffix == u"ifb" || suffix == u"icalendar")
        return true;
    if (suffix == u"csv" || suffix == u"txt")
        return false;
    return data.left(64).trimmed().startsWith("BEGIN:VCALENDAR");
}

} // namespace

ImportFile ReadImportFile(const QString &path)
{
    ImportFile file;
    const QString name = QDir::toNativeSeparators(path);
    QFile input(path);
    // One byte more than the largest file read tells a file that is too large.
    const qint64 largest = std::max(ical::kLargestCalendarFile, kLargestCsvFile) + 1;
    if (!input.open(QIODevice::ReadOnly)) {
        file.error = QStringLiteral("Unable to read %1.\n\n%2").arg(name, input.errorString());
        return file;
    }
    const auto fail = [&](const QString &reason) {
        file.error = QStringLiteral("Unable to import %1.\n\n%2").arg(name, reason);
        file.events.clear();
        file.table = {};
        return file;
    };
    if (input.size() >= largest)
        return fail(QStringLiteral("The file is %1 MB, larger than any schedule (at most %2 MB). Is it the right file?")
                        .arg(double(input.size()) / (1024 * 1024), 0, 'f', 1)
                        .arg((largest - 1) / (1024 * 1024)));
    // The read is bounded as well, so memory use stays limited if the file grows after the size
    // test.
    const QByteArray data = input.read(largest);
    if (data.trimmed().isEmpty())
        return fail(QStringLiteral("The file is empty."));
    if (LooksLikeCalendar(path, data)) {
        file.kind = ImportFile::Kind::Calendar;
        const ical::CalendarReadResult calendar = ical::ReadCalendar(data);
        if (!calendar.ok())
            return fail(calendar.error);
        if (calendar.entries.isEmpty())
            return fail(QStringLiteral("The calendar holds no events."));
        file.events = EventsOfCalendar(calendar.entries);
        return file;
    }
    file.kind = ImportFile::Kind::Csv;
    file.table = ReadCsv(data);
    if (!file.table.ok())
        return fail(file.table.error);
    return file;
}

} // namespace zul
