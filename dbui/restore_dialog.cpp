/*
 * Asks for the backup file to restore from, typed in a field or picked with a file chooser, and
 * hands the name back without restoring anything itself. The field's text is the only state:
 * browsing writes into it, each change to it switches the Restore button, and the result is read
 * from it after the dialog is accepted.
 */
#include "dbui/restore_dialog.h"

#include "foundation/common_vars.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zul {

RestoreDialog::RestoreDialog(const QString &initialFile, QWidget *parent)
    : QDialog(parent)
    , m_fileName(new QLineEdit(initialFile, this))
    , m_restore(new QPushButton(tr("&Restore"), this))
{
    setWindowTitle(tr("Database Restore - Select Backup File"));
    setMinimumWidth(520);

    auto *label = new QLabel(tr("Backup File Name"), this);
    label->setBuddy(m_fileName);
    auto *browseButton = new QToolButton(this);
    browseButton->setText(QStringLiteral("..."));
    browseButton->setToolTip(tr("Select Backup to Restore"));
    connect(browseButton, &QToolButton::clicked, this, &RestoreDialog::browse);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(browseButton);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_restore, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_restore->setDefault(true);
    // The field got its text in the constructor, before the connection below exists, so no signal
    // reports it and the first state must be set by hand.
    m_restore->setEnabled(!initialFile.isEmpty());
    connect(m_fileName, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_restore->setEnabled(!text.isEmpty()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(fileRow);
    layout->addStretch();
    layout->addWidget(buttons);
    // Must come after the rows are added, since the size hint is computed from them; the width
    // stays adjustable.
    setFixedHeight(sizeHint().height());
}

QString RestoreDialog::fileName() const
{
    return m_fileName->text();
}

void RestoreDialog::browse()
{
    QFileDialog chooser(this, tr("Select Backup to Restore"), AppDataFolder(),
                        tr("Backup Files (*.bkp)"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setDefaultSuffix(QStringLiteral("bkp"));
    // Cancelling the chooser leaves the earlier name in place. Setting a different name emits
    // textChanged, which also enables Restore.
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
        m_fileName->setText(QDir::toNativeSeparators(chooser.selectedFiles().constFirst()));
}

std::optional<QString> ChooseBackupFile(const QString &initialFile, QWidget *parent)
{
    // With no parent given and no active window, the parent is null and the dialog opens as a
    // window of its own.
    RestoreDialog dialog(initialFile, parent ? parent : QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return InAppDataFolder(dialog.fileName());
}

} // namespace zul
