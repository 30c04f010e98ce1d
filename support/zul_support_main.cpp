/*
 * Builds and runs the main window, where the user writes a support request and sets how it is
 * mailed. The constructor only creates widgets; the first show event queues the real start, which
 * checks for another instance, opens the log and loads the settings. Sending copies the widgets
 * into a request for the mailer, which reports back through a callback whether Send may be used.
 * Two flags steer the life of the window: m_sending blocks a second send and closing, and
 * m_started tells the close handler whether there are settings to save and a log to close.
 */
#include "support/zul_support_main.h"

#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "foundation/path_ops.h"
#include "foundation/single_instance.h"
#include "support/address_check.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zul::support {

namespace {

const QString kProgramTitle = QStringLiteral("ZUL Support Utility");

// The lines of a text box as the user sees them; a final line break starts
// no further line.
QStringList linesOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    // "a\nb\n" splits into "a", "b" and an empty piece, which is dropped. Only one is removed, so
    // "a\n\n" keeps its blank line, and a lone "\n" gives one empty line rather than an empty
    // list.
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("%1 V%2").arg(kProgramTitle, ProgramVersion()));
    setMinimumSize(640, 480);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    pgcMain = new QTabWidget(central);
    auto *requestPage = new QWidget(pgcMain);
    auto *settingsPage = new QWidget(pgcMain);
    // The tabs must be built before the end of the constructor, which sets the focus to a field
    // created here. Widgets get a parent as they are made, so Qt deletes them with the window.
    buildRequestTab(requestPage);
    buildSettingsTab(settingsPage);
    pgcMain->addTab(requestPage, QStringLiteral("Support Request"));
    pgcMain->addTab(settingsPage, QStringLiteral("Email Settings"));
    layout->addWidget(pgcMain);

    auto *buttons = new QDialogButtonBox(central);
    btnSend = buttons->addButton(QStringLiteral("&Send"), QDialogButtonBox::AcceptRole);
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Stays off until an address that passes the check is in the field, either loaded at start-up
    // or typed.
    btnSend->setEnabled(false);
    connect(btnSend, &QPushButton::clicked, this, &TfrmMain::btnSendClick);
    // Cancel, Escape and the title bar all end in closeEvent, so they save the settings alike.
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(buttons);
    setCentralWidget(central);

    // The shortcut keeps working while Cancel is disabled; closeEvent is what refuses to close
    // during a send.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    statusBar()->showMessage(
        QStringLiteral("Nothing is sent until you press Send. Your request goes to %1.").arg(m_mailer.options().recipient));
    statusBar()->setSizeGripEnabled(true);

    resize(680, 520);
    // Centres the window in the area free of panels, using the size set just above: 680 x 520 in
    // 1920 x 1040 lands at 620, 260. Without a screen the placement is left to the system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    edtSenderAddress->setFocus();
}

void TfrmMain::buildRequestTab(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *senderLabel = new QLabel(QStringLiteral("Sender &Email Address"), page);
    edtSenderAddress = new QLineEdit(page);
    edtSenderAddress->setObjectName(QStringLiteral("edtSenderAddress"));
    edtSenderAddress->setToolTip(QStringLiteral("Enter your primary email address."));
    senderLabel->setBuddy(edtSenderAddress);
    // The slot uses btnSend, which the constructor creates only after this tab. That works because
    // nothing changes the text before then; filling in an address here would reach the button too
    // early.
    connect(edtSenderAddress, &QLineEdit::textChanged, this, &TfrmMain::UpdateSendButton);

    auto *descriptionLabel = new QLabel(QStringLiteral("&Problem Description"), page);
    memDescription = new QPlainTextEdit(page);
    memDescription->setObjectName(QStringLiteral("memDescription"));
    memDescription->setToolTip(
        QStringLiteral("Describe in detail any problem or problems you are having with the program."));
    // Tab leaves the box instead of typing a tab character, so the keyboard can reach the check
    // boxes below.
    memDescription->setTabChangesFocus(true);
    descriptionLabel->setBuddy(memDescription);

    chkAttachLogs = new QCheckBox(QStringLiteral("&Attach log files to message"), page);
    chkAttachLogs->setObjectName(QStringLiteral("chkAttachLogs"));
    // Logs and system information start ticked and the database unticked. LoadSettings doesn't
    // touch these three boxes, so each start of the program returns to these choices.
    chkAttachLogs->setChecked(true);
    chkIncludeSystemInfo = new QCheckBox(QStringLiteral("Include System &Information with message"), page);
    chkIncludeSystemInfo->setObjectName(QStringLiteral("chkIncludeSystemInfo"));
    chkIncludeSystemInfo->setChecked(true);
    chkAttachDatabase = new QCheckBox(QStringLiteral("Attach current user's database files to message"), page);
    chkAttachDatabase->setObjectName(QStringLiteral("chkAttachDatabase"));

    layout->addWidget(senderLabel);
    layout->addWidget(edtSenderAddress);
    layout->addWidget(descriptionLabel);
    // The stretch factor gives the description box the extra height when the window grows.
    layout->addWidget(memDescription, 1);
    layout->addWidget(chkAttachLogs);
    layout->addWidget(chkIncludeSystemInfo);
    layout->addWidget(chkAttachDatabase);
}

