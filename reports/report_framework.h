#pragma once

#include "platform/report/report_system.h"

#include <QPageLayout>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace zul {

// Where the report code of one print job draws: L and R (the left margin and
// the right edge of the print area) and what follows from them.
struct PrintArea
{
    double left = 0.5;          // L
    double right = 8.0;         // R
    double top = 0.5;
    double bottom = 10.5;
    double marginRight = 0.5;   // MR
    double width() const { return right - left; }           // W
    double mid() const { return left + width() / 2.0; }     // Mid
    double third() const { return left + width() / 3.0; }   // Third
};

// The flags of the game details picker, in the order of its items.
struct GameDetailOptions
{
    bool income = true;
    bool expenses = true;
    bool sanctions = true;
    bool notes = true;
};

// The flags of the location details picker, in the order of its items.
struct LocationDetailOptions
{
    bool address = true;
    bool contacts = true;
    bool directions = true;
    bool notes = true;
};

// The program's report system: the page set-up, header and footer that
// every report shares, the fonts of the configuration, the printer of the
// run and the destination a job goes to.
class ReportFramework
{
public:
    // Sends a job to its destination: by default "Output Options" and the
    // destination chosen there. The report command and the tests render to
    // a file instead.
    using Output = std::function<bool(ReportSystem &system, QWidget *parent)>;
    // Asks which details a game report includes; nothing when cancelled.
    using GameDetailsQuestion = std::function<std::optional<GameDetailOptions>(QWidget *parent)>;
    // Asks which details a location report includes; nothing when cancelled.
    using LocationDetailsQuestion = std::function<std::optional<LocationDetailOptions>(QWidget *parent)>;

    ReportFramework();

    void setPrinter(QPrinter *printer) { m_printer = printer; }
    QPrinter *printer() const { return m_printer; }
    void setOutput(Output output) { m_output = std::move(output); }
    void setGameDetailsQuestion(GameDetailsQuestion question) { m_gameDetails = std::move(question); }
    void setLocationDetailsQuestion(LocationDetailsQuestion question) { m_locationDetails = std::move(question); }
    // The paper orientation of the jobs that follow.
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QPageLayout::Orientation orientation() const { return m_orientation; }

    // A job with the shared set-up and footer, the orientation, the given
    // header (none when empty) and body.
    ReportSystem newJob(ReportSystem::Handler header, ReportSystem::Handler body);
    // Runs a job through the output.
    bool run(ReportSystem &system, QWidget *parent) const;

    // The game details picker's question, with its last answer kept for the
    // rest of the run.
    std::optional<GameDetailOptions> askGameDetails(QWidget *parent);
    GameDetailOptions lastGameDetails() const { return m_lastGameDetails; }
    // The same for the location details picker; nothing is chosen before
    // its first answer.
    std::optional<LocationDetailOptions> askLocationDetails(QWidget *parent);
    LocationDetailOptions lastLocationDetails() const { return m_lastLocationDetails; }

    // The page set-up of each job: every margin the larger of half an inch
    // and the printer's border on its side; L and R are captured.
    void RvSystemBeforePrint(ReportCanvas &canvas);
    // Top of the page and the body font.
    void RvSystemPrintHeader(ReportCanvas &canvas) const;
    // Date and time, "Printed by Whistlebook from Quillmoor", the page
    // number from page 2 on and the thick rule.
    void RvSystemPrintFooter(ReportCanvas &canvas) const;

    const PrintArea &area() const { return m_area; }

    // The fonts of the configuration.
    static void SetBodyFont(ReportCanvas &canvas);
    static void SetHeadingFont(ReportCanvas &canvas);
    static void SetFooterFont(ReportCanvas &canvas);

private:
    PrintArea m_area;
    QPrinter *m_printer = nullptr;
    Output m_output;
    GameDetailsQuestion m_gameDetails;
    GameDetailOptions m_lastGameDetails;
    LocationDetailsQuestion m_locationDetails;
    LocationDetailOptions m_lastLocationDetails{false, false, false, false};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
};

// Thin and thick rules (a hundredth and two hundredths of an inch).
void DrawRule(ReportCanvas &canvas, double x1, double y1, double x2, double y2);
void DrawThickRule(ReportCanvas &canvas, double x1, double y1, double x2, double y2);
// A new page unless n more lines fit (with two lines kept free).
void EnsureLines(ReportCanvas &canvas, int n);

} // namespace zul
