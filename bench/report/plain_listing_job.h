#pragma once

// The listing job of the canvas benchmark: a date and game text at L, a venue
// at L + 2.5 and an amount right-aligned at R, Arial 10 pt, through the report
// canvas and, for comparison, the same strings at the same places straight
// onto QPdfWriter. The game listing benchmark compares its rate with the
// latter in the same run.

#include "platform/report/report_system.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

namespace zul::bench {


constexpr double Left = 0.5;
constexpr double Right = 8.0;
constexpr double Top = 0.5;
constexpr double Bottom = 10.5;

inline QString entry(int i)
{
    return QStringLiteral("%1/%2/2026  Game %3").arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0')).arg(i);
}

inline QString venue(int i)
{
    return QStringLiteral("Oakfield Park field %1").arg(i % 9 + 1);
}

inline QString amount(int i)
{
    return QStringLiteral("$%1.00").arg(i % 400 + 25);
}

// The canvas job: lines until LinesLeft says the page is full.
inline double canvasRun(int pages, const QString &path, int *linesOut)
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
inline double plainRun(int pages, int lines, const QString &path)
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

} // namespace zul::bench
