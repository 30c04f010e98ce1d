/*
 * Runs a report job from the choice of output to the finished result. execute asks for the
 * destination and run carries it out: preview and printer jobs are recorded completely and then
 * passed on, while file jobs go through renderToFile. The handlers are called in one place, the
 * private record method, whichever destination is used. The unprintable border is passed into it
 * per job, so it has to be known before recording starts.
 */
#include "platform/report/report_system.h"

#include "foundation/messages.h"
#include "platform/report/report_outputs.h"
#include "platform/report/report_preview_window.h"
#include "platform/report/report_printing.h"
#include "platform/report/report_status_window.h"

namespace zul {

namespace {

const QString GeneratingPage = QStringLiteral("Generating page %p");

} // namespace

// The three file formats go to their writers. The other two destinations end in the error text,
// which is stored without a test, so error must not be null.
bool writeReportFile(const ReportDocument &document, ReportDestination format, const QString &path,
                     QString *error, const PageProgress &progress)
{
    switch (format) {
    case ReportDestination::Pdf:
        return writeReportPdf(document, path, error, progress);
    case ReportDestination::Html:
        return writeReportHtml(document, path, error, progress);
    case ReportDestination::Rtf:
        return writeReportRtf(document, path, error, progress);
    case ReportDestination::Preview:
    case ReportDestination::Printer:
        break;
    }
    *error = QStringLiteral("Preview and printer are not file formats.");
    return false;
}

bool ReportSystem::execute(QWidget *parent)
{
    OutputOptionsDialog dialog(m_settingsKey, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return run(dialog.choice(), parent);
}

// The paper of the run's printer is stored in m_format itself, so it also applies to later jobs
// and to renderToFile until setPaper or another run changes it.
bool ReportSystem::run(const OutputChoice &choice, QWidget *parent)
{
    // A job on the run's printer is laid out on the paper chosen for it.
    if (m_printer)
        m_format.paper = m_printer->pageLayout().pageSize();
    const PageFormat &format = m_format;
    switch (choice.destination) {
    case ReportDestination::Preview: {
        ReportDocument document;
        {
            // The inner block ends the status window before the preview opens; it is
            // application-modal and would otherwise still be there.
            ReportStatusWindow status(parent);
            status.setPattern(GeneratingPage);
            document = record(m_printer ? PageFormat::printerWastes(*m_printer, format) : defaultPrinterWastes(format),
                              [&status](int page) { status.showPage(page); });
        }
        ReportPreviewWindow preview(std::move(document), parent);
        preview.exec();
        // The preview counts as done however the user leaves it.
        return true;
    }
    case ReportDestination::Printer: {
        // Owns a printer picked for this job only and must live until printing ends. The plain
        // pointer below refers either to it or to the run's printer.
        std::unique_ptr<QPrinter> chosen;
        QPrinter *printer = m_printer;
        if (printer) {
            // The page count is 0 because the job is recorded only after the dialog: the layout
            // needs the border of the printer that was confirmed.
            if (!setUpReportPrinter(*printer, format, 0, parent))
                return false;
        } else {
            chosen = chooseReportPrinter(format, 0, parent);
            printer = chosen.get();
            if (!printer)
                return false;
        }
        ReportDocument document;
        {
            ReportStatusWindow status(parent);
            status.setPattern(GeneratingPage);
            document = record(PageFormat::printerWastes(*printer, format), [&status](int page) { status.showPage(page); });
        }
        return printWithStatus(document, *printer, parent);
    }
    case ReportDestination::Pdf:
    case ReportDestination::Html:
    case ReportDestination::Rtf:
        return writeFile(choice, parent);
    }
    return false;
}

bool ReportSystem::writeFile(const OutputChoice &choice, QWidget *parent) const
{
    ReportStatusWindow status(parent);
    status.setPattern(GeneratingPage);
    QString error;
    if (!renderToFile(choice.destination, choice.fileName, &error, [&status](int page) { status.showPage(page); })) {
        status.close();
        Messages::error(error);
        return false;
    }
    return true;
}

ReportDocument ReportSystem::record(const QMarginsF &wastes, const PageProgress &progress) const
{
    return record(wastes, progress, {});
}

ReportDocument ReportSystem::record(const QMarginsF &wastes, const PageProgress &progress,
                                    std::function<void(ReportPage &)> pageFinished) const
{
    // A copy, so that the border of this job does not stay in m_format.
    PageFormat format = m_format;
    format.wastes = wastes;
    ReportCanvas canvas(format);
    // The first function runs as a page starts and the second as it ends. Both refer to the local
    // canvas, which lives until finish has returned. Progress is reported before the header is
    // drawn.
    canvas.setPageEvents(
        [&] {
            if (progress)
                progress(canvas.currentPage());
            if (m_header)
                m_header(canvas);
        },
        [&] {
            if (m_footer)
                m_footer(canvas);
        });
    canvas.setPageFinished(std::move(pageFinished));
    // Runs before begin starts the first page, and therefore before any header.
    if (m_beforePrint)
        m_beforePrint(canvas);
    canvas.begin();
    if (m_body)
        m_body(canvas);
    return canvas.finish(m_title);
}

bool ReportSystem::renderToFile(ReportDestination format, const QString &path, QString *error,
                                const PageProgress &progress) const
{
    if (format == ReportDestination::Pdf) {
        // Each finished page goes straight into the file.
        PdfReportWriter writer(path, m_format.size(), m_title);
        // Dropping the items of a page once it is written keeps a long report from piling up in
        // memory. The document that record returns is then only an emptied shell and is ignored.
        record({}, progress, [&writer](ReportPage &page) {
            writer.addPage(page);
            page.items.clear();
        });
        // The outcome of the whole PDF, with its error text, is known only here.
        return writer.commit(error);
    }
    // Pages are counted once while they are generated and again while the
    // file is written, so the status shows the page at hand in both steps.
    const ReportDocument document = record({}, progress);
    return writeReportFile(document, format, path, error, progress);
}

} // namespace zul
