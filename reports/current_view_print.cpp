/*
 * Titles a grid's print link with the configured user's name and opens its preview under the
 * caller's settings key.
 */
#include "reports/current_view_print.h"

#include "foundation/config.h"
#include "foundation/settings_key.h"
#include "platform/grid/grid_print.h"

namespace zul {

void PrintCurrentView(grid::GridPrintLink &link, const QString &linkKey, const QString &title, QWidget *parent)
{
    link.options().title = UserTitle(Config().UserName, title);
    SettingsKey key(linkKey);
    link.preview(key, parent);
}

} // namespace zul
