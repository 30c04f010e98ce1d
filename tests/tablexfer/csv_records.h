#pragma once

// Whole texts split and lines joined through the reader and writer of the
// comma-delimited text, for the splitter's test and fuzzer.
#include "tablexfer/csv_line.h"

#include <QStringList>

inline QList<QStringList> SplitAll(QStringView text)
{
    QList<QStringList> records;
    tablexfer::RecordReader reader(text);
    while (!reader.atEnd()) {
        QStringList record;
        for (const QStringView field : reader.readRecord())
            record << field.toString();
        records << record;
    }
    return records;
}

inline QString JoinLine(const QStringList &values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u',';
        tablexfer::AppendValue(line, values[i]);
    }
    return line;
}
