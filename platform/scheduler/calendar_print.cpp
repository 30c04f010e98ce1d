/*
 * Splits a range of days into sheets and records each one as a title, a heading, a page number and
 * a calendar region between them. calendarPrintPages decides the sheets, printCalendar measures
 * the space left between header and footer, and paintPage draws into it through a callback that
 * receives the painter and target. previewCalendar wraps the whole: load the format, fetch the
 * events, record, show, store the format. The format has to be loaded before recording, because
 * headings and page numbers are composed from it.
 */
#include "platform/scheduler/calendar_print.h"

#include "platform/scheduler/calendar_painter.h"
#include "platform/scheduler/event_source.h"

#include "platform/report/report_canvas.h"
#include "platform/report/report_preview_window.h"

#include "foundation/display_formats.h"
#include "foundation/settings_key.h"

#include <QFontMetricsF>
#include <QPainter>

namespace scheduler {

namespace {

constexpr double Margin = 0.5;
constexpr double BandSpace = 0.2;  // between the calendar and the header or footer

const QString DateFormatName = QStringLiteral("DateFormat");
const QString TimeFormatName = QStringLiteral("TimeFormat");
const QString PageNumberFormatName = QStringLiteral("PageNumberFormat");
const QString FirstPageNumberName = QStringLiteral("FirstPageNumber");

// A missing value turns into an empty string by way of the null QVariant, so missing and blank
// values take the same path to the fallback.
QString readText(const zul::SettingsKey &key, const QString &name, const QString &fallback)
{
    const QString text = key.read(name).value_or(QVariant()).toString().trimmed();
    return text.isEmpty() ? fallback : text;
}

QString formatDay(const QString &pattern, const QDate &date)
{
    return zul::FormatDateTime(pattern, QDateTime(date, QTime(0, 0)), zul::DisplayFormats::locale());
}

QString pageHeading(const CalendarPrintJob &job, const PrintPage &page)
{
    switch (job.style) {
    case PrintStyle::Daily:
        return formatDay(job.format.dateFormat, page.first);
    case PrintStyle::Weekly:
        return formatDay(job.format.dateFormat, page.first) + QStringLiteral(" - ")
            + formatDay(job.format.dateFormat, page.last);
    case PrintStyle::Monthly:
        break;
    }
    // A month sheet can begin in the previous month and end in the next, so its first day does not
    // tell the month, but the middle day does. A sheet from 30 June to 10 August 2025 spans 41
    // days; 41 / 2 = 20 days on is 20 July, which gives "July 2025".
    const QDate middle = page.first.addDays(page.first.daysTo(page.last) / 2);
    return formatDay(QStringLiteral("mmmm yyyy"), middle);
}

CalendarStyle printStyle(const CalendarPrintJob &job)
{
    CalendarStyle style;
    style.font = QFont(QStringLiteral("Arial"));
    style.font.setPointSizeF(job.style == PrintStyle::Monthly ? 7.0 : 8.0);
    style.timeFormat = job.format.timeFormat;
    // With a single form in the list, there is no shorter one for a narrow column to take.
    style.dayHeaderFormats = {job.format.dateFormat};
    // Every cell of a week sheet gets the forms otherwise kept for the 1st of a month, so the
    // month name shows on each day where it fits.
    if (job.style == PrintStyle::Weekly)
        style.cellDateFormats = style.monthStartFormats;
    return style;
}

// Draws the calendar of one sheet into a region (device pixels).
void paintPage(QPainter &painter, const QRectF &target, const CalendarPrintJob &job, const PrintPage &page,
               const QList<CalendarEvent> &events)
{
    const CalendarStyle style = printStyle(job);
    // Only month and year are ever set here; today, the selection and the selected events keep
    // their empty defaults.
    PaintOptions options;
    if (job.style == PrintStyle::Daily) {
        // The hours are widened for each sheet separately, so two days of one job can cover
        // different hours.
        const auto [firstMinute, lastMinute] = printedMinutes(events, page.first, job.firstHour, job.lastHour);
        const TimeGridGeometry geometry{target, page.first, 1, firstMinute, lastMinute,
                                        cellHeaderHeightOn(painter, style),
                                        timeColumnWidth(QFontMetricsF(style.font, painter.device()), style)};
        paintTimeGrid(painter, geometry, events, style, options);
        paintTimeGridHeader(painter, geometry, style, options);
        return;
    }
    // Both end days count, hence the + 1: with seven columns, a Monday to Sunday week gives (6 +
    // 1) / 7 = 1 row. The division drops a remainder, so a sheet has to consist of whole weeks.
    const int rows = int(page.first.daysTo(page.last) + 1) / CellGridGeometry::ColumnCount;
    const CellGridGeometry geometry{target, page.first, rows, cellHeaderHeightOn(painter, style),
                                    std::ceil(lineHeightOn(painter, style.font) * 1.1)};
    // The same middle day as in the heading picks the month, so the cells left ungreyed belong to
    // the month named above them. A week sheet leaves month at 0.
    if (job.style == PrintStyle::Monthly) {
        const QDate middle = page.first.addDays(page.first.daysTo(page.last) / 2);
        options.month = middle.month();
        options.year = middle.year();
    }
    paintDayCells(painter, geometry, events, job.style == PrintStyle::Weekly ? 3 : 1, style, options);
}

} // namespace

CalendarPrintFormat CalendarPrintFormat::load(const zul::SettingsKey &key)
{
    CalendarPrintFormat format;
    format.dateFormat = readText(key, DateFormatName, format.dateFormat);
    format.timeFormat = readText(key, TimeFormatName, format.timeFormat);
    format.pageNumberFormat = readText(key, PageNumberFormatName, format.pageNumberFormat);
    bool isNumber = false;
    // toInt yields 0 for text that is not a number, so the flag and not the value decides; a
    // stored 0 is kept as a real first page number.
    const int firstPage = key.read(FirstPageNumberName).value_or(QVariant()).toString().toInt(&isNumber);
    if (isNumber)
        format.firstPageNumber = firstPage;
    return format;
}

bool CalendarPrintFormat::store(zul::SettingsKey &key) const
{
    bool stored = key.write(DateFormatName, dateFormat);
    // The write stands before && stored so that it still runs after an earlier one failed; the
    // other order would skip the remaining values.
    stored = key.write(TimeFormatName, timeFormat) && stored;
    stored = key.write(PageNumberFormatName, pageNumberFormat) && stored;
    return key.write(FirstPageNumberName, firstPageNumber) && stored;
}

QString CalendarPrintFormat::pageNumberText(int page, int lastPage) const
{
    // Plain replacement also accepts a format that lacks a placeholder or repeats it. "Page %1 of
    // %2" with page 3 and last page 5 becomes "Page 3 of 5".
    QString text = pageNumberFormat;
    text.replace(QStringLiteral("%2"), QString::number(lastPage));
    return text.replace(QStringLiteral("%1"), QString::number(page));
}

QList<PrintPage> calendarPrintPages(PrintStyle style, const QDate &first, const QDate &last,
                                    Qt::DayOfWeek firstDayOfWeek)
{
    QList<PrintPage> pages;
    // An invalid or reversed range gives no sheets; callers that accept a reversed range have to
    // swap the ends first.
    if (!first.isValid() || !last.isValid() || last < first)
        return pages;
    switch (style) {
    case PrintStyle::Daily:
        for (QDate day = first; day <= last; day = day.addDays(1))
            pages.append({day, day});
        break;
    case PrintStyle::Weekly:
        // The first week may begin before the range and the last may end after it. With Monday
        // first, 1 to 10 January 2025 gives 30 December to 5 January and 6 to 12 January.
        for (QDate week = weekStartOf(first, firstDayOfWeek); week <= last; week = week.addDays(7))
            pages.append({week, week.addDays(6)});
        break;
    case PrintStyle::Monthly:
        // Counting from the 1st keeps the last month in. Stepping from 31 January would reach 28
        // February, and a range ending on 15 February would lose its February sheet.
        for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
            const MonthGrid grid = monthGridOf(month, firstDayOfWeek);
            pages.append({grid.firstDay, grid.lastDay()});
        }
        break;
    }
    return pages;
}

