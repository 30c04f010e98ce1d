#pragma once

#include "platform/report/output_options_dialog.h"
#include "reports/report_framework.h"
#include "reports/zul_rep_game.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zul::tool {

// A report as the command line names it.
struct ReportCommand
{
    QString dataFolder;
    QString databaseName = QStringLiteral("ZUL");
    GameReportRequest request;
    QList<qint32> selectedKeys;          // the games selected in the view
    GameDetailOptions details;
    bool landscape = false;
    ReportDestination format = ReportDestination::Pdf;
    QString output;
    std::optional<QDateTime> now;        // the moment printed in the footer
    QString locale;                      // the regional formats ("en_US")
};

// Reads the arguments (the program name left out); an error text when they
// do not name a report.
std::optional<ReportCommand> ParseReportCommand(const QStringList &arguments, QString *error);

// The usage text.
QString ReportCommandUsage();

// Renders the report into its file through a games grid over the database,
// exactly as the game reports window prints it. Messages go to `messages`.
// False when the output was not written.
bool RunReportCommand(const ReportCommand &command, QStringList *messages, QString *error);

} // namespace zul::tool