void TfrmMain::buildSettingsTab(QWidget *page)
{
    auto *layout = new QFormLayout(page);
    chkUseMailServer = new QCheckBox(QStringLiteral("&Use my internet mail server"), page);
    chkUseMailServer->setObjectName(QStringLiteral("chkUseMailServer"));
    chkUseMailServer->setToolTip(
        QStringLiteral("Send through your own mail server instead of delivering directly to the support mailbox."));
    lblMailServer = new QLabel(QStringLiteral("&Mail Server"), page);
    edtMailServer = new QLineEdit(page);
    edtMailServer->setObjectName(QStringLiteral("edtMailServer"));
    // The port named here repeats the default in DeliveryOptions::defaultServerPort; change both
    // together.
    edtMailServer->setToolTip(QStringLiteral("Host name of your mail server, optionally followed by \":\" and the "
                                             "port (587 when none is given)."));
    lblMailServer->setBuddy(edtMailServer);
    chkRequiresAuthentication = new QCheckBox(QStringLiteral("Server &requires authentication"), page);
    chkRequiresAuthentication->setObjectName(QStringLiteral("chkRequiresAuthentication"));
    lblUserName = new QLabel(QStringLiteral("User &Name"), page);
    edtUserName = new QLineEdit(page);
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    lblUserName->setBuddy(edtUserName);
    lblPassword = new QLabel(QStringLiteral("Pass&word"), page);
    edtPassword = new QLineEdit(page);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setToolTip(QStringLiteral("Kept in the system's credential store, never in a settings file; "
                                           "sent only over an encrypted connection."));
    lblPassword->setBuddy(edtPassword);

    layout->addRow(chkUseMailServer);
    layout->addRow(lblMailServer, edtMailServer);
    layout->addRow(chkRequiresAuthentication);
    layout->addRow(lblUserName, edtUserName);
    layout->addRow(lblPassword, edtPassword);

    auto *note = new QLabel(QStringLiteral("Without your own mail server the request goes straight to the mail "
                                           "server of the support mailbox. Your own server is reached over an "
                                           "encrypted connection whenever it offers one; a password is only "
                                           "ever sent encrypted."),
                            page);
    note->setWordWrap(true);
    note->setContentsMargins(0, 12, 0, 0);
    layout->addRow(note);

    connect(chkUseMailServer, &QCheckBox::toggled, this, &TfrmMain::ApplyEnabling);
    connect(chkRequiresAuthentication, &QCheckBox::toggled, this, &TfrmMain::ApplyEnabling);
    // Both boxes start unticked and have emitted no signal yet, so the dependent fields must be
    // disabled by this direct call.
    ApplyEnabling();
}

// Show events can come more than once, for instance when a minimised window is restored. The flag
// lets only the first one queue the start-up, so the log is not opened and the settings are not
// loaded again over the user's edits.
void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_startRequested)
        return;
    m_startRequested = true;
    // Once the window is on the screen, so a message of the start-up shows above it.
    QTimer::singleShot(0, this, &TfrmMain::FormFirstActivate);
}

void TfrmMain::FormFirstActivate()
{
    // Must come before the log and the settings. A second instance warns without logging and
    // closes with m_started still false, so closeEvent neither writes its empty fields over the
    // saved settings nor closes a log it never opened.
    if (!IsFirstInstance()) {
        Messages::showUnlogged(MessageKind::Warning,
                               QStringLiteral("Another copy of this program is already running. Closing second "
                                              "instance."));
        close();
        return;
    }
    OpenLog();
    WriteStartupHeader();
    WriteLog(QStringLiteral("Program Activity"), false, true);
    LoadSettings();
    // Set last: from here on the fields hold the loaded settings, and closing may write them back.
    m_started = true;
}

void TfrmMain::WriteStartupHeader()
{
    WriteLog(QStringLiteral("%1 Version %2").arg(kProgramTitle, ProgramVersion()), false);
    WriteLogBlank();
    WriteLog(QStringLiteral("File/Folder Information"), false, true);
    WriteLog(QStringLiteral("Program Folder: %1").arg(ProgramFolder()), false);
    WriteLog(QStringLiteral("Temp folder: %1").arg(TempFolder()), false);
    // The root folder below is formed by plain joining, so this path has to end in a separator:
    // "/home/u/Documents/" gives "/home/u/Documents/ZUL/".
    const QString documents =
        AddTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    WriteLog(QStringLiteral("My Documents Folder: %1").arg(documents), false);
    WriteLog(QStringLiteral("Root Folder: %1%2%3").arg(documents, QStringLiteral("ZUL"), NativeSeparator()), false);
    WriteLog(QStringLiteral("Log File: %1").arg(LogFilePath()), false);
    WriteLogBlank();

    // The first argument is the program itself and is left out. Started with "-a b", the log shows
    // a count of 2, then Param(1): -a and Param(2): b; with no arguments the whole section is
    // omitted.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty()) {
        WriteLog(QStringLiteral("Command Line Information"), false, true);
        WriteLog(QStringLiteral("Cmd line parameters: %1").arg(arguments.size()), false);
        // The number is filled in first and the argument last, so a percent sign followed by
        // digits inside an argument is not taken for a placeholder.
        for (qsizetype i = 0; i < arguments.size(); ++i)
            WriteLog(QStringLiteral("Param(%1): %2").arg(i + 1).arg(arguments.at(i)), false);
        WriteLogBlank();
    }
}

