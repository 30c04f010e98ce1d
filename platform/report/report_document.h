#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <variant>
#include <vector>

class QPainter;

namespace zul {

// A font of the report canvas: a family, a size in points and the bold style.
struct ReportFont
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;

    // The font for drawing and measuring; its point size turns into pixels
    // through the resolution of the device that uses it.
    QFont toQFont() const;
    bool operator==(const ReportFont &) const = default;
};

enum class TextAlign { Left, Center, Right };

// One text on a page. Positions are inches from the sheet's top left corner.
// `anchor` is the x the report code gave (start, centre or end of the text by
// `align`); `left` is where the text was measured to begin.
struct ReportText
{
    QString text;
    ReportFont font;
    TextAlign align = TextAlign::Left;
    double anchor = 0.0;
    double left = 0.0;
    double baseline = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
};

// A straight line; its width is in inches and is drawn no thinner than one
// pixel of the device it lands on.
struct ReportLine
{
    QPointF from;
    QPointF to;
    double width = 0.01;
    QColor colour = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};

// Draws into a region of a page. The painter works in device pixels; `target`
// is the region in those pixels, so painter.device()->logicalDpiX() converts
// inches and fonts in points come out at their true size.
using RegionPainter = std::function<void(QPainter &painter, const QRectF &target)>;

// A region of a page (inches) filled by a painter callback: pictures, images
// and the drawings of other components (grid and calendar prints).
struct ReportRegion
{
    QRectF rect;
    RegionPainter paint;
};

using ReportItem = std::variant<ReportText, ReportLine, ReportRegion>;

struct ReportPage
{
    std::vector<ReportItem> items;
};

// A finished print job: its sheet size in inches (orientation applied), the
// margins in force when it was recorded and its pages in order.
struct ReportDocument
{
    QString title;
    QSizeF pageSize;
    QMarginsF margins;
    std::vector<ReportPage> pages;
};

// Reports the page number a writer or the recorder has reached.
using PageProgress = std::function<void(int pageNumber)>;

} // namespace zul
