/*
 * Converts dates, times and money between values and regional text. A LocaleFormat holds the
 * patterns, names and marks of one region; Qt's patterns are first rewritten into the notation
 * that FormatDateTime() and ToQtDisplayFormat() read, where m means the month or, after an hour,
 * the minute. DisplayFormats keeps one installed region and its two normalised short patterns as
 * program-wide state, taken from the system on first use or replaced by install(). ParseDateTime()
 * goes the other way: it reads a date with an optional time or, failing that, a time alone, and
 * returns nullopt for text it cannot read.
 */
#include "foundation/display_formats.h"

#include "foundation/clock.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zul {

namespace {

// Replaces the first occurrence of what (case-sensitive) with by.
QString replaceFirst(QString text, const QString &what, const QString &by)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), by);
    return text;
}

// Counts how often the letter at from repeats without a break, ignoring case, so "MM" and "Mm"
// both give 2. The text is indexed straight away, so from must lie inside it.
qsizetype runLength(const QString &text, qsizetype from)
{
    const QChar c = text[from].toLower();
    qsizetype end = from;
    while (end < text.size() && text[end].toLower() == c)
        ++end;
    return end - from;
}

// Near the end of text, mid() yields a shorter piece that compares unequal, so callers need no
// length check.
bool startsWithCi(const QString &text, qsizetype at, QLatin1StringView what)
{
    return QStringView(text).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

bool usesTwelveHourClock(const QString &pattern)
{
    const QString lower = pattern.toLower();
    return lower.contains(u"ampm") || lower.contains(u"am/pm") || lower.contains(u"a/p");
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// Filled from the system on the first call and returned by reference, so that install() can
// replace the value in place.
LocaleFormat &installedLocale()
{
    static LocaleFormat locale = LocaleFormat::fromLocale(QLocale::system());
    return locale;
}

// Derived from installedLocale() once, on the first call; a later change of the locale does not
// reach it by itself.
QString &installedShortDate()
{
    static QString format = NormaliseShortDateFormat(installedLocale().shortDateFormat);
    return format;
}

QString &installedShortTime()
{
    static QString format = NormaliseShortTimeFormat(installedLocale().shortTimeFormat);
    return format;
}

} // namespace

// Rewrites a Qt pattern in the notation used here: quoted text goes into double quotes, the AM/PM
// mark becomes AMPM and H becomes h. For example, "h:mm:ss AP t" gives "h:mm:ss AMPM".
QString LocaleFormat::fromQtPattern(const QString &qtPattern)
{
    QString out;
    qsizetype i = 0;
    while (i < qtPattern.size()) {
        const QChar c = qtPattern[i];
        if (c == u'\'') {
            // An unclosed quote takes the rest of the pattern as literal text.
            const qsizetype close = qtPattern.indexOf(u'\'', i + 1);
            const QString literal = qtPattern.mid(i + 1, close < 0 ? -1 : close - i - 1);
            out += literal.isEmpty() ? QStringLiteral("'") : u'"' + literal + u'"';
            i = close < 0 ? qtPattern.size() : close + 1;
            continue;
        }
        const qsizetype run = runLength(qtPattern, i);
        if (c == u'A' || c == u'a') {
            out += QStringLiteral("AMPM");
            // Qt writes the mark as AP or as a single A, so one or two letters are consumed.
            i += (i + 1 < qtPattern.size() && qtPattern[i + 1].toLower() == u'p') ? 2 : 1;
            continue;
        }
        if (c == u't') { // time zone: not part of the regional time formats here
            // The blanks before the zone go with it; otherwise a zone in the middle of a pattern
            // would leave two blanks in a row.
            while (out.endsWith(u' '))
                out.chop(1);
            i += run;
            continue;
        }
        // M keeps its case while the other letters are lowered. The hour letter then no longer
        // tells 12 from 24 hours; from here on the presence of AMPM decides that.
        if (QStringLiteral("dMyhHmsz").contains(c))
            out += QString(run, c == u'M' ? u'M' : c.toLower());
        else
            out += QString(run, c);
        i += run;
    }
    return out.trimmed();
}

LocaleFormat LocaleFormat::fromLocale(const QLocale &locale)
{
    LocaleFormat f;
    f.shortDateFormat = fromQtPattern(locale.dateFormat(QLocale::ShortFormat));
    f.longDateFormat = fromQtPattern(locale.dateFormat(QLocale::LongFormat));
    // A short time is to the minute; some locales (Qt's "C") give seconds.
    f.shortTimeFormat = fromQtPattern(locale.timeFormat(QLocale::ShortFormat))
                            .remove(QRegularExpression(QStringLiteral("[:.]ss?"), QRegularExpression::CaseInsensitiveOption));
    f.longTimeFormat = fromQtPattern(locale.timeFormat(QLocale::LongFormat));
    // A locale without a text of its own leaves the member's initial value in place.
    if (!locale.amText().isEmpty())
        f.amString = locale.amText();
    if (!locale.pmText().isEmpty())
        f.pmString = locale.pmText();
    for (int m = 1; m <= 12; ++m) {
        f.shortMonthNames << locale.monthName(m, QLocale::ShortFormat);
        f.longMonthNames << locale.monthName(m, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        // Qt numbers Sunday 7 while the lists hold it at index 0, which is where dayOfWeek() % 7
        // in FormatDateTime() looks it up.
        const int qtDay = d == 0 ? 7 : d; // Sunday first
        f.shortDayNames << locale.dayName(qtDay, QLocale::ShortFormat);
        f.longDayNames << locale.dayName(qtDay, QLocale::LongFormat);
    }
    f.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    // A sample amount shows on which side the symbol stands and whether a space parts it from the
    // digits. The checks for an empty symbol are needed because endsWith() is true for empty text.
    const QString sample = locale.toCurrencyString(1.0, f.currencySymbol);
    f.currencySymbolAfter = !f.currencySymbol.isEmpty() && sample.endsWith(f.currencySymbol);
    f.currencySpaced = !f.currencySymbol.isEmpty()
                       && (f.currencySymbolAfter ? sample.chopped(f.currencySymbol.size()).back().isSpace()
                                                 : sample.at(f.currencySymbol.size()).isSpace());
    f.decimalSeparator = locale.decimalPoint();
    f.groupSeparator = locale.groupSeparator();
    return f;
}

QString FormatCurrency(double amount, const LocaleFormat &locale, int decimals)
{
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Counts in units of the last decimal, so that rounding can carry into the whole part: 1.999
    // with 2 decimals becomes 200 units, that is 2 and 00.
    const qint64 cents = std::llround(std::abs(amount) * double(scale));
    QString whole = QString::number(cents / scale);
    // Goes from right to left so that an insertion does not shift the places still to come:
    // "1234567" gets a separator at 4 and then at 1, giving 1,234,567 where the separator is a
    // comma.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, locale.groupSeparator);
    const QString number =
        whole + locale.decimalSeparator + QStringLiteral("%1").arg(cents % scale, decimals, 10, QLatin1Char('0'));
    const QString space = locale.currencySpaced ? QStringLiteral("\u00A0") : QString();
    const QString text = locale.currencySymbolAfter ? number + space + locale.currencySymbol
                                                    : locale.currencySymbol + space + number;
    // The sign goes in front of everything, symbol included. It is left off when the amount rounds
    // to zero, so -0.004 with 2 decimals shows no minus.
    return cents != 0 && amount < 0 ? u'-' + text : text;
}

// Widens single-letter days and months and short years: "M/d/yy" becomes "mm/dd/yyyy". A longer
// run, such as the day name "ddd", stays as it is.
QString NormaliseShortDateFormat(const QString &regional)
{
    QString f = regional.toLower();
    if (!f.contains(u"dd"))
        f = replaceFirst(f, QStringLiteral("d"), QStringLiteral("dd"));
    if (!f.contains(u"mm"))
        f = replaceFirst(f, QStringLiteral("m"), QStringLiteral("mm"));
    if (!f.contains(u"yyyy")) {
        // Three letters are tested first, since "yyy" also contains "yy" and replacing that part
        // would give five letters.
        if (f.contains(u"yyy"))
            f = replaceFirst(f, QStringLiteral("yyy"), QStringLiteral("yyyy"));
        else
            f = replaceFirst(f, QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return f;
}

// Widens a single hour letter and raises the marker again after the general lowering: "h:mm AMPM"
// becomes "hh:mm AMPM". The case matters for a marker written as am/pm, whose letters
// FormatDateTime() copies from the pattern.
QString NormaliseShortTimeFormat(const QString &regional)
{
    QString f = regional.toLower();
    if (!f.contains(u"hh"))
        f = replaceFirst(f, QStringLiteral("h"), QStringLiteral("hh"));
    f = replaceFirst(f, QStringLiteral("am"), QStringLiteral("AM"));
    f = replaceFirst(f, QStringLiteral("pm"), QStringLiteral("PM"));
    return f;
}

namespace {

// Literal text for a Qt format: marks as they are, text with letters or
// apostrophes quoted (an apostrophe doubled).
QString qtLiteral(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter() || c == u'\''; }))
        return text;
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

// Translates a pattern into Qt's notation. Text that is no token gathers in literal and is added
// as one piece just before the next token, so "hh:mm AMPM" gives "hh:mm AP" and "dd/mm/yyyy" gives
// "dd/MM/yyyy".
QString ToQtDisplayFormat(const QString &pattern)
{
    QString out;
    QString literal;  // letters and marks gathered until the next token
    const auto flushLiteral = [&] {
        out += qtLiteral(literal);
        literal.clear();
    };
    // The last token seen. Separators leave it alone, so in "hh:mm" it is still h when the m is
    // reached, which makes that m a minute.
    QChar lastToken;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            // The quote marks are dropped here; qtLiteral() adds Qt's own where the text needs
            // them.
            literal += pattern.mid(i + 1, close < 0 ? -1 : close - i - 1);
            i = close < 0 ? pattern.size() : close + 1;
            continue;
        }
        const auto marker = [&](QLatin1StringView what) { return startsWithCi(pattern, i, what); };
        // The markers must be tested before the single letters, or the m inside them would be
        // taken for a month or a minute.
        if (marker(QLatin1StringView("ampm")) || marker(QLatin1StringView("am/pm"))
            || marker(QLatin1StringView("a/p"))) {
            flushLiteral();
            // "ampm" shows the regional marker, which is upper case; the
            // others follow the case in which the pattern writes them.
            const bool ampm = marker(QLatin1StringView("ampm"));
            out += ampm || c.isUpper() ? QStringLiteral("AP") : QStringLiteral("ap");
            i += ampm ? 4 : marker(QLatin1StringView("am/pm")) ? 5 : 3;
            lastToken = u'a';
            continue;
        }
        const QChar token = c.toLower();
        const qsizetype run = runLength(pattern, i);
        QString qt;
        switch (token.unicode()) {
        case u'd':
            qt = QString(qMin<qsizetype>(run, 4), u'd');
            break;
        case u'm':
            // One or two letters after an hour are minutes; three or more are a month name even
            // there.
            qt = lastToken == u'h' && run <= 2 ? QString(run, u'm') : QString(qMin<qsizetype>(run, 4), u'M');
            break;
        case u'y':
            qt = run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case u'h':
            qt = QString(qMin<qsizetype>(run, 2), u'h');
            break;
        case u'n':
            qt = QString(qMin<qsizetype>(run, 2), u'm');
            break;
        case u's':
            qt = QString(qMin<qsizetype>(run, 2), u's');
            break;
        case u'z':
            qt = run < 3 ? QStringLiteral("z") : QStringLiteral("zzz");
            break;
        default:
            // The continue below belongs to the while loop, so plain text neither flushes the
            // literal nor changes lastToken.
            literal += QString(run, c);
            i += run;
            continue;
        }
        flushLiteral();
        out += qt;
        lastToken = token;
        i += run;
    }
    flushLiteral();
    return out;
}

// Walks the pattern once and writes the value of each token, copying everything else. The token
// rules follow those of ToQtDisplayFormat(), so a change to one calls for the same change in the
// other.
QString FormatDateTime(const QString &pattern, const QDateTime &moment, const LocaleFormat &locale)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Settled before the walk, since the marker usually stands after the hour that depends on it.
    const bool twelveHour = usesTwelveHourClock(pattern);
    QString out;
    QChar lastToken;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            out += pattern.mid(i + 1, close < 0 ? -1 : close - i - 1);
            i = close < 0 ? pattern.size() : close + 1;
            continue;
        }
        if (startsWithCi(pattern, i, QLatin1StringView("ampm"))) {
            out += time.hour() < 12 ? locale.amString : locale.pmString;
            i += 4;
            lastToken = u'a';
            continue;
        }
        if (startsWithCi(pattern, i, QLatin1StringView("am/pm"))) {
            // The letters come from the pattern and not from the locale: in "AM/PM" the morning
            // part begins at offset 0 and the afternoon part at 3.
            const QString marker = pattern.mid(i + (time.hour() < 12 ? 0 : 3), 2);
            out += marker;
            i += 5;
            lastToken = u'a';
            continue;
        }
        if (startsWithCi(pattern, i, QLatin1StringView("a/p"))) {
            out += pattern[i + (time.hour() < 12 ? 0 : 2)];
            i += 3;
            lastToken = u'a';
            continue;
        }
        const QChar token = c.toLower();
        const qsizetype run = runLength(pattern, i);
        switch (token.unicode()) {
        case u'd':
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += twoDigits(date.day());
            else if (run == 3)
                out += locale.shortDayNames.value(date.dayOfWeek() % 7);
            else
                out += locale.longDayNames.value(date.dayOfWeek() % 7);
            break;
        case u'm':
            if (lastToken == u'h' && run <= 2)
                out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += twoDigits(date.month());
            else if (run == 3)
                out += locale.shortMonthNames.value(date.month() - 1);
            else
                out += locale.longMonthNames.value(date.month() - 1);
            break;
        case u'y':
            out += run <= 2 ? twoDigits(date.year() % 100)
                            : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case u'h': {
            int hour = time.hour();
            if (twelveHour) {
                // Hours 0 and 12 both show as 12, and hour 13 shows as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += run == 1 ? QString::number(hour) : twoDigits(hour);
            break;
        }
        case u'n':
            out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case u's':
            out += run == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        case u'z':
            out += run < 3 ? QString::number(time.msec())
                           : QString::number(time.msec()).rightJustified(3, u'0');
            break;
        default:
            out += QString(run, c);
            i += run;
            continue;
        }
        lastToken = token;
        i += run;
    }
    return out;
}

