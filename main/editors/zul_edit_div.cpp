/*
 * Sets up the shared name and notes editor for divisions through its texts alone, and offers a
 * function that appends a division and opens it for editing.
 */
#include "main/editors/zul_edit_div.h"

#include "main/editors/append_record.h"
#include "main/zul_datamodule.h"

namespace zul {

// The third text is the bound field, the fourth the word in the duplicate message.
TfrmEditDivision::TfrmEditDivision(TDataMod &module, QWidget *parent)
    : NameNotesEditor(module.DataSourceDivisions,
                      {QStringLiteral("Division"), QStringLiteral("Division Name"), QStringLiteral("Division"), QStringLiteral("division"), true},
                      parent)
{
    setObjectName(QStringLiteral("frmEditDivision"));
}

std::optional<int> ShowNewDivisionEditor(TDataMod &data, QWidget *parent)
{
    return AppendAndEdit<TfrmEditDivision>(data, data.tableDivisions, QStringLiteral("Division"), parent);
}

} // namespace zul
