#pragma once

#include "platform/dbengine/definitions.h"

#include <QString>
#include <QVariant>

namespace dbengine {
class Cursor;
class Query;
}

namespace zul {

// The current record of a cursor or a query, as a report reads it.
class ReportRecord
{
public:
    virtual ~ReportRecord() = default;
    // Engine errors propagate (an unknown field, no current record).
    virtual QVariant value(const QString &field) const = 0;
    virtual dbengine::FieldType type(const QString &field) const = 0;
};

class CursorRecord final : public ReportRecord
{
public:
    explicit CursorRecord(const dbengine::Cursor &cursor) : m_cursor(cursor) {}
    QVariant value(const QString &field) const override;
    dbengine::FieldType type(const QString &field) const override;

private:
    const dbengine::Cursor &m_cursor;
};

// A query's row whose fields all come from one table: the field types are
// that table's.
class QueryRecord final : public ReportRecord
{
public:
    QueryRecord(const dbengine::Query &query, const dbengine::TableDef &table) : m_query(query), m_table(table) {}
    QVariant value(const QString &field) const override;
    dbengine::FieldType type(const QString &field) const override;

private:
    const dbengine::Query &m_query;
    const dbengine::TableDef &m_table;
};

// How a time of day reads in a report: "07:30 PM", or the regional form.
enum class TimeText { TwelveHour, Regional };

// A value as report text by its field's type: text as stored, whole numbers
// as digits, "Yes"/"No", money in the regional currency format, the short
// date, the time as `times` says; anything else in its default form. Null
// gives empty text.
QString ValueAsReportText(const QVariant &value, dbengine::FieldType type, TimeText times = TimeText::TwelveHour);

// A value in its default text form, without the rules above.
QString DefaultText(const QVariant &value, dbengine::FieldType type);

// What a field read logs: the line before it ("Getting Game field %1" with
// the field's name for %1; none when empty), and whether a failure is logged
// as "Exception: %s".
struct FieldReadLog
{
    QString before;
    bool failures = true;
};

// A field of the current record as report text (ValueAsReportText), or in its
// default form (FieldRaw). A failed read is logged as `log` says and gives
// empty text; it never stops a report.
QString FieldText(const ReportRecord &record, const QString &field, const FieldReadLog &log,
                  TimeText times = TimeText::TwelveHour);
QString FieldRaw(const ReportRecord &record, const QString &field, const FieldReadLog &log);

// The value itself, read the same way; an invalid value when the read failed.
QVariant FieldValue(const ReportRecord &record, const QString &field, const FieldReadLog &log);

} // namespace zul
