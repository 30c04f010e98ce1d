#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QStatusBar;

namespace zul {

// The start window: a small white window without system buttons, centred,
// with the logo, the one-line status and a status bar. Once it shows it
// makes the first checks (sleep mode, another copy, the main program
// running), opens the log and starts a one-shot timer whose handler runs the
// start sequence, launches the main program and closes the window.
class TfrmZULStart : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmZULStart(QWidget *parent = nullptr);
    ~TfrmZULStart() override;

    QString statusText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormActivate();
    void tmrStartTimer();
    void setStatus(const QString &text);
    // Closes the window, which ends the program.
    void finish();

    QString m_programVersion;
    QLabel *imgLogo;
    QLabel *lblStatus;
    QStatusBar *StatusBar;
    QTimer tmrStart;
    bool m_activated = false;
    bool m_finished = false;
};

} // namespace zul
