/*
 * Checks the conversion between regional date, time and money formats, the program's own
 * normalised patterns, Qt's patterns and the text shown or stored. Most tests pass a LocaleFormat
 * or pattern straight to a free function and compare the result with a table row. The rest go
 * through DisplayFormats, which keeps the installed formats globally and so needs install() before
 * it is used. In the program's patterns mm is the month, or the minutes when it follows an hour,
 * whereas Qt writes the month as MM.
 */
#include "foundation/clock.h"
#include "foundation/display_formats.h"

#include <QtTest>

using namespace zul;

// Lets QTest carry a LocaleFormat as a table column, as currency_data does.
Q_DECLARE_METATYPE(zul::LocaleFormat)

namespace {

// Named locales keep the expected texts independent of the regional settings of the machine
// running the test.
LocaleFormat usFormat()
{
    return LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

LocaleFormat germanFormat()
{
    return LocaleFormat::fromLocale(QLocale(QLocale::German, QLocale::Germany));
}

} // namespace

class TestDisplayFormats : public QObject
{
    Q_OBJECT
private slots:
    // Only the clock is put back. Installed formats stay, so a test that uses DisplayFormats must
    // install its own first.
    void cleanup() { Clock::setFixedNow(std::nullopt); }
    void normaliseDate_data();
    void normaliseDate();
    void normaliseTime_data();
    void normaliseTime();
    void capturesRegionalFormats();
    void format_data();
    void format();
    void qtDisplayFormat_data();
    void qtDisplayFormat();
    void parse_data();
    void parse();
    void defaultTextRoundTrips_data();
    void defaultTextRoundTrips();
    void timeOnlyReadsOnNoParticularDay();
    void currency_data();
    void currency();
    void editsShowTheProgramFormats();
};

// Day and month are widened to two letters and the year to four, all in lower case, while the
// order and separators stay: M/d/yy becomes mm/dd/yyyy. A pattern already in that form comes back
// unchanged.
void TestDisplayFormats::normaliseDate_data()
{
    QTest::addColumn<QString>("regional");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("US") << "M/d/yy" << "mm/dd/yyyy";
    QTest::newRow("German") << "d.M.yyyy" << "dd.mm.yyyy";
    QTest::newRow("ISO") << "yyyy-MM-dd" << "yyyy-mm-dd";
    QTest::newRow("three-letter year") << "d/M/yyy" << "dd/mm/yyyy";
    QTest::newRow("already normal") << "dd/mm/yyyy" << "dd/mm/yyyy";
}

void TestDisplayFormats::normaliseDate()
{
    QFETCH(QString, regional);
    QFETCH(QString, normalised);
    QCOMPARE(NormaliseShortDateFormat(regional), normalised);
}

// Hours are widened to two lower-case letters. The tt and AMPM markers stay as they are, but am/pm
// turns into upper case.
void TestDisplayFormats::normaliseTime_data()
{
    QTest::addColumn<QString>("regional");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("24 hour") << "HH:mm" << "hh:mm";
    QTest::newRow("tt marker") << "h:mm tt" << "hh:mm tt";
    QTest::newRow("AMPM marker") << "h:mm AMPM" << "hh:mm AMPM";
    QTest::newRow("am/pm marker") << "h:mm am/pm" << "hh:mm AM/PM";
}

void TestDisplayFormats::normaliseTime()
{
    QFETCH(QString, regional);
    QFETCH(QString, normalised);
    QCOMPARE(NormaliseShortTimeFormat(regional), normalised);
}

// The captured formats keep the region's own widths, such as M/d/yy; widening is a separate step
// done by the Normalise functions.
void TestDisplayFormats::capturesRegionalFormats()
{
    const LocaleFormat us = usFormat();
    QCOMPARE(us.shortDateFormat, "M/d/yy");
    QCOMPARE(us.shortTimeFormat, "h:mm AMPM");
    QCOMPARE(NormaliseShortTimeFormat(us.shortTimeFormat), "hh:mm AMPM");
    QCOMPARE(NormaliseShortDateFormat(germanFormat().shortDateFormat), "dd.mm.yyyy");
    // The time zone letter is dropped together with the blank before it.
    QCOMPARE(LocaleFormat::fromQtPattern("HH:mm:ss t"), "hh:mm:ss");
    // The C locale's short time carries seconds; a short time is to the minute.
    QCOMPARE(LocaleFormat::fromLocale(QLocale::c()).shortTimeFormat, "hh:mm");
    QCOMPARE(LocaleFormat::fromLocale(QLocale::c()).longTimeFormat, "hh:mm:ss");
    // Qt puts literal text in single quotes, the program's patterns in double quotes.
    QCOMPARE(LocaleFormat::fromQtPattern("d 'de' MMMM"), "d \"de\" MMMM");
}

void TestDisplayFormats::format_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    const QDateTime evening(QDate(2007, 5, 1), QTime(19, 5, 9, 42));
    // Half past midnight: the hour is 0 on a 24-hour clock but 12 with an am/pm marker.
    const QDateTime morning(QDate(2024, 12, 31), QTime(0, 30));
    QTest::newRow("US short date") << "mm/dd/yyyy" << evening << "05/01/2007";
    QTest::newRow("minutes after hour") << "hh:mm AMPM" << evening << "07:05 PM";
    QTest::newRow("24 hour") << "hh:nn:ss" << evening << "19:05:09";
    // The marker's own case decides the case of the output, so am/pm gives "am" where AMPM gives
    // "AM" or "PM".
    QTest::newRow("midnight hour is 12") << "h:mm am/pm" << morning << "12:30 am";
    QTest::newRow("a/p") << "h:mma/p" << evening << "7:05p";
    QTest::newRow("names") << "dddd d mmmm yy" << morning << "Tuesday 31 December 24";
    // Milliseconds are padded to three digits: 42 becomes 042.
    QTest::newRow("milliseconds") << "ss.zzz" << evening << "09.042";
    QTest::newRow("quoted literal") << "\"Day\" d" << evening << "Day 1";
}

