/*
 * Reads a table's records as calendar events and writes changed times back. The constructor checks
 * the mapped fields and prepares one SELECT, which eventsBetween runs in a query of its own, while
 * writeSpan edits through the shared cursor. The cursor is held by reference and must outlive the
 * source. With a day field, the longest length ties both directions together: reading looks back
 * only that far, and writing cuts events to it.
 */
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
    return dbengine::QuoteIdentifier(field.name);
}

} // namespace

// The statement treats the range as open at its end: an event must start before :RangeEnd. A null
// finish counts as the start, through COALESCE, so an event without a finish is found on its own
// day. An event that ends exactly at :RangeStart is still returned.
EventSource::EventSource(dbengine::Cursor &cursor, const EventFieldMapping &mapping, QObject *parent)
    : QObject(parent)
    , m_cursor(cursor)
    , m_mapping(mapping)
{
    const dbengine::TableDef &table = cursor.tableDef();
    const QString start = quotedField(table, mapping.start, FieldType::DateTime);
    const QString finish = quotedField(table, mapping.finish, FieldType::DateTime);
    // eventsBetween reads these columns by position, 0 to 3. The optional location comes last, as
    // column 4, so that leaving it out shifts no other.
    QStringList columns{quotedField(table, mapping.identifier), quotedField(table, mapping.caption), start, finish};
    if (!mapping.location.isEmpty())
        columns << quotedField(table, mapping.location);
    // Without a day field nothing bounds the start from below: an event that
    // started long ago may still run.
    const QString days = mapping.day.isEmpty()
        ? QString()
        : QStringLiteral("%1 BETWEEN :FirstDay AND :LastDay AND ").arg(quotedField(table, mapping.day, FieldType::Date));
    // The length matters only with a day field. A negative one would make fitted() put the finish
    // before the start; zero is accepted.
    if (!mapping.day.isEmpty() && mapping.longestMinutes < 0) {
        throw EngineError(ErrorCode::InvalidValue,
                          QStringLiteral("The longest event of table %1 cannot last %2 minutes")
                              .arg(table.name)
                              .arg(mapping.longestMinutes));
    }
    // Names come from the table's own definition; the range is bound.
    m_selectSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 < :RangeEnd AND COALESCE(%5, %4) >= :RangeStart "
                                 "ORDER BY %4, %5")
                      .arg(columns.join(QStringLiteral(", ")), dbengine::QuoteIdentifier(table.name), days, start,
                           finish);
    connect(&m_cursor, &dbengine::Cursor::rowsReset, this, &EventSource::eventsChanged);
}

QList<CalendarEvent> EventSource::eventsBetween(const QDate &first, const QDate &last) const
{
    dbengine::Query query(m_cursor.database());
    query.setSql(m_selectSql);
    query.bindValue(QStringLiteral("RangeStart"), QDateTime(first, QTime(0, 0)));
    // The midnight after the last day, so that day counts in full: for 1 to 7 March the end is 8
    // March 0:00, and an event at 23:30 on the 7th is included.
    query.bindValue(QStringLiteral("RangeEnd"), QDateTime(last.addDays(1), QTime(0, 0)));
    // The division gives the whole days to look back. With a longest length of 1440 minutes, 2879
    // / 1440 is 1 day; with 1441 it is 2, since an event starting at 23:59 two days earlier then
    // just reaches the first midnight.
    if (!m_mapping.day.isEmpty()) {
        // An event starts on its day at the latest a minute before midnight
        // and runs for at most `longestMinutes`.
        query.bindValue(QStringLiteral("FirstDay"), first.addDays(-(24 * 60 - 1 + m_mapping.longestMinutes) / (24 * 60)));
        query.bindValue(QStringLiteral("LastDay"), last);
    }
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
        // A missing or earlier finish becomes the start, so callers can rely on the finish never
        // preceding it.
        if (!event.finish.isValid() || event.finish < event.start)
            event.finish = event.start;
        if (event.start.isValid())
            events.append(event);
    }
    return events;
}

TimeSpan EventSource::fitted(const TimeSpan &span) const
{
    if (m_mapping.day.isEmpty())
        return span;
    // Widened to 64 bits before the minutes become seconds, so the product cannot overflow.
    // Fitting a span twice changes nothing more, which lets changeSpan and writeSpan both do it.
    return {span.start, std::min(span.finish, span.start.addSecs(qint64(m_mapping.longestMinutes) * 60))};
}

std::optional<QString> EventSource::writeSpan(const QVariant &id, const TimeSpan &span)
{
    // Tested before locate moves the cursor, so an edit already under way stays untouched.
    if (m_cursor.isEditing())
        return QStringLiteral("Another record is being edited; finish or cancel it first.");
    if (!m_cursor.locate(m_mapping.identifier, id))
        return QStringLiteral("The record of this event no longer exists.");
    const TimeSpan written = fitted(span);
    try {
        m_cursor.edit();
        m_cursor.setValue(m_mapping.start, written.start);
        m_cursor.setValue(m_mapping.finish, written.finish);
        // Reading filters on the day field, so it must follow the start: an event moved from 3 to
        // 5 March with the old day could be missed.
        if (!m_mapping.day.isEmpty())
            m_cursor.setValue(m_mapping.day, written.start.date());
        m_cursor.post();
    } catch (const EngineError &error) {
        // The error may come from edit() itself, before any edit is open, or later with one open
        // that must be discarded.
        if (m_cursor.isEditing())
            m_cursor.cancel();
        return error.message();
    }
    return std::nullopt;
}

} // namespace scheduler
