#include "tablexfer/csv_line.h"

#include <stdexcept>

namespace tablexfer {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool needsQuotes(QStringView value)
{
    for (const QChar c : value) {
        if (c == u',' || c == u'"' || isLineBreak(c))
            return true;
    }
    return false;
}

} // namespace

const QList<QStringView> &RecordReader::readRecord()
{
    walkRecord(true);
    return m_fields;
}

void RecordReader::skipRecord()
{
    walkRecord(false);
}

void RecordReader::walkRecord(bool keep)
{
    m_fields.clear();
    m_unquoted.clear();
    while (true) {
        const QStringView field = readField(keep);
        if (keep)
            m_fields << field;
        if (atEnd() || isLineBreak(m_text[m_pos])) {
            skipLineBreak();
            return;
        }
        ++m_pos; // the comma
        if (atEnd() || isLineBreak(m_text[m_pos])) { // nothing after the last comma
            skipLineBreak();
            return;
        }
    }
}

void RecordReader::skipLineBreak()
{
    if (!atEnd() && m_text[m_pos] == u'\r')
        ++m_pos;
    if (!atEnd() && m_text[m_pos] == u'\n')
        ++m_pos;
}

// Position of the quote that closes a quoted field opening at m_pos, or -1.
qsizetype RecordReader::closingQuote() const
{
    for (qsizetype i = m_pos + 1; i < m_text.size(); ++i) {
        if (m_text[i] != u'"')
            continue;
        if (i + 1 < m_text.size() && m_text[i + 1] == u'"')
            ++i;
        else
            return i;
    }
    return -1;
}

QStringView RecordReader::readPlain()
{
    const qsizetype start = m_pos;
    while (!atEnd() && m_text[m_pos] != u',' && !isLineBreak(m_text[m_pos]))
        ++m_pos;
    return m_text.sliced(start, m_pos - start);
}

QStringView RecordReader::readField(bool keep)
{
    if (atEnd() || m_text[m_pos] != u'"')
        return readPlain();
    const qsizetype close = closingQuote();
    if (close < 0) // an unterminated quote is taken literally
        return readPlain();
    requireFieldEnd(close);
    if (!keep) {
        m_pos = close + 1;
        return readPlain();
    }
    QString value = m_text.sliced(m_pos + 1, close - m_pos - 1).toString();
    value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    m_pos = close + 1;
    value += readPlain(); // text between the closing quote and the comma
    // Moving a string keeps its characters where they are, so the view stays
    // valid while the list grows.
    m_unquoted << std::move(value);
    return m_unquoted.back();
}

void RecordReader::requireFieldEnd(qsizetype close) const
{
    // A quoted field may hold line breaks, but its closing quote ends the
    // field. When a quote that spans lines is followed by more text, the
    // field's own quote was never closed and a later field's quote was taken
    // for it: the lines between would be swallowed.
    const qsizetype after = close + 1;
    if (after >= m_text.size() || m_text[after] == u',' || isLineBreak(m_text[after]))
        return;
    const QStringView quoted = m_text.sliced(m_pos, close - m_pos);
    if (!quoted.contains(u'\n') && !quoted.contains(u'\r'))
        return;
    throw std::invalid_argument(
        QStringLiteral("The quoted field that begins on line %1 is never closed.").arg(lineAt(m_pos)).toStdString());
}

qsizetype RecordReader::lineAt(qsizetype position) const
{
    const QStringView before = m_text.first(position);
    qsizetype line = 1;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == u'\n' || (before[i] == u'\r' && (i + 1 >= before.size() || before[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

qsizetype CountRecords(QStringView text)
{
    RecordReader reader(text);
    qsizetype count = 0;
    for (; !reader.atEnd(); ++count)
        reader.skipRecord();
    return count;
}

void AppendValue(QString &line, QStringView value)
{
    if (!needsQuotes(value)) {
        line += value;
        return;
    }
    line += u'"';
    for (const QChar c : value) {
        if (c == u'"')
            line += u'"';
        line += c;
    }
    line += u'"';
}

} // namespace tablexfer
