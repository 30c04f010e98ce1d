#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zul {

// A CSV file as a header and rows of texts (RFC 4180: fields separated by
// commas, quoted fields with commas, line breaks and doubled quotes inside,
// lines ending in CRLF or LF), or why it cannot be read.
struct CsvTable
{
    QStringList header;
    QList<QStringList> rows;
    QString error; // empty when read

    bool ok() const { return error.isEmpty(); }
};

// The largest CSV file read, as for calendar files.
constexpr qsizetype kLargestCsvFile = 8 * 1024 * 1024;

// Reads UTF-8 text (with or without a byte order mark). A file that is not
// text, too large, without a header and a row, or with a quote left open
// gives an error and no rows.
CsvTable ReadCsv(const QByteArray &data);

} // namespace zul
