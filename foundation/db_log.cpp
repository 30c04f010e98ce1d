/*
 * Keeps the open log file in one pointer that is null while no log is open, and the writers all go
 * through it. Until OpenLog() succeeds, and again after CloseLog(), messages are dropped silently.
 * The public writers form their text in WriteLog(), which passes it to writeLines() to be encoded
 * as UTF-8, written and flushed. A failed write is shown to the user but leaves the log open.
 */
#include "foundation/db_log.h"

#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>

namespace zul {

namespace {

std::unique_ptr<QFile> &logFile()
{
    static std::unique_ptr<QFile> file;
    return file;
}

void writeLines(const QString &text)
{
    QFile *file = logFile().get();
    if (!file)
        return;
    const QByteArray bytes = text.toUtf8();
    const bool written = file->write(bytes) == bytes.size() && file->flush();
    if (!written)
        Messages::showUnlogged(MessageKind::Error,
                               QStringLiteral("Error writing to the program's log file (%1).")
                                   .arg(file->fileName()));
}

// OpenLog() opens the file without QIODevice::Text, so Qt translates no line ends and this
// supplies them.
const QString &lineEnd()
{
#ifdef Q_OS_WIN
    static const QString end = QStringLiteral("\r\n");
#else
    static const QString end = QStringLiteral("\n");
#endif
    return end;
}

} // namespace

QString LogFilePath()
{
    return TempFolder() + FileNameWithoutExtension(QCoreApplication::applicationFilePath())
           + QStringLiteral(".log");
}

bool IsLogOpen()
{
    return logFile() != nullptr;
}

void OpenLog()
{
    auto file = std::make_unique<QFile>(LogFilePath());
    if (file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        logFile() = std::move(file);
    else
        logFile().reset();
}

void WriteLog(const QString &message, bool timeStamp, bool underline)
{
    if (!IsLogOpen())
        return;
    // The time stamp wins over underline, so an underlined heading needs timeStamp passed as
    // false.
    if (timeStamp)
        writeLines(DisplayFormats::dateTimeToText(Clock::now()) + QStringLiteral(" - ") + message
                   + lineEnd());
    else if (underline)
        writeLines(message + lineEnd() + QString(message.size(), u'-') + lineEnd());
    else
        writeLines(message + lineEnd());
}

void WriteLogBlank()
{
    WriteLog(QString(), false, false);
}

void WriteLogFlag(const QString &label, bool value)
{
    WriteLog(label + (value ? QStringLiteral(": True") : QStringLiteral(": False")));
}

void CloseLog()
{
    if (!IsLogOpen())
        return;
    // Written before the reset, because WriteLog() drops text once the pointer is null.
    WriteLog(QStringLiteral("Log closed"));
    logFile().reset();
}

} // namespace zul
