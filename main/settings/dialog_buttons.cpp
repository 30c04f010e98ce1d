/*
 * Builds a dialog's button row with fixed captions and sends its help request to
 * ShowProgramHelp(), which looks up the data module at the moment of the request.
 */
#include "main/settings/dialog_buttons.h"

#include "main/zul_datamodule.h"

#include <QPushButton>

namespace zul {

QDialogButtonBox *SettingsButtons(QDialogButtonBox::StandardButtons buttons, QWidget *parent)
{
    auto *box = new QDialogButtonBox(buttons, parent);
    // button() gives null for a button that was not asked for, whose caption is then skipped.
    const auto caption = [box](QDialogButtonBox::StandardButton which, const QString &text) {
        if (QPushButton *button = box->button(which))
            button->setText(text);
    };
    caption(QDialogButtonBox::Ok, QStringLiteral("OK"));
    caption(QDialogButtonBox::Cancel, QStringLiteral("Cancel"));
    caption(QDialogButtonBox::Help, QStringLiteral("&Help"));
    QObject::connect(box, &QDialogButtonBox::helpRequested, box, &ShowProgramHelp);
    return box;
}

void ShowProgramHelp()
{
    if (TDataMod *module = DataMod())
        module->GetHelp.trigger();
}

} // namespace zul