void TestDisplayFormats::format()
{
    QFETCH(QString, pattern);
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QCOMPARE(FormatDateTime(pattern, moment, usFormat()), text);
}

void TestDisplayFormats::qtDisplayFormat_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("qtFormat");
    QTest::addColumn<bool>("showsTheSame");  // Qt has no one-letter marker
    QTest::newRow("normalised US date") << "mm/dd/yyyy" << "MM/dd/yyyy" << true;
    QTest::newRow("normalised German date") << "dd.mm.yyyy" << "dd.MM.yyyy" << true;
    QTest::newRow("regional marker") << "hh:mm AMPM" << "hh:mm AP" << true;
    QTest::newRow("upper-case marker") << "hh:nn AM/PM" << "hh:mm AP" << true;
    QTest::newRow("lower-case marker") << "h:nn am/pm" << "h:mm ap" << true;
    // The program shows "7:05p" but the nearest Qt pattern shows "7:05pm", so this row checks the
    // pattern and skips the comparison of texts.
    QTest::newRow("one-letter marker") << "h:nna/p" << "h:mmap" << false;
    QTest::newRow("24 hour with seconds") << "hh:nn:ss" << "hh:mm:ss" << true;
    // The m after an hour must stay in lower case; as M, Qt would show the month.
    QTest::newRow("month after hour is minutes") << "h:m" << "h:m" << true;
    QTest::newRow("names") << "dddd d mmmm yy" << "dddd d MMMM yy" << true;
    QTest::newRow("short names") << "ddd, mmm d" << "ddd, MMM d" << true;
    QTest::newRow("milliseconds") << "ss.zzz" << "ss.zzz" << true;
    // The blank after the quoted word joins the literal, so Qt receives one quoted piece, 'Day ',
    // followed by d.
    QTest::newRow("quoted text") << "\"Day\" d" << "'Day 'd" << true;
    // Inside Qt's quotes an apostrophe has to be doubled, or it would end the literal early.
    QTest::newRow("apostrophe in text") << "h \"o'clock\"" << "h' o''clock'" << true;
    // A letter with no meaning in a pattern is quoted, so that Qt prints it as it stands.
    QTest::newRow("bare letters are text") << "yyyy x" << "yyyy' x'" << true;
}

