/*
 * Draws a grid onto report pages and keeps the settings of the page footer. render() first turns
 * the widths of the visible header sections into column positions in inches, then hands the canvas
 * its page events and writes the caption, the shown rows, the summaries and the filter line from
 * top to bottom. Titles, column headers and page footers come from those events, not from the row
 * loop. All content is taken from the grid's model and header at the time of the call. preview()
 * loads the format settings, renders, shows the result and saves the settings.
 */
#include "platform/grid/grid_print.h"

#include "foundation/clock.h"
#include "foundation/display_formats.h"
#include "foundation/settings_key.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/grid_view.h"
#include "platform/report/report_canvas.h"
#include "platform/report/report_preview_window.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace zul::grid {

namespace {

constexpr double GroupIndent = 0.2;    // inches per grouping level
constexpr double CellPadding = 0.04;   // inches inside each side of a cell
constexpr double PixelsPerInch = 96.0;  // column widths when not fitted
constexpr double BodySize = 9.0;
constexpr double TitleSize = 12.0;
constexpr double FooterSize = 8.0;
const QString FontFamily = QStringLiteral("Arial");

// The text cut to a width, with "..." where it was cut.
QString fitted(const ReportCanvas &canvas, const QString &text, double width)
{
    // No font is passed in, so font and bold must be set on the canvas before the call for the
    // width to be right.
    if (canvas.textWidth(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("...");
    // Binary search for the longest beginning that fits together with the dots; low is a length
    // known to fit, or 0.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounded up so that the search ends: with low 3 and high 4, rounding down would try 3
        // again and again.
        const qsizetype middle = (low + high + 1) / 2;
        if (canvas.textWidth(text.left(middle) + ellipsis) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // When not even one character fits beside the dots, nothing is printed.
    return low == 0 ? QString() : text.left(low) + ellipsis;
}

// A column's place on the page in inches, margin included; logical is its model column, whatever
// its position on screen.
struct PrintedColumn
{
    int logical;
    double left;
    double right;
};

} // namespace

void GridPrintFormat::load(const SettingsKey &key)
{
    // Missing settings fall back to a fresh object's values, not to what this one held before.
    const GridPrintFormat defaults;
    dateFormat = key.read(QStringLiteral("DateFormat")).value_or(defaults.dateFormat).toString();
    timeFormat = key.read(QStringLiteral("TimeFormat")).value_or(defaults.timeFormat).toString();
    pageNumberFormat = key.read(QStringLiteral("PageNumberFormat")).value_or(defaults.pageNumberFormat).toString();
    bool ok = false;
    firstPageNumber = key.read(QStringLiteral("FirstPageNumber")).value_or(defaults.firstPageNumber).toInt(&ok);
    // A stored text that is not a number gives the default first page, 1.
    if (!ok)
        firstPageNumber = defaults.firstPageNumber;
}

void GridPrintFormat::save(SettingsKey &key) const
{
    key.write(QStringLiteral("DateFormat"), dateFormat);
    key.write(QStringLiteral("TimeFormat"), timeFormat);
    key.write(QStringLiteral("PageNumberFormat"), pageNumberFormat);
    key.write(QStringLiteral("FirstPageNumber"), firstPageNumber);
}

GridPrintLink::GridPrintLink(GridView &grid)
    : m_grid(grid)
{
}

void GridPrintLink::printPageFooter(ReportCanvas &canvas) const
{
    // The footer is drawn as a page event in the middle of other output, so the font and bold are
    // put back at the end. The pen is not restored; the rules in render() set their own.
    const ReportFont saved = canvas.font();
    canvas.setFont(FontFamily, FooterSize);
    canvas.setBold(false);
    const double left = canvas.marginLeft();
    const double right = canvas.pageWidth() - canvas.marginRight();
    const double baseline = canvas.pageHeight() - m_options.footerSpace;
    canvas.setPen(Qt::black, Qt::SolidLine, 0.01);
    canvas.moveTo(left, baseline - canvas.lineHeight());
    canvas.lineTo(right, baseline - canvas.lineHeight());
    canvas.gotoXY(left, baseline);
    // Taken once for both texts, so date and time belong to the same moment. Each page takes its
    // own, so footers can differ within a report.
    const QDateTime now = Clock::now();
    const QString date = m_format.dateFormat.isEmpty() ? DisplayFormats::formatShortDate(now.date())
                                                       : FormatDateTime(m_format.dateFormat, now, DisplayFormats::locale());
    const QString time = m_format.timeFormat.isEmpty() ? DisplayFormats::formatShortTime(now.time())
                                                       : FormatDateTime(m_format.timeFormat, now, DisplayFormats::locale());
    canvas.printLeft(date + QLatin1Char(' ') + time, left);
    QString pageText = m_format.pageNumberFormat;
    // With a first number of 5, the canvas's page 3 becomes 3 - 1 + 5 = 7, and "Page #" prints as
    // "Page 7". Each '#' in the pattern is replaced.
    pageText.replace(QLatin1Char('#'), QString::number(canvas.currentPage() - 1 + m_format.firstPageNumber));
    canvas.printRight(pageText, right);
    canvas.setFont(saved.family, saved.pointSize);
    canvas.setBold(saved.bold);
}

ReportDocument GridPrintLink::render() const
{
    ReportCanvas canvas(m_options.page);
    canvas.setMarginLeft(m_options.margins.left());
    canvas.setMarginRight(m_options.margins.right());
    canvas.setMarginTop(std::max(m_options.margins.top(), m_options.headerSpace));
    canvas.setMarginBottom(m_options.margins.bottom());
    const double left = canvas.marginLeft();
    const double right = canvas.pageWidth() - canvas.marginRight();

    const GridModel &model = *m_grid.model();
    const QHeaderView &header = *m_grid.treeView()->header();
    const int levels = int(m_grid.groupFields().size());
    // Records start to the right of the deepest group indent: two levels and a left margin of 0.5
    // put them at 0.9 inches.
    const double dataLeft = left + levels * GroupIndent;

    // Visible columns in display order, fitted to the page width when asked.
    QList<int> shownColumns;
    double pixels = 0;
    // Walks visual positions, so columns the user has moved print in the order seen on screen.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (header.isSectionHidden(logical) || !model.columnAt(logical))
            continue;  // the tree column: the print indents groups itself
        shownColumns << logical;
        pixels += header.sectionSize(logical);
    }
    // Fitting can widen as well as shrink: columns of 300 and 100 pixels over 8 inches get 6 and
    // 2. Without it 96 pixels make an inch. The test for pixels avoids dividing by zero when no
    // column is visible.
    const double scale = m_options.fitToPageWidth && pixels > 0 ? (right - dataLeft) / pixels : 1.0 / PixelsPerInch;
    QList<PrintedColumn> printed;
    double x = dataLeft;
    for (int logical : std::as_const(shownColumns)) {
        const double width = header.sectionSize(logical) * scale;
        // Matters mostly without fitting: a column that crosses the right margin is cut there, and
        // those starting beyond it are left out.
        if (x >= right)
            break;
        printed << PrintedColumn{logical, x, std::min(x + width, right)};
        x += width;
    }

    const auto printCell = [&](const QString &text, const PrintedColumn &column, bool alignRight) {
        // The padding is taken off both sides before the text is cut, so neighbouring cells do not
        // touch.
        const double width = column.right - column.left - 2 * CellPadding;
        const QString shown = fitted(canvas, text, width);
        if (alignRight)
            canvas.printRight(shown, column.right - CellPadding);
        else
            canvas.printLeft(shown, column.left + CellPadding);
    };
    const auto rule = [&](double y) {
        canvas.setPen(Qt::black, Qt::SolidLine, 0.01);
        canvas.moveTo(left, y);
        canvas.lineTo(right, y);
    };
    const auto columnHeaders = [&] {
        canvas.setBold(true);
        for (const PrintedColumn &column : std::as_const(printed))
            printCell(model.columnAt(column.logical)->caption, column, false);
        rule(canvas.lineBottom());
        canvas.setBold(false);
        canvas.newLine();
    };
    const auto pageStarted = [&] {
        canvas.home();
        if (!m_options.title.isEmpty()) {
            canvas.setFont(FontFamily, TitleSize);
            canvas.setBold(true);
            canvas.printCenter(m_options.title, (left + right) / 2);
            canvas.setBold(false);
            canvas.newLine();
        }
        // Set again on each page, since the title changes the size and the rows that follow rely
        // on the body font.
        canvas.setFont(FontFamily, BodySize);
        canvas.newLine();
        columnHeaders();
    };
    // The events use the column list and the margins, so these must be final before begin() starts
    // the first page.
    canvas.setPageEvents(pageStarted, [&] { printPageFooter(canvas); });
    canvas.setFont(FontFamily, BodySize);
    canvas.begin();

    const auto ensureRoom = [&](int lines) {
        // Keeps one line in reserve: a single row asks for two free lines.
        if (canvas.linesLeft() < lines + 1)
            canvas.newPage();
    };
    if (m_options.printCaption && !m_grid.caption().isEmpty()) {
        canvas.setBold(true);
        canvas.printLeft(m_grid.caption(), left);
        canvas.setBold(false);
        canvas.newLine();
    }
    for (const GridRow &row : m_grid.shownRows()) {
        // Done before bold is switched on, because the column headers of a new page end with bold
        // off and would undo it for a group row.
        ensureRoom(1);
        if (row.isGroup) {
            canvas.setBold(true);
            // The indent is also taken off the width, so a long group text is cut at the right
            // margin at every level.
            canvas.printLeft(fitted(canvas, row.text, right - left - row.level * GroupIndent), left + row.level * GroupIndent);
            canvas.setBold(false);
        } else {
            for (const PrintedColumn &column : std::as_const(printed)) {
                // Takes only the row and parent from the shown row and sets the column itself, so
                // it does not matter which column that index names.
                const QModelIndex cell = model.index(row.index.row(), column.logical, row.index.parent());
                const bool alignRight = (cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) != 0;
                printCell(cell.data().toString(), column, alignRight);
            }
        }
        canvas.newLine();
    }
    if (m_options.printFooters && !m_grid.footerSummaries().isEmpty()) {
        ensureRoom(2);
        rule(canvas.lineTop());
        int lines = 1;
        for (const PrintedColumn &column : std::as_const(printed)) {
            // The tallest footer sets the number of lines: a text with one line break needs two.
            const QString text = m_grid.footerText(model.columnAt(column.logical)->field);
            lines = std::max(lines, int(text.count(QLatin1Char('\n'))) + 1);
        }
        const double top = canvas.yPos();
        for (int line = 0; line < lines; ++line) {
            // Each line is placed from the same top, so all columns' first lines are level, and
            // the newLine() after the loop continues below the last line.
            canvas.gotoXY(left, top + line * canvas.lineHeight());
            for (const PrintedColumn &column : std::as_const(printed)) {
                const QStringList texts = m_grid.footerText(model.columnAt(column.logical)->field).split(QLatin1Char('\n'));
                if (line < texts.size() && !texts.at(line).isEmpty()) {
                    const bool alignRight = (model.index(0, column.logical).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) != 0;
                    // An empty grid has no cell to ask for an alignment, so its summaries go to
                    // the right.
                    printCell(texts.at(line), column, alignRight || model.rowCount() == 0);
                }
            }
        }
        canvas.newLine();
    }
    if (m_options.printFilterBar && !m_grid.filter().isEmpty()) {
        // One line for the gap and one for the text, so they stay on the same page.
        ensureRoom(2);
        canvas.newLine();
        const QString state = m_grid.isFilterActive() ? QString() : QStringLiteral(" (off)");
        canvas.printLeft(fitted(canvas, QStringLiteral("Filter: ") + m_grid.filterText() + state, right - left), left);
        canvas.newLine();
    }
    return canvas.finish(m_options.documentCaption.isEmpty() ? m_options.title : m_options.documentCaption);
}

void GridPrintLink::preview(SettingsKey &formatKey, QWidget *parent)
{
    // Must come before render(), which reads no settings itself. It also replaces whatever the
    // caller set through format().
    m_format.load(formatKey);
    ReportPreviewWindow window(render(), parent);
    window.setWindowTitle(QStringLiteral("Report Preview"));
    window.exec();
    // Runs once the modal window has closed and writes all four settings, defaults included.
    m_format.save(formatKey);
}

} // namespace zul::grid
