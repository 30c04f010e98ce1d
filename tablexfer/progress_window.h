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
    // The text line shows textPattern with a number for its "%1".
    ProgressWindow(const QString &caption, int maximum, const QString &textPattern);

    // Moves the bar and the text; repaints and takes the user's clicks a few
    // times a second, so that a long run stays responsive and a fast one is
    // not slowed down by its window.
    void setProgress(int position, int number);
    bool cancelRequested() const { return m_cancelled; }

private:
    QString m_textPattern;
    QLabel *m_text;
    QProgressBar *m_bar;
    QElapsedTimer m_sinceRepaint;
    bool m_cancelled = false;
};

} // namespace tablexfer
