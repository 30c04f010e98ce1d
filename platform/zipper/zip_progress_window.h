#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zipper_detail {

// The small window shown while an archive is written: the caller's caption,
// the archive's name, a progress bar and Cancel. It blocks the program's
// other windows; Cancel, Escape and closing the window all ask to stop.
class ZipProgressWindow : public QDialog
{
    Q_OBJECT
public:
    ZipProgressWindow(const QString &caption, const QString &archiveName);

    // Shows the window and paints it before the work starts.
    void present();
    // fraction runs from 0 to 1.
    void setProgress(double fraction);
    bool isCancelled() const { return m_cancelled; }
    // Lets the window repaint and answer its Cancel button; cheap enough to
    // call as often as the work likes.
    void keepResponsive();

    void reject() override;

private:
    QLabel *m_status;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QElapsedTimer m_sinceEvents;
    bool m_cancelled = false;
};

} // namespace zipper_detail
