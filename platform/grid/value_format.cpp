/*
 * Turns database field values into the text a grid shows. FormatValue settles the column format
 * through ResolvedFormat, then hands dates, times and money to DisplayFormats and renders the
 * other kinds itself, with plain text as the last resort. FormatNumberPattern stands apart: it
 * needs only a number and a pattern, and knows nothing of column formats.
 */
#include "platform/grid/value_format.h"

#include "foundation/display_formats.h"
#include "foundation/path_ops.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace zul::grid {

using dbengine::FieldType;

ColumnFormat ResolvedFormat(ColumnFormat format, FieldType type)
{
    if (format != ColumnFormat::Automatic)
        return format;
    switch (type) {
    case FieldType::Date:
        return ColumnFormat::ShortDate;
    case FieldType::Time:
        return ColumnFormat::ShortTime;
    case FieldType::DateTime:
        return ColumnFormat::DateTime;
    case FieldType::Currency:
        return ColumnFormat::Currency;
    case FieldType::Boolean:
        return ColumnFormat::YesNo;
    case FieldType::Integer:
    case FieldType::AutoInc:
        return ColumnFormat::Number;
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Float:
        // A Float column resolves to Text, but FormatValue still looks at the field type
        // afterwards and writes it with shortestNumber.
        return ColumnFormat::Text;
    }
    return ColumnFormat::Text;
}

static QString shortestNumber(const QVariant &value)
{
    // The fewest digits that read back as the same double, so 0.1 stays 0.1, with a point as
    // decimal sign whatever the user's locale.
    return QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QString FormatValue(const QVariant &value, ColumnFormat format, FieldType type)
{
    // Tested before any conversion: a null Boolean would otherwise show as No and a null number as
    // 0.
    if (!value.isValid() || value.isNull())
        return {};
    switch (ResolvedFormat(format, type)) {
    case ColumnFormat::ShortDate:
        return value.canConvert<QDate>() ? DisplayFormats::formatShortDate(value.toDate()) : value.toString();
    case ColumnFormat::ShortTime:
        if (value.typeId() == QMetaType::QDateTime)
            return DisplayFormats::formatShortTime(value.toDateTime().time());
        return DisplayFormats::formatShortTime(value.toTime());
    case ColumnFormat::DateTime:
        return DisplayFormats::dateTimeToText(value.toDateTime());
    case ColumnFormat::Currency:
        return DisplayFormats::formatCurrency(value.toDouble());
    case ColumnFormat::YesNo:
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case ColumnFormat::Number:
        return QString::number(value.toLongLong());
    case ColumnFormat::Thousands:
        return FormatThousands(qint32(std::llround(value.toDouble())));
    case ColumnFormat::Text:
    case ColumnFormat::Automatic:
        break;
    }
    if (type == FieldType::Float || type == FieldType::Currency)
        return shortestNumber(value);
    return value.toString();
}

QString FormatNumberPattern(double value, const QString &pattern)
{
    // A run needs at least one # or 0, so a lone comma or full stop in the words around it is not
    // taken for the number.
    static const QRegularExpression numberRun(QStringLiteral("[#0,.]*[#0][#0,.]*"));
    const QRegularExpressionMatch match = numberRun.match(pattern);
    if (!match.hasMatch())
        return pattern;
    // With "#,##0.00 km" the run is "#,##0.00": the point at index 5 of 8 characters leaves 2
    // decimals and the comma turns grouping on, so 1234.5 becomes "1,234.50 km" in an English
    // locale.
    const QString run = match.captured();
    const qsizetype point = run.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(run.size() - point - 1);
    const bool thousands = run.contains(QLatin1Char(','));
    QLocale locale;
    if (!thousands)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString number = locale.toString(value, 'f', decimals);
    return pattern.left(match.capturedStart()) + number + pattern.mid(match.capturedEnd());
}

} // namespace zul::grid