// Checks the translated pattern itself and then its effect: Qt's own rendering must give the same
// text as FormatDateTime does from the original pattern.
void TestDisplayFormats::qtDisplayFormat()
{
    QFETCH(QString, pattern);
    QFETCH(QString, qtFormat);
    QFETCH(bool, showsTheSame);
    QCOMPARE(ToQtDisplayFormat(pattern), qtFormat);
    const QDateTime moment(QDate(2007, 5, 1), QTime(19, 5, 9, 42));
    const QString qtText = QLocale(QLocale::English, QLocale::UnitedStates).toString(moment, qtFormat);
    if (showsTheSame)
        QCOMPARE(qtText, FormatDateTime(pattern, moment, usFormat()));
}

// The date format supplies the order of day, month and year; a missing time reads as midnight. An
// invalid QDateTime in the last column means that parsing must give no result.
void TestDisplayFormats::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("US date and time") << "12/14/2026 7:00:00 PM" << "mm/dd/yyyy"
                                      << QDateTime(QDate(2026, 12, 14), QTime(19, 0));
    // With 2026 passed in as the last argument, 07 is read as 2007 while 85 in the next row is
    // read as 1985.
    QTest::newRow("two-digit year") << "5/1/07" << "mm/dd/yyyy" << QDateTime(QDate(2007, 5, 1), QTime(0, 0));
    QTest::newRow("old two-digit year") << "5/1/85" << "mm/dd/yyyy" << QDateTime(QDate(1985, 5, 1), QTime(0, 0));
    QTest::newRow("German") << "31.12.2024 23:59:58" << "dd.mm.yyyy"
                            << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58));
    QTest::newRow("ISO") << "2024-02-29" << "yyyy-mm-dd" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    QTest::newRow("month name") << "3 Jan 2025 09:00" << "dd mmm yyyy" << QDateTime(QDate(2025, 1, 3), QTime(9, 0));
    QTest::newRow("12 AM") << "1/2/2025 12:15 AM" << "mm/dd/yyyy" << QDateTime(QDate(2025, 1, 2), QTime(0, 15));
    // A day that the month does not have is refused, not carried over into March.
    QTest::newRow("invalid day") << "2/30/2025" << "mm/dd/yyyy" << QDateTime();
    QTest::newRow("garbage") << "abc" << "mm/dd/yyyy" << QDateTime();
    QTest::newRow("empty") << "" << "mm/dd/yyyy" << QDateTime();
}

void TestDisplayFormats::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, dateFormat);
    QFETCH(QDateTime, expected);
    const auto parsed = ParseDateTime(text, dateFormat, usFormat(), 2026);
    // No result turns into an invalid QDateTime, so one comparison serves both the good and the
    // refused texts.
    QCOMPARE(parsed.value_or(QDateTime()), expected);
}

void TestDisplayFormats::defaultTextRoundTrips_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("de_DE") << "de_DE";
    QTest::newRow("en_GB") << "en_GB";
    QTest::newRow("ja_JP") << "ja_JP";
    QTest::newRow("C") << "C";
}

