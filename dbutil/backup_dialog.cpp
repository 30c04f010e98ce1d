/*
 * Lets the user enter the target file, compression level and description of a backup, which the
 * caller reads through the getters after execute returns true. The dialog writes no backup itself.
 * The widgets hold the entered values between showings, and execute replaces just the file name.
 * ForceBackupExtension stands apart from the class so that callers can also apply it to names
 * typed by hand.
 */
#include "dbutil/backup_dialog.h"

#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/path_ops.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zul {

namespace {

constexpr int kDefaultCompression = 6;

} // namespace

// Only the last path part is changed, so dots in folder names survive: for "D:\v1.2\zul" the name
// is "zul", the first 11 - 3 = 8 characters "D:\v1.2\" are kept, and the result is
// "D:\v1.2\zul.bkp".
QString ForceBackupExtension(const QString &fileName)
{
    if (fileName.isEmpty())
        return fileName;
    const QString name = FileNameOf(fileName);
    return fileName.left(fileName.size() - name.size()) + FileNameWithoutExtension(name)
           + QStringLiteral(".bkp");
}

TfrmBackup::TfrmBackup(QWidget *parent)
    : QDialog(parent)
    , edtFileName(new QLineEdit(this))
    , spnCompression(new QSpinBox(this))
    , edtDescription(new QLineEdit(this))
    , btnBackup(new QPushButton(tr("&Backup"), this))
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(tr("Database Backup"));
    setMinimumWidth(520);

    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    auto *btnBrowse = new QToolButton(this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("..."));
    btnBrowse->setToolTip(tr("Choose the backup file"));
    connect(btnBrowse, &QToolButton::clicked, this, &TfrmBackup::btnBrowseClick);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edtFileName, 1);
    fileRow->addWidget(btnBrowse);

    spnCompression->setObjectName(QStringLiteral("spnCompression"));
    spnCompression->setRange(0, 9);
    spnCompression->setValue(kDefaultCompression);
    spnCompression->setToolTip(tr("0 stores the tables as they are, 9 compresses them most"));
    edtDescription->setObjectName(QStringLiteral("edtDescription"));

    auto *fileLabel = new QLabel(tr("Backup &File Name"), this);
    fileLabel->setBuddy(edtFileName);
    auto *form = new QFormLayout;
    form->addRow(fileLabel, fileRow);
    form->addRow(tr("&Compression Level"), spnCompression);
    form->addRow(tr("&Description"), edtDescription);

    auto *buttons = new QDialogButtonBox(this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    buttons->addButton(btnBackup, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    btnBackup->setDefault(true);
    // The name is still empty here; the text that execute sets fires textChanged, which enables
    // the button.
    btnBackup->setEnabled(false);
    connect(edtFileName, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnBackup->setEnabled(!text.isEmpty()); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(buttons);
    setFixedHeight(sizeHint().height());
}

QString TfrmBackup::DefaultFileName()
{
    // The folder and the name are joined without a separator, so AppDataFolder has to end with
    // one. Backups made on the same day get the same suggested name.
    return AppDataFolder() + QStringLiteral("ZUL_Backup_") + Clock::today().toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral(".bkp");
}

bool TfrmBackup::execute()
{
    // Overwrites whatever name was left from the last showing, including one that was cancelled.
    edtFileName->setText(QDir::toNativeSeparators(DefaultFileName()));
    edtFileName->setFocus();
    return exec() == QDialog::Accepted;
}

QString TfrmBackup::fileName() const
{
    return edtFileName->text();
}

int TfrmBackup::compressionLevel() const
{
    return spnCompression->value();
}

QString TfrmBackup::description() const
{
    return edtDescription->text();
}

void TfrmBackup::btnBrowseClick()
{
    QFileDialog chooser(this, tr("Backup File Name"), AppDataFolder(), tr("Backup Files (*.bkp)"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(QStringLiteral("bkp"));
    // The default suffix is added only to names without one, so "games.zip" would stay as it is;
    // ForceBackupExtension makes it "games.bkp".
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
        edtFileName->setText(ForceBackupExtension(QDir::toNativeSeparators(chooser.selectedFiles().constFirst())));
}

} // namespace zul
