#include "platform/progress/heartbeat.h"

#include <QCoreApplication>
#include <QWidget>

namespace progress {

namespace {

constexpr qint64 kBeatInterval = 40; // milliseconds

} // namespace

Heartbeat::Heartbeat(Input input)
    : m_input(input)
{
}

void Heartbeat::beat(QWidget *window)
{
    if (isDue())
        beatNow(window);
}

bool Heartbeat::isDue() const
{
    return !m_sinceBeat.isValid() || m_sinceBeat.elapsed() >= kBeatInterval;
}

void Heartbeat::beatNow(QWidget *window)
{
    m_sinceBeat.start();
    window->repaint();
    QCoreApplication::processEvents(m_input == Input::Take ? QEventLoop::AllEvents
                                                           : QEventLoop::ExcludeUserInputEvents);
}

} // namespace progress
