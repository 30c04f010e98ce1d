/*
 * Shows the rows of a cursor in a list and lets the user accept the current one or add another.
 * The dialog returns only accepted or rejected; the choice itself is the row left current in the
 * list. Every way to accept checks for a current row, and adding is left to the derived class
 * through addRecord.
 */
#include "main/editors/picker_dialog.h"

#include "main/kit/record_list.h"
#include "main/settings/list_page.h"
#include "main/zul_datamodule.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zul {

PickerDialog::PickerDialog(dbengine::Cursor &cursor, const Texts &texts, QWidget *parent)
    : QDialog(parent)
    , grid(new RecordList(cursor, {{texts.columnTitle, texts.field}}))
    , btnAdd(ListButton(QStringLiteral("btnAdd"), QStringLiteral("list-add"), QStringLiteral("+"), texts.addHint))
    , buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help))
{
    setWindowTitle(texts.caption);
    setModal(true);
    grid->setObjectName(texts.listName);
    FitColumnToList(grid);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));

    auto *side = new QVBoxLayout;
    side->addWidget(btnAdd);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(grid, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    // The pure virtual addRecord is reached only by a click, when the derived class is fully
    // built.
    connect(btnAdd, &QToolButton::clicked, this, [this] {
        addRecord();
        grid->setFocus();
    });
    // Going through the button gives the list's insert request the same steps as a click,
    // including the return of the focus.
    connect(grid, &RecordList::insertRequested, this, [this] { btnAdd->click(); });
    // In an empty list there is no current row, and the request does nothing.
    connect(grid, &RecordList::editRequested, this, [this] {
        if (grid->currentRow() >= 0)
            accept();
    });
    connect(grid, &RecordList::currentRowChanged, this, &PickerDialog::updateOk);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (grid->currentRow() >= 0)
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (TDataMod *module = DataMod())
            module->GetHelp.trigger();
    });
    // The signal reports only later changes, so the first state of OK is set here.
    updateOk();
}

void PickerDialog::updateOk()
{
    buttons->button(QDialogButtonBox::Ok)->setEnabled(grid->currentRow() >= 0);
}

void PickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    grid->setFocus();
}

} // namespace zul
