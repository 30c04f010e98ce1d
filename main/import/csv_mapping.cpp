/*
 * Turns the rows of a CSV table into game events through a mapping from game fields to column
 * names, and keeps such mappings between imports. A mapping can be guessed from the header or
 * loaded from the settings by source name; whether it is complete and fits the header is for the
 * caller to check first. Column names are resolved to positions once per table, then each row
 * yields one event, with a refusal text if a required value does not read. All sources share one
 * settings text holding a JSON object.
 */
#include "main/import/csv_mapping.h"

#include "foundation/config.h"
#include "main/import/calendar_events.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace zul {

namespace {

const QString kSourcesSetting = QStringLiteral("ImportSources");

// Besides naming the fields, this list drives ImportSourceSettings::load(), which looks up just
// the fields found here. A new CsvField without an entry would be stored but not loaded again.
const QList<QPair<CsvField, QString>> &Captions()
{
    static const QList<QPair<CsvField, QString>> captions{
        {CsvField::Date, QStringLiteral("Date")},
        {CsvField::Time, QStringLiteral("Time")},
        {CsvField::Duration, QStringLiteral("Duration (minutes)")},
        {CsvField::EndTime, QStringLiteral("End time")},
        {CsvField::Location, QStringLiteral("Location")},
        {CsvField::Home, QStringLiteral("Home team")},
        {CsvField::Visitor, QStringLiteral("Visiting team")},
        {CsvField::Sport, QStringLiteral("Sport")},
        {CsvField::Position, QStringLiteral("Position")},
        {CsvField::Fee, QStringLiteral("Fee")},
        {CsvField::GameNumber, QStringLiteral("Game number")},
        {CsvField::Notes, QStringLiteral("Notes")},
        {CsvField::Uid, QStringLiteral("Event ID")},
    };
    return captions;
}

// Header names services use for each field, folded.
const QHash<CsvField, QStringList> &KnownHeaders()
{
    // These names are compared with a trimmed, case-folded header, so they must be in lower case.
    // No name stands under two fields, so a column matches one field at most and the hash's
    // iteration order does not matter.
    static const QHash<CsvField, QStringList> headers{
        {CsvField::Date, {QStringLiteral("date"), QStringLiteral("game date")}},
        {CsvField::Time, {QStringLiteral("time"), QStringLiteral("start time"), QStringLiteral("start")}},
        {CsvField::Duration, {QStringLiteral("duration"), QStringLiteral("length"), QStringLiteral("minutes")}},
        {CsvField::EndTime, {QStringLiteral("end time"), QStringLiteral("end")}},
        {CsvField::Location, {QStringLiteral("location"), QStringLiteral("venue"), QStringLiteral("site"),
                              QStringLiteral("field")}},
        {CsvField::Home, {QStringLiteral("home"), QStringLiteral("home team")}},
        {CsvField::Visitor, {QStringLiteral("visitor"), QStringLiteral("away"), QStringLiteral("away team"),
                             QStringLiteral("visiting team")}},
        {CsvField::Sport, {QStringLiteral("sport")}},
        {CsvField::Position, {QStringLiteral("position"), QStringLiteral("role")}},
        {CsvField::Fee, {QStringLiteral("fee"), QStringLiteral("game fee"), QStringLiteral("pay")}},
        {CsvField::GameNumber, {QStringLiteral("game"), QStringLiteral("game number"), QStringLiteral("game #"),
                                QStringLiteral("game id")}},
        {CsvField::Notes, {QStringLiteral("notes"), QStringLiteral("comments")}},
        {CsvField::Uid, {QStringLiteral("uid"), QStringLiteral("id"), QStringLiteral("assignment id")}},
    };
    return headers;
}

QString FieldKey(CsvField field)
{
    // The key in the settings is the field's number, such as "3" for EndTime. Reordering CsvField,
    // or inserting a value before its end, would make stored mappings point at other fields.
    return QString::number(int(field));
}

QTime ReadTime(const QString &text, const QString &format)
{
    // AP in a format stands for AM or PM in capitals, so "7:30 pm" is raised to "7:30 PM" first.
    // Text that does not fit gives an invalid time, which the callers test for.
    const QTime time = QTime::fromString(text.trimmed().toUpper(), format);
    return time;
}

// The text of a mapped field in a row; empty when not mapped.
class RowReader
{
public:
    RowReader(const CsvTable &table, const CsvMapping &mapping)
    {
        // A column name missing from the header gets position -1, the same value that stands for a
        // field without a mapping. When two columns share a name, the first is used.
        for (auto column = mapping.columns.cbegin(); column != mapping.columns.cend(); ++column)
            m_columns.insert(column.key(), int(table.header.indexOf(column.value())));
    }

