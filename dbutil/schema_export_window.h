#pragma once

#include "database/schema_export.h"

#include <memory>

namespace progress {
class LineReportWindow;
}

namespace zul {

// "Export Schema": the window that shows the schema file being written,
// line by line with the tables done. It opens once the writing begins and
// closes when the file is written, or with this report.
class SchemaExportWindow : public SchemaExportReport
{
public:
    SchemaExportWindow();
    ~SchemaExportWindow() override;

    void started() override;
    void line(const QString &text) override;
    void setTableCount(int count) override;
    void setTablesDone(int done) override;
    void tablesWritten() override;
    void finished() override;

private:
    std::unique_ptr<progress::LineReportWindow> m_window;
};

} // namespace zul
