#include "tablexfer/tablexfer.h"

#include "tablexfer/csv_line.h"
#include "tablexfer/progress_window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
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

Prompts &prompts()
{
    static Prompts p;
    return p;
}

void showError(const QString &text)
{
    if (prompts().error) {
        prompts().error(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askYesNo(const QString &question)
{
    if (prompts().askYesNo)
        return prompts().askYesNo(question);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), question,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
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
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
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
        m_open = false;
    }

private:
    TableCursor &m_table;
    bool m_open = true;
};

enum class RecordOutcome { Posted, Skipped, Failed };

RecordOutcome importRecord(TableCursor &table, const QStringList &fields,
                           const QStringList &fieldNames, const QStringList &extraFieldNames,
                           const QStringList &extraValues)
{
    if (fields.size() > fieldNames.size())
        throw std::invalid_argument(
            QStringLiteral("The line has %1 fields but only %2 field names were given.")
                .arg(fields.size())
                .arg(fieldNames.size())
                .toStdString());
    PendingRecord record(table);
    try {
        for (qsizetype j = 0; j < fields.size(); ++j) {
            if (!fieldNames[j].isEmpty())
                table.setFieldText(fieldNames[j], fields[j]);
        }
        for (qsizetype k = 0; k < extraFieldNames.size(); ++k)
            table.setFieldText(extraFieldNames[k], extraValues.value(k));
    } catch (const EngineError &error) {
        showError(engineErrorText(error));
        return RecordOutcome::Failed;
    }
    try {
        record.post();
    } catch (const EngineError &error) {
        if (error.code() != KeyViolation) {
            showError(engineErrorText(error));
            return RecordOutcome::Failed;
        }
        const bool skip = askYesNo(QStringLiteral(
            "Key Violation: Unable to import this record, data value(s) violates table's "
            "primary key. Do you want to skip this record and continue with the import?"));
        return skip ? RecordOutcome::Skipped : RecordOutcome::Failed;
    }
    return RecordOutcome::Posted;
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
    const QList<QStringList> records = SplitRecords(*text);
    if (records.isEmpty())
        return true;

    ProgressWindow progress(caption, int(records.size()));
    const qsizetype start = qAbs(qint64(firstLine));
    for (qsizetype i = start; i < records.size(); ++i) {
        progress.setProgress(int(i), QStringLiteral("Processing Import file line %1.").arg(i));
        if (progress.cancelRequested())
            return false;
        const RecordOutcome outcome =
            importRecord(table, records[i], fieldNames, extraFieldNames, extraValues);
        if (outcome == RecordOutcome::Failed)
            return false;
    }
    return true;
}

bool ExportData(const QString &caption, const QString &fileName, TableCursor &table,
                const QStringList &fieldNames, bool keepLinks)
{
    const QFileInfo info(fileName);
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
    const QByteArray lineEnd = QByteArrayLiteral("\r\n");
    file.write(fieldNames.join(u',').toUtf8() + lineEnd);

    bool complete = true;
    {
        ProgressWindow progress(caption, table.recordCount());
        int i = 0;
        for (table.first(); !table.eof(); table.next(), ++i) {
            progress.setProgress(i + 1, QStringLiteral("Processing record %1").arg(i));
            if (progress.cancelRequested()) {
                complete = false;
                break;
            }
            QStringList values;
            values.reserve(fieldNames.size());
            for (const QString &field : fieldNames)
                values << (field.isEmpty() ? QString() : table.fieldText(field));
            file.write(JoinValues(values).toUtf8() + lineEnd);
        }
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
