#pragma once

#include "platform/report/report_document.h"

#include <QFontMetricsF>

namespace zul {

// Measures report text in inches with the real font at the resolution of the
// PDF output.
class TextMeasure
{
public:
    explicit TextMeasure(const ReportFont &font);

    double width(const QString &text) const;
    double ascent() const;
    double descent() const;
    // Distance from one baseline to the next.
    double lineSpacing() const;

private:
    QFontMetricsF m_metrics;
};

} // namespace zul
