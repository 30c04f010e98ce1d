#pragma once

#include "main/editors/picker_dialog.h"

namespace zul {

class TDataMod;

// "Select Organization": chooses the organization that a sport is linked to (resizable, without a close box).
// The organizations cursor must be open; the chosen one is its current record.
class TfrmPickOrg : public PickerDialog
{
    Q_OBJECT

public:
    explicit TfrmPickOrg(TDataMod &module, QWidget *parent = nullptr);

protected:
    void addRecord() override;

private:
    TDataMod &m_data;
};

} // namespace zul
