/*
 * Zips the data folder into one archive, started by a button, by Enter or by a timer in automatic
 * mode. The first show event loads the saved settings into the fields, and a change of a field
 * updates the archive path on the screen. A backup works out that same path again, lists the
 * folder, takes a snapshot of the entries and hands the snapshot to the zipper. Closing the window
 * writes the settings back and closes the log that the constructor opened. The flags m_shown and
 * m_closed keep the start and the end from running twice.
 */
#include "databackup/zul_backup_main.h"

#include "databackup/backup_destination.h"
#include "databackup/backup_settings.h"
#include "databackup/data_snapshot.h"
#include "foundation/application.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/file_safety.h"
#include "platform/zipper/zipper.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

namespace zul {

namespace {

const QString kCaption = QStringLiteral("ZUL Data Backup");
const QString kAutoFileName = QStringLiteral("ZUL Auto Backup");
const QString kProgressCaption = QStringLiteral("Compressing ZUL Database files");
constexpr int kAutoDelayMs = 500;

QString chooseFolderWithDialog(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Select the destination folder"), start);
}

} // namespace

bool IsAutoModeSwitch(const QStringList &arguments)
{
    // The test for an empty list comes first because front() must not be called on one. Only the
    // first argument counts: "/AUTO" gives true, but "x /auto" gives false.
    return !arguments.isEmpty() && arguments.front().toLower() == QStringLiteral("/auto");
}

std::optional<QStringList> ListFolderEntries(const QString &folder)
{
    const QFileInfo info(folder);
    // QDir::entryList returns an empty list for a folder it cannot read as well as for an empty
    // one, so these checks tell the two apart for the caller.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return std::nullopt;
    QStringList paths;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // Folder and name are joined as they are, so the folder must end in a separator: "data/" and
    // "a.db" give "data/a.db".
    for (const QString &name : names)
        paths << folder + name;
    return paths;
}

TfrmZulDataBackup::TfrmZulDataBackup(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(kBackupSettingsKey)
    , m_chooseFolder(chooseFolderWithDialog)
    , m_arguments(arguments)
    , m_sourceFolder(AppDataFolder())
{
    // FormCreate
    OpenLog();
    buildControls();
    // Taken once, so that the path on the screen and the archive's name keep the same date when
    // the window stays open past midnight.
    m_dateStamp = BackupDateStamp(Clock::today());
}

TfrmZulDataBackup::~TfrmZulDataBackup() = default;

void TfrmZulDataBackup::setFolderChooser(FolderChooser chooser)
{
    m_chooseFolder = std::move(chooser);
}

// Creates the controls first and connects their signals last, so the first values set here run
// none of the slots. Qt's parent objects own the controls, and the pointers kept in the window
// need no delete.
void TfrmZulDataBackup::buildControls()
{
    setObjectName(QStringLiteral("TfrmZulDataBackup"));
    setWindowTitle(kCaption);

    auto *central = new QWidget(this);
    auto *grid = new QGridLayout(central);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setColumnMinimumWidth(1, 360);

    const auto addLabel = [&](const QString &text, QWidget *buddy, int row) {
        auto *label = new QLabel(text, central);
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0);
    };

    editSourceFolder = new QLineEdit(central);
    editSourceFolder->setObjectName(QStringLiteral("editSourceFolder"));
    editSourceFolder->setReadOnly(true);
    addLabel(QStringLiteral("Source Folder"), editSourceFolder, 0);
    grid->addWidget(editSourceFolder, 0, 1, 1, 2);

    editDestFolder = new QLineEdit(central);
    editDestFolder->setObjectName(QStringLiteral("editDestFolder"));
    editDestFolder->setReadOnly(true);
    editDestFolderButton = new QToolButton(central);
    editDestFolderButton->setObjectName(QStringLiteral("editDestFolderButton"));
    editDestFolderButton->setText(QStringLiteral("..."));
    editDestFolderButton->setToolTip(QStringLiteral("Choose the destination folder"));
    editDestFolderButton->setFocusPolicy(Qt::StrongFocus);
    addLabel(QStringLiteral("Destination Folder"), editDestFolder, 1);
    auto *destRow = new QHBoxLayout;
    destRow->setSpacing(4);
    destRow->addWidget(editDestFolder, 1);
    destRow->addWidget(editDestFolderButton);
    grid->addLayout(destRow, 1, 1, 1, 2);

    editFileName = new QLineEdit(central);
    editFileName->setObjectName(QStringLiteral("editFileName"));
    chkAppendDate = new QCheckBox(QStringLiteral("Append date to file name"), central);
    chkAppendDate->setObjectName(QStringLiteral("chkAppendDate"));
    chkAppendDate->setChecked(false);
    addLabel(QStringLiteral("Backup file name"), editFileName, 2);
    grid->addWidget(editFileName, 2, 1);
    grid->addWidget(chkAppendDate, 2, 2);

    btnBackup = new QPushButton(QStringLiteral("&Backup"), central);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnBackup->setEnabled(false);
    btnBackup->setMinimumWidth(110);
    btnBackup->setDefault(true);
    grid->addWidget(btnBackup, 3, 1, 1, 2, Qt::AlignHCenter);

    editDestFile = new QLineEdit(central);
    editDestFile->setObjectName(QStringLiteral("editDestFile"));
    editDestFile->setReadOnly(true);
    addLabel(QStringLiteral("Destination File"), editDestFile, 4);
    grid->addWidget(editDestFile, 4, 1, 1, 2);
    setCentralWidget(central);

    noticePane = new QLabel(QStringLiteral("Backs up your Whistlebook data into a zip archive"), this);
    versionPane = new QLabel(QStringLiteral("V") + ProgramVersion(), this);
    statusBar()->addWidget(noticePane, 1);
    statusBar()->addPermanentWidget(versionPane);
    statusBar()->setSizeGripEnabled(false);

    setTabOrder(editDestFolderButton, editFileName);
    setTabOrder(editFileName, chkAppendDate);
    setTabOrder(chkAppendDate, btnBackup);

    Timer1.setInterval(kAutoDelayMs);
    connect(&Timer1, &QTimer::timeout, this, &TfrmZulDataBackup::Timer1Timer);
    connect(editDestFolderButton, &QToolButton::clicked, this, &TfrmZulDataBackup::editDestFolderButtonClick);
    connect(editDestFolder, &QLineEdit::textChanged, this, &TfrmZulDataBackup::editFileNameChange);
    connect(editFileName, &QLineEdit::textChanged, this, &TfrmZulDataBackup::editFileNameChange);
    connect(chkAppendDate, &QCheckBox::toggled, this, &TfrmZulDataBackup::chkAppendDateClick);
    connect(btnBackup, &QPushButton::clicked, this, &TfrmZulDataBackup::btnBackupClick);

    adjustSize();
    setFixedSize(sizeHint());
}

QString TfrmZulDataBackup::BuildDestinationFile() const
{
    return DestinationFileOf(editDestFolder->text(), editFileName->text(), chkAppendDate->isChecked(), m_dateStamp);
}

void TfrmZulDataBackup::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    // Set before FormShow, so that a show event arriving while it works does not start it again.
    m_shown = true;
    // rect() starts at 0, so its centre is half the window's size. On a screen 1920 pixels wide, a
    // window of 600 gets its left edge at 959 - 299 = 660.
    if (const QScreen *display = screen())
        move(display->availableGeometry().center() - rect().center());
    FormShow();
}

