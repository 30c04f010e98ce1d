#pragma once

#include "platform/report/page_format.h"
#include "platform/report/report_document.h"

#include <QMarginsF>
#include <QString>

class QWidget;

namespace zul {
class ReportCanvas;
class SettingsKey;
}

namespace zul::grid {

class GridView;

// What the caller sets on a grid's print link.
struct GridPrintOptions
{
    QString title;             // printed at the top of every page
    QString documentCaption;   // the name of the print job
    PageFormat page;           // paper and orientation
    QMarginsF margins{0.5, 0.5, 0.5, 0.5};  // inches
    double headerSpace = 0.2;  // inches between the top edge and the title
    double footerSpace = 0.2;  // inches between the bottom edge and the page footer
    bool printFooters = true;  // the footer summaries
    bool printCaption = true;  // the grid's caption
    bool printFilterBar = true;
    bool fitToPageWidth = true;
};

// The link's own format settings, kept under a settings key: the patterns
// of the printed date and time (the pattern language of the display
// formats; empty for the program's short formats), the page number text
// ('#' stands for the number) and the number of the first page.
struct GridPrintFormat
{
    QString dateFormat;
    QString timeFormat;
    QString pageNumberFormat = QStringLiteral("Page #");
    int firstPageNumber = 1;

    void load(const SettingsKey &key);
    void save(SettingsKey &key) const;
    friend bool operator==(const GridPrintFormat &, const GridPrintFormat &) = default;
};

// Prints a grid as it is shown (columns, grouping with its open groups,
// sorting, filter), onto the report canvas and into its preview.
class GridPrintLink
{
public:
    explicit GridPrintLink(GridView &grid);

    GridPrintOptions &options() { return m_options; }
    GridPrintFormat &format() { return m_format; }

    // The recorded pages.
    ReportDocument render() const;
    // Loads the format settings from the key, shows the preview modally and
    // saves the format settings back to the key.
    void preview(SettingsKey &formatKey, QWidget *parent = nullptr);

private:
    void printPageFooter(ReportCanvas &canvas) const;

    GridView &m_grid;
    GridPrintOptions m_options;
    GridPrintFormat m_format;
};

} // namespace zul::grid
