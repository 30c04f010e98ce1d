#pragma once

#include "main/import/csv_table.h"
#include "main/import/imported_event.h"

#include <QList>
#include <QString>

namespace zul {

// A file chosen for import: a calendar's events, or a CSV file's table that
// a column mapping turns into events; or why it cannot be imported.
struct ImportFile
{
    enum class Kind { Calendar, Csv };
    Kind kind = Kind::Calendar;
    QList<ImportedEvent> events; // a calendar's
    CsvTable table;              // a CSV file's
    QString error;               // empty when the file was read

    bool ok() const { return error.isEmpty(); }
};

// Reads a calendar file (.ics, or any file that starts as one) or a CSV file.
// A file that cannot be read, is not text, is cut short, too large or holds
// no events gives an error naming the file.
ImportFile ReadImportFile(const QString &path);

} // namespace zul
