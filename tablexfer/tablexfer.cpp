/*
 * Imports comma-delimited text into a table and exports a table to such text, both through the
 * caller's TableCursor. An import decodes the whole file, counts its records, then appends them
 * one by one between beginAppends and endAppends. An export walks the cursor and gathers lines in
 * a buffer, which goes piece by piece to a file that replaces the target on commit. Engine errors
 * while a record is filled or posted become a message or a question; a text that a field cannot
 * take leaves as an exception. Both operations share one set of prompts.
 */
#include "tablexfer/tablexfer.h"

#include "tablexfer/csv_line.h"
#include "platform/progress/progress_window.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace tablexfer {

EngineError::EngineError(int code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
    , m_message(message)
{
}

TableCursor::~TableCursor() = default;
TableCursor::Links::~Links() = default;

namespace {

// Lines are written to the export file in pieces of about this many characters.
constexpr qsizetype kWriteChunk = 64 * 1024;

Prompts &prompts()
{
    // Created on first use, so the prompts do not depend on the order in which static objects are
    // initialised.
    static Prompts p;
    return p;
}

void showError(const QString &text)
{
    if (prompts().error)
        prompts().error(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

bool askYesNo(const QString &question)
{
    if (prompts().askYesNo)
        return prompts().askYesNo(question);
    // No makes importRecord report a failure, so an import with no one to ask stops at a duplicate
    // key instead of silently dropping the record.
    qWarning("%s (no one to ask: No)", qUtf8Printable(question));
    return false;
}

QString engineErrorText(const EngineError &error)
{
    return QStringLiteral("Error updating table: %1 - %2").arg(error.code()).arg(error.message());
}

// The text of an import file: UTF-8 (with or without its byte-order mark),
// else the single-byte text that older files were written in. Nothing for a
// file that holds binary data.
std::optional<QString> decodeText(const QByteArray &bytes)
{
    // Control characters other than tabs, line breaks and a DOS end-of-file
    // mark do not occur in text.
    for (const char c : bytes) {
        // Without the cast, bytes from 0x80 up could be negative and count as control characters,
        // and text with accented letters would be refused. A zero byte is refused too.
        if (uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\x1a')
            return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One malformed sequence is enough to have the whole file read as Latin-1, which has a
    // character for each byte value.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    // A mark left in front would become part of the first field, and a quote after it would no
    // longer open a quoted field.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Drops a record appended but not posted when an import step leaves early.
class PendingRecord
{
public:
    explicit PendingRecord(TableCursor &table) : m_table(table) { m_table.append(); }
    ~PendingRecord()
    {
        if (m_open)
            m_table.cancel();
    }
    PendingRecord(const PendingRecord &) = delete;
    PendingRecord &operator=(const PendingRecord &) = delete;

    void post()
    {
        m_table.post();
        // Cleared only once the post has succeeded; when it throws, the destructor still cancels
        // the record.
        m_open = false;
    }

private:
    TableCursor &m_table;
    bool m_open = true;
};

// The table's positions of named fields, looked up once; a name the table
// lacks is refused when a value is first given to it or read from it.
class FieldPositions
{
public:
    FieldPositions(const TableCursor &table, const QStringList &names)
        : m_names(names)
    {
        m_positions.reserve(names.size());
        // An empty name and an unknown one both give -1. isUsed tells them apart, and operator[]
        // throws for either.
        for (const QString &name : names)
            m_positions << (name.isEmpty() ? -1 : table.fieldPosition(name));
    }

    qsizetype size() const { return m_names.size(); }
    // False for an empty name, which skips its column.
    bool isUsed(qsizetype j) const { return !m_names[j].isEmpty(); }

    int operator[](qsizetype j) const
    {
        if (m_positions[j] < 0)
            throw std::invalid_argument(QStringLiteral("Field '%1' not found.").arg(m_names[j]).toStdString());
        return m_positions[j];
    }

private:
    QStringList m_names;
    QList<int> m_positions;
};

// Posted and Skipped let the import go on to the next record; Failed ends it.
enum class RecordOutcome { Posted, Skipped, Failed };

// The line fields pair by index with the values of a record, the extra fields with extraValues.
// That list is held by reference and must outlive the struct.
struct ImportFields
{
    FieldPositions line;
    FieldPositions extra;
    const QStringList &extraValues;
};

RecordOutcome importRecord(TableCursor &table, const QList<QStringView> &values, const ImportFields &fields)
{
    // Checked before the append, so a refused line leaves no record pending. Fewer values than
    // names are accepted: with three names, the line "a,b," gives two values, because the reader
    // drops the empty text after the last comma, and the third field is not set.
    if (values.size() > fields.line.size())
        throw std::invalid_argument(
            QStringLiteral("The line has %1 fields but only %2 field names were given.")
                .arg(values.size())
                .arg(fields.line.size())
                .toStdString());
    PendingRecord record(table);
    try {
        for (qsizetype j = 0; j < values.size(); ++j) {
            if (fields.line.isUsed(j))
                table.setFieldText(fields.line[j], values[j]);
        }
        // value(k) gives an empty string when extraValues is shorter than the list of names.
        for (qsizetype k = 0; k < fields.extra.size(); ++k)
            table.setFieldText(fields.extra[k], fields.extraValues.value(k));
    } catch (const EngineError &error) {
        showError(engineErrorText(error));
        return RecordOutcome::Failed;
    }
    try {
        record.post();
    } catch (const EngineError &error) {
        // Only a key violation can be skipped; other engine errors end the import.
        if (error.code() != KeyViolation) {
            showError(engineErrorText(error));
            return RecordOutcome::Failed;
        }
        const bool skip = askYesNo(QStringLiteral(
            "Key Violation: Unable to import this record, data value(s) violates table's "
            "primary key. Do you want to skip this record and continue with the import?"));
        // Whatever the answer, the record was not posted, so the PendingRecord cancels it on
        // return.
        return skip ? RecordOutcome::Skipped : RecordOutcome::Failed;
    }
    return RecordOutcome::Posted;
}

// Appends the records of a text from record `first` on; false when an error
// or the user stopped it.
bool importRecords(const QString &caption, TableCursor &table, QStringView text, qsizetype first,
                   const ImportFields &fields)
{
    // Counting walks the whole text once. This gives the bar its maximum, and a quoted field that
    // is never closed raises its exception here, before a record is appended.
    const qsizetype count = CountRecords(text);
    progress::ProgressWindow progress(caption, int(count));
    progress.setNumberedText(QStringLiteral("Processing Import file line %1."));
    progress.present();
    RecordReader reader(text);
    for (qsizetype i = 0; i < count; ++i) {
        // Skipped records are still parsed, because a quoted field may hold line breaks. `first`
        // therefore counts records, not lines of the file: 1 passes over a header even when one of
        // its names spans two lines.
        if (i < first) {
            reader.skipRecord();
            continue;
        }
        progress.setProgress(int(i), int(i));
        if (progress.isCancelled())
            return false;
        // The views from readRecord last until the reader's next call, so importRecord must not
        // keep them.
        if (importRecord(table, reader.readRecord(), fields) == RecordOutcome::Failed)
            return false;
    }
    return true;
}

// Writes the line of the current record of the table to `out`.
void appendRecordLine(const TableCursor &table, const FieldPositions &fields, QString &out)
{
    for (qsizetype j = 0; j < fields.size(); ++j) {
        if (j > 0)
            out += u',';
        // A column with an empty name still gets its place between the commas, as in "1,,3", and
        // so stays in line with the header.
        if (fields.isUsed(j))
            AppendValue(out, table.fieldText(fields[j]));
    }
    out += QLatin1String("\r\n");
}

} // namespace

void SetPrompts(Prompts p)
{
    prompts() = std::move(p);
}

bool ImportFile(const QString &caption, TableCursor &table, const QString &fileName,
                const QStringList &fieldNames, const QStringList &extraFieldNames,
                const QStringList &extraValues, int firstLine)
{
    const QFileInfo info(fileName);
    QFile file(fileName);
    if (!info.isFile()) {
        showError(QStringLiteral("Specified import file (%1) does not exist.").arg(info.fileName()));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("Unable to open %1 for reading%2Error Message: %3")
                      .arg(info.fileName(), QStringLiteral("\n\n"), file.errorString()));
        return false;
    }
    const std::optional<QString> text = decodeText(file.readAll());
    if (!text) {
        showError(QStringLiteral("Specified import file (%1) is not a text file.").arg(info.fileName()));
        return false;
    }
    // An empty file counts as success, with no run of appends and no progress window.
    if (text->isEmpty())
        return true;

    ImportFields fields{FieldPositions(table, fieldNames), FieldPositions(table, extraFieldNames), extraValues};
    table.beginAppends();
    bool done = false;
    try {
        // Widened to 64 bits first, because the smallest int has no positive counterpart in int. A
        // firstLine of -1 acts like 1.
        done = importRecords(caption, table, *text, qAbs(qint64(firstLine)), fields);
    } catch (...) {
        // Ends the run before the exception goes on, so that the records posted so far are kept.
        table.endAppends();
        throw;
    }
    try {
        // Also reached when an error or the user stopped the import, which keeps the earlier
        // records. A failure here turns even a completed import into false.
        table.endAppends();
    } catch (const EngineError &error) {
        showError(engineErrorText(error));
        return false;
    }
    return done;
}

bool ExportData(const QString &caption, const QString &fileName, TableCursor &table,
                const QStringList &fieldNames, bool keepLinks)
{
    const QFileInfo info(fileName);
    // The folder is tested because QSaveFile creates its temporary file there and renames it over
    // the target.
    if (info.exists() && !QFileInfo(info.absolutePath()).isWritable()) {
        showError(QStringLiteral("Unable to delete existing export file: %1.").arg(fileName));
        return false;
    }
    const std::unique_ptr<TableCursor::Links> links = keepLinks ? table.links() : nullptr;

    // Written beside the target and put in its place only when complete, so
    // that a failed run leaves an older file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        showError(QStringLiteral("Unable to open %1 for writing%2Error Message: %3")
                      .arg(info.fileName(), QStringLiteral("\n\n"), file.errorString()));
        return false;
    }
    QString lines = fieldNames.join(u',') + QLatin1String("\r\n");

    bool complete = true;
    {
        // This block closes the progress window before the links are assigned back and the file is
        // committed.
        const FieldPositions fields(table, fieldNames);
        progress::ProgressWindow progress(caption, table.recordCount());
        progress.setNumberedText(QStringLiteral("Processing record %1"));
        progress.present();
        int i = 0;
        for (table.first(); !table.eof(); table.next(), ++i) {
            progress.setProgress(i + 1, i);
            if (progress.isCancelled()) {
                complete = false;
                break;
            }
            appendRecordLine(table, fields, lines);
            if (lines.size() >= kWriteChunk) {
                // The result need not be checked here: QSaveFile remembers a failed write, and
                // commit() then returns false. Pieces end at the end of a record, so no character
                // is split between two conversions.
                file.write(lines.toUtf8());
                lines.resize(0);
            }
        }
        file.write(lines.toUtf8());
    }
    if (links)
        table.setLinks(*links);
    if (!complete) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        showError(QStringLiteral("Unable to open %1 for writing%2Error Message: %3")
                      .arg(info.fileName(), QStringLiteral("\n\n"), file.errorString()));
        return false;
    }
    return true;
}

} // namespace tablexfer