// Prepares the window in a fixed order: the settings come before the removal of partial archives,
// which looks in the destination folder just read, and before automatic mode, whose name and date
// choice replace the stored ones for this run.
void TfrmZulDataBackup::FormShow()
{
    m_autoMode = IsAutoModeSwitch(m_arguments);
    if (m_autoMode)
        WriteLog(QStringLiteral("AutoMode enabled"));

    ReadBackupSettings();
    QStringList abandoned = RemovePartialArchives(DestinationFolderOf(editDestFolder->text()));
    abandoned << dbengine::RemoveAbandonedWorkFolders();
    for (const QString &path : std::as_const(abandoned))
        WriteLog(QStringLiteral("Removed %1, left by a backup that did not finish").arg(path));

    WriteLog(QStringLiteral("Source Folder: %1").arg(m_sourceFolder));
    if (QFileInfo(m_sourceFolder).isDir()) {
        WriteLog(QStringLiteral("Sourdce folder exists"));
        editSourceFolder->setText(m_sourceFolder);
        btnBackup->setFocus();
        if (m_autoMode) {
            WriteLog(QStringLiteral("Enabling auto processing"));
            chkAppendDate->setChecked(true);
            editFileName->setText(kAutoFileName);
            // The backup runs on the user-interface thread, so it is left to the timer, and the
            // window can be painted first.
            Timer1.start();
        }
        return;
    }

    WriteLog(QStringLiteral("Source folder does not exist"));
    if (m_autoMode) {
        WriteLog(QStringLiteral("Exiting, nothing to do here"));
    } else {
        btnBackup->hide();
        Messages::error(QStringLiteral("Unable to backup data, source folder does not exist."));
    }
    closeSoon();
}

void TfrmZulDataBackup::ReadBackupSettings()
{
    WriteLog(QStringLiteral("Reading Configuration"));
    WriteLog(QStringLiteral("Default Destination Folder: %1").arg(DefaultDestinationFolder()));
    // The zul:: prefix is needed: inside the class the member of the same name hides the free
    // function. A setText that changes a field runs editFileNameChange, which keeps the button and
    // the path in step.
    const BackupSettings settings = zul::ReadBackupSettings(m_settings);
    editDestFolder->setText(settings.destinationFolder);
    WriteLog(QStringLiteral("Destination Folder: %1").arg(settings.destinationFolder));
    editFileName->setText(settings.fileName);
    WriteLog(QStringLiteral("Output File Name: %1").arg(settings.fileName));
    chkAppendDate->setChecked(settings.appendDate);
    WriteLog(settings.appendDate ? QStringLiteral("Append Date: Enabled") : QStringLiteral("Append Date: Disabled"));
}

