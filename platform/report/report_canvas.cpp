/*
 * Records texts, lines and regions in inches as the pages of a ReportDocument; regions are kept as
 * callbacks that run when a page is rendered. Each recording call appends to the last page through
 * page(), which starts the first page if there is none. startPage() and endPage() run the page
 * events around the body, and finish() closes the last page and hands the pages over. The current
 * font and its TextMeasure change together, since positions, line heights and wrapping all rest on
 * them.
 */
#include "platform/report/report_canvas.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zul {

namespace {

// Positions closer than this count as equal (a thousandth of a point).
constexpr double Epsilon = 1e-5;

} // namespace

ReportCanvas::ReportCanvas(const PageFormat &format)
    : m_format(format)
{
    // Uses the default margins and font; startPage() repeats it with those then in force.
    home();
}

void ReportCanvas::fitMarginsToWastes(double minimum)
{
    m_margins.setTop(std::max(minimum, topWaste()));
    m_margins.setBottom(std::max(minimum, bottomWaste()));
    m_margins.setLeft(std::max(minimum, leftWaste()));
    m_margins.setRight(std::max(minimum, rightWaste()));
}

void ReportCanvas::setFont(const QString &family, double pointSize)
{
    m_font.family = family;
    m_font.pointSize = pointSize;
    // Must follow every change of m_font, or widths and line heights would belong to the old font.
    m_measure = TextMeasure(m_font);
}

void ReportCanvas::setBold(bool bold)
{
    m_font.bold = bold;
    m_measure = TextMeasure(m_font);
}

double ReportCanvas::textWidth(const QString &text) const
{
    return m_measure.width(text);
}

double ReportCanvas::lineHeight() const
{
    return m_measure.lineSpacing();
}

void ReportCanvas::printLeft(const QString &text, double x)
{
    printText(text, x, TextAlign::Left);
}

void ReportCanvas::printCenter(const QString &text, double x)
{
    printText(text, x, TextAlign::Center);
}

void ReportCanvas::printRight(const QString &text, double x)
{
    printText(text, x, TextAlign::Right);
}

void ReportCanvas::printText(const QString &text, double x, TextAlign align)
{
    ReportText item;
    item.text = text;
    item.font = m_font;
    item.align = align;
    item.anchor = x;
    item.baseline = m_y;
    item.ascent = m_measure.ascent();
    item.descent = m_measure.descent();
    if (align == TextAlign::Left) {
        // Measured only when XPos is asked for: most texts never need it.
        item.left = x;
        m_x = x;
        m_pendingText = text;
        m_pendingFont = m_font;
    } else {
        const double width = m_measure.width(text);
        // A text 2 inches wide begins at 3.25 when centred on 4.25, and at 6 when right-aligned to
        // 8.
        item.left = align == TextAlign::Center ? x - width / 2.0 : x - width;
        moveX(item.left + width);
    }
    // An empty text still moves XPos but leaves no item on the page.
    if (!text.isEmpty())
        page().items.emplace_back(std::move(item));
}

double ReportCanvas::xPos() const
{
    // The font may have changed since the text was printed, so the width is taken in the font it
    // was printed with. Clearing the text keeps a second call from adding the width again.
    if (!m_pendingText.isEmpty()) {
        m_x += m_pendingFont == m_font ? m_measure.width(m_pendingText) : TextMeasure(m_pendingFont).width(m_pendingText);
        m_pendingText.clear();
    }
    return m_x;
}

void ReportCanvas::moveX(double x)
{
    // A width still waiting belongs to the old position and would otherwise be added to the new
    // one.
    m_pendingText.clear();
    m_x = x;
}

void ReportCanvas::newLine()
{
    // Does not look at the bottom margin or start a page; callers can check linesLeft() first.
    m_y += lineHeight();
    moveX(marginLeft());
}

void ReportCanvas::newPage()
{
    if (m_inPageEvent)
        return;
    endPage();
    startPage();
}

void ReportCanvas::home()
{
    moveX(marginLeft());
    // The position is a baseline, so the first line sits one ascent below the margin and its top
    // touches it.
    m_y = marginTop() + m_measure.ascent();
}

void ReportCanvas::gotoXY(double x, double y)
{
    moveX(x);
    m_y = y;
}

double ReportCanvas::lineTop() const
{
    return m_y - m_measure.ascent();
}

double ReportCanvas::lineBottom() const
{
    return m_y + m_measure.descent();
}

int ReportCanvas::linesLeft() const
{
    const double room = pageHeight() - marginBottom() - lineBottom();
    if (room < -Epsilon)
        return 0;
    // With 0.4 inches below the current line and a line height of 0.2, this gives 1 + 2 = 3.
    // Epsilon keeps a quotient such as 1.999999 from losing a line.
    return 1 + int(std::floor(std::max(0.0, room) / lineHeight() + Epsilon));
}

void ReportCanvas::setPen(const QColor &colour, Qt::PenStyle style, double width)
{
    m_pen.colour = colour;
    m_pen.style = style;
    m_pen.width = width;
}

void ReportCanvas::moveTo(double x, double y)
{
    m_penPosition = QPointF(x, y);
}

void ReportCanvas::lineTo(double x, double y)
{
    ReportLine line = m_pen;
    line.from = m_penPosition;
    line.to = QPointF(x, y);
    // The position moves on even when the pen draws nothing, so a chain of lines keeps its
    // corners.
    m_penPosition = line.to;
    if (m_pen.style != Qt::NoPen)
        page().items.emplace_back(line);
}

