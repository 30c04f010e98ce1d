/*
 * Prepares a printer for a report, lets the user confirm it in the print dialog, and sends a
 * recorded document to it while a status window counts the pages. A printer created for one job
 * and a printer the caller keeps go through the same set-up.
 */
#include "platform/report/report_printing.h"

#include "foundation/messages.h"
#include "platform/report/report_outputs.h"
#include "platform/report/report_status_window.h"

#include <QPrintDialog>
#include <QPrinterInfo>

namespace zul {

std::unique_ptr<QPrinter> chooseReportPrinter(const PageFormat &format, int pageCount, QWidget *parent)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!setUpReportPrinter(*printer, format, pageCount, parent))
        return nullptr;
    return printer;
}

bool setUpReportPrinter(QPrinter &printer, const PageFormat &format, int pageCount, QWidget *parent)
{
    printer.setDocName(QStringLiteral("Rave Report"));
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(format.paper, format.orientation, QMarginsF(), QPageLayout::Inch));
    // A count of 0 means the job has not been recorded yet, as in ReportSystem::run; the dialog
    // then gets no page range.
    if (pageCount > 0)
        printer.setFromTo(1, pageCount);
    QPrintDialog dialog(&printer, parent);
    if (pageCount > 0)
        dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

QMarginsF defaultPrinterWastes(const PageFormat &format)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {};
    // This printer exists only to be asked for its border with the given format; nothing is
    // printed on it.
    QPrinter printer(info, QPrinter::HighResolution);
    return PageFormat::printerWastes(printer, format);
}

bool printWithStatus(const ReportDocument &document, QPrinter &printer, QWidget *parent)
{
    ReportStatusWindow status(parent);
    status.setPattern(QStringLiteral("Printing page %p"));
    QString error;
    if (!printReport(document, printer, &error, [&status](int page) { status.showPage(page); })) {
        // The status window has to go before the message appears; on success the destructor
        // removes it.
        status.close();
        Messages::error(error);
        return false;
    }
    return true;
}

} // namespace zul