// Both texts the program produces, the regional one it stores and the padded one it shows, must
// read back to the same moment under the same installed formats.
void TestDisplayFormats::defaultTextRoundTrips()
{
    QFETCH(QString, locale);
    // Some short dates have a two-digit year, such as 3/7/26 in en_US; the fixed clock keeps the
    // year of the run out of the test.
    Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale(locale)));
    const QDateTime moment(QDate(2026, 3, 7), QTime(19, 45, 12));
    // The second value is midnight, whose displayed text has no time part, so it must be recovered
    // from the date alone.
    for (const QDateTime &value : {moment, QDateTime(moment.date(), QTime(0, 0))}) {
        const QString stored = DisplayFormats::localeDateTimeToText(value);
        QCOMPARE(DisplayFormats::textToDateTime(stored).value_or(QDateTime()), value);
        const QString shown = DisplayFormats::dateTimeToText(value);
        QCOMPARE(DisplayFormats::textToDateTime(shown).value_or(QDateTime()), value);
    }
    // A colon would mean that a time was written; midnight is shown as the date alone.
    QVERIFY(!DisplayFormats::dateTimeToText(QDateTime(moment.date(), QTime(0, 0))).contains(u':'));
}

// A text holding just a time gets the date 30 December 1899, so a caller should use only the time
// of the result.
void TestDisplayFormats::timeOnlyReadsOnNoParticularDay()
{
    DisplayFormats::install(usFormat());
    const auto t = DisplayFormats::textToDateTime("07:00 PM");
    QVERIFY(t.has_value());
    QCOMPARE(t->time(), QTime(19, 0));
    QCOMPARE(t->date(), QDate(1899, 12, 30));
    QCOMPARE(DisplayFormats::formatShortDate(QDate(2007, 5, 1)), "05/01/2007");
    QCOMPARE(DisplayFormats::formatShortTime(QTime(9, 5)), "09:05 AM");
}

// Installing another locale takes effect at once: the Qt patterns follow the formats installed
// last and are already widened, so M/d/yy appears as MM/dd/yyyy.
void TestDisplayFormats::editsShowTheProgramFormats()
{
    DisplayFormats::install(usFormat());
    QCOMPARE(DisplayFormats::qtShortDateFormat(), "MM/dd/yyyy");
    QCOMPARE(DisplayFormats::qtShortTimeFormat(), "hh:mm AP");
    DisplayFormats::install(germanFormat());
    QCOMPARE(DisplayFormats::qtShortDateFormat(), "dd.MM.yyyy");
    QCOMPARE(DisplayFormats::qtShortTimeFormat(), "hh:mm");
}


void TestDisplayFormats::currency_data()
{
    QTest::addColumn<LocaleFormat>("locale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    const LocaleFormat us = usFormat();
    const LocaleFormat german = germanFormat();
    QTest::newRow("us whole") << us << 25.0 << 2 << QStringLiteral("$25.00");
    QTest::newRow("us rounds half up") << us << 12.3456 << 2 << QStringLiteral("$12.35");
    QTest::newRow("us thousands") << us << 1234567.5 << 2 << QStringLiteral("$1,234,567.50");
    QTest::newRow("us negative") << us << -3.0 << 2 << QStringLiteral("-$3.00");
    // The amount rounds to zero first and the sign is decided afterwards, so no "-$0.00" appears.
    QTest::newRow("us tiny negative is zero") << us << -0.001 << 2 << QStringLiteral("$0.00");
    QTest::newRow("german symbol after") << german << 1234.5 << 2 << QStringLiteral("1.234,50\u00A0€");
    // With two decimals this rate would lose its last digit; the number of decimals is the
    // caller's choice.
    QTest::newRow("us mileage rate to a tenth of a cent") << us << 0.485 << 3 << QStringLiteral("$0.485");
    QTest::newRow("german three decimals") << german << 1234.5 << 3 << QStringLiteral("1.234,500\u00A0€");
}

void TestDisplayFormats::currency()
{
    QFETCH(LocaleFormat, locale);
    QFETCH(double, amount);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(FormatCurrency(amount, locale, decimals), expected);
}

QTEST_GUILESS_MAIN(TestDisplayFormats)
#include "tst_display_formats.moc"
