#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace zul {

// Keeps a window alive while a long operation runs on the user-interface
// thread: repaints it and lets queued work (painting, timers) run, at most
// every few hundredths of a second. The user's input waits until the
// operation ends.
class UiHeartbeat
{
public:
    void beat(QWidget *window);

private:
    QElapsedTimer m_sinceBeat;
};

// A window that reports a long operation line by line: a read-only text
// area, a progress bar below it (hidden unless asked for) and a "&Close"
// button that stays disabled while the operation runs. Shown without being
// modal; every line shown is also logged.
class ProgressWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ProgressWindow(const QString &title, QWidget *parent = nullptr);

    // Appends a line; the window repaints at once, at most every few
    // hundredths of a second.
    void showMessage(const QString &text);
    void setPartsCount(int parts);
    void setPartsComplete(int parts);
    void setProgressVisible(bool visible);

private:
    QPlainTextEdit *m_text;
    QWidget *m_progressPanel;
    QProgressBar *m_progress;
    QPushButton *m_close;
    UiHeartbeat m_heartbeat;
};

} // namespace zul
