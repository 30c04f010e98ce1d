/*
 * Turns rows of the games table into calendar appointments. ScheduleEntries runs one query that
 * joins each game to its location, then walks the rows and lets Place and Notes compose the text
 * fields. The two limits of the scope work at different points: the date goes into the SQL, the
 * key set is checked row by row.
 */
#include "main/schedule/schedule_entries.h"

#include "database/table_names.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/definitions.h"
#include "platform/dbengine/query.h"

#include <QLocale>

namespace zul {

namespace {

// A game with its venue's address.
QString ScheduleSql(const ScheduleScope &scope)
{
    // The date filter sits in an inner query on games alone, so GameDate needs no table prefix.
    QString games = QStringLiteral("SELECT * FROM %1").arg(dbengine::QuoteIdentifier(tables::Games));
    if (scope.from)
        games += QStringLiteral(" WHERE GameDate >= :scheduleFrom");
    // The left join keeps a game whose location has no row; its address fields are then null and
    // Place drops them. The game key comes last in the order, so games at the same date and time
    // keep a fixed sequence.
    return QStringLiteral("SELECT g.%1 AS GameKey, g.StartTime, g.EndTime, g.Description, g.Location, g.Sport, "
                          "g.Home, g.Visitor, g.Position, g.FeeAmount, "
                          "l.Address1, l.Address2, l.City, l.State, l.PostalCode "
                          "FROM (%2) g LEFT JOIN %3 l ON l.Location = g.Location "
                          "ORDER BY g.GameDate, g.GameTime, g.%1")
        .arg(dbengine::QuoteIdentifier(fields::GameKey), games, dbengine::QuoteIdentifier(tables::Locations));
}

QString JoinFilled(const QStringList &parts, const QString &separator)
{
    QStringList filled;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            filled << part.trimmed();
    return filled.join(separator);
}

// State and postal code are joined by a space first, the rest by commas. "North Park" in
// "Springfield", "IL", with the other fields empty, gives "North Park, Springfield, IL".
QString Place(const dbengine::Query &row)
{
    const QString cityLine = JoinFilled({row.value(QStringLiteral("State")).toString(),
                                         row.value(QStringLiteral("PostalCode")).toString()},
                                        QStringLiteral(" "));
    return JoinFilled({row.value(QStringLiteral("Location")).toString(), row.value(QStringLiteral("Address1")).toString(),
                       row.value(QStringLiteral("Address2")).toString(), row.value(QStringLiteral("City")).toString(),
                       cityLine},
                      QStringLiteral(", "));
}

QString Notes(const dbengine::Query &row)
{
    QStringList lines;
    const auto line = [&](const QString &label, const QString &field) {
        const QString text = row.value(field).toString().trimmed();
        if (!text.isEmpty())
            lines << label + QStringLiteral(": ") + text;
    };
    line(QStringLiteral("Sport"), QStringLiteral("Sport"));
    line(QStringLiteral("Home"), QStringLiteral("Home"));
    line(QStringLiteral("Visitor"), QStringLiteral("Visitor"));
    line(QStringLiteral("Position"), QStringLiteral("Position"));
    // Only a null fee is left out; a fee of 0 still gets its line, in the format of the user's
    // locale.
    const QVariant fee = row.value(QStringLiteral("FeeAmount"));
    if (!fee.isNull())
        lines << QStringLiteral("Fee: ") + QLocale().toCurrencyString(fee.toDouble());
    return lines.join(u'\n');
}

} // namespace

QString ScheduleUid(qint64 gameKey)
{
    return QStringLiteral("game-%1@whistlebook").arg(gameKey);
}

QList<ical::CalendarEntry> ScheduleEntries(TDataMod &data, const ScheduleScope &scope)
{
    dbengine::Query query(data.zulDB);
    query.setSql(ScheduleSql(scope));
    // The placeholder is in the SQL only when the scope has a date, so it is bound under the same
    // condition.
    if (scope.from)
        query.bindValue(QStringLiteral("scheduleFrom"), *scope.from);
    query.open();

    QList<ical::CalendarEntry> entries;
    for (query.first(); !query.eof(); query.next()) {
        const qint64 key = query.value(QStringLiteral("GameKey")).toLongLong();
        // No set lets every game through, while a set that is present but empty lets none through.
        if (scope.games && !scope.games->contains(key))
            continue;
        ical::CalendarEntry entry;
        entry.uid = ScheduleUid(key);
        entry.start = query.value(QStringLiteral("StartTime")).toDateTime();
        entry.end = query.value(QStringLiteral("EndTime")).toDateTime();
        // An appointment must not end before it starts: start 19:00 with end 18:00 becomes 19:00
        // to 19:00. A missing end is treated alike, since Qt orders an invalid date-time before
        // valid ones.
        if (entry.end < entry.start)
            entry.end = entry.start;
        entry.summary = query.value(QStringLiteral("Description")).toString();
        entry.location = Place(query);
        entry.description = Notes(query);
        entries << entry;
    }
    return entries;
}

} // namespace zul
