/*
 * Defines the columns and footer summaries that the game, expense and location grids start with.
 * Each column ties a caption to a cursor field, a width and a format. Date and time columns get
 * their format from the data module through formatOf, while the others use a fixed or automatic
 * one. The footers refer to fields that the matching column list also shows.
 */
#include "main/grid_columns.h"

#include "main/zul_datamodule.h"

namespace zul {

namespace {

using grid::ColumnFormat;

// Translates the data module's display kind into the grid's format. A Plain field leaves the
// switch and gets Automatic.
ColumnFormat formatOf(const TDataMod &data, const dbengine::Cursor &cursor, const QString &field)
{
    switch (data.displayOf(cursor, field)) {
    case FieldDisplay::ShortDate:
        return ColumnFormat::ShortDate;
    case FieldDisplay::ShortTime:
        return ColumnFormat::ShortTime;
    case FieldDisplay::Plain:
        break;
    }
    return ColumnFormat::Automatic;
}

// Caption and field are read as Latin-1, so the literals passed in must stay within that character
// set.
grid::GridColumn column(const char *caption, const char *field, int width, ColumnFormat format = ColumnFormat::Automatic)
{
    return {QString::fromLatin1(caption), QString::fromLatin1(field), format, width, true};
}

} // namespace

QList<grid::GridColumn> GameColumns(const TDataMod &data)
{
    const dbengine::Cursor &games = data.tableGames;
    // The year has a fixed Number format; only the date and time depend on how the data module
    // displays these fields.
    return {column("Year", "GameYear", 50, ColumnFormat::Number),
            column("Date", "GameDate", 85, formatOf(data, games, QStringLiteral("GameDate"))),
            column("Time", "GameTime", 75, formatOf(data, games, QStringLiteral("GameTime"))),
            column("Location", "Location", 150),
            column("Division", "Division", 80),
            column("Position", "Position", 80),
            column("Sport", "Sport", 80),
            column("Category", "Category", 80),
            column("Game Fee", "FeeAmount", 90),
            column("Fee Paid", "FeePaid", 60)};
}

QList<grid::FooterSummary> GameFooter()
{
    // The summed field must match the field name of the Game Fee column in GameColumns, so a
    // rename has to be made in both.
    return {{QStringLiteral("FeeAmount"), grid::SummaryKind::Sum, {}}};
}

QList<grid::GridColumn> ExpenseColumns(const TDataMod &data)
{
    return {column("Year", "ExpYear", 50, ColumnFormat::Number),
            column("Date", "ExpDate", 85, formatOf(data, data.tableExpenses, QStringLiteral("ExpDate"))),
            column("Description", "Description", 220),
            column("Total", "ExpAmount", 90),
            column("Mileage", "IsMileageExpense", 65),
            column("Miles", "ExpNumMiles", 65, ColumnFormat::Thousands),
            column("Sport", "Sport", 90),
            column("Category", "Category", 90)};
}

QList<grid::FooterSummary> ExpenseFooter()
{
    // Both totals belong to columns of ExpenseColumns; the miles total passes a format of its own,
    // the amount total an empty one.
    return {{QStringLiteral("ExpAmount"), grid::SummaryKind::Sum, {}},
            {QStringLiteral("ExpNumMiles"), grid::SummaryKind::Sum, QStringLiteral(",0")}};
}

QList<grid::GridColumn> LocationColumns()
{
    return {column("Location Name", "Location", 240), column("City", "City", 150), column("State", "State", 80),
            column("Country", "Country", 70)};
}

QList<grid::FooterSummary> LocationFooter()
{
    // This footer counts rather than sums, so it can sit on the text field Location.
    return {{QStringLiteral("Location"), grid::SummaryKind::Count, QStringLiteral("# Locations")}};
}

} // namespace zul
