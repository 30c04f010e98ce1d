#pragma once

#include "platform/report/page_format.h"
#include "platform/report/report_document.h"

#include <QPrinter>

#include <memory>

class QWidget;

namespace zul {

// The printer a job goes to, chosen in the printer's set-up dialog; nothing
// when the user cancels. The document title is "Rave Report".
std::unique_ptr<QPrinter> chooseReportPrinter(const PageFormat &format, int pageCount, QWidget *parent);

// Prepares a printer the program keeps for a job (document title, full
// page, the job's orientation) and asks for it in the printer's set-up
// dialog; false when the user cancels.
bool setUpReportPrinter(QPrinter &printer, const PageFormat &format, int pageCount, QWidget *parent);

// The unprintable border of the default printer; zero without a printer.
QMarginsF defaultPrinterWastes(const PageFormat &format);

// Prints a recorded job with the "Report Status" window ("Printing page %p");
// a failure is shown to the user. True when every page went to the printer.
bool printWithStatus(const ReportDocument &document, QPrinter &printer, QWidget *parent);

} // namespace zul
