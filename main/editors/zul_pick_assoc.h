#pragma once

#include "main/editors/picker_dialog.h"

namespace zul {

class TDataMod;

// "Select Association": chooses the association that a sport is linked to (of a fixed size).
// The associations cursor must be open; the chosen one is its current record.
class TfrmPickAssoc : public PickerDialog
{
    Q_OBJECT

public:
    explicit TfrmPickAssoc(TDataMod &module, QWidget *parent = nullptr);

protected:
    void addRecord() override;

private:
    TDataMod &m_data;
};

} // namespace zul
