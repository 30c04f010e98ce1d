/*
 * Carries out the Help menu's commands by handing work to something outside the program: a file or
 * tool in the program folder, the update library or the desktop's URL handlers. The functions
 * share no state. Two of them tell the caller, through their return value, that the program should
 * now close; the closing itself is left to the caller.
 */
#include "main/help_actions.h"

#include "foundation/application.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/launcher.h"
#include "foundation/messages.h"
#include "platform/updagent/updagent_loader.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace zul {

namespace {

// The update library takes texts of at most 255 characters.
constexpr int kUpdateTextLimit = 255;

const char kMakerWebSite[] = "https://www.quillmoor.com/";

} // namespace

void OpenHelpContents()
{
    SpawnFile(ProgramFolder() + PlatformFileName(QStringLiteral("zul_help.chm")), QString());
}

void OpenUserGuide()
{
    SpawnFile(ProgramFolder() + PlatformFileName(QStringLiteral("zul_manual.pdf")), QString());
}

bool LaunchSupportRequest()
{
    // The tool is looked for before the question is asked, so a user with an incomplete
    // installation gets the error instead of agreeing to something that cannot start.
    const QString tool = ProgramFolder() + PlatformFileName(QStringLiteral("zul_support.exe"));
    if (!QFileInfo(tool).isFile()) {
        Messages::error(QStringLiteral("Unable to launch the support utility. Please reinstall the software and try again."));
        return false;
    }
    if (!Messages::confirm(QStringLiteral(
            "This option will launch the support utility then close this program. Do you wish to continue?")))
        return false;
    SpawnFile(tool, AltDataMode() ? QStringLiteral("/AltData") : QString());
    return true;
}

bool RunCheckForUpdates()
{
    WriteLog(QStringLiteral("Entering CheckForUpdates Module"));
    bool completed = false;
    const bool updating = RunUpdateCheck(QStringLiteral("Whistlebook"), VersionListAddress().left(kUpdateTextLimit),
                                         QStringLiteral("ZUL"), ProgramVersion().left(kUpdateTextLimit), completed);
    // The time is recorded when the user chose to update or the check set completed; a check that
    // did neither leaves the earlier time in place.
    if (updating || completed)
        Config().AutomaticUpdateLast = Clock::now();
    WriteLog(QStringLiteral("Leaving CheckForUpdates Module"));
    return updating;
}

void SendEmailToSupport()
{
    QUrl mail(QStringLiteral("mailto:") + SupportMailbox());
    mail.setQuery(QStringLiteral("subject=Whistlebook%20support"));
    QDesktopServices::openUrl(mail);
}

void OpenMakerWebSite()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerWebSite)));
}

} // namespace zul
