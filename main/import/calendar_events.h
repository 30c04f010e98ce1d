#pragma once

#include "main/import/imported_event.h"
#include "platform/ical/calendar_entry.h"

#include <QList>

namespace zul {

// The games of a calendar file's events. A service's event names the teams
// in its summary ("Lions vs Tigers", "Tigers @ Lions") and may list
// "Label: value" lines in its description (Sport, Home, Visitor, Position,
// Fee, Game, as this program's own schedule files do); the rest of the
// description becomes the game's notes.
QList<ImportedEvent> EventsOfCalendar(const QList<ical::CalendarEntry> &entries);

// A sum of money in a text ("$45.00", "45,50 EUR"); nothing when it has none.
std::optional<double> MoneyIn(const QString &text);

} // namespace zul
