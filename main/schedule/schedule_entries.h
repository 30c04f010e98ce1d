#pragma once

#include "platform/ical/calendar_entry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QSet>

#include <optional>

namespace zul {

class TDataMod;

// Which games go into a schedule: those a view shows (by their keys), those
// from a day on, or every game.
struct ScheduleScope
{
    std::optional<QSet<qint64>> games; // none: every game
    std::optional<QDate> from;
};

// The identity of a game in every calendar it reaches, the same on every
// export, so that a calendar updates the appointment instead of adding one.
QString ScheduleUid(qint64 gameKey);

// The games of the scope, in date and time order, as calendar appointments:
// the game's description as the title, the venue with its address as the
// place, the teams, the position and the fee as the notes.
QList<ical::CalendarEntry> ScheduleEntries(TDataMod &data, const ScheduleScope &scope);

} // namespace zul
