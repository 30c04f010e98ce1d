// Writes a 500-page listing job to PDF through the report canvas and the same
// strings at the same places with plain QPdfWriter, in one run, and prints
// pages per second for both and their ratio.
//   bench_report_pdf [pages]

#include "platform/report/report_system.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace zul;

namespace {

constexpr double Left = 0.5;
constexpr double Right = 8.0;
constexpr double Top = 0.5;
constexpr double Bottom = 10.5;

QString entry(int i)
{
    return QStringLiteral("%1/%2/2026  Game %3").arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0')).arg(i);
}

QString venue(int i)
{
    return QStringLiteral("Oakfield Park field %1").arg(i % 9 + 1);
}

QString amount(int i)
{
    return QStringLiteral("$%1.00").arg(i % 400 + 25);
}

// The canvas job: lines until LinesLeft says the page is full.
double canvasRun(int pages, const QString &path, int *linesOut)
{
    ReportSystem system;
    int lines = 0;
    system.setBody([&](ReportCanvas &canvas) {
        canvas.setFont(QStringLiteral("Arial"), 10);
        while (canvas.currentPage() <= pages) {
            if (canvas.linesLeft() < 1) {
                if (canvas.currentPage() == pages)
                    break;
                canvas.newPage();
            }
            canvas.printLeft(entry(lines), Left);
            canvas.printLeft(venue(lines), Left + 2.5);
            canvas.printRight(amount(lines), Right);
            canvas.newLine();
            ++lines;
        }
    });
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!system.renderToFile(ReportDestination::Pdf, path, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    *linesOut = lines;
    return timer.nsecsElapsed() / 1e9;
}

// The same strings at the same places, straight onto QPdfWriter.
double plainRun(int pages, int lines, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &writer);
    const double dpi = 1200.0;
    const int perPage = (lines + pages - 1) / pages;
    for (int i = 0; i < lines; ++i) {
        if (i > 0 && i % perPage == 0)
            writer.newPage();
        const double baseline = (Top + metrics.ascent() / dpi + (i % perPage) * metrics.lineSpacing() / dpi) * dpi;
        painter.drawText(QPointF(Left * dpi, baseline), entry(i));
        painter.drawText(QPointF((Left + 2.5) * dpi, baseline), venue(i));
        const QString money = amount(i);
        painter.drawText(QPointF(Right * dpi - metrics.horizontalAdvance(money), baseline), money);
    }
    painter.end();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    QTemporaryDir dir;
    int lines = 0;
    // One warm-up page each so font loading is not counted.
    canvasRun(1, dir.filePath(QStringLiteral("warm.pdf")), &lines);
    plainRun(1, lines, dir.filePath(QStringLiteral("warm-plain.pdf")));

    // Best of three alternating runs: other work on the machine only ever
    // makes a run slower.
    double canvas = 1e9;
    double plain = 1e9;
    for (int run = 0; run < 3; ++run) {
        canvas = std::min(canvas, canvasRun(pages, dir.filePath(QStringLiteral("canvas.pdf")), &lines));
        plain = std::min(plain, plainRun(pages, lines, dir.filePath(QStringLiteral("plain.pdf"))));
    }
    std::printf("pages: %d, lines: %d\n", pages, lines);
    std::printf("report canvas: %.2f s, %.1f pages/s\n", canvas, pages / canvas);
    std::printf("plain QPdfWriter: %.2f s, %.1f pages/s\n", plain, pages / plain);
    std::printf("ratio canvas/plain: %.2fx (target within 1.5x)\n", canvas / plain);
    return canvas / plain <= 1.5 ? 0 : 1;
}
