/*
 * Sets up the shared name-and-notes editor on the data module's sanction list source, passing the
 * captions, field name and object name it uses for a sanction.
 */
#include "main/editors/zul_edit_sanction.h"

#include "main/zul_datamodule.h"

namespace zul {

TfrmSanctionEdit::TfrmSanctionEdit(TDataMod &module, QWidget *parent)
    : NameNotesEditor(module.DataSourceSanctionList,
                      {QStringLiteral("Sanction"), QStringLiteral("Sanction Name"), QStringLiteral("SanctionName"), QStringLiteral("sanction"), true},
                      parent)
{
    setObjectName(QStringLiteral("frmSanctionEdit"));
}

} // namespace zul
