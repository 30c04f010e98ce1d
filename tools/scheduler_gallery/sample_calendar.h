#pragma once

#include "platform/scheduler/calendar_event.h"

#include <QDate>

namespace dbengine {
class Cursor;
class Database;
}

// A sample table of fixtures for the calendar gallery and its benchmark:
// evening games on weekdays, daytime tournaments at weekends, some of them
// at the same time, each with a venue.
namespace sample {

inline const QString FixtureTable = QStringLiteral("fixtures");

// Creates the table when the database lacks it.
void createFixtureTable(dbengine::Database &db);
scheduler::EventFieldMapping fixtureMapping();
// Appends `count` fixtures spread over the days from `first` to `last`,
// the same ones for the same seed, all in one transaction.
void addFixtures(dbengine::Cursor &cursor, const QDate &first, const QDate &last, int count, quint32 seed);

} // namespace sample
