#pragma once

#include "platform/report/output_options_dialog.h"
#include "platform/report/page_format.h"
#include "platform/report/report_canvas.h"

#include <functional>

class QPrinter;
class QWidget;

namespace zul {

// Runs one print job at a time: the output choice, then the set-up handler
// once before the first page, the body handler once (it draws the whole
// report and asks for new pages where it needs them), and on every page the
// header handler at its top and the footer handler at its bottom. The job is
// recorded first and then shown, printed or written.
class ReportSystem
{
public:
    using Handler = std::function<void(ReportCanvas &canvas)>;

    void setBeforePrint(Handler handler) { m_beforePrint = std::move(handler); }
    void setBody(Handler handler) { m_body = std::move(handler); }
    // An empty header handler prints no header.
    void setHeader(Handler handler) { m_header = std::move(handler); }
    void setFooter(Handler handler) { m_footer = std::move(handler); }

    void setOrientation(QPageLayout::Orientation orientation) { m_format.orientation = orientation; }
    QPageLayout::Orientation orientation() const { return m_format.orientation; }
    void setPaper(const QPageSize &paper) { m_format.paper = paper; }
    // The printer of the program's run (the one its printer set-up chose):
    // the printer destination prints to it and the preview takes its
    // unprintable border and paper. Without one a printer is chosen per job
    // and the preview takes the default printer's border.
    void setPrinter(QPrinter *printer) { m_printer = printer; }
    // The title of the document in PDF and HTML files and the preview.
    void setTitle(const QString &title) { m_title = title; }
    // Where "Output Options" remembers the last choice (a registry-style key).
    void setSettingsKey(const QString &registryKey) { m_settingsKey = registryKey; }

    // Runs a job interactively: asks "Output Options" and sends the job
    // there. False when the user cancelled or the output failed (the failure
    // has then been shown).
    bool execute(QWidget *parent = nullptr);
    // Runs a job to a destination already chosen, with the windows a job shows.
    bool run(const OutputChoice &choice, QWidget *parent = nullptr);

    // Records the job on a sheet with the given printer wastes (inches).
    ReportDocument record(const QMarginsF &wastes = {}, const PageProgress &progress = {}) const;
    // Records the job and writes it as a PDF, HTML or RTF file without any
    // window: the same code path as a file chosen in "Output Options".
    bool renderToFile(ReportDestination format, const QString &path, QString *error,
                      const PageProgress &progress = {}) const;

private:
    ReportDocument record(const QMarginsF &wastes, const PageProgress &progress,
                          std::function<void(ReportPage &)> pageFinished) const;
    bool writeFile(const OutputChoice &choice, QWidget *parent) const;

    Handler m_beforePrint;
    Handler m_body;
    Handler m_header;
    Handler m_footer;
    PageFormat m_format;
    QString m_title = QStringLiteral("Report");
    QString m_settingsKey;
    QPrinter *m_printer = nullptr;
};

} // namespace zul
