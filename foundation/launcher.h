#pragma once

#include <QDate>
#include <QString>

namespace zul {

// The token with which the start program proves to the main program that it
// launched it today: the date packed as a file date-time, (year - 1980) * 512
// + month * 32 + day in the high 16 bits and a zero time of day in the low
// ones, read as a signed 32-bit number and written in decimal.
QString StartTokenFor(const QDate &date);
// The start token for today.
QString MakeStartToken();

enum class ShowMode { Normal, Maximised, Minimised };

// Starts a program with its parameters, or opens a document with the
// desktop's default handler, logging what it does and showing an error
// when the file is missing or cannot be started. Returns true when it started.
bool SpawnFile(const QString &fileName, const QString &parameters,
               ShowMode showMode = ShowMode::Normal, bool wait = false);

} // namespace zul
