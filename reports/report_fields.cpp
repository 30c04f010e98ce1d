/*
 * Turns fields of a cursor's or query's current record into report text. FieldValue does the
 * reading and absorbs engine errors; FieldText and FieldRaw then ask the record for the field's
 * type and format the value by it. ValueAsReportText handles the types that have a report form of
 * their own and leaves the rest to DefaultText. The record adapters hold references, so the
 * cursor, query and table definition must outlive them.
 */
#include "reports/report_fields.h"

#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"

#include <QLocale>

namespace zul {

using dbengine::FieldType;

QVariant CursorRecord::value(const QString &field) const
{
    return m_cursor.value(field);
}

FieldType CursorRecord::type(const QString &field) const
{
    return m_cursor.fieldDef(m_cursor.fieldIndex(field)).type;
}

QVariant QueryRecord::value(const QString &field) const
{
    return m_query.value(field);
}

FieldType QueryRecord::type(const QString &field) const
{
    const int index = m_table.fieldIndex(field);
    // A column the table lacks, which gives a negative index, is treated as text, so its value is
    // printed through toString.
    return index < 0 ? FieldType::Text : m_table.fields.at(index).type;
}

namespace {

QString twelveHourTime(const QTime &time)
{
    // Hours 0 and 12 both have remainder 0 and are shown as 12: 00:05 gives 12:05 AM, 12:05 gives
    // 12:05 PM, and 19:30 gives 07:30 PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QTime timeOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
}

QString shortestNumber(double value)
{
    // The C locale keeps a point as the decimal sign whatever the regional settings, and the
    // shortest form prints 2.50 as 2.5.
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

void logFailure(const QString &message)
{
    WriteLog(QStringLiteral("Exception: %1").arg(message));
}

} // namespace

QString DefaultText(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QString::number(value.toLongLong());
    case FieldType::Float:
    case FieldType::Currency:
        return shortestNumber(value.toDouble());
    case FieldType::Date:
        // The date is set to midnight UTC, a time that exists on every day, while local midnight
        // can be skipped by a clock change.
        return FormatDateTime(DisplayFormats::locale().shortDateFormat, QDateTime(value.toDate(), QTime(0, 0), Qt::UTC),
                              DisplayFormats::locale());
    case FieldType::Time:
        return DisplayFormats::localeTimeToText(timeOf(value));
    case FieldType::DateTime:
        return DisplayFormats::localeDateTimeToText(value.toDateTime());
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

QString ValueAsReportText(const QVariant &value, FieldType type, TimeText times)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case FieldType::Currency:
        return DisplayFormats::formatCurrency(value.toDouble());
    case FieldType::Date:
        return DisplayFormats::formatShortDate(value.toDate());
    case FieldType::Time:
        if (times == TimeText::TwelveHour)
            return twelveHourTime(timeOf(value));
        break;
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Float:
    case FieldType::DateTime:
        break;
    }
    return DefaultText(value, type);
}

QVariant FieldValue(const ReportRecord &record, const QString &field, const FieldReadLog &log)
{
    if (!log.before.isEmpty())
        WriteLog(log.before.arg(field));
    try {
        // Only engine errors are caught here; an exception of another type goes on to the caller.
        return record.value(field);
    } catch (const dbengine::EngineError &error) {
        if (log.failures)
            logFailure(error.message());
    }
    return {};
}

QString FieldText(const ReportRecord &record, const QString &field, const FieldReadLog &log, TimeText times)
{
    const QVariant value = FieldValue(record, field, log);
    // type() is called outside FieldValue's try block, so a failed read has to stop here: asking
    // for the type of an unknown field could throw.
    return value.isValid() ? ValueAsReportText(value, record.type(field), times) : QString();
}

QString FieldRaw(const ReportRecord &record, const QString &field, const FieldReadLog &log)
{
    const QVariant value = FieldValue(record, field, log);
    return value.isValid() ? DefaultText(value, record.type(field)) : QString();
}

} // namespace zul
