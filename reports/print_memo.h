#pragma once

#include <QString>

namespace zul {

class ReportCanvas;
struct PrintArea;

// Prints a caption at L and a text wrapped between xStart and R, starting on
// the caption's line. An empty text prints nothing, not even the caption; a
// text longer than the page continues on the next pages at xStart without
// the caption. A failure is logged and the report goes on.
void PrintMemoField(ReportCanvas &canvas, const PrintArea &area, const QString &text, const QString &caption,
                    double xStart, bool showCaption, bool boldCaption);

} // namespace zul
