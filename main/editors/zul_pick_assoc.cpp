/*
 * Sets up the shared picker over the associations cursor, in a window of fixed size, and overrides
 * its add step to open the new-association editor on the same data module, with the picker as
 * parent.
 */
#include "main/editors/zul_pick_assoc.h"

#include "main/editors/zul_edit_assoc.h"
#include "main/zul_datamodule.h"

namespace zul {

TfrmPickAssoc::TfrmPickAssoc(TDataMod &module, QWidget *parent)
    : PickerDialog(module.tableAssociations,
                   {QStringLiteral("Select Association"), QStringLiteral("gridAssoc"), QStringLiteral("Association Name"),
                    QStringLiteral("AssocName"), QStringLiteral("Add association")},
                   parent)
    , m_data(module)
{
    setObjectName(QStringLiteral("frmPickAssoc"));
    setFixedSize(420, 340);
}

void TfrmPickAssoc::addRecord()
{
    ShowNewAssocEditor(m_data, this);
}

} // namespace zul
