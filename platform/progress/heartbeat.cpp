/*
 * Repaints a window and runs its waiting events at a limited rate, timed by one clock that isDue
 * reads and beatNow restarts.
 */
#include "platform/progress/heartbeat.h"

#include <QCoreApplication>
#include <QWidget>

namespace progress {

Heartbeat::Heartbeat(Input input, int intervalMs)
    : m_input(input)
    , m_intervalMs(intervalMs)
{
}

void Heartbeat::beat(QWidget *window)
{
    if (isDue())
        beatNow(window);
}

bool Heartbeat::isDue() const
{
    // A timer that was never started is invalid, so the first beat is due at once.
    return !m_sinceBeat.isValid() || m_sinceBeat.elapsed() >= m_intervalMs;
}

void Heartbeat::beatNow(QWidget *window)
{
    // Restarted before the events run, so that a beat from one of their handlers is not due yet.
    m_sinceBeat.start();
    window->repaint();
    QCoreApplication::processEvents(m_input == Input::Take ? QEventLoop::AllEvents
                                                           : QEventLoop::ExcludeUserInputEvents);
}

} // namespace progress
