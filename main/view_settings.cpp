#include "main/view_settings.h"

#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/settings_key.h"
#include "platform/grid/grid_view.h"

namespace zul {

ViewSettings::ViewSettings(grid::GridView &grid, const QString &name, QObject *parent)
    : QObject(parent)
    , m_grid(&grid)
    , m_name(name)
{
    connect(&grid, &grid::GridView::arrangementChanged, this, &ViewSettings::arrangementChanged);
}

QString ViewSettings::defaultKey() const
{
    return RegistryRoot() + QStringLiteral("DefaultViewSettings\\") + m_name;
}

QString ViewSettings::currentKey() const
{
    return RegistryRoot() + QStringLiteral("CurrentViewSettings\\") + m_name;
}

void ViewSettings::storeDefaultAndRestoreCurrent()
{
    WriteLog(QStringLiteral("Saving default %1 view settings").arg(m_name));
    SettingsKey defaults(defaultKey());
    m_grid->storeArrangement(defaults);
    WriteLog(QStringLiteral("Restoring current %1 view settings").arg(m_name));
    m_grid->restoreArrangement(SettingsKey(currentKey()));
}

void ViewSettings::resetToDefault()
{
    m_grid->restoreArrangement(SettingsKey(defaultKey()));
}

void ViewSettings::arrangementChanged()
{
    if (!m_saving || !m_grid)
        return;
    SettingsKey current(currentKey());
    m_grid->storeArrangement(current);
}

} // namespace zul
