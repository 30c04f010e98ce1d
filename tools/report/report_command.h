#pragma once

#include "platform/report/output_options_dialog.h"
#include "reports/report_framework.h"
#include "reports/zul_rep_expenses.h"
#include "reports/zul_rep_game.h"
#include "reports/zul_rep_locations.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zul::tool {

// The report windows the command prints as.
enum class ReportKind { Games, Expenses, Locations };

// A report as the command line names it.
struct ReportCommand
{
    ReportKind kind = ReportKind::Games;
    QString dataFolder;
    QString databaseName = QStringLiteral("ZUL");
    // Scope and type as the report window's lists hold them; the summary
    // box and the date range where the window has them.
    GameReportRequest request;
    QList<qint32> selectedKeys;          // the records selected in the view
    GameDetailOptions details;
    LocationDetailOptions locationDetails;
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

// Renders the report into its file through a grid of its records over the
// database, exactly as the report window of its kind prints it. Messages go to `messages`.
// False when the output was not written.
bool RunReportCommand(const ReportCommand &command, QStringList *messages, QString *error);

} // namespace zul::tool
