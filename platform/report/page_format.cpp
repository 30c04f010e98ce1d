/*
 * Gives a sheet's width and height in inches and a printer's unprintable border. Landscape swaps
 * the paper's sides: Letter becomes 11 by 8.5.
 */
#include "platform/report/page_format.h"

#include <QPrinter>

namespace zul {

double PageFormat::width() const
{
    const QSizeF sheet = paper.size(QPageSize::Inch);
    return orientation == QPageLayout::Landscape ? sheet.height() : sheet.width();
}

double PageFormat::height() const
{
    const QSizeF sheet = paper.size(QPageSize::Inch);
    return orientation == QPageLayout::Landscape ? sheet.width() : sheet.height();
}

QMarginsF PageFormat::printerWastes(QPrinter &printer, const PageFormat &format)
{
    // The border depends on the layout, so the caller's printer is changed first.
    printer.setPageLayout(QPageLayout(format.paper, format.orientation, QMarginsF(),
                                      QPageLayout::Inch));
    return printer.pageLayout().minimumMargins();
}

} // namespace zul
