#pragma once

#include "main/editors/name_notes_editor.h"

#include <optional>

namespace zul {

class TDataMod;

// The Division editor ("Division"): the current record of the divisions cursor, in insert
// state for a new one or edit state for an existing one.
class TfrmEditDivision : public NameNotesEditor
{
    Q_OBJECT

public:
    explicit TfrmEditDivision(TDataMod &module, QWidget *parent = nullptr);
};

// Add division (sport options, the game editor): a new record in the
// editor; nothing when it could not be appended (after the message).
std::optional<int> ShowNewDivisionEditor(TDataMod &data, QWidget *parent);

} // namespace zul
