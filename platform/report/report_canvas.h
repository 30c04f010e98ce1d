#pragma once

#include "platform/report/page_format.h"
#include "platform/report/report_document.h"
#include "platform/report/text_measure.h"

#include <QImage>
#include <QPicture>
#include <QStringList>

#include <functional>

namespace zul {

// The page canvas that report code draws on, line by line and page by page.
// Every position and size is in inches from the sheet's top left corner; the
// vertical position is the baseline of the current line. What is drawn is
// recorded as pages of a ReportDocument, which the outputs render later.
//
// Text is measured with the real font at 1200 dots per inch, the resolution
// of the PDF output, so widths and line heights match what is printed.
class ReportCanvas
{
public:
    explicit ReportCanvas(const PageFormat &format = {});

    // Page geometry: the whole sheet in the chosen orientation, the margins
    // (settable) and the printer's unprintable border on each side.
    double pageWidth() const { return m_format.width(); }
    double pageHeight() const { return m_format.height(); }
    double marginLeft() const { return m_margins.left(); }
    double marginRight() const { return m_margins.right(); }
    double marginTop() const { return m_margins.top(); }
    double marginBottom() const { return m_margins.bottom(); }
    void setMarginLeft(double inches) { m_margins.setLeft(inches); }
    void setMarginRight(double inches) { m_margins.setRight(inches); }
    void setMarginTop(double inches) { m_margins.setTop(inches); }
    void setMarginBottom(double inches) { m_margins.setBottom(inches); }
    double leftWaste() const { return m_format.wastes.left(); }
    double rightWaste() const { return m_format.wastes.right(); }
    double topWaste() const { return m_format.wastes.top(); }
    double bottomWaste() const { return m_format.wastes.bottom(); }
    // Each margin becomes the larger of `minimum` and the waste on its side.
    void fitMarginsToWastes(double minimum);

    // Fonts. The line height follows the current font.
    void setFont(const QString &family, double pointSize);
    void setBold(bool bold);
    ReportFont font() const { return m_font; }
    double textWidth(const QString &text) const;
    double lineHeight() const;

    // Text on the current line. XPos moves to the end of the printed text.
    void printLeft(const QString &text, double x);
    void printCenter(const QString &text, double x);
    void printRight(const QString &text, double x);

    // Position and line model.
    void newLine();
    void newPage();
    void home();
    void gotoXY(double x, double y);
    double xPos() const;
    double yPos() const { return m_y; }
    double lineTop() const;
    double lineBottom() const;
    // Lines of the current height that still fit above the bottom margin, the
    // current line included; 0 when its bottom is already below the margin.
    int linesLeft() const;
    int currentPage() const { return m_pageNumber; }

    // Straight lines: the pen's width is in inches.
    void setPen(const QColor &colour, Qt::PenStyle style, double width);
    void moveTo(double x, double y);
    void lineTo(double x, double y);

    // Word-wrapped text between two x positions. loadMemo wraps the text in
    // the current font and returns the number of wrapped lines; printMemo
    // prints the next n of them at x-start, one per line, each followed by a
    // new line; memoLines tells how many remain.
    int loadMemo(const QString &text, double xStart, double xEnd);
    int memoLines() const { return int(m_memo.size()); }
    void printMemo(int count);
    // The wrapped lines of a text in a font, for a width in inches: breaks at
    // spaces and line breaks, splits a word longer than the width, and keeps
    // empty lines between paragraphs (but none at the end).
    static QStringList wrapText(const QString &text, const ReportFont &font, double width);

    // Regions drawn by other code: a painter callback, a picture (its
    // bounding rectangle is fitted into the region) or an image (scaled to it).
    void drawRegion(const QRectF &rect, RegionPainter paint);
    void drawPicture(const QRectF &rect, const QPicture &picture);
    void drawImage(const QRectF &rect, const QImage &image);

    // Page events, set by the report system: called when a page starts (its
    // header) and before it ends (its footer). A new page asked for while one
    // of them runs is ignored, so a header cannot loop.
    void setPageEvents(std::function<void()> pageStarted, std::function<void()> pageEnding);
    // Starts the first page (its header runs).
    void begin();
    // Ends the last page (its footer runs) and hands over the recorded job.
    ReportDocument finish(const QString &title);

private:
    void printText(const QString &text, double x, TextAlign align);
    void moveX(double x);
    void startPage();
    void endPage();
    void runPageEvent(const std::function<void()> &event);
    ReportPage &page();

    PageFormat m_format;
    QMarginsF m_margins{0.5, 0.5, 0.5, 0.5};
    ReportFont m_font;
    TextMeasure m_measure{m_font};
    // XPos, less the width of a left-aligned text not measured yet.
    mutable double m_x = 0.0;
    mutable QString m_pendingText;
    ReportFont m_pendingFont;
    double m_y = 0.0;
    ReportLine m_pen;
    QPointF m_penPosition;
    QStringList m_memo;
    double m_memoX = 0.0;
    int m_pageNumber = 0;
    bool m_inPageEvent = false;
    std::function<void()> m_pageStarted;
    std::function<void()> m_pageEnding;
    std::vector<ReportPage> m_pages;
};

} // namespace zul
