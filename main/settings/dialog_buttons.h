#pragma once

#include <QDialogButtonBox>

namespace zul {

// The bottom-row buttons of the settings and guidance windows, with the
// program's captions ("OK", "Cancel", "&Help"); Help runs the data module's
// help action.
QDialogButtonBox *SettingsButtons(QDialogButtonBox::StandardButtons buttons, QWidget *parent);

// Runs the data module's help action (nothing while there is no data module).
void ShowProgramHelp();

} // namespace zul
