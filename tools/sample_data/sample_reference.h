#pragma once

#include <QList>
#include <QString>

namespace dbengine {
class Database;
}

namespace zul::sample {

class Dice;

// A venue as the games need it.
struct Venue
{
    QString name;
    QString town;
    unsigned kinds;  // VenueKind flags
    int distance;
};

// What the reference lists and the venues gave.
struct ReferenceData
{
    QList<Venue> venues;
    int sports = 0;
};

// Writes the sports with their positions and sanction types, the
// organizations and associations with their links to the sports, the
// divisions, the categories and the venues. `firstYear` is the year of the
// first season (the official's registrations date from before it).
ReferenceData WriteReferenceData(dbengine::Database &db, Dice &dice, int firstYear);

} // namespace zul::sample
