#pragma once

#include <QString>

// The program's plain-text log: one file per program in the temporary
// folder, named after the executable, emptied at every start and flushed
// after every entry so that a crash loses nothing already logged.
namespace zul {

// Creates or empties the log; without a log the program runs on silently.
void OpenLog();
// Time-stamp form (date, time, " - ", message), or the message alone, or the
// message underlined by a line of '-' as long as the message.
void WriteLog(const QString &message, bool timeStamp = true, bool underline = false);
void WriteLogBlank();
// "label: True" or "label: False" in time-stamp form.
void WriteLogFlag(const QString &label, bool value);
// Writes "Log closed" and closes the file; does nothing when not open.
void CloseLog();

bool IsLogOpen();
// The temporary folder followed by the executable's name and ".log".
QString LogFilePath();

} // namespace zul