// Starts with the given hours and only ever widens them, rounding outwards to whole hours. With 8
// to 17 and an event from 7:20 to 18:10, the start 440 becomes 420 and the finish 1090 becomes
// 1140, so the grid runs from 7:00 to 19:00.
std::pair<int, int> printedMinutes(const QList<CalendarEvent> &events, const QDate &day, int firstHour, int lastHour)
{
    int first = firstHour * 60;
    int last = lastHour * 60;
    for (int index : eventsOnDay(events, day)) {
        // The dereference relies on eventsOnDay returning only events that have a visible span on
        // that day.
        const TimeSpan span = *visibleSpanOnDay(events[index].span(), day);
        const int start = span.start.time().msecsSinceStartOfDay() / 60000;
        // A span that ends at midnight carries the next date and time 0:00; it has to count as
        // minute 1440, or it would not widen the end at all.
        const int finish = span.finish.date() > day ? 24 * 60 : span.finish.time().msecsSinceStartOfDay() / 60000;
        first = std::min(first, start - start % 60);
        last = std::max(last, (finish + 59) / 60 * 60);
    }
    return {first, last};
}

zul::ReportDocument printCalendar(const CalendarPrintJob &job, const QList<CalendarEvent> &events)
{
    zul::PageFormat sheet;
    sheet.paper = QPageSize(QPageSize::Letter);
    sheet.orientation = job.style == PrintStyle::Daily ? QPageLayout::Portrait : QPageLayout::Landscape;
    zul::ReportCanvas canvas(sheet);
    canvas.setMarginLeft(Margin);
    canvas.setMarginRight(Margin);
    canvas.setMarginTop(Margin);
    canvas.setMarginBottom(Margin);

    const QList<PrintPage> pages = calendarPrintPages(job.style, job.first, job.last, job.firstDayOfWeek);
    // Numbering starts at the configured number: four sheets starting at 3 end at 3 + 4 - 1 = 6.
    const int lastPage = job.format.firstPageNumber + int(pages.size()) - 1;
    const double right = canvas.pageWidth() - Margin;
    canvas.begin();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            canvas.newPage();
        canvas.setFont(QStringLiteral("Arial"), 14);
        canvas.setBold(true);
        canvas.home();
        canvas.printLeft(job.title, Margin);
        canvas.setBold(false);
        canvas.setFont(QStringLiteral("Arial"), 11);
        canvas.printRight(pageHeading(job, pages[i]), right);
        // Read after the heading row is printed, as the calendar's upper edge follows from that
        // line.
        const double top = canvas.lineBottom() + BandSpace;

        canvas.setFont(QStringLiteral("Arial"), 9);
        const double footerBaseline = canvas.pageHeight() - Margin - 0.05;
        // The footer's font and position have to be set before lineTop is read, since the
        // calendar's lower edge is derived from the footer line.
        canvas.gotoXY(Margin, footerBaseline);
        const double bottom = canvas.lineTop() - BandSpace;
        canvas.printCenter(job.format.pageNumberText(job.format.firstPageNumber + int(i), lastPage),
                           canvas.pageWidth() / 2);

        const PrintPage page = pages[i];
        // The callback holds its own copies of the job, page and events, so it can be run after
        // this loop and this function have ended.
        canvas.drawRegion(QRectF(Margin, top, right - Margin, bottom - top),
                          [job, page, events](QPainter &painter, const QRectF &target) {
                              paintPage(painter, target, job, page, events);
                          });
    }
    return canvas.finish(job.title);
}

bool previewCalendar(CalendarPrintJob job, const EventSource &source, const QString &settingsKey, QWidget *parent)
{
    zul::SettingsKey key(settingsKey);
    job.format = CalendarPrintFormat::load(key);
    // Without the swap a reversed range would give no sheets.
    if (job.last < job.first)
        std::swap(job.first, job.last);
    const QList<PrintPage> pages = calendarPrintPages(job.style, job.first, job.last, job.firstDayOfWeek);
    // Week and month sheets show days outside the requested range, so events are fetched from the
    // first sheet's first day to the last sheet's last day.
    const QList<CalendarEvent> events =
        pages.isEmpty() ? QList<CalendarEvent>() : source.eventsBetween(pages.first().first, pages.last().last);
    zul::ReportPreviewWindow preview(printCalendar(job, events), parent);
    preview.exec();
    // The format has not changed since loading, so this writes defaults out for settings that were
    // missing.
    return job.format.store(key);
}

} // namespace scheduler