    bool mapped(CsvField field) const { return m_columns.value(field, -1) >= 0; }
    QString text(const QStringList &row, CsvField field) const
    {
        // QStringList::value() gives an empty text for an index out of range, which covers both
        // the -1 of an unmapped field and a row shorter than the header.
        return row.value(m_columns.value(field, -1)).trimmed();
    }

private:
    QHash<CsvField, int> m_columns;
};

// The refusal of a row with a value that does not read.
QString Unreadable(int row, const QString &what, const QString &text, const QString &format)
{
    // The three texts are put in by one call, so a "%4" inside a cell's text is not taken for a
    // place marker.
    return QStringLiteral("Row %1: the %2 \"%3\" does not read as %4.").arg(row).arg(what, text, format);
}

ImportedEvent EventOfRow(const RowReader &reader, const QStringList &row, int number, const CsvMapping &mapping)
{
    ImportedEvent event;
    const auto text = [&](CsvField field) { return reader.text(row, field); };
    event.location = text(CsvField::Location);
    event.home = text(CsvField::Home);
    event.visitor = text(CsvField::Visitor);
    event.sport = text(CsvField::Sport);
    event.position = text(CsvField::Position);
    event.gameNumber = text(CsvField::GameNumber);
    event.notes = text(CsvField::Notes);
    event.uid = text(CsvField::Uid);
    event.summary = event.home.isEmpty() && event.visitor.isEmpty()
                        ? event.gameNumber
                        : QStringLiteral("%1 vs %2").arg(event.home, event.visitor);
    // A fee without any digit, such as "TBD", leaves the event without a sum but does not refuse
    // the row.
    if (!text(CsvField::Fee).isEmpty())
        event.fee = MoneyIn(text(CsvField::Fee));

    // Date and Time mapped to the same column mean that one cell holds both. It is then read in
    // one go with the two formats joined by a blank, by default "M/d/yyyy h:mm AP".
    const bool together = mapping.columns.value(CsvField::Date) == mapping.columns.value(CsvField::Time);
    if (together) {
        const QString format = mapping.dateFormat + u' ' + mapping.timeFormat;
        const QDateTime moment = QDateTime::fromString(text(CsvField::Date).toUpper(), format);
        if (!moment.isValid()) {
            event.refusal = Unreadable(number, QStringLiteral("date and time"), text(CsvField::Date), format);
            return event;
        }
        event.date = moment.date();
        event.time = moment.time();
    } else {
        event.date = QDate::fromString(text(CsvField::Date), mapping.dateFormat);
        if (!event.date.isValid()) {
            event.refusal = Unreadable(number, QStringLiteral("date"), text(CsvField::Date), mapping.dateFormat);
            return event;
        }
        event.time = ReadTime(text(CsvField::Time), mapping.timeFormat);
        if (!event.time.isValid()) {
            event.refusal = Unreadable(number, QStringLiteral("time"), text(CsvField::Time), mapping.timeFormat);
            return event;
        }
    }
    // The duration has precedence; an end time is looked at just when the duration is unmapped or
    // blank. With neither, the event keeps its default duration.
    if (reader.mapped(CsvField::Duration) && !text(CsvField::Duration).isEmpty()) {
        bool number_ok = false;
        event.duration = text(CsvField::Duration).toInt(&number_ok);
        if (!number_ok)
            event.refusal = QStringLiteral("Row %1: the duration \"%2\" is not a number of minutes.")
                                .arg(number)
                                .arg(text(CsvField::Duration));
    } else if (reader.mapped(CsvField::EndTime) && !text(CsvField::EndTime).isEmpty()) {
        const QTime end = ReadTime(text(CsvField::EndTime), mapping.timeFormat);
        if (!end.isValid()) {
            event.refusal = Unreadable(number, QStringLiteral("end time"), text(CsvField::EndTime), mapping.timeFormat);
            return event;
        }
        const int minutes = int(event.time.secsTo(end) / 60);
        // A start of 23:00 and an end of 00:30 give -1350 minutes; adding the 1440 of a day makes
        // 90.
        event.duration = minutes > 0 ? minutes : minutes + 24 * 60; // past midnight
    }
    return event;
}

QJsonObject ReadSources()
{
    // A missing setting, or text that is not a JSON object, ends up as an empty object, so the
    // callers need no error path.
    return QJsonDocument::fromJson(ReadConfigText(kSourcesSetting, QString()).toUtf8()).object();
}

} // namespace

