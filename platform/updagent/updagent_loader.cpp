/*
 * Binds to the update library at run time and runs its check with the host's own log and question
 * functions. RunUpdateCheck resolves both entry points, hands over the callbacks and then forwards
 * its arguments by address.
 */
#include "platform/updagent/updagent_loader.h"

#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "foundation/version.h"
#include "platform/updagent/updagent.h"

#include <QLibrary>

namespace zul {

QString VersionListAddress()
{
    return ReadConfigText(QStringLiteral("VersionListAddress"), QStringLiteral(ZUL_VERSION_LIST_URL));
}

bool RunUpdateCheck(const QString &productName, const QString &versionListUrl,
                    const QString &productCode, const QString &currentVersion, bool &checkCompleted)
{
    // Cleared here too, because the library that would otherwise clear it may fail to load.
    checkCompleted = false;
    QLibrary library(ProgramFolder() + PlatformFileName(QStringLiteral("updagent.dll")));
    // resolve() loads the library on first use and finds the function by its unmangled name, which
    // is why the library exports it as extern "C".
    const auto check = reinterpret_cast<UpdAgentCheckForUpdateFn>(library.resolve("UpdAgentCheckForUpdate"));
    const auto setServices = reinterpret_cast<UpdAgentSetServicesFn>(library.resolve("UpdAgentSetServices"));
    if (!check || !setServices) {
        WriteLog(QStringLiteral("Unable to load the update module: %1").arg(library.errorString()));
        return false;
    }
    // A local object is enough: the library copies the callbacks before setServices returns.
    const UpdateAgentServices services{[](const QString &line) { WriteLog(line); },
                                       [](const QString &question) { return Messages::confirm(question); }};
    // Must come before the check, which would otherwise have no one to ask and would decline the
    // update.
    setServices(&services);
    return check(&productName, &versionListUrl, &productCode, &currentVersion, &checkCompleted);
}

} // namespace zul
