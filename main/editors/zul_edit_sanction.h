#pragma once

#include "main/editors/name_notes_editor.h"

namespace zul {

class TDataMod;

// The Sanction editor ("Sanction"): the current record of the sanction list cursor, in insert
// state for a new one or edit state for an existing one.
class TfrmSanctionEdit : public NameNotesEditor
{
    Q_OBJECT

public:
    explicit TfrmSanctionEdit(TDataMod &module, QWidget *parent = nullptr);
};

} // namespace zul