// Fills the widgets from the stored settings, then logs what the widgets now hold. For the
// password a fixed text is logged in place of the value.
void TfrmMain::LoadSettings()
{
    const MailSettings settings = LoadMailSettings();
    edtSenderAddress->setText(settings.senderAddress);
    chkUseMailServer->setChecked(settings.useMailServer);
    chkRequiresAuthentication->setChecked(settings.requiresAuthentication);
    edtMailServer->setText(settings.mailServer);
    edtUserName->setText(settings.userName);
    edtPassword->setText(settings.password);

    WriteLog(QStringLiteral("Email Sender: %1").arg(edtSenderAddress->text()));
    WriteLogFlag(QStringLiteral("Use Mail Server"), chkUseMailServer->isChecked());
    WriteLog(QStringLiteral("Email Server: %1").arg(edtMailServer->text()));
    WriteLogFlag(QStringLiteral("Server Requires Authentication"), chkRequiresAuthentication->isChecked());
    WriteLog(QStringLiteral("Email User: %1").arg(edtUserName->text()));
    WriteLog(QStringLiteral("Email Password: Encrypted and omitted for security reasons"));

    // Setting a widget to the value it already has emits no change signal. These calls bring the
    // enabling and the Send button up to date even when the stored settings equal the initial
    // ones.
    ApplyEnabling();
    UpdateSendButton();
}

MailSettings TfrmMain::currentSettings() const
{
    // Filled by position, so the order must match the fields of MailSettings. Swapping two strings
    // or the two flags would still compile and save values under the wrong setting.
    return {edtSenderAddress->text(), chkUseMailServer->isChecked(), chkRequiresAuthentication->isChecked(),
            edtMailServer->text(),    edtUserName->text(),          edtPassword->text()};
}

// Copies the widgets into plain values, so edits made after Send don't alter the message under
// way. Fields that are disabled are copied too; the mailer looks at server and credentials only
// when their flags are set.
SupportRequest TfrmMain::request() const
{
    SupportRequest request;
    request.senderAddress = edtSenderAddress->text();
    request.useMailServer = chkUseMailServer->isChecked();
    request.requiresAuthentication = chkRequiresAuthentication->isChecked();
    request.mailServer = edtMailServer->text();
    request.userName = edtUserName->text();
    request.password = edtPassword->text();
    request.includeSystemInformation = chkIncludeSystemInfo->isChecked();
    request.descriptionLines = linesOf(memDescription->toPlainText());
    request.attachLogs = chkAttachLogs->isChecked();
    request.attachDatabase = chkAttachDatabase->isChecked();
    return request;
}

void TfrmMain::ApplyEnabling()
{
    const bool ownServer = chkUseMailServer->isChecked();
    // Credentials need both ticks. With authentication ticked but the own server unticked, the
    // name and password fields are disabled while the tick and the texts are kept for later.
    const bool credentials = ownServer && chkRequiresAuthentication->isChecked();
    lblMailServer->setEnabled(ownServer);
    edtMailServer->setEnabled(ownServer);
    chkRequiresAuthentication->setEnabled(ownServer);
    lblUserName->setEnabled(credentials);
    edtUserName->setEnabled(credentials);
    lblPassword->setEnabled(credentials);
    edtPassword->setEnabled(credentials);
}

void TfrmMain::UpdateSendButton()
{
    const QString address = edtSenderAddress->text();
    // The m_sending test matters because this runs on every change of the address: without it, an
    // edit during a send would enable the button again.
    btnSend->setEnabled(!m_sending && !address.isEmpty() && IsValidEmailAddress(address));
}

void TfrmMain::setSending(bool sending)
{
    m_sending = sending;
    btnSend->setEnabled(!sending);
    btnCancel->setEnabled(!sending);
}

void TfrmMain::btnSendClick()
{
    // Guards against a second attempt should a click arrive while the first is still running.
    if (m_sending)
        return;
    // The mailer speaks of Send being enabled and the window of sending, hence the negation. By
    // the time send() returns, its guard has already called setSending(false), so close() is not
    // refused. After a failure the window stays open with everything the user typed.
    if (m_mailer.send(request(), [this](bool enabled) { setSending(!enabled); }))
        close();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // The running attempt still calls back into this window, so it must not go away before the
    // attempt ends.
    if (m_sending) {
        event->ignore();
        return;
    }
    // Runs only after a completed start-up, and clearing the flag keeps a further close event from
    // saving and closing the log twice. Changed settings are kept even when the user leaves
    // through Cancel.
    if (m_started) {
        SaveMailSettings(currentSettings());
        CloseLog();
        m_started = false;
    }
    QMainWindow::closeEvent(event);
}

} // namespace zul::support
