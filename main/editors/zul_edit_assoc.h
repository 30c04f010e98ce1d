#pragma once

#include "main/editors/contact_editor.h"

#include <optional>

namespace zul {

class TDataMod;

// The association editor ("Sport Association"): the current record of the
// associations cursor.
class TfrmEditAssoc : public ContactEditor
{
    Q_OBJECT

public:
    explicit TfrmEditAssoc(TDataMod &module, QWidget *parent = nullptr);
};

// Add association (sport options, the association picker): a new record in
// the editor; nothing when it could not be appended (after the message).
std::optional<int> ShowNewAssocEditor(TDataMod &data, QWidget *parent);

} // namespace zul
