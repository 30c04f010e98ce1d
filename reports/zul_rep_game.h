#pragma once

#include "reports/game_report_printer.h"
#include "reports/report_window.h"

#include <QDate>

class QCheckBox;

namespace zul::grid {
class GridPrintLink;
}

namespace zul {

// The scopes of the game reports, in the order of the scope list.
enum class GameScope {
    CurrentSelected = 0,
    CurrentView = 1,
    VisibleGames = 2,
    DateRange = 3,
    AllGames = 4,
    TaxSummary = 5,
};
// The report types of the four scopes that offer them.
enum class GameReportType { Detail = 0, Listing = 1 };

// What OK of the game reports window asks for: scope and type indices as the
// lists hold them (-1 for none), the summary box, the date range.
struct GameReportRequest
{
    int scope = -1;
    int type = -1;
    bool includeSummary = false;
    QDate rangeStart;
    QDate rangeEnd;
};

// Runs a game report request, exactly as OK of the window does: the date
// range and tax summary filters of the games view, the detail and listing
// requests, the print of the current view through the games link (when one
// is given).
void RunGameReport(GameReportPrinter &printer, grid::GridView &grid, grid::GridPrintLink *link,
                   const GameReportRequest &request, QWidget *parent);

// "Game Reports": scope, type, orientation, date range and summary of the
// games reports; OK prints and keeps the window open. The sources name the
// games grid.
class TfrmRepGames : public ReportWindow
{
    Q_OBJECT
public:
    TfrmRepGames(GameReportSources sources, grid::GridPrintLink *gamesLink, QWidget *parent = nullptr);

    QCheckBox *chkIncludeSummary;

    GameReportPrinter &printer() { return m_printer; }

protected:
    void ScopeChanged() override;
    void TypeChanged() override;
    void PrintChosen() override;

private:
    void updateOkAndHint();

    GameReportSources m_sources;
    grid::GridPrintLink *m_link;
    GameReportPrinter m_printer;
};

// The detailed report of the games cursor's current record, for the game
// editor's print button (after the editor has written the game): asks the
// details and prints the report without a page header. False when the user
// cancelled or the output failed.
bool PrintCurrentGameDetail(GameReportSources sources, QWidget *parent);

} // namespace zul
