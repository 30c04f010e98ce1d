#pragma once

#include "main/import/csv_table.h"
#include "main/import/import_plan.h"
#include "main/import/imported_event.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zul {

// The game fields a CSV column can fill.
enum class CsvField {
    Date, Time, Duration, EndTime, Location, Home, Visitor, Sport, Position, Fee, GameNumber, Notes, Uid,
};
inline constexpr int kCsvFieldCount = int(CsvField::Uid) + 1;

// The caption of a field in the column-mapping window ("Date", "End time").
QString CsvFieldCaption(CsvField field);

// How a source's CSV files become games: the column (by its header) of each
// field, and how its dates and times are written.
struct CsvMapping
{
    QHash<CsvField, QString> columns; // a field not mapped has no entry
    QString dateFormat = QStringLiteral("M/d/yyyy");
    QString timeFormat = QStringLiteral("h:mm AP");

    // Whether the mapping gives what every game needs (date, time, location).
    bool isComplete() const;
    // Whether every column it names is among the file's.
    bool fits(const QStringList &header) const;
};

// The date and time forms offered ("M/d/yyyy", "h:mm AP", ...).
QStringList CsvDateFormats();
QStringList CsvTimeFormats();

// A column mapping guessed from the header names ("Date", "Start Time",
// "Venue", "Home Team", ...), for a source met for the first time.
CsvMapping GuessCsvMapping(const QStringList &header);

// The events of a table's rows; a row whose date, time or numbers do not read
// in the mapping's forms is refused with the reason.
QList<ImportedEvent> EventsOfCsv(const CsvTable &table, const CsvMapping &mapping);

// What is kept of a source between imports, by its name, in the settings:
// its sport and position for events that name none, and its CSV mapping.
struct ImportSourceSettings
{
    SourceDefaults defaults;
    CsvMapping mapping;
    bool hasMapping = false;

    static ImportSourceSettings load(const QString &source);
    void store(const QString &source) const;
    // The sources with settings, in name order.
    static QStringList sources();
};

} // namespace zul
