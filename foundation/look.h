#pragma once

#include "foundation/messages.h"

#include <QIcon>

class QApplication;

// One look for every program: the same style and palette on every desktop,
// and icons from the desktop's icon theme, with the program's own icons
// where the theme has none (or there is no desktop theme at all).
namespace zul {

void ApplyLook(QApplication &application);

// The icon of a message box of that kind.
QIcon MessageIcon(MessageKind kind);

} // namespace zul
