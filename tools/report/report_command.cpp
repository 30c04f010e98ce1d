#include "tools/report/report_command.h"

#include "database/table_names.h"
#include "foundation/clock.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/grid/grid_view.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace zul::tool {

namespace {

const QStringList Scopes{QStringLiteral("selected"), QStringLiteral("view"), QStringLiteral("visible"),
                         QStringLiteral("range"), QStringLiteral("all"), QStringLiteral("tax")};

std::optional<ReportDestination> formatNamed(const QString &name)
{
    if (name == QLatin1String("pdf"))
        return ReportDestination::Pdf;
    if (name == QLatin1String("html"))
        return ReportDestination::Html;
    if (name == QLatin1String("rtf"))
        return ReportDestination::Rtf;
    return std::nullopt;
}

bool parseDetails(const QString &list, GameDetailOptions *details)
{
    *details = GameDetailOptions{false, false, false, false};
    for (const QString &name : list.split(u',', Qt::SkipEmptyParts)) {
        if (name == QLatin1String("income"))
            details->income = true;
        else if (name == QLatin1String("expenses"))
            details->expenses = true;
        else if (name == QLatin1String("sanctions"))
            details->sanctions = true;
        else if (name == QLatin1String("notes"))
            details->notes = true;
        else
            return false;
    }
    return true;
}

// Selects exactly the games of the keys in the grid; the first becomes the
// current record.
void selectGames(grid::GridView &grid, const QList<qint32> &keys)
{
    QItemSelectionModel *selection = grid.treeView()->selectionModel();
    selection->clearSelection();
    bool first = true;
    for (const grid::GridRow &row : grid.shownRows()) {
        if (row.isGroup || !keys.contains(row.key.toInt()))
            continue;
        if (first)
            grid.focusRow(row);
        first = false;
        selection->select(row.index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

} // namespace

QString ReportCommandUsage()
{
    return QStringLiteral(
        "Usage: zul_report --data FOLDER --scope selected|visible|range|all|tax [--type detail|listing]\n"
        "                  [--summary] [--landscape] [--select KEY,KEY...] [--start YYYY-MM-DD] [--end YYYY-MM-DD]\n"
        "                  [--details income,expenses,sanctions,notes] [--format pdf|html|rtf] [--now ISO-DATE-TIME]\n"
        "                  [--locale NAME] [--database NAME] --output FILE\n");
}

std::optional<ReportCommand> ParseReportCommand(const QStringList &arguments, QString *error)
{
    ReportCommand command;
    const int year = Clock::today().year();
    command.request.rangeStart = QDate(year, 1, 1);
    command.request.rangeEnd = QDate(year, 12, 31);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        if (option == QLatin1String("--summary")) {
            command.request.includeSummary = true;
            continue;
        }
        if (option == QLatin1String("--landscape")) {
            command.landscape = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(option);
            return std::nullopt;
        }
        const QString value = arguments.at(++i);
        bool valid = true;
        if (option == QLatin1String("--data")) {
            command.dataFolder = value;
        } else if (option == QLatin1String("--database")) {
            command.databaseName = value;
        } else if (option == QLatin1String("--scope")) {
            command.request.scope = int(Scopes.indexOf(value));
            valid = command.request.scope >= 0;
        } else if (option == QLatin1String("--type")) {
            command.request.type = value == QLatin1String("detail") ? 0 : value == QLatin1String("listing") ? 1 : -2;
            valid = command.request.type >= 0;
        } else if (option == QLatin1String("--select")) {
            for (const QString &key : value.split(u',', Qt::SkipEmptyParts))
                command.selectedKeys << key.toInt(&valid);
        } else if (option == QLatin1String("--start")) {
            command.request.rangeStart = QDate::fromString(value, Qt::ISODate);
            valid = command.request.rangeStart.isValid();
        } else if (option == QLatin1String("--end")) {
            command.request.rangeEnd = QDate::fromString(value, Qt::ISODate);
            valid = command.request.rangeEnd.isValid();
        } else if (option == QLatin1String("--details")) {
            valid = parseDetails(value, &command.details);
        } else if (option == QLatin1String("--format")) {
            const auto format = formatNamed(value);
            valid = format.has_value();
            command.format = format.value_or(ReportDestination::Pdf);
        } else if (option == QLatin1String("--now")) {
            command.now = QDateTime::fromString(value, Qt::ISODate);
            valid = command.now->isValid();
        } else if (option == QLatin1String("--locale")) {
            command.locale = value;
        } else if (option == QLatin1String("--output")) {
            command.output = value;
        } else {
            *error = QStringLiteral("Unknown option %1").arg(option);
            return std::nullopt;
        }
        if (!valid) {
            *error = QStringLiteral("Invalid value for %1: %2").arg(option, value);
            return std::nullopt;
        }
    }
    if (command.dataFolder.isEmpty() || command.output.isEmpty() || command.request.scope < 0) {
        *error = QStringLiteral("--data, --scope and --output are required");
        return std::nullopt;
    }
    if (command.request.scope == int(GameScope::CurrentView)) {
        *error = QStringLiteral("The current view is printed through the grid's preview only");
        return std::nullopt;
    }
    return command;
}

bool RunReportCommand(const ReportCommand &command, QStringList *messages, QString *error)
{
    if (command.now)
        Clock::setFixedNow(command.now);
    if (!command.locale.isEmpty())
        DisplayFormats::install(LocaleFormat::fromLocale(QLocale(command.locale)));
    Messages::setAnswerer([messages](MessageKind, const QString &text) {
        messages->append(text);
        return true;
    });

    dbengine::Database database(command.dataFolder, command.databaseName);
    dbengine::Cursor games(database);
    try {
        database.open();
        games.setTableName(tables::Games);
        games.open();
    } catch (const dbengine::EngineError &failure) {
        *error = failure.message();
        return false;
    }
    grid::GridView grid;
    grid.setDataCursor(&games);
    grid.setColumns({{QStringLiteral("Date"), QStringLiteral("GameDate")}, {QStringLiteral("Time"), QStringLiteral("GameTime")},
                     {QStringLiteral("Location"), QStringLiteral("Location")}});
    grid.setSortOrder({{QStringLiteral("GameDate")}, {QStringLiteral("GameTime")}});
    selectGames(grid, command.selectedKeys);

    ReportFramework framework;
    framework.setOrientation(command.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    framework.setGameDetailsQuestion([&command](QWidget *) { return std::optional<GameDetailOptions>(command.details); });
    bool written = false;
    framework.setOutput([&](ReportSystem &system, QWidget *) {
        written = system.renderToFile(command.format, command.output, error);
        return written;
    });
    GameReportPrinter printer({database, games, framework, &grid});
    RunGameReport(printer, grid, nullptr, command.request, nullptr);
    Messages::setAnswerer({});
    if (!written && error->isEmpty())
        *error = QStringLiteral("Nothing was printed");
    return written;
}

} // namespace zul::tool
