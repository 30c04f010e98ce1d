#pragma once

#include "platform/progress/heartbeat.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace progress {

// The small window shown while a long operation runs that the user may
// stop: the caption, an optional bold heading, a text line, a progress bar
// and Cancel. It blocks the program's other windows; Cancel, Escape and
// closing the window all ask to stop (the text then reads "Cancelling...").
class ProgressWindow : public QDialog
{
    Q_OBJECT

public:
    // The bar runs from 0 to maximum.
    ProgressWindow(const QString &caption, int maximum);

    void setHeading(const QString &heading);
    void setText(const QString &text);
    // A text line whose "%1" setProgress fills in with the number it is given.
    void setNumberedText(const QString &pattern);
    // Shows the window and paints it before the work starts.
    void present();
    // Moves the bar (and the number of the text line); repaints and takes
    // the user's clicks ten times a second, so that a long run stays
    // responsive and a fast one is not slowed down by its window (the text
    // is built only then). Cheap enough to call for every step.
    void setProgress(int position, qint64 number = 0);
    // Lets the window repaint and answer its Cancel button, as setProgress.
    void keepResponsive();
    bool isCancelled() const { return m_cancelled; }

    void reject() override;

private:
    QString m_pattern;
    QLabel *m_heading;
    QLabel *m_line;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    Heartbeat m_heartbeat{Heartbeat::Input::Take, 100};
    bool m_cancelled = false;
};

} // namespace progress
