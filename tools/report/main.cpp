#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "tools/report/report_command.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The grid the report walks is a widget; it never needs a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    const auto command = zul::tool::ParseReportCommand(app.arguments().mid(1), &error);
    if (!command) {
        std::fprintf(stderr, "%s\n%s", qPrintable(error), qPrintable(zul::tool::ReportCommandUsage()));
        return 2;
    }
    // The report fonts of the user's configuration.
    zul::InitCommonVars();
    zul::ReadConfiguration();
    QStringList messages;
    const bool written = zul::tool::RunReportCommand(*command, &messages, &error);
    for (const QString &message : std::as_const(messages))
        std::fprintf(stderr, "Message: %s\n", qPrintable(message));
    if (!written) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
