#pragma once

#include "support/mail_settings.h"
#include "support/support_mailer.h"

#include <QMainWindow>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zul::support {

// The support tool's window: the request on one tab, the mail settings on
// the other, "Send" and "Cancel" below. On its first showing it checks for a
// running copy, opens the log and loads the settings; closing it saves the
// settings and closes the log.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);

    // How requests travel (tests point them at their own servers).
    void setDeliveryOptions(DeliveryOptions options) { m_mailer.setOptions(std::move(options)); }

    // True once the start-up steps ran in this copy.
    bool isStarted() const { return m_started; }

    // The window's state as a request.
    SupportRequest request() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildRequestTab(QWidget *page);
    void buildSettingsTab(QWidget *page);

    void FormFirstActivate();
    void WriteStartupHeader();
    void LoadSettings();
    MailSettings currentSettings() const;

    void ApplyEnabling();
    void UpdateSendButton();
    void setSending(bool sending);

    void btnSendClick();

    QTabWidget *pgcMain = nullptr;
    QLineEdit *edtSenderAddress = nullptr;
    QPlainTextEdit *memDescription = nullptr;
    QCheckBox *chkAttachLogs = nullptr;
    QCheckBox *chkIncludeSystemInfo = nullptr;
    QCheckBox *chkAttachDatabase = nullptr;
    QCheckBox *chkUseMailServer = nullptr;
    QLabel *lblMailServer = nullptr;
    QLineEdit *edtMailServer = nullptr;
    QCheckBox *chkRequiresAuthentication = nullptr;
    QLabel *lblUserName = nullptr;
    QLineEdit *edtUserName = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *edtPassword = nullptr;
    QPushButton *btnSend = nullptr;
    QPushButton *btnCancel = nullptr;

    SupportMailer m_mailer;
    bool m_startRequested = false;
    bool m_started = false;
    bool m_sending = false;
};

} // namespace zul::support
