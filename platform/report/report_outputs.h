#pragma once

#include "platform/report/report_document.h"

#include <QImage>
#include <QPageLayout>

class QPainter;
class QPrinter;

namespace zul {

// The outputs of a recorded print job. Each writer replaces its file only
// when the whole file was written; on failure it leaves the old file alone,
// returns false and puts the reason into *error.

enum class ReportDestination { Preview, Printer, Pdf, Html, Rtf };

// The sheet of a document as a page layout without margins.
QPageLayout reportPageLayout(const ReportDocument &document);

// Draws a page on a painter whose origin is the sheet's top left corner and
// whose device has `dpi` pixels per inch (fonts follow the device's own
// logical resolution, which must be the same).
void paintReportPage(QPainter &painter, const ReportPage &page, double dpi);

// A page as an image on white paper at `dpi` pixels per inch.
QImage renderReportPage(const ReportDocument &document, int pageIndex, double dpi);

// A region drawn on its own image at `dpi` pixels per inch (the file formats
// that cannot hold drawings embed it as a picture).
QImage renderReportRegion(const ReportRegion &region, double dpi);

// A PDF file with selectable text at exact inches.
bool writeReportPdf(const ReportDocument &document, const QString &path, QString *error,
                    const PageProgress &progress = {});

// Prints every page, or the page range chosen in the printer's dialog.
bool printReport(const ReportDocument &document, QPrinter &printer, QString *error,
                 const PageProgress &progress = {});

// A web page: one block per sheet with every text, rule and picture at its
// place, so that a browser shows what the PDF shows.
bool writeReportHtml(const ReportDocument &document, const QString &path, QString *error,
                     const PageProgress &progress = {});

// A rich text document: the texts line by line in page order with their
// fonts, bold and tab positions, rules as paragraph borders, pictures as
// embedded images and a page break between sheets.
bool writeReportRtf(const ReportDocument &document, const QString &path, QString *error,
                    const PageProgress &progress = {});

// Writes a recorded job in one of the file formats (PDF, HTML or RTF).
bool writeReportFile(const ReportDocument &document, ReportDestination format, const QString &path,
                     QString *error, const PageProgress &progress = {});

} // namespace zul
