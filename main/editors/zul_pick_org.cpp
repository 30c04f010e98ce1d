/*
 * Sets up the shared picker over the organizations cursor and opens the organization editor for
 * its add step.
 */
#include "main/editors/zul_pick_org.h"

#include "main/editors/zul_edit_org.h"
#include "main/zul_datamodule.h"

namespace zul {

TfrmPickOrg::TfrmPickOrg(TDataMod &module, QWidget *parent)
    : PickerDialog(module.tableOrgs,
                   {QStringLiteral("Select Organization"), QStringLiteral("gridOrgs"), QStringLiteral("Organization Name"),
                    QStringLiteral("OrgName"), QStringLiteral("Add organization")},
                   parent)
    , m_data(module)
{
    setObjectName(QStringLiteral("frmPickOrg"));
    // Only this flag is cleared and the others stay. Changing flags hides a visible window, so it
    // belongs here, before the first showing.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    setMinimumSize(400, 300);
    resize(420, 340);
}

void TfrmPickOrg::addRecord()
{
    ShowNewOrgEditor(m_data, this);
}

} // namespace zul
