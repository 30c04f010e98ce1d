#pragma once

#include <QString>

namespace zul {

// Writes the schema file that describes every table of the database
// databaseName in databaseFolder (fields and indexes with all their
// properties), reporting each step in a progress window. Errors are shown
// as messages; returns whether the file was written.
bool ExportSchema(const QString &databaseName, const QString &databaseFolder,
                  const QString &schemaVersion, const QString &outputFile);

} // namespace zul
