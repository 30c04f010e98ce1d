/*
 * Renders a recorded ReportDocument as images, a PDF or printed sheets. Whole pages go through
 * paintReportPage(), which turns the items' inches into pixels with a dpi that must match the
 * painter's device, because fonts are scaled by the device itself. The PDF and print loops start a
 * new sheet only between pages and report progress after each one. On failure they return false
 * and write through `error`, which must not be null.
 */
#include "platform/report/report_outputs.h"

#include "platform/report/file_writing.h"
#include "platform/report/overloaded.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace zul {

namespace {

// Pages of a PDF are laid out at this many dots per inch.
constexpr int PdfDpi = 1200;

// A white image of a size in inches whose fonts come out at `dpi`.
QImage whitePaper(const QSizeF &inches, double dpi)
{
    // At least one pixel each way, so that an empty size still gives an image to paint on. Letter
    // at 96 dpi becomes 816 by 1056.
    const QSize pixels = (inches * dpi).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_RGB32);
    // An inch is 0.0254 metres and images store whole dots per metre: 96 dpi becomes 3780.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

} // namespace

QPageLayout reportPageLayout(const ReportDocument &document)
{
    // The paper is described upright and turned by the orientation: an 11 by 8.5 sheet becomes 8.5
    // by 11, landscape. A square sheet counts as portrait.
    const QSizeF size = document.pageSize;
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Inch, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Inch);
}

void paintReportPage(QPainter &painter, const ReportPage &page, double dpi)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Fonts and pens change only where the page changes them.
    std::optional<ReportFont> font;
    // True while the painter still holds the black pen for text; a line or a region clears it.
    bool textPen = false;
    for (const ReportItem &item : page.items) {
        std::visit(Overloaded{
                       [&](const ReportText &text) {
                           // An empty optional differs from every font, so the first text on a
                           // page sets its own.
                           if (font != text.font) {
                               font = text.font;
                               painter.setFont(text.font.toQFont());
                           }
                           if (!textPen) {
                               painter.setPen(Qt::black);
                               textPen = true;
                           }
                           painter.drawText(QPointF(text.left * dpi, text.baseline * dpi), text.text);
                       },
                       [&](const ReportLine &line) {
                           // A 0.01 inch rule is 12 pixels wide at 1200 dpi, but 0.96 at 96 dpi,
                           // which is raised to 1.
                           QPen pen(line.colour, std::max(1.0, line.width * dpi), line.style, Qt::FlatCap);
                           painter.setPen(pen);
                           textPen = false;
                           painter.drawLine(line.from * dpi, line.to * dpi);
                       },
                       [&](const ReportRegion &region) {
                           const QRectF target(region.rect.topLeft() * dpi, region.rect.size() * dpi);
                           // The clip and whatever the callback changes end with restore(), so
                           // later items are not affected. The next text then sets its font and
                           // pen afresh.
                           painter.save();
                           painter.setClipRect(target);
                           region.paint(painter, target);
                           painter.restore();
                           font.reset();
                           textPen = false;
                       },
                   },
                   item);
    }
    painter.restore();
}

QImage renderReportPage(const ReportDocument &document, int pageIndex, double dpi)
{
    QImage image = whitePaper(document.pageSize, dpi);
    QPainter painter(&image);
    // The image's own logical dpi is a whole number and decides the size of the fonts. Positions
    // use it too, rather than the requested `dpi`, so that text and places keep the same scale.
    // at() throws on an index outside the document.
    paintReportPage(painter, document.pages.at(std::size_t(pageIndex)), image.logicalDpiX());
    return image;
}

QImage renderReportRegion(const ReportRegion &region, double dpi)
{
    QImage image = whitePaper(region.rect.size(), dpi);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    region.paint(painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    return image;
}

bool writeReportPdf(const ReportDocument &document, const QString &path, QString *error,
                    const PageProgress &progress)
{
    // QSaveFile collects the output beside the target and replaces it only in commit(); each
    // earlier return leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = fileWriteError(path, file.errorString());
        return false;
    }
    {
        // Painter and writer live in an inner block, so that both are finished with the file
        // before it is committed.
        QPdfWriter writer(&file);
        writer.setResolution(PdfDpi);
        writer.setPageLayout(reportPageLayout(document));
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Whistlebook"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = fileWriteError(path, QStringLiteral("the PDF could not be started."));
            return false;
        }
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintReportPage(painter, document.pages[i], PdfDpi);
            if (progress)
                progress(int(i) + 1);
        }
        painter.end();
    }
    if (!file.commit()) {
        *error = fileWriteError(path, file.errorString());
        return false;
    }
    return true;
}

bool printReport(const ReportDocument &document, QPrinter &printer, QString *error,
                 const PageProgress &progress)
{
    // Puts the painter's origin at the sheet's corner instead of the printable area's, as
    // paintReportPage() expects.
    printer.setFullPage(true);
    printer.setPageLayout(reportPageLayout(document));
    if (printer.docName().isEmpty())
        printer.setDocName(document.title);
    int first = 1;
    int last = int(document.pages.size());
    // The range is cut to the pages that exist: 2 to 9 of a five page job prints 2 to 5. A missing
    // end means the last page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("Unable to start printing on \"%1\".").arg(printer.printerName());
        return false;
    }
    const double dpi = painter.device()->logicalDpiX();
    for (int number = first; number <= last; ++number) {
        if (number > first)
            printer.newPage();
        paintReportPage(painter, document.pages.at(std::size_t(number - 1)), dpi);
        if (progress)
            progress(number);
    }
    // Some printing errors show only when the job is closed, so this result counts as well.
    if (!painter.end()) {
        *error = QStringLiteral("Printing on \"%1\" failed.").arg(printer.printerName());
        return false;
    }
    return true;
}

} // namespace zul
