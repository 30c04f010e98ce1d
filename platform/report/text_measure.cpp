#include "platform/report/text_measure.h"

#include <QImage>

namespace zul {

namespace {

constexpr double MeasureDpi = 1200.0;

const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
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
    , m_ascent(m_metrics.ascent() / MeasureDpi)
    , m_descent(m_metrics.descent() / MeasureDpi)
    , m_lineSpacing(m_metrics.lineSpacing() / MeasureDpi)
{
}

double TextMeasure::width(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) / MeasureDpi;
}

} // namespace zul
