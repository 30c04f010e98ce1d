/*
 * Measures text in inches on a fixed high-resolution image, so that the layout of a report does
 * not depend on the resolution of the screen or printer in use.
 */
#include "platform/report/text_measure.h"

#include <QImage>

namespace zul {

namespace {

constexpr double MeasureDpi = 1200.0;

const QImage &measureDevice()
{
    // Created on the first call and then shared. One pixel is enough, since nothing is drawn and
    // only the resolution counts.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Qt takes the resolution per metre: 1200 / 0.0254 rounds to 47244.
        const int dotsPerMeter = qRound(MeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

TextMeasure::TextMeasure(const ReportFont &font)
    : m_metrics(font.toQFont(), &measureDevice())
{
}

double TextMeasure::width(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) / MeasureDpi;
}

double TextMeasure::ascent() const
{
    return m_metrics.ascent() / MeasureDpi;
}

double TextMeasure::descent() const
{
    return m_metrics.descent() / MeasureDpi;
}

double TextMeasure::lineSpacing() const
{
    return m_metrics.lineSpacing() / MeasureDpi;
}

} // namespace zul
