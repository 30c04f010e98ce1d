#pragma once

#include <QElapsedTimer>

class QWidget;

namespace progress {

// Keeps a window alive while a long operation runs on the user-interface
// thread: repaints it and lets queued work (painting, timers) run, at most
// once an interval. The user's input waits until the operation ends,
// unless the window takes it (a Cancel button).
class Heartbeat
{
public:
    enum class Input { Wait, Take };
    explicit Heartbeat(Input input = Input::Wait, int intervalMs = 40);

    // Beats when the interval has passed since the last beat.
    void beat(QWidget *window);
    // True when the interval has passed since the last beat.
    bool isDue() const;
    // Beats now.
    void beatNow(QWidget *window);

private:
    Input m_input;
    int m_intervalMs;
    QElapsedTimer m_sinceBeat;
};

} // namespace progress
