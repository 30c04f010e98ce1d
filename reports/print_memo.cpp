#include "reports/print_memo.h"

#include "foundation/db_log.h"
#include "platform/report/report_canvas.h"
#include "reports/report_framework.h"

#include <algorithm>
#include <exception>

namespace zul {

namespace {

// Lines kept free at the bottom of every page.
constexpr int ReservedLines = 2;
// A memo that would start with fewer lines than this on the page starts on the next.
constexpr int MinimumStartLines = 4;

void printWrapped(ReportCanvas &canvas, const PrintArea &area, const QString &text, const QString &caption,
                  double xStart, bool showCaption, bool boldCaption)
{
    const int wrapped = canvas.loadMemo(text, xStart, area.right);
    const int room = canvas.linesLeft() - ReservedLines;
    if (room < wrapped && room < MinimumStartLines)
        canvas.newPage();
    if (wrapped == 0)
        return;
    if (showCaption) {
        if (boldCaption)
            canvas.setBold(true);
        canvas.printLeft(caption, area.left);
        if (boldCaption)
            canvas.setBold(false);
    }
    while (canvas.memoLines() > 0) {
        // At least one line per page, so that a page too short for the
        // reserved lines cannot hold the text back for ever.
        canvas.printMemo(std::max(1, std::min(canvas.memoLines(), canvas.linesLeft() - ReservedLines)));
        if (canvas.memoLines() > 0 && canvas.linesLeft() <= ReservedLines)
            canvas.newPage();
    }
}

} // namespace

void PrintMemoField(ReportCanvas &canvas, const PrintArea &area, const QString &text, const QString &caption,
                    double xStart, bool showCaption, bool boldCaption)
{
    try {
        printWrapped(canvas, area, text, caption, xStart, showCaption, boldCaption);
    } catch (const std::exception &error) {
        WriteLog(QStringLiteral("Unable to retrieve %1 field value.\n\nException: %2")
                     .arg(caption, QString::fromLocal8Bit(error.what())));
    }
}

} // namespace zul