QString CsvFieldCaption(CsvField field)
{
    for (const auto &caption : Captions())
        if (caption.first == field)
            return caption.second;
    return {};
}

bool CsvMapping::isComplete() const
{
    // Date and Time may name the same column, but each needs its own entry.
    return columns.contains(CsvField::Date) && columns.contains(CsvField::Time) && columns.contains(CsvField::Location);
}

bool CsvMapping::fits(const QStringList &header) const
{
    // Names are compared exactly, so this expects the trimmed header that ReadCsv() gives. A
    // mapping without columns fits any header.
    return std::all_of(columns.cbegin(), columns.cend(), [&](const QString &column) { return header.contains(column); });
}

QStringList CsvDateFormats()
{
    return {QStringLiteral("M/d/yyyy"), QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-MM-dd"),
            QStringLiteral("d.M.yyyy"), QStringLiteral("M/d/yy"), QStringLiteral("ddd M/d/yyyy")};
}

QStringList CsvTimeFormats()
{
    return {QStringLiteral("h:mm AP"), QStringLiteral("h:mmAP"), QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")};
}

CsvMapping GuessCsvMapping(const QStringList &header)
{
    CsvMapping mapping;
    for (const QString &column : header) {
        const QString name = column.trimmed().toCaseFolded();
        for (auto known = KnownHeaders().cbegin(); known != KnownHeaders().cend(); ++known) {
            // The first matching column keeps the field: with "Start" and "Time" both present, the
            // one further left fills Time. The date and time formats are not guessed and stay at
            // their defaults.
            if (known.value().contains(name) && !mapping.columns.contains(known.key()))
                mapping.columns.insert(known.key(), column);
        }
    }
    return mapping;
}

QList<ImportedEvent> EventsOfCsv(const CsvTable &table, const CsvMapping &mapping)
{
    const RowReader reader(table, mapping);
    QList<ImportedEvent> events;
    events.reserve(table.rows.size());
    int number = 1; // the header is row 1
    for (const QStringList &row : table.rows)
        events << EventOfRow(reader, row, ++number, mapping);
    return events;
}

ImportSourceSettings ImportSourceSettings::load(const QString &source)
{
    ImportSourceSettings settings;
    const QJsonObject stored = ReadSources().value(source).toObject();
    settings.defaults.sport = stored.value(QStringLiteral("sport")).toString();
    settings.defaults.position = stored.value(QStringLiteral("position")).toString();
    // The duration and the two formats fall back to what the fresh settings object already holds,
    // so a source that was never stored gets usable values.
    settings.defaults.duration = stored.value(QStringLiteral("duration")).toInt(settings.defaults.duration);
    const QJsonObject mapping = stored.value(QStringLiteral("mapping")).toObject();
    settings.hasMapping = !mapping.isEmpty();
    settings.mapping.dateFormat = stored.value(QStringLiteral("dateFormat")).toString(settings.mapping.dateFormat);
    settings.mapping.timeFormat = stored.value(QStringLiteral("timeFormat")).toString(settings.mapping.timeFormat);
    for (const auto &caption : Captions()) {
        const QString column = mapping.value(FieldKey(caption.first)).toString();
        if (!column.isEmpty())
            settings.mapping.columns.insert(caption.first, column);
    }
    return settings;
}

void ImportSourceSettings::store(const QString &source) const
{
    QJsonObject mappingObject;
    for (auto column = mapping.columns.cbegin(); column != mapping.columns.cend(); ++column)
        mappingObject.insert(FieldKey(column.key()), column.value());
    QJsonObject stored{{QStringLiteral("sport"), defaults.sport},
                       {QStringLiteral("position"), defaults.position},
                       {QStringLiteral("duration"), defaults.duration}};
    if (hasMapping) {
        stored.insert(QStringLiteral("mapping"), mappingObject);
        stored.insert(QStringLiteral("dateFormat"), mapping.dateFormat);
        stored.insert(QStringLiteral("timeFormat"), mapping.timeFormat);
    }
    // The object is read again and just this source's entry is replaced, which keeps the other
    // sources. The entry is replaced whole, so storing with hasMapping false removes a mapping
    // saved earlier.
    QJsonObject sources = ReadSources();
    sources.insert(source, stored);
    WriteConfigText(kSourcesSetting, QString::fromUtf8(QJsonDocument(sources).toJson(QJsonDocument::Compact)));
}

QStringList ImportSourceSettings::sources()
{
    QStringList names = ReadSources().keys();
    // JSON keys come with capitals ahead of small letters; sorting again puts "alpha" before
    // "Beta".
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace zul
