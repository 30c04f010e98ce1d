#pragma once

#include "foundation/settings_key.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zul {

// True when the first argument is "/auto" in any letter case.
bool IsAutoModeSwitch(const QStringList &arguments);

// The entries of a folder as full paths (files, hidden files and subfolders
// by name); nothing when the folder cannot be listed.
std::optional<QStringList> ListFolderEntries(const QString &folder);

// The data backup tool's only window: it zips every entry of the data folder
// into an archive in a folder of the user's choice, by hand or, with "/auto"
// as the first argument, on its own half a second after it shows.
class TfrmZulDataBackup : public QMainWindow
{
    Q_OBJECT
public:
    // Picks a folder, starting at the given one; empty when the user cancels.
    using FolderChooser = std::function<QString(QWidget *parent, const QString &start)>;

    // arguments: the command-line arguments after the program name.
    explicit TfrmZulDataBackup(const QStringList &arguments, QWidget *parent = nullptr);
    ~TfrmZulDataBackup() override;

    void setFolderChooser(FolderChooser chooser);

    bool autoMode() const { return m_autoMode; }
    QString dateStamp() const { return m_dateStamp; }
    // The archive path for the folder, name and date choice on the screen.
    QString BuildDestinationFile() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Enter anywhere in the window presses "&Backup", the default button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void FormShow();
    void FormClose();
    void ReadBackupSettings();
    void editDestFolderButtonClick();
    void editFileNameChange();
    void chkAppendDateClick();
    void Timer1Timer();
    void btnBackupClick();
    void closeSoon();

    QLineEdit *editSourceFolder = nullptr;
    QLineEdit *editDestFolder = nullptr;
    QToolButton *editDestFolderButton = nullptr;
    QLineEdit *editFileName = nullptr;
    QCheckBox *chkAppendDate = nullptr;
    QPushButton *btnBackup = nullptr;
    QLineEdit *editDestFile = nullptr;
    QLabel *noticePane = nullptr;
    QLabel *versionPane = nullptr;
    QTimer Timer1;

    SettingsKey m_settings;
    FolderChooser m_chooseFolder;
    QStringList m_arguments;
    QString m_sourceFolder;
    QString m_dateStamp;
    bool m_autoMode = false;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace zul
