#include "tablexfer/csv_line.h"

namespace tablexfer {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

class RecordReader
{
public:
    explicit RecordReader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    QStringList readRecord()
    {
        QStringList fields;
        while (true) {
            fields << readField();
            if (atEnd() || isLineBreak(m_text[m_pos])) {
                skipLineBreak();
                return fields;
            }
            ++m_pos; // the comma
            if (atEnd() || isLineBreak(m_text[m_pos])) { // nothing after the last comma
                skipLineBreak();
                return fields;
            }
        }
    }

private:
    void skipLineBreak()
    {
        if (!atEnd() && m_text[m_pos] == u'\r')
            ++m_pos;
        if (!atEnd() && m_text[m_pos] == u'\n')
            ++m_pos;
    }

    // Position of the quote that closes a quoted field opening at m_pos, or -1.
    qsizetype closingQuote() const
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

    QString readPlain()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && m_text[m_pos] != u',' && !isLineBreak(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(start, m_pos - start).toString();
    }

    QString readField()
    {
        if (atEnd() || m_text[m_pos] != u'"')
            return readPlain();
        const qsizetype close = closingQuote();
        if (close < 0) // an unterminated quote is taken literally
            return readPlain();
        QString value = m_text.mid(m_pos + 1, close - m_pos - 1).toString();
        value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        m_pos = close + 1;
        return value + readPlain(); // text between the closing quote and the comma
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

QList<QStringList> SplitRecords(QStringView text)
{
    QList<QStringList> records;
    RecordReader reader(text);
    while (!reader.atEnd())
        records << reader.readRecord();
    return records;
}

QString QuoteValue(const QString &value)
{
    const bool needsQuotes = value.contains(u',') || value.contains(u'"') || value.contains(u'\r')
                             || value.contains(u'\n');
    if (!needsQuotes)
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString JoinValues(const QStringList &values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString &value : values)
        quoted << QuoteValue(value);
    return quoted.join(u',');
}

} // namespace tablexfer
