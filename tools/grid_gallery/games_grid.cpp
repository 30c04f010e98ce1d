/*
 * Supplies the fixed column and footer lists that the gallery window hands to its grid before any
 * arrangement is stored or restored.
 */
#include "games_grid.h"

namespace zul::gallery {

using grid::ColumnFormat;

QList<grid::GridColumn> GameColumns()
{
    // The first text is the heading and the second the field it reads, so Game Fee shows
    // FeeAmount. The field names must match those of the table behind the cursor.
    return {{QStringLiteral("Year"), QStringLiteral("GameYear"), ColumnFormat::Number, 60, true},
            {QStringLiteral("Date"), QStringLiteral("GameDate"), ColumnFormat::Automatic, 85, true},
            {QStringLiteral("Time"), QStringLiteral("GameTime"), ColumnFormat::Automatic, 70, true},
            {QStringLiteral("Location"), QStringLiteral("Location"), ColumnFormat::Automatic, 140, true},
            {QStringLiteral("Division"), QStringLiteral("Division"), ColumnFormat::Automatic, 70, true},
            {QStringLiteral("Position"), QStringLiteral("Position"), ColumnFormat::Automatic, 110, true},
            {QStringLiteral("Sport"), QStringLiteral("Sport"), ColumnFormat::Automatic, 90, true},
            {QStringLiteral("Category"), QStringLiteral("Category"), ColumnFormat::Automatic, 90, true},
            {QStringLiteral("Game Fee"), QStringLiteral("FeeAmount"), ColumnFormat::Automatic, 80, true},
            {QStringLiteral("Fee Paid"), QStringLiteral("FeePaid"), ColumnFormat::Automatic, 60, true}};
}

QList<grid::FooterSummary> GameFooter()
{
    // Footers name fields, not headings: a field renamed in GameColumns must be renamed here too.
    return {{QStringLiteral("FeeAmount"), grid::SummaryKind::Sum, {}},
            {QStringLiteral("Location"), grid::SummaryKind::Count, QStringLiteral("#,0 Games")}};
}

} // namespace zul::gallery
