/*
 * Asks for the name of a new sport and hands it back as typed; it stores nothing itself. The
 * caller reads sportName() after the dialog is accepted.
 */
#include "main/editors/zul_sport_new.h"

#include "main/zul_datamodule.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zul {

TfrmNewSport::TfrmNewSport(QWidget *parent)
    : QDialog(parent)
    , edtName(new QLineEdit)
    , buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help))
{
    setObjectName(QStringLiteral("frmNewSport"));
    setWindowTitle(QStringLiteral("New Sport"));
    setModal(true);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));

    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Enter the name of the sport you wish to create:"));
    label->setBuddy(edtName);
    layout->addWidget(label);
    layout->addWidget(edtName);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized, so the minimum width
    // set on the name box below decides how much room there is for typing.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const auto enableOk = [this] { buttons->button(QDialogButtonBox::Ok)->setEnabled(!edtName->text().isEmpty()); };
    connect(edtName, &QLineEdit::textChanged, this, enableOk);
    // The name is tested again here, so an accepted dialog has a name that is not empty, whatever
    // the button's state.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!edtName->text().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        // Without a data module the Help button does nothing.
        if (TDataMod *module = DataMod())
            module->GetHelp.trigger();
    });
    edtName->setMinimumWidth(280);
    // The box starts empty and has sent no change signal yet, so this first call is what disables
    // OK.
    enableOk();
}

QString TfrmNewSport::sportName() const
{
    return edtName->text();
}

} // namespace zul
