/*
 * Sets up the shared contact editor for associations by giving it their data source, field names
 * and wording; the behavior comes from ContactEditor.
 */
#include "main/editors/zul_edit_assoc.h"

#include "main/editors/append_record.h"
#include "main/zul_datamodule.h"

namespace zul {

TfrmEditAssoc::TfrmEditAssoc(TDataMod &module, QWidget *parent)
    : ContactEditor(module.DataSourceAssociations,
                    {QStringLiteral("Sport Association"), QStringLiteral("AssocName"), QStringLiteral("AssocAbbr"),
                     QStringLiteral("association")},
                    parent)
{
    setObjectName(QStringLiteral("frmEditAssoc"));
}

std::optional<int> ShowNewAssocEditor(TDataMod &data, QWidget *parent)
{
    // The same cursor must back the editor's data source, so that it shows the appended row.
    return AppendAndEdit<TfrmEditAssoc>(data, data.tableAssociations, QStringLiteral("Association"), parent);
}

} // namespace zul
