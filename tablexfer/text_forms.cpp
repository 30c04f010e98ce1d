/*
 * Converts between the texts of an import or export and the engine's field values, guided by the
 * field's type and the regional formats. valueOf reads a text and textOf writes one, with helpers
 * for numbers, dates and times. Numbers in plain notation take a quick path when the locale writes
 * them the same way, and the last date or time of a field is remembered so that a repeat needs no
 * new conversion. The number format and the current year are fixed at construction, so a change in
 * either needs a new object.
 */
#include "tablexfer/text_forms.h"

#include "foundation/clock.h"
#include "foundation/display_formats.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <stdexcept>

namespace tablexfer {

namespace {

using dbengine::FieldType;

QLocale numberLocale()
{
    // Without this option toString would group digits, and 1234.5 could come out as "1,234.5",
    // which needs quotes in a comma-delimited file.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

[[noreturn]] void cannotTake(const QString &field, QStringView text)
{
    throw std::invalid_argument(
        QStringLiteral("'%1' is not a valid value for field '%2'.").arg(text, field).toStdString());
}

// Plain digits (with one "." when `point`) as ASCII text, for numbers that
// need no regional reading; nothing for any other text.
std::optional<std::string> plainDigits(QStringView text, bool point)
{
    // Signs, exponents and group separators are refused as well, so such texts take the regional
    // path.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    std::string ascii;
    ascii.reserve(size_t(text.size()));
    bool seenPoint = false;
    for (const QChar c : text) {
        if (c == u'.' && point && !seenPoint)
            seenPoint = true;
        else if (c < u'0' || c > u'9')
            return std::nullopt;
        ascii += char(c.unicode());
    }
    if (ascii == ".")
        return std::nullopt;
    return ascii;
}

// A number written with "." and "-": its shortest digits that read back as
// the value, when they need no exponent and are at most the 15 significant
// digits the regional form rounds to. Then both texts are the same, and the
// regional rounding, which is slow, is not needed.
std::optional<QString> plainNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Outside this range the 15-digit regional form uses an exponent. The test is negated so that
    // NaN, which fails both comparisons, is turned away too.
    if (!(std::fabs(value) >= 1e-4 && std::fabs(value) < 1e15))
        return std::nullopt;
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return std::nullopt;
    int digits = 0;
    bool leading = true;
    for (const char *c = text; c < written.ptr; ++c) {
        // Zeros before the first other digit are not significant: 0.00125 counts 3 digits. The sum
        // 0.1 + 0.2 is written 0.30000000000000004, counts 17 and is left to the regional
        // rounding, which gives 0.3.
        if (*c >= '1' && *c <= '9')
            leading = false;
        if (*c >= '0' && *c <= '9' && !leading)
            ++digits;
    }
    if (digits > 15)
        return std::nullopt;
    return QString::fromLatin1(text, written.ptr - text);
}

} // namespace

// m_asciiDigits opens the quick path for whole numbers, m_decimalPoint the one for fractions. Both
// derive from m_numbers, so the class must declare it before them.
TextForms::TextForms()
    : m_numbers(numberLocale())
    , m_asciiDigits(m_numbers.zeroDigit() == QLatin1String("0"))
    , m_decimalPoint(m_asciiDigits && m_numbers.decimalPoint() == QLatin1String(".")
                     && m_numbers.negativeSign() == QLatin1String("-"))
    , m_currentYear(zul::Clock::today().year())
{
}

TextForms::Remembered &TextForms::slot(std::vector<Remembered> &memory, int field)
{
    // Grows on demand: field 4 on an empty memory makes five entries. The position must not be
    // negative, and the returned reference holds only until the next growth.
    if (size_t(field) >= memory.size())
        memory.resize(size_t(field) + 1);
    return memory[size_t(field)];
}

int TextForms::integerOf(const dbengine::FieldDef &def, QStringView text) const
{
    const QStringView trimmed = text.trimmed();
    // Nine digits reach at most 999999999, which fits an int, so stoi cannot overflow. Longer
    // texts go to toInt, which reports overflow through ok.
    if (m_asciiDigits && trimmed.size() <= 9) {
        if (const auto digits = plainDigits(trimmed, false))
            return std::stoi(*digits);
    }
    bool ok = false;
    const int value = m_numbers.toInt(trimmed, &ok);
    if (!ok)
        cannotTake(def.name, text);
    return value;
}

double TextForms::numberOf(const dbengine::FieldDef &def, QStringView text) const
{
    const QStringView trimmed = text.trimmed();
    if (m_decimalPoint) {
        // "12.5" is read directly; "-12.5" has a sign and goes to the locale.
        if (const auto digits = plainDigits(trimmed, true)) {
            double value = 0;
            std::from_chars(digits->data(), digits->data() + digits->size(), value);
            return value;
        }
    }
    bool ok = false;
    const double value = m_numbers.toDouble(trimmed, &ok);
    if (!ok)
        cannotTake(def.name, text);
    return value;
}

QVariant TextForms::momentOf(const dbengine::FieldDef &def, QStringView text) const
{
    const zul::LocaleFormat &regional = zul::DisplayFormats::locale();
    const auto value = zul::ParseDateTime(text.toString(), regional.shortDateFormat, regional, m_currentYear);
    if (!value)
        cannotTake(def.name, text);
    if (def.type == FieldType::Date)
        return value->date();
    if (def.type == FieldType::Time)
        return value->time();
    return *value;
}

QString TextForms::momentText(const dbengine::FieldDef &def, const QVariant &value) const
{
    // Midnight is taken in UTC, where no daylight-saving change can make that hour missing.
    if (def.type == FieldType::Date)
        return zul::DisplayFormats::localeDateTimeToText(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
    if (def.type == FieldType::Time)
        return zul::DisplayFormats::localeTimeToText(value.toTime());
    return zul::DisplayFormats::localeDateTimeToText(value.toDateTime());
}

QVariant TextForms::valueOf(const dbengine::FieldDef &def, int field, QStringView text)
{
    // Empty text means no value for these types, while text and memo fields receive an empty
    // string.
    if (text.isEmpty() && def.type != FieldType::Text && def.type != FieldType::Memo)
        return QVariant();
    switch (def.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return text.toString();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return integerOf(def, text);
    case FieldType::Float:
    case FieldType::Currency:
        return numberOf(def, text);
    case FieldType::Boolean:
        if (text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        // Does not return, so control cannot fall into the date cases.
        cannotTake(def.name, text);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        Remembered &last = slot(m_parsed, field);
        if (!last.value.isValid() || last.text != text) {
            // Assigned before the text: when momentOf throws, the earlier pair stays intact.
            last.value = momentOf(def, text);
            last.text = text.toString();
        }
        return last.value;
    }
    }
    cannotTake(def.name, text);
}

QString TextForms::textOf(const dbengine::FieldDef &def, int field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (def.type) {
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
    case FieldType::Currency:
        if (m_decimalPoint) {
            if (std::optional<QString> plain = plainNumberText(value.toDouble()))
                return *std::move(plain);
        }
        return m_numbers.toString(value.toDouble(), 'g', 15);
    case FieldType::Integer:
    case FieldType::AutoInc:
        // Written with ASCII digits whatever the locale.
        return QString::number(value.toInt());
    case FieldType::DateTime:
        // Equal moments in different time specs may read differently.
        return momentText(def, value);
    case FieldType::Date:
    case FieldType::Time: {
        Remembered &last = slot(m_formatted, field);
        // An unused slot holds an invalid value, which differs from the value given, so the first
        // one is formatted.
        if (last.value != value) {
            last.text = momentText(def, value);
            last.value = value;
        }
        return last.text;
    }
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

} // namespace tablexfer
