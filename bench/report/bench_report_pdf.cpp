// Writes a 500-page listing job to PDF through the report canvas and the same
// strings at the same places with plain QPdfWriter, in one run, and prints
// pages per second for both and their ratio.
//   bench_report_pdf [pages]

#include "bench/report/plain_listing_job.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace zul::bench;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    QTemporaryDir dir;
    int lines = 0;
    // A warm-up run of the whole job tells the number of lines and loads the
    // fonts before anything is timed.
    canvasRun(pages, dir.filePath(QStringLiteral("warm.pdf")), &lines);
    plainRun(1, lines / pages, dir.filePath(QStringLiteral("warm-plain.pdf")));

    // Best of three alternating runs: other work on the machine only ever
    // makes a run slower.
    double canvas = 1e9;
    double plain = 1e9;
    for (int run = 0; run < 3; ++run) {
        plain = std::min(plain, plainRun(pages, lines, dir.filePath(QStringLiteral("plain.pdf"))));
        canvas = std::min(canvas, canvasRun(pages, dir.filePath(QStringLiteral("canvas.pdf")), &lines));
    }
    std::printf("pages: %d, lines: %d\n", pages, lines);
    std::printf("report canvas: %.2f s, %.1f pages/s\n", canvas, pages / canvas);
    std::printf("plain QPdfWriter: %.2f s, %.1f pages/s\n", plain, pages / plain);
    std::printf("ratio canvas/plain: %.2fx (target within 1.5x)\n", canvas / plain);
    return canvas / plain <= 1.5 ? 0 : 1;
}