int ReportCanvas::loadMemo(const QString &text, double xStart, double xEnd)
{
    // Replaces any lines left from an earlier memo. They are wrapped for the font of this moment,
    // while printMemo() prints in the font current then, so the font should stay the same between
    // the two.
    m_memo = wrapText(text, m_font, xEnd - xStart);
    m_memoX = xStart;
    return memoLines();
}

void ReportCanvas::printMemo(int count)
{
    for (int i = 0; i < count && !m_memo.isEmpty(); ++i) {
        printLeft(m_memo.takeFirst(), m_memoX);
        newLine();
    }
}

QStringList ReportCanvas::wrapText(const QString &text, const ReportFont &font, double width)
{
    QString normalised = text;
    // The pair goes first; otherwise "\r\n" would turn into two line breaks.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QChar('\r'), QChar('\n'));
    QStringList paragraphs = normalised.split(QChar('\n'));
    while (!paragraphs.isEmpty() && paragraphs.last().trimmed().isEmpty())
        paragraphs.removeLast();

    const TextMeasure measure(font);
    const auto fits = [&](const QString &line) { return measure.width(line) <= width + Epsilon; };
    QStringList lines;
    for (const QString &paragraph : paragraphs) {
        QString line;
        // Runs of white space count as one break, so words are joined again by single spaces.
        const QStringList words = paragraph.split(QRegularExpression(QStringLiteral("\\s+")),
                                                  Qt::SkipEmptyParts);
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QChar(' ') + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than the whole width is split where it must be.
            while (!fits(word)) {
                // Takes at least one character, even if it is too wide. If three letters fit,
                // "abcdefgh" gives "abc" and "def", and "gh" begins the next line, where further
                // words may join it.
                qsizetype cut = 1;
                while (cut < word.size() - 1 && fits(word.left(cut + 1)))
                    ++cut;
                lines << word.left(cut);
                word.remove(0, cut);
            }
            line = word;
        }
        // A paragraph without words keeps its empty line; a last word used up by splitting adds
        // none.
        if (!line.isEmpty() || words.isEmpty())
            lines << line;
    }
    return lines;
}

void ReportCanvas::drawRegion(const QRectF &rect, RegionPainter paint)
{
    page().items.emplace_back(ReportRegion{rect, std::move(paint)});
}

void ReportCanvas::drawPicture(const QRectF &rect, const QPicture &picture)
{
    // The picture is captured by value because the callback runs after this call has returned.
    drawRegion(rect, [picture](QPainter &painter, const QRectF &target) {
        const QRectF source = picture.boundingRect();
        if (source.isEmpty())
            return;
        // Playing a picture scales it by the device's resolution over its
        // own; the fit into the region undoes that.
        const double resolution = double(painter.device()->logicalDpiX()) / picture.logicalDpiX();
        // The smaller ratio keeps the proportions: a 200 by 200 picture in a 600 by 300 target
        // gets 1.5, divided by the resolution factor.
        const double scale = std::min(target.width() / source.width(),
                                      target.height() / source.height())
                             / resolution;
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(scale, scale);
        painter.translate(-source.topLeft());
        painter.drawPicture(QPointF(0, 0), picture);
        painter.restore();
    });
}

void ReportCanvas::drawImage(const QRectF &rect, const QImage &image)
{
    drawRegion(rect, [image](QPainter &painter, const QRectF &target) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fills the whole target, so an image of other proportions is stretched.
        painter.drawImage(target, image);
        painter.restore();
    });
}

void ReportCanvas::setPageEvents(std::function<void()> pageStarted, std::function<void()> pageEnding)
{
    m_pageStarted = std::move(pageStarted);
    m_pageEnding = std::move(pageEnding);
}

void ReportCanvas::begin()
{
    if (m_pages.empty())
        startPage();
}

ReportDocument ReportCanvas::finish(const QString &title)
{
    // A job with nothing drawn still gets one page, with its header and footer.
    begin();
    endPage();
    ReportDocument document;
    document.title = title;
    document.pageSize = m_format.size();
    document.margins = m_margins;
    document.pages = std::move(m_pages);
    // Leaves the canvas ready for another job that counts from page 1; margins, font and page
    // events stay.
    m_pages.clear();
    m_pageNumber = 0;
    return document;
}

void ReportCanvas::startPage()
{
    // The page exists and the position is home before the event runs, so a header draws on the new
    // page and the body goes on from where it stops.
    m_pages.emplace_back();
    ++m_pageNumber;
    home();
    runPageEvent(m_pageStarted);
}

void ReportCanvas::endPage()
{
    runPageEvent(m_pageEnding);
}

void ReportCanvas::runPageEvent(const std::function<void()> &event)
{
    if (!event)
        return;
    // The destructor clears the flag even when the event throws; a flag left set would make
    // newPage() do nothing from then on.
    struct EventScope
    {
        bool &flag;
        explicit EventScope(bool &f) : flag(f) { flag = true; }
        ~EventScope() { flag = false; }
    } scope(m_inPageEvent);
    event();
}

ReportPage &ReportCanvas::page()
{
    begin();
    // The reference holds only until another page is added, so callers use it at once.
    return m_pages.back();
}

} // namespace zul