namespace {

// Which field comes first, second and third in a date format: 'd', 'm', 'y'.
QString dateOrder(const QString &dateFormat)
{
    // Keeps the first appearance of each letter, so "yyyy-mm-dd" gives "ymd". A format that lacks
    // one of the three falls back to month, day, year, so parseDate() can count on three letters.
    QString order;
    for (qsizetype i = 0; i < dateFormat.size(); ++i) {
        const QChar c = dateFormat[i].toLower();
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
        if (c == u'"' || c == u'\'') {
            const qsizetype close = dateFormat.indexOf(dateFormat[i], i + 1);
            // Stops on the closing quote; the loop's own step then moves past it.
            i = close < 0 ? dateFormat.size() : close;
        }
    }
    return order.size() == 3 ? order : QStringLiteral("mdy");
}

// Gives 1 to 12, or 0 when no long or short name matches, which parseDate() treats as unreadable.
int monthFromName(const QString &name, const LocaleFormat &locale)
{
    for (int m = 0; m < 12; ++m) {
        if (name.compare(locale.longMonthNames.value(m), Qt::CaseInsensitive) == 0
            || name.compare(locale.shortMonthNames.value(m), Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return 0;
}

// Places a year of one or two digits in the hundred years that begin 50 years before currentYear.
// With 2024 that is 1974 to 2073: 75 becomes 1975, while 73 first becomes 1973 and then 2073.
// Longer years are taken as typed.
int expandYear(int year, int digits, int currentYear)
{
    if (digits > 2)
        return year;
    const int centuryBase = currentYear - 50;
    year += centuryBase / 100 * 100;
    if (year < centuryBase)
        year += 100;
    return year;
}

// The first character that is neither a letter nor a quote mark: a slash for "mm/dd/yyyy", a dot
// for "dd. mm. yyyy", where parseDate() trims the blanks that remain.
QChar dateSeparatorOf(const QString &dateFormat)
{
    for (const QChar c : dateFormat) {
        if (!c.isLetter() && c != u'"' && c != u'\'')
            return c;
    }
    return u'/';
}

// Splits the text at the format's separator and reads the fields in the format's order. Returns
// nothing for a wrong number of fields, an unknown month name or a day that does not exist, such
// as 30 February.
std::optional<QDate> parseDate(const QString &text, const QString &dateFormat,
                               const LocaleFormat &locale, int currentYear)
{
    QStringList fields = text.split(dateSeparatorOf(dateFormat));
    for (QString &field : fields)
        field = field.trimmed();
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;

    QString order = dateOrder(dateFormat);
    if (fields.size() == 2) // day and month alone: this year
        order.remove(u'y');
    // The year starts as the current one with 4 digits, so expandYear() leaves it alone when the
    // text gives none.
    int day = 0, month = 0, year = currentYear, yearDigits = 4;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QString field = fields[i];
        bool numeric = false;
        const int value = field.toInt(&numeric);
        if (!numeric) {
            // Lets an abbreviation typed with a dot match. A name is accepted only in the place
            // where the format has the month.
            field.remove(u'.');
            month = monthFromName(field, locale);
            if (month == 0 || order[i] != u'm')
                return std::nullopt;
            continue;
        }
        switch (order[i].unicode()) {
        case u'd': day = value; break;
        case u'm': month = value; break;
        default: year = value; yearDigits = int(field.size()); break;
        }
    }
    const QDate date(expandYear(year, yearDigits, currentYear), month, day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Hours, minutes, seconds and milliseconds in that order, separated by
// whatever the regional long time format puts between them, with an optional
// AM or PM marker before or after them.
std::optional<QTime> parseTime(QString text, const LocaleFormat &locale)
{
    text = text.trimmed();
    int addHours = -1; // -1: no marker, 0: AM, 12: PM
    const auto stripMarker = [&](const QString &marker, int hours) {
        // Once a marker is found, the later calls do nothing. An empty marker must be skipped, as
        // endsWith() would accept it and count it as found.
        if (addHours >= 0 || marker.isEmpty())
            return;
        if (text.endsWith(marker, Qt::CaseInsensitive))
            text.chop(marker.size());
        else if (text.startsWith(marker, Qt::CaseInsensitive))
            text.remove(0, marker.size());
        else
            return;
        text = text.trimmed();
        addHours = hours;
    };
    // The longer markers go before the single letters: with A tried first, "AM 7" would lose its A
    // and keep a stray M.
    stripMarker(locale.amString, 0);
    stripMarker(locale.pmString, 12);
    stripMarker(QStringLiteral("AM"), 0);
    stripMarker(QStringLiteral("PM"), 12);
    stripMarker(QStringLiteral("A"), 0);
    stripMarker(QStringLiteral("P"), 12);

    static const QRegularExpression shape(QStringLiteral(
        "^(\\d{1,2})(?:[^\\d\\s]+(\\d{1,2})(?:[^\\d\\s]+(\\d{1,2})(?:[.,](\\d{1,3}))?)?)?[^\\d\\s]*$"));
    const auto match = shape.match(text);
    // An hour alone is enough only with a marker: "7 PM" passes and "7" does not.
    if (!match.hasMatch() || (match.captured(2).isEmpty() && addHours < 0))
        return std::nullopt;
    int hour = match.captured(1).toInt();
    if (addHours >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // Turning 12 into 0 before adding makes 12 AM hour 0, 12 PM hour 12 and 7 PM hour 19.
        hour = hour % 12 + addHours;
    }
    // The digits are a decimal fraction of a second, so they are filled up on the right: "5" means
    // 500 milliseconds and "05" means 50.
    const QString ms = match.captured(4);
    const QTime time(hour, match.captured(2).toInt(), match.captured(3).toInt(),
                     ms.isEmpty() ? 0 : ms.leftJustified(3, u'0').toInt());
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

std::optional<QDateTime> ParseDateTime(const QString &input, const QString &dateFormat,
                                       const LocaleFormat &locale, int currentYear)
{
    // simplified() leaves single blanks and none at the ends, so below an empty time part means
    // that the whole text was taken as the date.
    const QString text = input.simplified();
    if (text.isEmpty())
        return std::nullopt;
    static const QDate noDate(1899, 12, 30);

    // A date, optionally followed by a time after a blank that follows a
    // complete date.
    for (qsizetype split = text.indexOf(u' '); ; split = text.indexOf(u' ', split + 1)) {
        const QString datePart = split < 0 ? text : text.left(split);
        const QString timePart = split < 0 ? QString() : text.mid(split + 1);
        if (const auto date = parseDate(datePart, dateFormat, locale, currentYear)) {
            if (timePart.isEmpty())
                return QDateTime(*date, QTime(0, 0));
            if (const auto time = parseTime(timePart, locale))
                return QDateTime(*date, *time);
        }
        if (split < 0)
            break;
    }
    // A time alone ("07:00 PM").
    if (const auto time = parseTime(text, locale))
        return QDateTime(noDate, *time);
    return std::nullopt;
}

// The three values must be set together, since the short patterns are stored and not worked out
// from the locale on each call.
void DisplayFormats::install(const LocaleFormat &locale)
{
    installedLocale() = locale;
    installedShortDate() = NormaliseShortDateFormat(locale.shortDateFormat);
    installedShortTime() = NormaliseShortTimeFormat(locale.shortTimeFormat);
}

// Returns the shared object itself, so a reference kept by a caller shows the new values after
// install().
const LocaleFormat &DisplayFormats::locale()
{
    return installedLocale();
}

QString DisplayFormats::shortDateFormat()
{
    return installedShortDate();
}

QString DisplayFormats::shortTimeFormat()
{
    return installedShortTime();
}

// Converted anew on each call, so it follows install() without a further stored value to keep up
// to date.
QString DisplayFormats::qtShortDateFormat()
{
    return ToQtDisplayFormat(installedShortDate());
}

QString DisplayFormats::qtShortTimeFormat()
{
    return ToQtDisplayFormat(installedShortTime());
}

// Dates and times alone are formatted as UTC moments: a local moment would
// cost a time-zone look-up for every value shown.
QString DisplayFormats::formatShortDate(const QDate &date)
{
    return FormatDateTime(installedShortDate(), QDateTime(date, QTime(0, 0), Qt::UTC), installedLocale());
}

// The day merely carries the time; it is the same one that ParseDateTime() gives to a time alone.
QString DisplayFormats::formatShortTime(const QTime &time)
{
    return FormatDateTime(installedShortTime(), QDateTime(QDate(1899, 12, 30), time, Qt::UTC),
                          installedLocale());
}

QString DisplayFormats::formatCurrency(double amount, int decimals)
{
    return FormatCurrency(amount, installedLocale(), decimals);
}

namespace {

QString dateTimeText(const QDateTime &moment, const QString &dateFormat)
{
    QString pattern = dateFormat;
    // Midnight counts as no time, and the date stands alone. textToDateTime() reads a date alone
    // as midnight, so the two agree.
    if (moment.time() != QTime(0, 0))
        pattern += u' ' + installedLocale().longTimeFormat;
    return FormatDateTime(pattern, moment, installedLocale());
}

} // namespace

QString DisplayFormats::dateTimeToText(const QDateTime &moment)
{
    return dateTimeText(moment, installedShortDate());
}

// Uses the regional date pattern as it stands, where dateTimeToText() uses the widened one: with
// "M/d/yyyy", 5 March 2024 is 3/5/2024 here and 03/05/2024 there.
QString DisplayFormats::localeDateTimeToText(const QDateTime &moment)
{
    return dateTimeText(moment, installedLocale().shortDateFormat);
}

QString DisplayFormats::localeTimeToText(const QTime &time)
{
    return FormatDateTime(installedLocale().longTimeFormat, QDateTime(QDate(1899, 12, 30), time, Qt::UTC),
                          installedLocale());
}

// The short date pattern supplies just the field order and the separator, so days and months
// without a leading zero are read too. The current year stands in for a missing one and sets the
// span for two-digit years.
std::optional<QDateTime> DisplayFormats::textToDateTime(const QString &text)
{
    return ParseDateTime(text, installedShortDate(), installedLocale(), Clock::today().year());
}

} // namespace zul
