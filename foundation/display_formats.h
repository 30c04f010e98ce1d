#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// Dates and times as the programs show, log and store them as text.
//
// Formats are written in one pattern language: d dd ddd dddd (day, weekday
// names), m mm mmm mmmm (month; minutes right after an hour), yy yyyy, h hh,
// n nn (minutes), s ss, z zzz, am/pm a/p ampm, and "quoted" literal text.
namespace zul {

// The regional settings, captured once from the system locale and
// translated into the pattern language.
struct LocaleFormat
{
    QString shortDateFormat;  // e.g. "M/d/yy"
    QString longDateFormat;
    QString shortTimeFormat;  // e.g. "h:mm AMPM"
    QString longTimeFormat;   // e.g. "h:mm:ss AMPM"
    QString amString = QStringLiteral("AM");
    QString pmString = QStringLiteral("PM");
    QStringList shortMonthNames; // 12 entries, January first
    QStringList longMonthNames;
    QStringList shortDayNames;   // 7 entries, Sunday first
    QStringList longDayNames;
    // Money: the symbol, on which side of the amount it stands (with a space
    // between them or not), and the separators of the amount.
    QString currencySymbol = QStringLiteral("$");
    bool currencySymbolAfter = false;
    bool currencySpaced = false;
    QString decimalSeparator = QStringLiteral(".");
    QString groupSeparator = QStringLiteral(",");

    static LocaleFormat fromLocale(const QLocale &locale);
    // Translates one Qt date/time format into the pattern language.
    static QString fromQtPattern(const QString &qtPattern);
};

// Two-digit days and months and four-digit years in the regional order.
QString NormaliseShortDateFormat(const QString &regional);
// Two-digit hours, keeping the regional AM/PM marker.
QString NormaliseShortTimeFormat(const QString &regional);

// The Qt display format (QDateTimeEdit, QDate::toString) that shows what a
// pattern of the pattern language shows: "mm/dd/yyyy" -> "MM/dd/yyyy",
// "hh:nn am/pm" -> "hh:mm ap". Literal text is quoted for Qt.
QString ToQtDisplayFormat(const QString &pattern);

// Formats a moment by a pattern of the pattern language.
QString FormatDateTime(const QString &pattern, const QDateTime &moment, const LocaleFormat &locale);

// A money amount in the regional currency format with two decimals
// ("$1,234.50", "-$3.00", "1.234,50 €"), or as many as asked ("$0.485").
QString FormatCurrency(double amount, const LocaleFormat &locale, int decimals = 2);

// Reads a date, a time, or a date and a time written in the order of
// dateFormat; a text with a time only gives that time on 30 Dec 1899.
std::optional<QDateTime> ParseDateTime(const QString &text, const QString &dateFormat,
                                       const LocaleFormat &locale, int currentYear);

// The program-wide display formats, derived once at start from the captured
// regional settings (tests install their own locale).
class DisplayFormats
{
public:
    static void install(const LocaleFormat &locale);
    static const LocaleFormat &locale();
    static QString shortDateFormat();
    static QString shortTimeFormat();
    // The two as Qt display formats, for date and time edits.
    static QString qtShortDateFormat();
    static QString qtShortTimeFormat();

    static QString formatShortDate(const QDate &date);
    static QString formatShortTime(const QTime &time);
    // A money amount in the regional currency format, two decimals unless
    // asked for more.
    static QString formatCurrency(double amount, int decimals = 2);
    // Short date, a space and the regional long time; no time at midnight.
    static QString dateTimeToText(const QDateTime &moment);
    // The same with the regional (not normalised) short date.
    static QString localeDateTimeToText(const QDateTime &moment);
    // The time alone in the regional long time format.
    static QString localeTimeToText(const QTime &time);
    // Reads a text back through the program's display formats.
    static std::optional<QDateTime> textToDateTime(const QString &text);
};

} // namespace zul
