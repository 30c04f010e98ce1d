#pragma once

// The message service's boxes in a program with windows: a box over the
// active window with the caption and icon of its kind. zul::Application
// installs them; a program on a bare QApplication calls this itself.
namespace zul {

void InstallMessageBoxes();

} // namespace zul
