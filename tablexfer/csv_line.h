#pragma once

#include <QString>
#include <QStringList>

// The comma-delimited text of the table import and export.
namespace tablexfer {

// Splits the text of a file into records. A record ends at a line break
// (CR, LF or both) outside a quoted field. A field that starts with a double
// quote runs to the closing quote, with doubled quotes standing for one and
// line breaks kept; it is given without its quotes. Fields between commas
// stay, even empty; the text after the last comma is a field only when it is
// not empty; a record without a comma is one field.
QList<QStringList> SplitRecords(QStringView text);

// One value as written to a file: unchanged, or quoted with inner quotes
// doubled when it holds a comma, a quote or a line break.
QString QuoteValue(const QString &value);
// A line of values joined by commas, each quoted when needed.
QString JoinValues(const QStringList &values);

} // namespace tablexfer
