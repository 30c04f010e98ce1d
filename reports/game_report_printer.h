#pragma once

#include "platform/dbengine/definitions.h"
#include "reports/class_sum.h"
#include "reports/record_scope.h"
#include "reports/report_framework.h"

#include <QList>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>

namespace dbengine {
class Cursor;
class Database;
class Query;
}

namespace zul::grid {
class GridView;
}

namespace zul {

class ReportRecord;

// What the game reports read: the database, the games cursor, the games
// grid of the main window (the reports of a scope walk its rows; the report
// of the current game needs none) and the program's report system.
struct GameReportSources
{
    dbengine::Database &database;
    dbengine::Cursor &games;
    ReportFramework &framework;
    grid::GridView *grid = nullptr;
};

// Label and value positions of the games listing.
struct ListingColumns
{
    QList<std::array<double, 2>> positions;  // per column: label x, value x
    int columns = 1;
    int rows = 11;
};

// One column per full 3 inches of print width (at least one), the rows that
// the eleven label and value pairs then take, and where each column's label
// and value start.
ListingColumns CalculateListingColumnPositions(ReportCanvas &canvas, const PrintArea &area);

// The eight sums of the listing summary.
struct ListingSums
{
    TSumReal gameFees;
    TSumReal paidGameFees;
    TSumReal expenses;
    TSumReal reimbursedExpenses;
    TSumReal nonReimbursedExpenses;
    TSumReal miles;
    TSumReal reimbursedMiles;
    TSumReal nonReimbursedMiles;
    void Reset();
};

// Prints the game reports: the detailed report of each game, the listing
// with its summary, the detail of the current game alone.
class GameReportPrinter
{
public:
    explicit GameReportPrinter(GameReportSources sources);
    ~GameReportPrinter();

    // The detail request of a scope: its pre-checks, the reset of the view
    // before every game is printed, the details picker, then the job.
    void DetailRequest(ReportScope scope, QWidget *parent);
    // The listing of a scope, closed by the summary when asked.
    void ListingRequest(ReportScope scope, bool includeSummary, QWidget *parent);
    // The detailed report of the games cursor's current record.
    bool CurrentGameDetail(QWidget *parent);

    const ListingSums &sums() const { return m_sums; }

    // The parts of a job's body (public for the report command's benchmark
    // and the tests).
    void PrintGameDetail(ReportCanvas &canvas, const GameDetailOptions &details);
    void PrintListingEntry(ReportCanvas &canvas, const ListingColumns &columns, bool includeSummary);
    void PrintSummary(ReportCanvas &canvas, int gameCount);

    // Runs a section query for a game on the table's rows: logged, and a
    // failure shown.
    void RunReportQuery(const QString &sql, const QString &label, const QString &table, qint32 gameKey);
    // A sum of the private query; 0 when it fails or sums nothing.
    double QueryScalar(const QString &sql, const QString &field, const QVariantMap &values);

private:
    void runDetailJob(ReportScope scope, const GameDetailOptions &details, QWidget *parent);
    void PrintGameExpenses(ReportCanvas &canvas);
    void PrintGameSanctions(ReportCanvas &canvas);
    void printSectionHeading(ReportCanvas &canvas, const QString &heading);
    // The end of an expense or sanction: its notes, if any, and the rule below it.
    void finishEntry(ReportCanvas &canvas, const QString &notes, double notesX);
    void PrintListingHeader(ReportCanvas &canvas);
    void addToSummary(qint32 gameKey);
    // The sum, or nothing when the query fails or sums no row (logged).
    std::optional<double> querySum(const QString &sql, const QString &field, const QVariantMap &values);
    QString gameText(const QString &field, bool typed = true) const;
    void printBold(ReportCanvas &canvas, const QString &text, double x);

    GameReportSources m_sources;
    const PrintArea &m_area;
    ListingSums m_sums;
    // The private query of a job, for its body only.
    std::unique_ptr<dbengine::Query> m_query;
    dbengine::TableDef m_queryTable;
};

} // namespace zul
