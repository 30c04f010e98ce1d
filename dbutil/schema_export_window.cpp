/*
 * Passes the steps of a schema export on to a separate report window. started() must come first,
 * because it creates the window that the other steps use without checking.
 */
#include "dbutil/schema_export_window.h"

#include "platform/progress/line_report.h"

namespace zul {

SchemaExportWindow::SchemaExportWindow() = default;

// Defined here because unique_ptr needs the complete LineReportWindow type to delete it, and the
// header only declares the name.
SchemaExportWindow::~SchemaExportWindow() = default;

void SchemaExportWindow::started()
{
    m_window = std::make_unique<progress::LineReportWindow>(QStringLiteral("Export Schema"));
    m_window->show();
}

void SchemaExportWindow::line(const QString &text)
{
    m_window->report()->appendLine(text);
}

void SchemaExportWindow::setTableCount(int count)
{
    m_window->report()->setSteps(count);
    m_window->report()->setProgressShown(true);
}

void SchemaExportWindow::setTablesDone(int done)
{
    m_window->report()->setDone(done);
}

void SchemaExportWindow::tablesWritten()
{
    m_window->report()->setProgressShown(false);
}

void SchemaExportWindow::finished()
{
    m_window->close();
}

} // namespace zul
