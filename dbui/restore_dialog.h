#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace zul {

// "Database Restore - Select Backup File": a backup file name with a browse
// button; "&Restore" is enabled while the name is not empty.
class RestoreDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RestoreDialog(const QString &initialFile, QWidget *parent = nullptr);
    QString fileName() const;

private:
    void browse();

    QLineEdit *m_fileName;
    QPushButton *m_restore;
};

// Shows the dialog; the chosen file, or nothing when the user cancelled.
std::optional<QString> ChooseBackupFile(const QString &initialFile, QWidget *parent = nullptr);

} // namespace zul
