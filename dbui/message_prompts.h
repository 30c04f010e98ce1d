#pragma once

#include "database/operation_prompts.h"

namespace zul {

// The prompts of a program with windows: notices and questions as message
// boxes of the message service (which logs each text first), the backup
// file through the restore dialog over the active window, and the busy
// cursor.
OperationPrompts MessageServiceOperationPrompts();

} // namespace zul
