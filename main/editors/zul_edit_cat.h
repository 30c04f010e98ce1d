#pragma once

#include "main/editors/name_notes_editor.h"

#include <optional>

namespace zul {

class TDataMod;

// The Category editor ("Category"): the current record of the categories cursor, in insert
// state for a new one or edit state for an existing one.
class TfrmEditCategory : public NameNotesEditor
{
    Q_OBJECT

public:
    explicit TfrmEditCategory(TDataMod &module, QWidget *parent = nullptr);
};

// Add category (sport options, the game editor): a new record in the
// editor; nothing when it could not be appended (after the message).
std::optional<int> ShowNewCategoryEditor(TDataMod &data, QWidget *parent);

} // namespace zul
