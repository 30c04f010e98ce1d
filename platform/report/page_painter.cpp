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
    const QSize pixels = (inches * dpi).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

} // namespace

QPageLayout reportPageLayout(const ReportDocument &document)
{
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
    bool textPen = false;
    for (const ReportItem &item : page.items) {
        std::visit(Overloaded{
                       [&](const ReportText &text) {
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
                           QPen pen(line.colour, std::max(1.0, line.width * dpi), line.style, Qt::FlatCap);
                           painter.setPen(pen);
                           textPen = false;
                           painter.drawLine(line.from * dpi, line.to * dpi);
                       },
                       [&](const ReportRegion &region) {
                           const QRectF target(region.rect.topLeft() * dpi, region.rect.size() * dpi);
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

struct PdfReportWriter::State
{
    explicit State(const QString &path)
        : file(path)
    {
    }
    QSaveFile file;
    std::optional<QPdfWriter> writer;
    QPainter painter;
    int pages = 0;
};

PdfReportWriter::PdfReportWriter(const QString &path, const QSizeF &pageSize, const QString &title)
    : m_path(path)
    , m_state(std::make_unique<State>(path))
{
    if (!m_state->file.open(QIODevice::WriteOnly)) {
        m_error = fileWriteError(path, m_state->file.errorString());
        return;
    }
    QPdfWriter &writer = m_state->writer.emplace(&m_state->file);
    writer.setResolution(PdfDpi);
    ReportDocument sheet;
    sheet.pageSize = pageSize;
    writer.setPageLayout(reportPageLayout(sheet));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Whistlebook"));
    if (!m_state->painter.begin(&writer))
        m_error = fileWriteError(path, QStringLiteral("the PDF could not be started."));
}

PdfReportWriter::~PdfReportWriter()
{
    if (m_state->painter.isActive())
        m_state->painter.end();
}

void PdfReportWriter::addPage(const ReportPage &page)
{
    if (!m_error.isEmpty())
        return;
    if (m_state->pages++ > 0)
        m_state->writer->newPage();
    paintReportPage(m_state->painter, page, PdfDpi);
}

bool PdfReportWriter::commit(QString *error)
{
    if (m_error.isEmpty()) {
        m_state->painter.end();
        m_state->writer.reset();
        if (!m_state->file.commit())
            m_error = fileWriteError(m_path, m_state->file.errorString());
    }
    if (!m_error.isEmpty()) {
        *error = m_error;
        return false;
    }
    return true;
}

bool writeReportPdf(const ReportDocument &document, const QString &path, QString *error,
                    const PageProgress &progress)
{
    PdfReportWriter writer(path, document.pageSize, document.title);
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        writer.addPage(document.pages[i]);
        if (progress)
            progress(int(i) + 1);
    }
    return writer.commit(error);
}

bool printReport(const ReportDocument &document, QPrinter &printer, QString *error,
                 const PageProgress &progress)
{
    printer.setFullPage(true);
    printer.setPageLayout(reportPageLayout(document));
    if (printer.docName().isEmpty())
        printer.setDocName(document.title);
    int first = 1;
    int last = int(document.pages.size());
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
    if (!painter.end()) {
        *error = QStringLiteral("Printing on \"%1\" failed.").arg(printer.printerName());
        return false;
    }
    return true;
}

} // namespace zul
