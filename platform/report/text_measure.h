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
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    // Distance from one baseline to the next.
    double lineSpacing() const { return m_lineSpacing; }

private:
    QFontMetricsF m_metrics;
    double m_ascent;
    double m_descent;
    double m_lineSpacing;
};

} // namespace zul
