/*
 * Writes a report as a single HTML file that looks like its printed pages. Each page becomes a box
 * of the sheet's size in which pictures, lines and texts are placed by their measures in inches.
 * pageBlock sends the items of a page to the function for their kind and joins the results, and
 * writeReportHtml puts the pages between the style sheet and the closing tags. Pictures are
 * embedded in the text, so the file needs no others beside it. It is built in memory and saved at
 * the end.
 */
#include "platform/report/file_writing.h"
#include "platform/report/overloaded.h"
#include "platform/report/report_outputs.h"

#include <QBuffer>

#include <algorithm>

namespace zul {

namespace {

// Pictures and drawings are embedded at this resolution.
constexpr double PictureDpi = 150.0;

// A font family as a quoted CSS string; characters that could end the
// string or the attribute are left out.
QString cssFamily(const QString &family)
{
    QString safe;
    for (const QChar c : family) {
        if (!QStringLiteral("'\"\\;<>{}&").contains(c) && c.isPrint())
            safe += c;
    }
    return QLatin1Char('\'') + safe + QLatin1Char('\'');
}

// Places one line of text by its baseline, although CSS positions the top of a box. With baseline
// 1, ascent 0.12 and descent 0.03 the box starts at 0.88in and is 0.15in high.
QString textSpan(const ReportText &text, double pageWidth)
{
    QString horizontal;
    switch (text.align) {
    case TextAlign::Left:
        horizontal = QStringLiteral("left:%1in").arg(inchText(text.left));
        break;
    case TextAlign::Center: {
        // A box centred on the anchor, as wide as the sheet allows.
        const double half = std::max(0.0, std::min(text.anchor, pageWidth - text.anchor));
        // The nearer sheet edge limits the box. On a sheet 8.5 wide an anchor at 6 gives a half
        // width of 2.5, so the box starts at 3.5in and is 5in wide. An anchor outside the sheet
        // gives width 0 instead of a negative one.
        horizontal = QStringLiteral("left:%1in;width:%2in;text-align:center")
                         .arg(inchText(text.anchor - half), inchText(2 * half));
        break;
    }
    case TextAlign::Right:
        // Measured from the right edge, so the text ends at its anchor even when the browser's
        // font is wider or narrower: anchor 7.5 on a sheet of 8.5 gives 1in.
        horizontal = QStringLiteral("right:%1in").arg(inchText(pageWidth - text.anchor));
        break;
    }
    // The strings go in with one arg call, which replaces the places in a single pass. A report
    // text that contains "%1" itself is therefore left as it is.
    return QStringLiteral("<span style=\"%1;top:%2in;line-height:%3in;font:%4%5pt %6,sans-serif\">%7</span>\n")
        .arg(horizontal, inchText(text.baseline - text.ascent), inchText(text.ascent + text.descent),
             text.font.bold ? QStringLiteral("bold ") : QString(), inchText(text.font.pointSize),
             cssFamily(text.font.family), text.text.toHtmlEscaped());
}

// The pattern grows with the line's width: at 0.02 a dashed line gets "0.08 0.04" and a dotted one
// "0.02 0.04". Other styles are drawn solid. The result begins with a space because it follows
// another attribute directly.
QString dashes(const ReportLine &line, double width)
{
    switch (line.style) {
    case Qt::DashLine:
        return QStringLiteral(" stroke-dasharray=\"%1 %2\"").arg(inchText(4 * width), inchText(2 * width));
    case Qt::DotLine:
        return QStringLiteral(" stroke-dasharray=\"%1 %2\"").arg(inchText(width), inchText(2 * width));
    default:
        return {};
    }
}

QString svgLine(const ReportLine &line)
{
    // Never thinner than one pixel of a screen at 96 dots per inch.
    const double width = std::max(line.width, 1.0 / 96.0);
    // The dashes are computed from the width after it was raised to the minimum, so that the
    // pattern of a hairline does not shrink to nothing.
    return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"%7/>\n")
        .arg(inchText(line.from.x()), inchText(line.from.y()), inchText(line.to.x()), inchText(line.to.y()),
             line.colour.name(), inchText(width), dashes(line, width));
}

QString regionImage(const ReportRegion &region)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The resolution sets the number of pixels in the picture; its size on the page comes from the
    // region's rectangle in the style below.
    renderReportRegion(region, PictureDpi).save(&buffer, "PNG");
    return QStringLiteral("<img style=\"left:%1in;top:%2in;width:%3in;height:%4in\" alt=\"\" src=\"data:image/png;base64,%5\"/>\n")
        .arg(inchText(region.rect.left()), inchText(region.rect.top()), inchText(region.rect.width()),
             inchText(region.rect.height()), QString::fromLatin1(png.toBase64()));
}

// Collects the items by kind, because the lines of a page share one svg element. Within a kind the
// order of the report is kept, but between kinds it is not: pictures lie at the bottom, lines
// above them and texts on top.
QString pageBlock(const ReportPage &page, int number, const QSizeF &size)
{
    QString texts;
    QString lines;
    QString images;
    for (const ReportItem &item : page.items) {
        std::visit(Overloaded{
                       [&](const ReportText &text) { texts += textSpan(text, size.width()); },
                       [&](const ReportLine &line) { lines += svgLine(line); },
                       [&](const ReportRegion &region) { images += regionImage(region); },
                   },
                   item);
    }
    const QString width = inchText(size.width());
    const QString height = inchText(size.height());
    // The viewBox repeats the size in inches without the unit, so one svg unit is one inch and
    // line coordinates can be written unconverted.
    return QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2in;height:%3in\">\n%4"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%2in\" height=\"%3in\" viewBox=\"0 0 %2 %3\">\n"
                          "%5</svg>\n%6</div>\n")
        .arg(QString::number(number), width, height, images, lines, texts);
}

} // namespace

bool writeReportHtml(const ReportDocument &document, const QString &path, QString *error,
                     const PageProgress &progress)
{
    // The page box is positioned, so the absolute places inside it count from its corner and not
    // from the window's. "white-space:pre" keeps repeated spaces and stops texts from wrapping,
    // and in print "break-after:page" gives each box its own sheet.
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<meta name=\"generator\" content=\"Whistlebook\"/>\n<title>%1</title>\n<style>\n"
                       "body{margin:0;padding:0.25in 0;background:#808080}\n"
                       ".page{position:relative;overflow:hidden;margin:0 auto 0.25in auto;background:#fff;"
                       "color:#000;box-shadow:0 0 6px #404040}\n"
                       ".page span{position:absolute;white-space:pre}\n"
                       ".page svg,.page img{position:absolute;left:0;top:0}\n"
                       "@media print{body{padding:0;background:none}"
                       ".page{margin:0;box-shadow:none;break-after:page}}\n"
                       "</style>\n</head>\n<body>\n")
                       .arg(document.title.toHtmlEscaped());
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        html += pageBlock(document.pages[i], int(i) + 1, document.pageSize);
        // The callback may be empty. It gets page numbers from 1, and the last one comes before
        // the file is saved, so it does not mean that saving succeeded.
        if (progress)
            progress(int(i) + 1);
    }
    html += QStringLiteral("</body>\n</html>\n");
    return saveWholeFile(path, html.toUtf8(), error);
}

} // namespace zul
