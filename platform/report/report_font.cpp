#include "platform/report/report_document.h"

namespace zul {

QFont ReportFont::toQFont() const
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // Outlines without hinting: a text is as wide on the screen, the printer
    // and in a PDF as it was measured to be.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

} // namespace zul
