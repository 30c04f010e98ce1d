#pragma once

#include <QStringList>

namespace zul {

// True when the first command-line argument is today's start token, the
// proof that the start program launched the main program.
bool StartedByStartProgram(const QStringList &arguments);

// Asks whether to run the start program instead and, on Yes, starts it with
// "/sleepmode" (and "/AltData" in alternate-data mode) so that it waits for
// this program to end. The main program ends either way.
void OfferStartProgram();

} // namespace zul
