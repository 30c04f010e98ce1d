#pragma once

#include <QString>

class QWidget;

namespace zul::grid {
class GridPrintLink;
}

namespace zul {

// Prints a grid exactly as it is shown, through its print link: the link's
// format settings are read from its key, the title is the user's name in
// front of `title` ("All Games"), the preview opens modally, and the format
// settings are stored back under the key when it closes.
void PrintCurrentView(grid::GridPrintLink &link, const QString &linkKey, const QString &title, QWidget *parent);

} // namespace zul
