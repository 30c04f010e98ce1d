#include "foundation/message_boxes.h"
#include "foundation/messages.h"
#include "guide/player/tutorial_script.h"
#include "guide/player/tutorial_window.h"

#include <QApplication>
#include <QFile>

// Each tutorial program carries its own page as the resource below.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Whistlebook Tutorial"));
    zul::InstallMessageBoxes();

    QFile page(QStringLiteral(":/tutorial/script.html"));
    const std::optional<zul::tutorial::TutorialScript> script =
        page.open(QIODevice::ReadOnly) ? zul::tutorial::ParseTutorialScript(QString::fromUtf8(page.readAll()))
                                       : std::nullopt;
    if (!script) {
        zul::Messages::showUnlogged(zul::MessageKind::Error,
                                    QStringLiteral("This tutorial is damaged. Please reinstall the application."));
        return 1;
    }
    // The pictures of the windows are kept beside the tutorial programs.
    zul::tutorial::TutorialWindow window(*script, QCoreApplication::applicationDirPath());
    window.show();
    return QApplication::exec();
}
