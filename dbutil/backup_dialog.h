#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace zul {

// The name with its extension replaced by ".bkp" (".bkp" appended when the
// file name has no dot); an empty name stays empty.
QString ForceBackupExtension(const QString &fileName);

// "Database Backup": the file a backup goes to, its compression level and
// its description. The dialog lives as long as its owner, so the
// description and the level keep what was last entered; every showing
// starts from a new default file name. "&Backup" is enabled while the file
// name is not empty.
class TfrmBackup : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBackup(QWidget *parent = nullptr);

    // The data folder followed by "ZUL_Backup_", today as yyyymmdd and ".bkp".
    static QString DefaultFileName();

    // Shows the dialog with the default file name; true when it ends with
    // "&Backup".
    bool execute();

    QString fileName() const;
    int compressionLevel() const;
    QString description() const;

private:
    void btnBrowseClick();

    QLineEdit *edtFileName;
    QSpinBox *spnCompression;
    QLineEdit *edtDescription;
    QPushButton *btnBackup;
};

} // namespace zul
