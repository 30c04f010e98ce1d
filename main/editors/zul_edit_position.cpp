/*
 * Sets up the shared name-and-notes editor on the data module's positions source, passing the
 * captions, field name and object name it uses for a position.
 */
#include "main/editors/zul_edit_position.h"

#include "main/zul_datamodule.h"

namespace zul {

TfrmPositionEdit::TfrmPositionEdit(TDataMod &module, QWidget *parent)
    : NameNotesEditor(module.DataSourcePositions,
                      {QStringLiteral("Position"), QStringLiteral("Position Name"), QStringLiteral("PositionName"), QStringLiteral("position"), false},
                      parent)
{
    setObjectName(QStringLiteral("frmPositionEdit"));
}

} // namespace zul
