#pragma once

#include "main/editors/name_notes_editor.h"

namespace zul {

class TDataMod;

// The Position editor ("Position"): the current record of the positions cursor, in insert
// state for a new one or edit state for an existing one.
class TfrmPositionEdit : public NameNotesEditor
{
    Q_OBJECT

public:
    explicit TfrmPositionEdit(TDataMod &module, QWidget *parent = nullptr);
};

} // namespace zul
