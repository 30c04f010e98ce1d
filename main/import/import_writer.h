#pragma once

#include "main/import/import_plan.h"

#include <QStringList>

namespace zul {

// What an import did, or why it did nothing.
struct ImportReport
{
    int added = 0;
    int updated = 0;
    int linked = 0;     // games taken as an event's own
    int deleted = 0;
    int unchanged = 0;
    int skipped = 0;    // not ticked, or blocked by a sport not created
    int refused = 0;
    QStringList locationsCreated;
    QStringList sportsCreated;
    QString error;      // empty when the import was written

    bool ok() const { return error.isEmpty(); }
    // The report shown and logged, one line for each kind of thing done.
    QString text() const;
};

// Writes the chosen games of the plan, with the venues and sports they
// need that are to be created, and links each event to its game: all in one
// transaction, so that a failure writes nothing (the report then says why).
// New venues take the state and country of the preferences when their
// address does not give them.
ImportReport WriteImport(dbengine::Database &db, const ImportPlan &plan);

} // namespace zul
