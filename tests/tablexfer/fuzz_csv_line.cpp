// Feeds arbitrary text to the record splitter and checks that what it gives
// back is consistent: nothing is invented, and a joined record splits again
// into the same fields.

#include "csv_records.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QStringList> records;
    try {
        records = SplitAll(text);
    } catch (const std::invalid_argument &) {
        // A quote that is never closed refuses the whole text; counting
        // meets the same quote.
        try {
            tablexfer::CountRecords(text);
        } catch (const std::invalid_argument &) {
            return 0;
        }
        std::abort();
    }
    if (tablexfer::CountRecords(text) != records.size())
        std::abort();
    qsizetype characters = 0;
    for (const QStringList &record : records) {
        if (record.isEmpty())
            std::abort();
        for (const QString &field : record)
            characters += field.size();
        QStringList expected = record;
        while (expected.size() > 1 && expected.back().isEmpty())
            expected.removeLast(); // a trailing empty field is not written back
        const QList<QStringList> again = SplitAll(JoinLine(expected) + QStringLiteral("\r\n"));
        if (again.size() != 1 || again.front() != expected)
            std::abort();
    }
    if (characters > text.size())
        std::abort();
    return 0;
}
