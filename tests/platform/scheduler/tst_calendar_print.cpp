// The printed calendar: sheets of a range in each style, the printed hours
// of a day, the format settings kept under a settings key, and a printed
// week read back from its PDF.

#include "platform/scheduler/calendar_print.h"

#include "platform/report/report_outputs.h"

#include "foundation/display_formats.h"
#include "foundation/settings_key.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace scheduler;

// Lets a print style be a column of a test's data table, whose values are kept in a QVariant. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(scheduler::PrintStyle)

namespace {

// QTime takes hours from 0 to 23 only, so an event past midnight is built from the next day or
// with addSecs().
QDateTime at(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

CalendarEvent makeEvent(int id, const QString &caption, const QDateTime &start, const QDateTime &finish,
                        const QString &location = QString())
{
    return {id, caption, start, finish, location};
}

// Reads one page by giving it as both the first and the last, with "-" sending the text to
// standard output. simplified() turns the padding of the layout into single spaces, so that a
// phrase can be searched for. If the tool does not run, the text is empty and the searches for
// expected words fail.
QString pdfText(const QString &path, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

class TestCalendarPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_data();
    void pages();
    void printedHours_data();
    void printedHours();
    void formatSettingsRoundTrip();
    void unusableSettingsKeepDefaults();
    void printedWeekReadBack();
    void printedDayCoversItsEvents();
};

void TestCalendarPrint::initTestCase()
{
    // Dates and times on the sheets are compared as text, such as "Monday, December 14, 2026" and
    // "8:00 AM", so the formats are fixed before the first test instead of being left to the
    // machine.
    zul::DisplayFormats::install(zul::LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
}

void TestCalendarPrint::pages_data()
{
    QTest::addColumn<PrintStyle>("style");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDate>("firstSheetStart");
    QTest::addColumn<QDate>("lastSheetEnd");
    QTest::newRow("one day") << PrintStyle::Daily << QDate(2026, 12, 18) << QDate(2026, 12, 18) << 1
                             << QDate(2026, 12, 18) << QDate(2026, 12, 18);
    QTest::newRow("three days") << PrintStyle::Daily << QDate(2026, 12, 30) << QDate(2027, 1, 1) << 3
                                << QDate(2026, 12, 30) << QDate(2027, 1, 1);
    QTest::newRow("a whole week") << PrintStyle::Weekly << QDate(2026, 12, 14) << QDate(2026, 12, 20) << 1
                                  << QDate(2026, 12, 14) << QDate(2026, 12, 20);
    // The range is widened to whole weeks: Wednesday the 16th goes back to Monday the 14th, and
    // Tuesday the 22nd goes on to Sunday the 27th.
    QTest::newRow("a week from Wednesday to Tuesday") << PrintStyle::Weekly << QDate(2026, 12, 16) << QDate(2026, 12, 22)
                                                      << 2 << QDate(2026, 12, 14) << QDate(2026, 12, 27);
    // 20 December is a Sunday, the last day of the Monday week that starts on the 14th.
    QTest::newRow("one day in the weekly style") << PrintStyle::Weekly << QDate(2026, 12, 20) << QDate(2026, 12, 20)
                                                 << 1 << QDate(2026, 12, 14) << QDate(2026, 12, 20);
    // A month's sheet holds full weeks, so December 2026 takes one day of November and three of
    // January.
    QTest::newRow("month") << PrintStyle::Monthly << QDate(2026, 12, 1) << QDate(2026, 12, 31) << 1
                           << QDate(2026, 11, 30) << QDate(2027, 1, 3);
    // One sheet for each month touched, however few of its days are in the range. 1 November 2026
    // is a Sunday, so its week starts on 26 October; 31 January 2027 is a Sunday and ends its own
    // week.
    QTest::newRow("across a year") << PrintStyle::Monthly << QDate(2026, 11, 20) << QDate(2027, 1, 5) << 3
                                   << QDate(2026, 10, 26) << QDate(2027, 1, 31);
    QTest::newRow("reversed range prints nothing") << PrintStyle::Daily << QDate(2026, 12, 18) << QDate(2026, 12, 17)
                                                   << 0 << QDate() << QDate();
}

void TestCalendarPrint::pages()
{
    QFETCH(PrintStyle, style);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, count);
    QFETCH(QDate, firstSheetStart);
    QFETCH(QDate, lastSheetEnd);
    const QList<PrintPage> sheets = calendarPrintPages(style, first, last, Qt::Monday);
    QCOMPARE(sheets.size(), count);
    // A reversed range gives an empty list, and first() and last() must not be called on one.
    if (count == 0)
        return;
    QCOMPARE(sheets.first().first, firstSheetStart);
    QCOMPARE(sheets.last().last, lastSheetEnd);
    for (qsizetype i = 1; i < sheets.size(); ++i) {
        // Month sheets share weeks: November's ends on 6 December while December's begins on 30
        // November. Sheets of the other styles follow each other without gap or overlap.
        if (style != PrintStyle::Monthly)
            QCOMPARE(sheets[i].first, sheets[i - 1].last.addDays(1));
        // A daily sheet holds one day, which leaves 1; weekly and monthly sheets hold full weeks,
        // which leave 0.
        QCOMPARE((sheets[i].first.daysTo(sheets[i].last) + 1) % 7, style == PrintStyle::Daily ? 1 : 0);
    }
}

void TestCalendarPrint::printedHours_data()
{
    QTest::addColumn<int>("startHour");
    QTest::addColumn<int>("startMinute");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("inside the hours") << 10 << 0 << 60 << 8 * 60 << 17 * 60;
    // 19:00 plus 90 minutes is 20:30, and the end is rounded up to the full hour, 21:00.
    QTest::newRow("evening game") << 19 << 0 << 90 << 8 * 60 << 21 * 60;
    // 6:45 is rounded down to 6:00. The end stays at 17:00, as the event is over by 7:45.
    QTest::newRow("early start") << 6 << 45 << 60 << 6 * 60 << 17 * 60;
    // The event runs to 1:00 on the next day, but a day's sheet stops at 24:00, minute 1440.
    QTest::newRow("past midnight") << 23 << 0 << 120 << 8 * 60 << 24 * 60;
}

void TestCalendarPrint::printedHours()
{
    QFETCH(int, startHour);
    QFETCH(int, startMinute);
    QFETCH(int, minutes);
    QFETCH(int, first);
    QFETCH(int, last);
    const QDate day(2026, 12, 18);
    const QDateTime start = at(day, startHour, startMinute);
    // The second event belongs to the next day and must not count: its start at 3:00 would
    // otherwise pull the first hour down in each row.
    const QList<CalendarEvent> events{makeEvent(1, QStringLiteral("Game"), start, start.addSecs(minutes * 60)),
                                      makeEvent(2, QStringLiteral("Other day"), at(day.addDays(1), 3), at(day.addDays(1), 4))};
    QCOMPARE(printedMinutes(events, day, 8, 17), std::make_pair(first, last));
}

void TestCalendarPrint::formatSettingsRoundTrip()
{
    zul::SettingsKey key(QStringLiteral("Software\\Quillmoor\\Whistlebook\\Calendar Print"));
    // With nothing stored yet, loading gives the defaults. The check needs a key that is still
    // empty at this point.
    QCOMPARE(CalendarPrintFormat::load(key), CalendarPrintFormat());
    CalendarPrintFormat changed;
    changed.dateFormat = QStringLiteral("dd/mm/yyyy");
    changed.timeFormat = QStringLiteral("hh:nn");
    changed.pageNumberFormat = QStringLiteral("- %1 -");
    changed.firstPageNumber = 5;
    QVERIFY(changed.store(key));
    // Loaded through a second key object with the same path, so the values have to come from the
    // store.
    QCOMPARE(CalendarPrintFormat::load(zul::SettingsKey(key.registryKey())), changed);
    // The format has a place for the page number but none for the total, so the 9 does not appear.
    // The first page number of 5 is not added either: the caller passes the number to print.
    QCOMPARE(changed.pageNumberText(6, 9), QStringLiteral("- 6 -"));
    QCOMPARE(CalendarPrintFormat().pageNumberText(2, 3), QStringLiteral("Page 2 of 3"));
}

void TestCalendarPrint::unusableSettingsKeepDefaults()
{
    zul::SettingsKey key(QStringLiteral("Software\\Quillmoor\\Whistlebook\\Broken Print"));
    // Each value is judged alone: a blank format and a number that is not one fall back to their
    // defaults, while the good time format beside them is kept.
    key.write(QStringLiteral("DateFormat"), QStringLiteral("   "));
    key.write(QStringLiteral("FirstPageNumber"), QStringLiteral("first"));
    key.write(QStringLiteral("TimeFormat"), QStringLiteral("hh:nn"));
    CalendarPrintFormat expected;
    expected.timeFormat = QStringLiteral("hh:nn");
    QCOMPARE(CalendarPrintFormat::load(key), expected);
}

void TestCalendarPrint::printedWeekReadBack()
{
    // One event in each of the two weeks the job touches, so that each sheet can be told by its
    // event.
    const QList<CalendarEvent> events{
        makeEvent(1, QStringLiteral("Rovers v United"), at(QDate(2026, 12, 18), 19), at(QDate(2026, 12, 18), 20),
                  QStringLiteral("North Field")),
        makeEvent(2, QStringLiteral("Cup final"), at(QDate(2026, 12, 22), 14), at(QDate(2026, 12, 22), 16)),
    };
    CalendarPrintJob job;
    job.style = PrintStyle::Weekly;
    job.first = QDate(2026, 12, 16);
    job.last = QDate(2026, 12, 22);
    job.title = QStringLiteral("Pat Referee - Game Calendar");
    const zul::ReportDocument document = printCalendar(job, events);

    QCOMPARE(document.pages.size(), size_t(2));
    QCOMPARE(document.pageSize, QSizeF(11.0, 8.5));
    for (const zul::ReportPage &page : document.pages) {
        // The items of a page are a variant of several kinds; the calendar itself is the region.
        const auto region = std::find_if(page.items.cbegin(), page.items.cend(), [](const zul::ReportItem &item) {
            return std::holds_alternative<zul::ReportRegion>(item);
        });
        QVERIFY(region != page.items.cend());
        const QRectF rect = std::get<zul::ReportRegion>(*region).rect;
        // The sheet is 11 wide, so the region keeps a margin of 0.5 on both sides. Above and below
        // it stays clear by more than 0.7, as 8.5 - 7.8 is 0.7.
        QCOMPARE(rect.left(), 0.5);
        QCOMPARE(rect.right(), 10.5);
        QVERIFY(rect.top() > 0.7 && rect.bottom() < 7.8);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.pdf"));
    QString error;
    QVERIFY2(zul::writeReportPdf(document, path, &error), qPrintable(error));
    const QString first = pdfText(path, 1);
    QVERIFY2(first.contains(QStringLiteral("Pat Referee - Game Calendar")), qPrintable(first));
    // The heading names the sheet's whole week, although the job only begins on Wednesday.
    QVERIFY2(first.contains(QStringLiteral("Monday, December 14, 2026 - Sunday, December 20, 2026")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("Rovers v United")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("North Field")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("Page 1 of 2")), qPrintable(first));
    QVERIFY(!first.contains(QStringLiteral("Cup final")));
    const QString second = pdfText(path, 2);
    QVERIFY2(second.contains(QStringLiteral("Cup final")), qPrintable(second));
    QVERIFY2(second.contains(QStringLiteral("Page 2 of 2")), qPrintable(second));
}

void TestCalendarPrint::printedDayCoversItsEvents()
{
    const QDate day(2026, 12, 18);
    CalendarPrintJob job;
    job.style = PrintStyle::Daily;
    job.first = job.last = day;
    job.title = QStringLiteral("Day");
    // The event ends at 20:30, so the hours grow from the usual 8:00-17:00 to 8:00-21:00.
    const zul::ReportDocument document =
        printCalendar(job, {makeEvent(1, QStringLiteral("Evening game"), at(day, 19), at(day, 20, 30))});
    QCOMPARE(document.pages.size(), size_t(1));
    // A daily sheet is upright, while the weekly one above lies on its side.
    QCOMPARE(document.pageSize, QSizeF(8.5, 11.0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.pdf"));
    QString error;
    QVERIFY2(zul::writeReportPdf(document, path, &error), qPrintable(error));
    const QString text = pdfText(path, 1);
    for (const char *expected : {"Friday, December 18, 2026", "8:00 AM", "12:00 PM", "5:00 PM", "8:00 PM", "Evening game"})
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("7:00 AM")));
    // The hours end at 21:00, but each label stands at the start of its hour, so 8:00 PM is the
    // last one.
    QVERIFY(!text.contains(QStringLiteral("9:00 PM")));
}

// Creates the application object that fonts and text drawing need.
QTEST_MAIN(TestCalendarPrint)
#include "tst_calendar_print.moc"
