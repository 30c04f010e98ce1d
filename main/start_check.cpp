/*
 * Checks the first argument against a freshly made token and, for a caller whose check failed,
 * offers to launch the start program.
 */
#include "main/start_check.h"

#include "foundation/common_vars.h"
#include "foundation/launcher.h"
#include "foundation/messages.h"

namespace zul {

bool StartedByStartProgram(const QStringList &arguments)
{
    // An empty list yields an empty string here instead of an out-of-range access.
    return arguments.value(0) == MakeStartToken();
}

void OfferStartProgram()
{
    const QString startProgram = PlatformFileName(QStringLiteral("zul_start.exe"));
    const QString question =
        QStringLiteral("The %1 program was not started correctly, do you want to launch the start program (%2) instead?")
            .arg(QStringLiteral("Whistlebook"), startProgram);
    if (!Messages::confirm(question))
        return;
    SpawnFile(ProgramFolder() + startProgram,
              AltDataMode() ? QStringLiteral("/sleepmode /AltData") : QStringLiteral("/sleepmode"));
}

} // namespace zul
