#pragma once

#include "main/import/imported_event.h"

#include <QList>
#include <QString>

namespace dbengine {
class Database;
}

namespace zul {

// What importing an event does to the games.
enum class ImportAction {
    New,        // a game is added
    Changed,    // the event was imported before and changed since: its game is updated
    Unchanged,  // imported before as it is: nothing to do
    SameGame,   // a game at the same date, time and location is taken as this event's
    Cancelled,  // the event was called off: its game, if any, may be deleted
    Refused,    // the event cannot become a game (see `reason`)
};

// The preview's word for an action ("new", "changed", ...).
QString ImportActionText(ImportAction action);

// One event of the file with what importing it would do.
struct PlannedGame
{
    ImportedEvent event;
    ImportAction action = ImportAction::New;
    QString location;      // the venue's name as the games keep it
    QString sport;         // the sport's name as the games keep it
    qint32 gameKey = 0;    // the existing game, else 0
    QString fieldsHash;    // digest of the fields the event brings
    QString reason;        // why it is refused
    bool chosen = false;   // ticked in the preview: to be done
    bool linkStored = false; // the event has a link (perhaps to a game deleted since)

    // Whether the user can tick it (refused, unchanged and cancelled events
    // of no game have nothing to do).
    bool choosable() const;
};

// A venue or sport that does not exist yet, proposed for creation.
struct NewLocation
{
    QString name;
    QString address1;
    QString city;
    QString state;
    QString postalCode;
    bool create = true;
};

struct NewSport
{
    QString name;
    bool create = true;
};

// Everything an import would do, before anything is written. The preview
// changes the choices (`chosen`, `create`) and hands the plan to WriteImport.
struct ImportPlan
{
    QString source;
    QList<PlannedGame> games;
    QList<NewLocation> locations;
    QList<NewSport> sports;

    // Why a game cannot be written with the present choices (its sport is
    // new and not to be created), else empty.
    QString blockedReason(const PlannedGame &game) const;
};

// What the source brings for events that do not say it themselves.
struct SourceDefaults
{
    QString sport;
    QString position;
    int duration = 60;  // minutes, for events without a length
};

// Compares the events with the games: by the source's links first, then by
// date, time and location. Reads the database, writes nothing.
ImportPlan PlanImport(dbengine::Database &db, const QString &source, const QList<ImportedEvent> &events,
                      const SourceDefaults &defaults);

// The digest of the fields an event brings to its game.
QString ImportedFieldsHash(const PlannedGame &game);

} // namespace zul
