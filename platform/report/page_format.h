#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

class QPrinter;

namespace zul {

// The sheet of a print job: paper, orientation and the printer's unprintable
// border on each side (inches, zero where there is no printer).
struct PageFormat
{
    QPageSize paper{QPageSize::Letter};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF wastes;

    // The sheet in inches, orientation applied.
    double width() const;
    double height() const;
    QSizeF size() const { return {width(), height()}; }

    // The unprintable border of a printer for this paper and orientation.
    static QMarginsF printerWastes(QPrinter &printer, const PageFormat &format);
};

} // namespace zul
