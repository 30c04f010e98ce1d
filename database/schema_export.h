#pragma once

#include <QString>

namespace zul {

// What writing the schema file reports as it goes, for a window that shows
// it. Every line is logged as well.
class SchemaExportReport
{
public:
    virtual ~SchemaExportReport() = default;
    // The checks passed; the writing begins.
    virtual void started() {}
    virtual void line(const QString &) {}
    // The number of tables to write; the count of tables done follows.
    virtual void setTableCount(int) {}
    virtual void setTablesDone(int) {}
    // Every table is in the document; it is saved next.
    virtual void tablesWritten() {}
    // The file is written.
    virtual void finished() {}
};

// Writes the schema file that describes every table of the database
// databaseName in databaseFolder (fields and indexes with all their
// properties), reporting each step to report when given. Errors are told
// through the prompts; returns whether the file was written.
bool ExportSchema(const QString &databaseName, const QString &databaseFolder, const QString &schemaVersion,
                  const QString &outputFile, SchemaExportReport *report = nullptr);

} // namespace zul
