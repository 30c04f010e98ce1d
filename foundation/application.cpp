/*
 * Prepares the application object and stops exceptions at event dispatch, where each becomes an
 * error message.
 */
#include "foundation/application.h"

#include "foundation/look.h"
#include "foundation/message_boxes.h"
#include "foundation/messages.h"
#include "foundation/version.h"

#include <exception>

namespace zul {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationVersion(ProgramVersion());
    ApplyLook(*this);
    InstallMessageBoxes();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        // Exceptions must not travel through Qt's event loop, so they are caught around each
        // single delivery; the event then counts as not handled.
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportUnhandledError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportUnhandledError(QStringLiteral("An unexpected error occurred."));
    }
    return false;
}

void ReportUnhandledError(const QString &message)
{
    Messages::error(message);
}

QString ProgramVersion()
{
    // The macro has to expand to a string literal, since QStringLiteral builds its data at compile
    // time.
    return QStringLiteral(ZUL_VERSION);
}

QString SupportMailbox()
{
    return QStringLiteral(ZUL_SUPPORT_MAILBOX);
}

} // namespace zul
