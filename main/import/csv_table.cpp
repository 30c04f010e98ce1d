/*
 * Checks that the data is text of an accepted size, splits it into records and takes the first as
 * the header. The parser goes through the text once, building up a field and then a record, while
 * two flags decide how a quote, comma or line break counts. A failed check returns before header
 * or rows are filled, so a table with an error holds neither. Rows keep the number of fields they
 * came with, which may differ from the header's.
 */
#include "main/import/csv_table.h"

#include <QStringDecoder>

namespace zul {

namespace {

// Splits the text into records of fields, quotes honoured.
class CsvParser
{
public:
    explicit CsvParser(const QString &text)
        : m_text(text)
    {
    }

    // False when a quoted field is never closed.
    bool parse(QList<QStringList> &records);

private:
    void endField() { m_record << m_field; m_field.clear(); }
    void endRecord(QList<QStringList> &records);

    const QString &m_text;
    QString m_field;
    QStringList m_record;
};

void CsvParser::endRecord(QList<QStringList> &records)
{
    endField();
    // Blank lines carry no record.
    if (!(m_record.size() == 1 && m_record.first().isEmpty()))
        records << m_record;
    m_record.clear();
}

bool CsvParser::parse(QList<QStringList> &records)
{
    bool quoted = false;
    bool fieldStarted = false;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (quoted) {
            if (c == u'\r' && i + 1 < m_text.size() && m_text.at(i + 1) == u'\n') {
                continue; // a line break inside a field is kept as one '\n'
            } else if (c != u'"') {
                m_field += c;
            } else if (i + 1 < m_text.size() && m_text.at(i + 1) == u'"') {
                m_field += c;
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        // A quote opens a quoted field just at the field's start. Later on it is an ordinary
        // character, so 6" pitch stays as written.
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            endField();
            fieldStarted = false;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < m_text.size() && m_text.at(i + 1) == u'\n')
                ++i;
            endRecord(records);
            fieldStarted = false;
        } else {
            m_field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        return false;
    // Covers a last line without a line break. After "a," no field has started, yet m_record holds
    // "a", so the empty field behind the comma is still added.
    if (fieldStarted || !m_record.isEmpty())
        endRecord(records);
    return true;
}

} // namespace

CsvTable ReadCsv(const QByteArray &data)
{
    CsvTable table;
    if (data.size() > kLargestCsvFile) {
        table.error = QStringLiteral("The file is larger than %1 MB; a schedule is far smaller. Is it the right file?")
                          .arg(kLargestCsvFile / (1024 * 1024));
        return table;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    // The decoder knows of errors once the text has been decoded, so this test must follow it.
    // Zero characters are valid UTF-8 and need their own test.
    if (decoder.hasError() || text.contains(QChar(0))) {
        table.error = QStringLiteral("The file is not a text file.");
        return table;
    }
    QList<QStringList> records;
    if (!CsvParser(text).parse(records)) {
        table.error = QStringLiteral("The file ends inside a quoted field: it is cut short or damaged.");
        return table;
    }
    if (records.size() < 2) {
        table.error = QStringLiteral("The file holds no games: it needs a header line and at least one row.");
        return table;
    }
    table.header = records.takeFirst();
    // trimmed() does not remove a byte order mark, and one left here would keep the first column
    // from matching its name.
    if (!table.header.isEmpty() && table.header.first().startsWith(QChar(0xFEFF)))
        table.header.first().remove(0, 1);
    for (QString &name : table.header)
        name = name.trimmed();
    table.rows = std::move(records);
    return table;
}

} // namespace zul