void TfrmZulDataBackup::editDestFolderButtonClick()
{
    const QString chosen = m_chooseFolder(this, editDestFolder->text());
    if (!chosen.isEmpty())
        editDestFolder->setText(QDir::toNativeSeparators(chosen));
}

void TfrmZulDataBackup::editFileNameChange()
{
    btnBackup->setEnabled(!editFileName->text().trimmed().isEmpty()
                          && !editDestFolder->text().trimmed().isEmpty());
    chkAppendDateClick();
}

void TfrmZulDataBackup::chkAppendDateClick()
{
    editDestFile->setText(BuildDestinationFile());
}

void TfrmZulDataBackup::Timer1Timer()
{
    // QTimer repeats until stopped, and stopping it first keeps a second timeout from arriving
    // during the backup. click() does nothing on a disabled button, so without a destination
    // folder no automatic backup starts.
    Timer1.stop();
    btnBackup->click();
}

// Runs one backup from the values on the screen. The button is hidden meanwhile, which also stops
// Enter, as keyPressEvent asks whether it is visible. A listing, snapshot or zip that fails brings
// the button back for another try; success closes the window.
void TfrmZulDataBackup::btnBackupClick()
{
    WriteLog(QStringLiteral("Entering Backup routine"));
    if (btnBackup->hasFocus())
        editFileName->setFocus(); // rather than the next field, whose text the focus would select
    btnBackup->hide();

    const QString folder = DestinationFolderOf(editDestFolder->text());
    WriteLog(QStringLiteral("Destination folder: %1").arg(folder));
    if (!QFileInfo(folder).isDir()) {
        WriteLog(QStringLiteral("Destination folder does not exist"));
        if (!QDir().mkpath(folder)) {
            WriteLog(QStringLiteral("Unable to create destination folder"));
            Messages::error(QStringLiteral("Backup Cancelled, unable to create destination folder."));
            return;
        }
    }

    const QString archive = BuildDestinationFile();
    WriteLog(QStringLiteral("Destination File: %1").arg(archive));
    WriteLog(QStringLiteral("Source Folder: %1").arg(m_sourceFolder));

    const std::optional<QStringList> files = ListFolderEntries(m_sourceFolder);
    if (!files) {
        Messages::information(QStringLiteral("Unable to build file list (for some unknown reason)."));
        btnBackup->show();
    } else if (!files->isEmpty()) {
        // A consistent copy of each database file, even while a program writes it.
        std::optional<DataSnapshot> snapshot;
        QString failure;
        try {
            // The snapshot is built inside the try but declared outside it, because it must last
            // until ZipFiles has read the copies. A failure may come as an exception or through
            // error(); both end up in the same text, and then nothing is zipped.
            snapshot.emplace(*files);
            failure = snapshot->error().value_or(QString());
        } catch (const dbengine::EngineError &error) {
            failure = error.message();
        }
        if (!failure.isEmpty()) {
            Messages::error(failure);
            btnBackup->show();
        } else {
            WriteLog(QStringLiteral("Zipping files"));
            // The lock is held until this block is left, so it covers the whole write. A stale
            // time of 0 means that QLockFile never takes the lock for stale by its age, however
            // long the zipping lasts.
            QLockFile writing(ArchiveWriterLockPath());
            writing.setStaleLockTime(0);
            writing.lock();
            if (ZipFiles(kProgressCaption, snapshot->files(), archive)) {
                Messages::information(
                    QStringLiteral("ZUL database files successfully backed-up to %1").arg(folder));
                // close() leads to FormClose, which closes the log, so the function returns here
                // without writing its last log line.
                close();
                return;
            }
            WriteLog(QStringLiteral("Unable to zip files"));
            if (const QString reason = ZipFilesError(); !reason.isEmpty())
                Messages::error(reason);
            btnBackup->show();
        }
    }
    WriteLog(QStringLiteral("Leaving backup routine"));
}

void TfrmZulDataBackup::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter key of the number pad carries KeypadModifier, which is masked out here. Enter with
    // Ctrl, for example, goes on to the base class.
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    if (btnBackup->isVisible() && btnBackup->isEnabled())
        btnBackup->click();
    event->accept();
}

void TfrmZulDataBackup::closeSoon()
{
    // Queued rather than done at once, because FormShow still runs inside the show event; the
    // window closes when control is back in the event loop.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmZulDataBackup::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfrmZulDataBackup::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    WriteLog(QStringLiteral("Writing configuration to registry"));
    WriteBackupSetting(m_settings, kDestinationFolderValue, editDestFolder->text());
    // Automatic mode has put its own name and date choice into the fields; saving them would
    // overwrite the user's.
    if (!m_autoMode) {
        WriteBackupSetting(m_settings, kFileNameValue, editFileName->text());
        WriteBackupSetting(m_settings, kAppendDateValue, chkAppendDate->isChecked());
    }
    CloseLog();
}

} // namespace zul
