#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace tablexfer {

// The small tool window shown while a file is imported or exported: the
// caption, a text line, a progress bar and a Cancel button.
class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    ProgressWindow(const QString &caption, int maximum);

    // Moves the bar and the text; repaints and takes the user's clicks a few
    // times a second, so that a long run stays responsive.
    void setProgress(int position, const QString &text);
    bool cancelRequested() const { return m_cancelled; }

private:
    QLabel *m_text;
    QProgressBar *m_bar;
    QElapsedTimer m_sinceRepaint;
    bool m_cancelled = false;
};

} // namespace tablexfer
