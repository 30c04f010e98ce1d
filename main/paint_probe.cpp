#include "main/paint_probe.h"

#include <QDateTime>
#include <QFile>

namespace zul {

PaintProbe::PaintProbe()
    : m_file(qEnvironmentVariable("ZUL_PAINT_PROBE"))
{
}

void PaintProbe::painted()
{
    if (m_file.isEmpty())
        return;
    QFile file(m_file);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n');
    m_file.clear();
}

} // namespace zul
