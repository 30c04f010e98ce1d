#include "platform/report/report_canvas.h"

#include <QtTest>

using namespace zul;

class TestReportCanvas : public QObject
{
    Q_OBJECT
private slots:
    void smoke();
};

void TestReportCanvas::smoke()
{
    ReportCanvas canvas;
    QCOMPARE(canvas.pageWidth(), 8.5);
}

QTEST_MAIN(TestReportCanvas)
#include "tst_report_canvas.moc"
