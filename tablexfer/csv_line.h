#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The comma-delimited text of the table import and export.
namespace tablexfer {

// Reads the records of a text one at a time. A record ends at a line break
// (CR, LF or both) outside a quoted field. A field that starts with a double
// quote runs to the closing quote, with doubled quotes standing for one and
// line breaks kept; it is given without its quotes. Fields between commas
// stay, even empty; the text after the last comma is a field only when it is
// not empty; a record without a comma is one field. A quoted field that
// runs over a line break and whose closing quote is followed by more text
// was never closed: reading it raises std::invalid_argument naming the line
// on which it begins.
class RecordReader
{
public:
    explicit RecordReader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    // The fields of the next record. They look into the text, or into the
    // reader for quoted ones, and stay valid until the next call.
    const QList<QStringView> &readRecord();
    // Passes over the next record.
    void skipRecord();

private:
    void walkRecord(bool keep);
    void skipLineBreak();
    qsizetype closingQuote() const;
    void requireFieldEnd(qsizetype close) const;
    qsizetype lineAt(qsizetype position) const;
    QStringView readPlain();
    QStringView readField(bool keep);

    QStringView m_text;
    qsizetype m_pos = 0;
    QList<QStringView> m_fields;
    QList<QString> m_unquoted;  // the quoted fields of the record, unquoted
};

// The number of records in a text.
qsizetype CountRecords(QStringView text);

// Appends one value as written to a file: unchanged, or quoted with inner
// quotes doubled when it holds a comma, a quote or a line break.
void AppendValue(QString &line, QStringView value);

} // namespace tablexfer
