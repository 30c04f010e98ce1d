/*
 * Turns command-line words into a ReportCommand, then prints that report to a file without a
 * window. ParseReportCommand gathers the options in one pass and settles scope, type and details
 * only afterwards, because their meaning depends on the report kind. RunReportCommand opens the
 * kind's table, shows it in a grid laid out by layoutOf, selects the wanted records and hands the
 * grid to the kind's printer. Callbacks on the framework answer the details questions and render
 * the output. The clock, display formats and message answerer are set for the whole program, not
 * passed along.
 */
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

#include <array>

namespace zul::tool {

namespace {

// The scope names of each kind, in the order of its window's scope list.
QStringList scopesOf(ReportKind kind)
{
    // The position in the list becomes the scope number of the request, so the order matters:
    // "all" is 3 here but 4 for games and expenses, which have "range" before it.
    if (kind == ReportKind::Locations)
        return {QStringLiteral("selected"), QStringLiteral("view"), QStringLiteral("visible"), QStringLiteral("all")};
    return {QStringLiteral("selected"), QStringLiteral("view"), QStringLiteral("visible"),
            QStringLiteral("range"), QStringLiteral("all"), QStringLiteral("tax")};
}

QStringList typesOf(ReportKind kind)
{
    // Positions count here as well: "simple" is 1 for locations, the number that "listing" has for
    // the other kinds.
    if (kind == ReportKind::Locations)
        return {QStringLiteral("detail"), QStringLiteral("simple"), QStringLiteral("detailed")};
    return {QStringLiteral("detail"), QStringLiteral("listing")};
}

// The match is exact and case-sensitive, so "Games" gives nothing and the parser reports an
// invalid value.
std::optional<ReportKind> kindNamed(const QString &name)
{
    if (name == QLatin1String("games"))
        return ReportKind::Games;
    if (name == QLatin1String("expenses"))
        return ReportKind::Expenses;
    if (name == QLatin1String("locations"))
        return ReportKind::Locations;
    return std::nullopt;
}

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

// The four flags of a details picker from the names of its items.
std::optional<std::array<bool, 4>> parseDetails(const QString &list, const QStringList &names)
{
    // Holds one flag for each name the caller passes. Both lists passed in have four names, so an
    // index found there fits the array.
    std::array<bool, 4> chosen{false, false, false, false};
    // Empty parts are skipped and repeated names do no harm. With the games names, "income,,notes"
    // gives true, false, false, true; a lone comma turns all four off.
    for (const QString &name : list.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype index = names.indexOf(name);
        if (index < 0)
            return std::nullopt;
        chosen.at(std::size_t(index)) = true;
    }
    return chosen;
}

// Takes the options that depend on the report kind; an error text when one
// of them does not belong to it.
QString resolveForKind(ReportCommand &command, const QString &scope, const QString &type, const QString &details)
{
    // indexOf gives -1 for a name the kind lacks, so "range" is refused for locations but becomes
    // 3 for games.
    command.request.scope = int(scopesOf(command.kind).indexOf(scope));
    if (command.request.scope < 0)
        return QStringLiteral("Invalid value for --scope: %1").arg(scope);
    // A null text means that the option was not given; the type then keeps the default of the
    // request.
    if (!type.isNull()) {
        command.request.type = int(typesOf(command.kind).indexOf(type));
        if (command.request.type < 0)
            return QStringLiteral("Invalid value for --type: %1").arg(type);
    }
    // Without --details the default options of the command stay as they are, which differs from a
    // list that turns every flag off.
    if (details.isNull())
        return {};
    const bool locations = command.kind == ReportKind::Locations;
    const auto flags = parseDetails(details, locations ? QStringList{QStringLiteral("address"), QStringLiteral("contacts"),
                                                                     QStringLiteral("directions"), QStringLiteral("notes")}
                                                       : QStringList{QStringLiteral("income"), QStringLiteral("expenses"),
                                                                     QStringLiteral("sanctions"), QStringLiteral("notes")});
    if (!flags)
        return QStringLiteral("Invalid value for --details: %1").arg(details);
    // The flags are handed over by position, so the names listed above must keep the order of the
    // members in the options structures.
    const auto [first, second, third, fourth] = *flags;
    if (locations)
        command.locationDetails = {first, second, third, fourth};
    else
        command.details = {first, second, third, fourth};
    return {};
}

// Selects exactly the records of the keys in the grid; the first becomes
// the current record.
void selectRecords(grid::GridView &grid, const QList<qint32> &keys)
{
    // Clearing first matters because the loop below only adds to the selection.
    QItemSelectionModel *selection = grid.treeView()->selectionModel();
    selection->clearSelection();
    bool first = true;
    for (const grid::GridRow &row : grid.shownRows()) {
        // Group rows are headings without a record of their own. Keys that no shown row carries
        // are passed over silently.
        if (row.isGroup || !keys.contains(row.key.toInt()))
            continue;
        // The first match in grid order gets the focus, not the first key given: with --select 9,4
        // and record 4 shown above record 9, record 4 becomes current. This happens before any row
        // is added to the selection.
        if (first)
            grid.focusRow(row);
        first = false;
        selection->select(row.index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The table, columns and order of the grid a kind's report walks, as the
// main window's view shows them.
struct GridLayout
{
    QString table;
    QList<grid::GridColumn> columns;
    // The sort fields, most significant first: expenses of the same date follow their
    // descriptions.
    QList<grid::SortKey> order;
};

GridLayout layoutOf(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Expenses:
        return {tables::Expenses,
                {{QStringLiteral("Date"), fields::ExpDate}, {QStringLiteral("Description"), fields::Description}},
                {{fields::ExpDate}, {fields::Description}}};
    case ReportKind::Locations:
        return {tables::Locations,
                {{QStringLiteral("Location Name"), fields::Location}, {QStringLiteral("City"), QStringLiteral("City")}},
                {{fields::Location}}};
    // Games leaves the switch for the return below it, so the function returns a layout on every
    // path.
    case ReportKind::Games:
        break;
    }
    return {tables::Games,
            {{QStringLiteral("Date"), fields::GameDate}, {QStringLiteral("Time"), fields::GameTime},
             {QStringLiteral("Location"), fields::Location}},
            {{fields::GameDate}, {fields::GameTime}}};
}

} // namespace

// The scope "view" is absent from this text, as ParseReportCommand turns it down.
QString ReportCommandUsage()
{
    return QStringLiteral(
        "Usage: zul_report --data FOLDER [--report games|expenses|locations]\n"
        "                  --scope selected|visible|range|all|tax [--type detail|listing]\n"
        "                  [--summary] [--landscape] [--select KEY,KEY...] [--start YYYY-MM-DD] [--end YYYY-MM-DD]\n"
        "                  [--details income,expenses,sanctions,notes] [--format pdf|html|rtf] [--now ISO-DATE-TIME]\n"
        "                  [--locale NAME] [--database NAME] --output FILE\n"
        "Expense reports take the game reports' scopes and types (without --summary); location reports take\n"
        "--scope selected|visible|all, --type detail|simple|detailed and --details address,contacts,directions,notes.\n");
}

std::optional<ReportCommand> ParseReportCommand(const QStringList &arguments, QString *error)
{
    ReportCommand command;
    // The range starts out as the whole current year, for example 2024-01-01 to 2024-12-31. It is
    // worked out before --now takes effect in RunReportCommand, so a fixed moment does not shift
    // it.
    const int year = Clock::today().year();
    command.request.rangeStart = QDate(year, 1, 1);
    command.request.rangeEnd = QDate(year, 12, 31);
    // These three stay text until the loop ends, since --report may follow them on the command
    // line.
    QString scope;
    QString type;
    QString details;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        // The two switches without a value must be handled before the check for a following
        // argument; otherwise --landscape could not come last.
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
        // Steps past the value so that the loop does not read it as an option. Whatever follows is
        // taken: "--scope --landscape" makes "--landscape" the scope, which resolveForKind then
        // refuses.
        const QString value = arguments.at(++i);
        bool valid = true;
        if (option == QLatin1String("--data")) {
            command.dataFolder = value;
        } else if (option == QLatin1String("--database")) {
            command.databaseName = value;
        } else if (option == QLatin1String("--report")) {
            const auto kind = kindNamed(value);
            valid = kind.has_value();
            // The fallback only keeps the field filled; the shared check on valid below still
            // rejects the unknown name.
            command.kind = kind.value_or(ReportKind::Games);
        } else if (option == QLatin1String("--scope")) {
            scope = value;
        } else if (option == QLatin1String("--type")) {
            type = value;
        } else if (option == QLatin1String("--select")) {
            for (const QString &key : value.split(u',', Qt::SkipEmptyParts))
                command.selectedKeys << key.toInt(&valid);
        } else if (option == QLatin1String("--start")) {
            // A day that does not exist, such as 2023-02-30, gives an invalid date and is refused
            // by the check below.
            command.request.rangeStart = QDate::fromString(value, Qt::ISODate);
            valid = command.request.rangeStart.isValid();
        } else if (option == QLatin1String("--end")) {
            command.request.rangeEnd = QDate::fromString(value, Qt::ISODate);
            valid = command.request.rangeEnd.isValid();
        } else if (option == QLatin1String("--details")) {
            details = value;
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
    if (command.dataFolder.isEmpty() || command.output.isEmpty() || scope.isEmpty()) {
        *error = QStringLiteral("--data, --scope and --output are required");
        return std::nullopt;
    }
    *error = resolveForKind(command, scope, type, details);
    // Success leaves the error text empty, and RunReportCommand relies on that when it is passed
    // the same string.
    if (!error->isEmpty())
        return std::nullopt;
    // One test serves all kinds because "view" has index 1 in both scope lists.
    if (command.request.scope == int(GameScope::CurrentView)) {
        *error = QStringLiteral("The current view is printed through the grid's preview only");
        return std::nullopt;
    }
    return command;
}

bool RunReportCommand(const ReportCommand &command, QStringList *messages, QString *error)
{
    // The clock and the formats are set before any record is read or printed, so the whole report
    // uses the same moment and locale.
    if (command.now)
        Clock::setFixedNow(command.now);
    if (!command.locale.isEmpty())
        DisplayFormats::install(LocaleFormat::fromLocale(QLocale(command.locale)));
    // Nobody is there to answer, so each message is kept for the caller and answered with true.
    Messages::setAnswerer([messages](MessageKind, const QString &text) {
        messages->append(text);
        return true;
    });

    const GridLayout layout = layoutOf(command.kind);
    dbengine::Database database(command.dataFolder, command.databaseName);
    // Declared after the database and before the grid, the cursor is destroyed before the one it
    // reads and after the one that reads it.
    dbengine::Cursor records(database);
    try {
        database.open();
        records.setTableName(layout.table);
        records.open();
    } catch (const dbengine::EngineError &failure) {
        *error = failure.message();
        return false;
    }
    grid::GridView grid;
    grid.setDataCursor(&records);
    grid.setColumns(layout.columns);
    grid.setSortOrder(layout.order);
    // Comes after the sort order is set, because the first selected row in that order becomes the
    // current record.
    selectRecords(grid, command.selectedKeys);

    ReportFramework framework;
    framework.setOrientation(command.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The framework's questions get their answers from the command. The lambdas hold it by
    // reference, so it must outlive the framework.
    framework.setGameDetailsQuestion([&command](QWidget *) { return std::optional<GameDetailOptions>(command.details); });
    framework.setLocationDetailsQuestion(
        [&command](QWidget *) { return std::optional<LocationDetailOptions>(command.locationDetails); });
    // Stays false unless the output callback runs and succeeds, so a printer that stops before its
    // output step counts as a failure.
    bool written = false;
    framework.setOutput([&](ReportSystem &system, QWidget *) {
        written = system.renderToFile(command.format, command.output, error);
        return written;
    });
    const GameReportRequest &request = command.request;
    switch (command.kind) {
    case ReportKind::Games: {
        GameReportPrinter printer({database, records, framework, &grid});
        RunGameReport(printer, grid, nullptr, request, nullptr);
        break;
    }
    case ReportKind::Expenses: {
        ExpenseReportPrinter printer({records, framework, &grid});
        // Takes over four fields of the request one by one; the summary flag has no place in an
        // expense report.
        RunExpenseReport(printer, grid, nullptr, {request.scope, request.type, request.rangeStart, request.rangeEnd},
                         nullptr);
        break;
    }
    case ReportKind::Locations: {
        LocationReportPrinter printer({records, framework, &grid});
        // Only scope and type are passed on, so --start and --end have no effect here. The grid
        // reaches the report through the printer.
        RunLocationReport(printer, nullptr, {request.scope, request.type}, nullptr);
        break;
    }
    }
    // The answerer holds the caller's list by pointer, so it is removed before that list can go
    // away.
    Messages::setAnswerer({});
    // A text already set by the rendering says more and is kept. The test works only if the caller
    // passes in an empty error.
    if (!written && error->isEmpty())
        *error = QStringLiteral("Nothing was printed");
    return written;
}

} // namespace zul::tool
