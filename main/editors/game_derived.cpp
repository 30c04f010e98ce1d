/*
 * Computes a game's dependent fields from the ones entered and writes them through the GameFields
 * interface, so one routine serves both a cursor's record and an appender's new one. The text and
 * time helpers are pure functions of their arguments; the adapters only pass reads and writes on
 * by field name. Nothing here posts the record, so the caller has to open it for writing
 * beforehand and post it afterwards.
 */
#include "main/editors/game_derived.h"

#include "database/table_names.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/record_appender.h"

#include <cmath>

namespace zul {

namespace {

const QString kDivision = QStringLiteral("Division");
const QString kPosition = QStringLiteral("Position");
const QString kDuration = QStringLiteral("Duration");

// Sets a field that is null to a value; other values stay as they are.
void fillWhenNull(GameFields &game, const QString &field, const QVariant &value)
{
    if (game.isNull(field))
        game.setValue(field, value);
}

// A box's state as true or false, and its date emptied unless it is ticked.
void settleTickedDate(GameFields &game, const QString &box, const QString &date)
{
    // A null box converts to false, so writing the value back also replaces null with a definite
    // false.
    const bool ticked = game.value(box).toBool();
    game.setValue(box, ticked);
    if (!ticked && !game.isNull(date))
        game.setNull(date);
}

} // namespace

QString GameDescription(const QString &sport, const QString &division, const QString &position)
{
    if (division.isEmpty() && position.isEmpty())
        return QStringLiteral("%1 Game").arg(sport);
    if (position.isEmpty())
        return QStringLiteral("%1 %2").arg(division, sport);
    if (division.isEmpty())
        return QStringLiteral("%1 %2").arg(sport, position);
    return QStringLiteral("%1 - %2 %3").arg(sport, division, position);
}

QDateTime GameStartTime(const QDate &date, const QTime &time)
{
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

QDateTime GameEndTime(const QDate &date, const QTime &time, double durationMinutes)
{
    // A duration of 89.6 counts as 90 minutes, so a game starting at 23:30 ends at 01:00 on the
    // next day.
    const qint64 minutes = std::llround(durationMinutes);
    return GameStartTime(date, time).addSecs(minutes * 60);
}

QVariant CursorGameFields::value(const QString &field) const
{
    return m_games.value(field);
}

void CursorGameFields::setValue(const QString &field, const QVariant &value)
{
    m_games.setValue(field, value);
}

// An unknown field reads as null; setting one raises FieldNotFound.
QVariant AppendedGameFields::value(const QString &field) const
{
    return m_appender.value(m_games.fieldIndex(field));
}

void AppendedGameFields::setValue(const QString &field, const QVariant &value)
{
    m_appender.setValue(m_games.fieldIndex(field), value);
}

void WriteDerivedGameFields(dbengine::Cursor &game)
{
    // The adapter is a GameFields, so the call below picks the other overload and does not
    // recurse.
    CursorGameFields fields(game);
    WriteDerivedGameFields(fields);
}

void WriteDerivedGameFields(GameFields &game)
{
    const QDate date = game.value(fields::GameDate).toDate();
    const QTime time = game.value(fields::GameTime).toTime();
    game.setValue(QStringLiteral("GameYear"), date.year());
    // An empty QString still makes a valid QVariant, so it is written as empty text, whereas
    // setNull passes an invalid one.
    for (const QString &text : {kPosition, QStringLiteral("OrgName"), QStringLiteral("AssocName")})
        fillWhenNull(game, text, QString());
    game.setValue(fields::Description,
                  GameDescription(game.value(fields::Sport).toString(), game.value(kDivision).toString(),
                                  game.value(kPosition).toString()));
    settleTickedDate(game, QStringLiteral("FeePaid"), QStringLiteral("FeePaidDate"));
    settleTickedDate(game, QStringLiteral("Contracted"), QStringLiteral("ContractDate"));
    game.setValue(QStringLiteral("StartTime"), GameStartTime(date, time));
    // A null duration converts to 0, which makes the end equal to the start.
    game.setValue(QStringLiteral("EndTime"), GameEndTime(date, time, game.value(kDuration).toDouble()));
    for (const QString &number : {QStringLiteral("FeeAmount"), QStringLiteral("HomeScore"), QStringLiteral("VisitorScore")})
        fillWhenNull(game, number, 0);
}

} // namespace zul
