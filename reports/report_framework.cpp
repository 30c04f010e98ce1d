/*
 * Supplies what the reports share: page margins, footer, fonts, rules and the questions about
 * details. newJob builds a ReportSystem around a report's own header and body, and run hands it to
 * the configured output. When the job prints, RvSystemBeforePrint fills m_area, which the footer
 * then uses for its positions and which reports read through area(). The picker answers are kept
 * in the object, so a later report can reuse the last ones.
 */
#include "reports/report_framework.h"

#include "foundation/clock.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "reports/zul_rep_games_pick_detail.h"
#include "reports/zul_rep_location_pick_detail.h"

#include <algorithm>

namespace zul {

namespace {

constexpr double MinimumMargin = 0.5;
constexpr double ThinRule = 0.01;
constexpr double ThickRule = 0.02;
constexpr double FooterPoints = 8.0;

QString reportFontName()
{
    const QString name = Config().ReportFont;
    return name.isEmpty() ? QStringLiteral("Arial") : name;
}

double sizeOr(double configured, double fallback)
{
    // A size of zero or less counts as not configured: 0 gives the fallback, 12 stays 12.
    return configured > 0.0 ? configured : fallback;
}

void drawLine(ReportCanvas &canvas, double width, double x1, double y1, double x2, double y2)
{
    canvas.setPen(Qt::black, Qt::SolidLine, width);
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

} // namespace

ReportFramework::ReportFramework()
    : m_output([](ReportSystem &system, QWidget *parent) { return system.execute(parent); })
    , m_gameDetails([](QWidget *parent) { return TfrmGameDetails::Ask(parent); })
    , m_locationDetails([](QWidget *parent) { return TfrmLocationDetails::Ask(parent); })
{
}

ReportSystem ReportFramework::newJob(ReportSystem::Handler header, ReportSystem::Handler body)
{
    ReportSystem system;
    // The handlers capture this, so the framework must outlive the job and stay at the same
    // address.
    system.setBeforePrint([this](ReportCanvas &canvas) { RvSystemBeforePrint(canvas); });
    system.setFooter([this](ReportCanvas &canvas) { RvSystemPrintFooter(canvas); });
    system.setHeader(std::move(header));
    system.setBody(std::move(body));
    // Orientation and printer are read now, so a later setOrientation or setPrinter does not alter
    // a job already built.
    system.setOrientation(m_orientation);
    system.setPrinter(m_printer);
    system.setTitle(QStringLiteral("Rave Report"));
    return system;
}

bool ReportFramework::run(ReportSystem &system, QWidget *parent) const
{
    return m_output(system, parent);
}

std::optional<GameDetailOptions> ReportFramework::askGameDetails(QWidget *parent)
{
    const std::optional<GameDetailOptions> chosen = m_gameDetails(parent);
    // A cancelled picker leaves the earlier answer in place.
    if (chosen)
        m_lastGameDetails = *chosen;
    return chosen;
}

std::optional<LocationDetailOptions> ReportFramework::askLocationDetails(QWidget *parent)
{
    const std::optional<LocationDetailOptions> chosen = m_locationDetails(parent);
    if (chosen)
        m_lastLocationDetails = *chosen;
    return chosen;
}

void ReportFramework::RvSystemBeforePrint(ReportCanvas &canvas)
{
    // The margins have to be set before m_area is derived from them. A printer border of 0.25
    // gives a margin of 0.5, one of 0.7 gives 0.7; on a page 8.5 wide, a right margin of 0.5 puts
    // the right edge at 8.0.
    canvas.setMarginTop(std::max(MinimumMargin, canvas.topWaste()));
    canvas.setMarginBottom(std::max(MinimumMargin, canvas.bottomWaste()));
    canvas.setMarginLeft(std::max(MinimumMargin, canvas.leftWaste()));
    canvas.setMarginRight(std::max(MinimumMargin, canvas.rightWaste()));
    // The fields are overwritten in place, so a reference taken earlier from area() sees the new
    // values; until the first job prints it shows the defaults of PrintArea.
    m_area.left = canvas.marginLeft();
    m_area.right = canvas.pageWidth() - canvas.marginRight();
    m_area.top = canvas.marginTop();
    m_area.bottom = canvas.pageHeight() - canvas.marginBottom();
    m_area.marginRight = canvas.marginRight();
}

void ReportFramework::RvSystemPrintHeader(ReportCanvas &canvas) const
{
    canvas.home();
    SetBodyFont(canvas);
}

void ReportFramework::RvSystemPrintFooter(ReportCanvas &canvas) const
{
    canvas.gotoXY(1.0, canvas.pageHeight() - canvas.marginBottom());
    SetFooterFont(canvas);
    const QDateTime now = Clock::now();
    const LocaleFormat &locale = DisplayFormats::locale();
    canvas.printLeft(QStringLiteral("%1 - %2").arg(FormatDateTime(locale.longDateFormat, now, locale),
                                                   FormatDateTime(DisplayFormats::shortTimeFormat(), now, locale)),
                     m_area.left);
    canvas.printCenter(QStringLiteral("Printed by Whistlebook from Quillmoor"), canvas.pageWidth() / 2.0);
    if (canvas.currentPage() > 1)
        canvas.printRight(QStringLiteral("Page %1").arg(canvas.currentPage()), m_area.right);
    DrawThickRule(canvas, m_area.left, canvas.lineTop(), m_area.right, canvas.lineTop());
    // Puts the body font back so that text printed after the footer is not left in the small
    // footer font.
    SetBodyFont(canvas);
}

void ReportFramework::SetBodyFont(ReportCanvas &canvas)
{
    canvas.setFont(reportFontName(), sizeOr(Config().ReportBodyFontSize, 10.0));
}

void ReportFramework::SetHeadingFont(ReportCanvas &canvas)
{
    canvas.setFont(reportFontName(), sizeOr(Config().ReportHeadingFontSize, 16.0));
}

void ReportFramework::SetFooterFont(ReportCanvas &canvas)
{
    canvas.setFont(reportFontName(), FooterPoints);
}

void DrawRule(ReportCanvas &canvas, double x1, double y1, double x2, double y2)
{
    drawLine(canvas, ThinRule, x1, y1, x2, y2);
}

void DrawThickRule(ReportCanvas &canvas, double x1, double y1, double x2, double y2)
{
    drawLine(canvas, ThickRule, x1, y1, x2, y2);
}

void EnsureLines(ReportCanvas &canvas, int n)
{
    // Two lines are held back: with n = 4, six lines left are enough (4 < 4 is false), while five
    // left start a new page.
    if (canvas.linesLeft() - 2 < n)
        canvas.newPage();
}

} // namespace zul
