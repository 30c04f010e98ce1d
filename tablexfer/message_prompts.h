#pragma once

#include "tablexfer/tablexfer.h"

namespace tablexfer {

// The prompts of a caller of the system: errors as error boxes of the message
// service, the key-violation question as an error that asks Yes or No; each
// text is logged first.
Prompts MessageServicePrompts();

} // namespace tablexfer
