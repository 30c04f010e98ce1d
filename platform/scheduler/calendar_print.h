#pragma once

#include "platform/scheduler/calendar_event.h"

#include "platform/report/report_document.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

namespace zul {
class SettingsKey;
}

// The printed calendar: pages of a range of days in the daily (time grid),
// weekly or monthly style on letter paper, recorded on the report canvas and
// shown in its preview.
namespace scheduler {

class EventSource;

enum class PrintStyle { Daily, Weekly, Monthly };

// The format settings of the printed calendar, kept under a settings key.
// Dates and times are patterns of the program's pattern language; in the
// page-number format %1 stands for the page number and %2 for the last one.
struct CalendarPrintFormat
{
    QString dateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    QString timeFormat = QStringLiteral("h:nn ampm");
    QString pageNumberFormat = QStringLiteral("Page %1 of %2");
    int firstPageNumber = 1;

    // Values that are missing, empty or not numbers keep their defaults.
    static CalendarPrintFormat load(const zul::SettingsKey &key);
    // False when a value did not reach the store.
    bool store(zul::SettingsKey &key) const;
    QString pageNumberText(int page, int lastPage) const;
    bool operator==(const CalendarPrintFormat &) const = default;
};

struct CalendarPrintJob
{
    PrintStyle style = PrintStyle::Monthly;
    QDate first;
    QDate last;
    QString title;
    CalendarPrintFormat format;
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
    // The hours of a printed day; widened where an event lies outside them.
    int firstHour = 8;
    int lastHour = 17;
};

// The days of one printed sheet.
struct PrintPage
{
    QDate first;
    QDate last;
    bool operator==(const PrintPage &) const = default;
};

// The sheets of a range: one per day, per week (the whole weeks that hold
// the range) or per month (the month grids of the months of the range).
QList<PrintPage> calendarPrintPages(PrintStyle style, const QDate &first, const QDate &last,
                                    Qt::DayOfWeek firstDayOfWeek);

// The minutes of the day that a printed time grid covers: from firstHour to
// lastHour, widened to whole hours so that every event of the day is on it.
std::pair<int, int> printedMinutes(const QList<CalendarEvent> &events, const QDate &day, int firstHour,
                                   int lastHour);

// Records the calendar: letter paper (portrait for days, landscape for weeks
// and months), 0.5-inch margins, the title and the shown dates above the
// calendar and the page number below it, each 0.2 inch from it.
zul::ReportDocument printCalendar(const CalendarPrintJob &job, const QList<CalendarEvent> &events);

// Reads the format settings from the key, records the job with the source's
// events, shows it in the report preview (modal) and stores the format
// settings back; false when they did not reach the store. A reversed range
// is printed in order. Raises the engine's error when reading fails.
bool previewCalendar(CalendarPrintJob job, const EventSource &source, const QString &settingsKey,
                     QWidget *parent = nullptr);

} // namespace scheduler
