#include "platform/scheduler/event_source.h"

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"

namespace scheduler {

namespace {

using dbengine::EngineError;
using dbengine::ErrorCode;
using dbengine::FieldType;

// The field's name as the table spells it, checked to exist; quoted for SQL.
QString quotedField(const dbengine::TableDef &table, const QString &name, std::optional<FieldType> requiredType = {})
{
    const int index = table.fieldIndex(name);
    if (name.isEmpty() || index < 0) {
        throw EngineError(ErrorCode::FieldNotFound,
                          QStringLiteral("Field %1 not found in table %2").arg(name, table.name));
    }
    const dbengine::FieldDef &field = table.fields[index];
    if (requiredType && field.type != *requiredType) {
        throw EngineError(ErrorCode::InvalidValue,
                          QStringLiteral("Field %1 of table %2 does not hold date-times").arg(field.name, table.name));
    }
    return QLatin1Char('"') + field.name + QLatin1Char('"');
}

} // namespace

EventSource::EventSource(dbengine::Cursor &cursor, const EventFieldMapping &mapping, QObject *parent)
    : QObject(parent)
    , m_cursor(cursor)
    , m_mapping(mapping)
{
    const dbengine::TableDef &table = cursor.tableDef();
    const QString start = quotedField(table, mapping.start, FieldType::DateTime);
    const QString finish = quotedField(table, mapping.finish, FieldType::DateTime);
    QStringList columns{quotedField(table, mapping.identifier), quotedField(table, mapping.caption), start, finish};
    if (!mapping.location.isEmpty())
        columns << quotedField(table, mapping.location);
    // Names come from the table's own definition; the range is bound.
    m_selectSql = QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 < :RangeEnd AND COALESCE(%4, %3) >= :RangeStart "
                                 "ORDER BY %3, %4")
                      .arg(columns.join(QStringLiteral(", ")), table.name, start, finish);
    connect(&m_cursor, &dbengine::Cursor::rowsReset, this, &EventSource::eventsChanged);
}

QList<CalendarEvent> EventSource::eventsBetween(const QDate &first, const QDate &last) const
{
    dbengine::Query query(m_cursor.database());
    query.setSql(m_selectSql);
    query.bindValue(QStringLiteral("RangeStart"), QDateTime(first, QTime(0, 0)));
    query.bindValue(QStringLiteral("RangeEnd"), QDateTime(last.addDays(1), QTime(0, 0)));
    query.open();
    QList<CalendarEvent> events;
    events.reserve(query.recordCount());
    const bool hasLocation = !m_mapping.location.isEmpty();
    for (; !query.eof(); query.next()) {
        CalendarEvent event;
        event.id = query.value(0);
        event.caption = query.value(1).toString();
        event.start = query.value(2).toDateTime();
        event.finish = query.value(3).toDateTime();
        if (hasLocation)
            event.location = query.value(4).toString();
        if (!event.finish.isValid() || event.finish < event.start)
            event.finish = event.start;
        if (event.start.isValid())
            events.append(event);
    }
    return events;
}

std::optional<QString> EventSource::writeSpan(const QVariant &id, const TimeSpan &span)
{
    if (m_cursor.isEditing())
        return QStringLiteral("Another record is being edited; finish or cancel it first.");
    if (!m_cursor.locate(m_mapping.identifier, id))
        return QStringLiteral("The record of this event no longer exists.");
    try {
        m_cursor.edit();
        m_cursor.setValue(m_mapping.start, span.start);
        m_cursor.setValue(m_mapping.finish, span.finish);
        m_cursor.post();
    } catch (const EngineError &error) {
        if (m_cursor.isEditing())
            m_cursor.cancel();
        return error.message();
    }
    return std::nullopt;
}

} // namespace scheduler
