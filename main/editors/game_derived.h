#pragma once

#include <QDateTime>
#include <QString>

namespace dbengine {
class Cursor;
}

namespace zul {

// The fields of a game that follow from the others, computed without any
// window: the game editor writes them on Save, and whatever else creates
// games (an import) writes them the same way.

// "Soccer Game", "U12 Soccer", "Soccer Referee" or "Soccer - U12 Referee",
// from the sport, the division and the position as they are shown.
QString GameDescription(const QString &sport, const QString &division, const QString &position);

// The start of a game: its date at its time of day (midnight when it has
// no time).
QDateTime GameStartTime(const QDate &date, const QTime &time);
// The end: the start advanced by the duration in whole minutes (rounded to
// the nearest), on the next day for a game that runs past midnight.
QDateTime GameEndTime(const QDate &date, const QTime &time, double durationMinutes);

// Writes the derived fields into the game record being edited or inserted:
// GameYear, StartTime, EndTime and Description; FeePaid and Contracted as
// true or false (never null), FeeAmount and the two scores 0 when empty,
// Position, OrgName and AssocName empty text when null; FeePaidDate and
// ContractDate emptied unless their box is ticked. Engine errors propagate.
void WriteDerivedGameFields(dbengine::Cursor &game);

} // namespace zul
