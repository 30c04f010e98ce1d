/*
 * Keeps a grid's shipped and user arrangements under two settings keys and writes the user's one
 * when the layout really changes. What the grid holds when storeDefaultAndRestoreCurrent runs
 * becomes the default, so columns and footers must be set before it. Saving starts switched off,
 * which keeps start-up changes from being written.
 */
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
    const SettingsKey current(currentKey());
    // The grid reads its rows again on a restore; an arrangement that is the
    // shipped one changes nothing.
    bool same = !current.valueNames().isEmpty();
    // Only names present in the user's key are compared; a single differing value is enough to
    // cause the restore.
    for (const QString &name : current.valueNames())
        same = same && current.read(name) == defaults.read(name);
    if (!same)
        m_grid->restoreArrangement(current);
    // Taken after the restore, so that later changes are measured against what the grid now shows.
    m_storedLayout = layoutSignature();
}

void ViewSettings::resetToDefault()
{
    m_grid->restoreArrangement(SettingsKey(defaultKey()));
}

// A visible GameDate column 80 wide, sorted descending, gives "GameDate:80:1,|,GameDate-,|,|". The
// bars keep the sections apart, so moving a field from sorting to grouping changes the text.
QString ViewSettings::layoutSignature() const
{
    QStringList parts;
    for (const grid::GridColumn &column : m_grid->columns())
        parts << QStringLiteral("%1:%2:%3").arg(column.field).arg(column.width).arg(column.visible);
    parts << QStringLiteral("|");
    for (const grid::SortKey &key : m_grid->sortOrder())
        parts << key.field + (key.descending ? QStringLiteral("-") : QStringLiteral("+"));
    parts << QStringLiteral("|") << m_grid->groupFields() << QStringLiteral("|");
    for (const grid::FooterSummary &summary : m_grid->footerSummaries())
        parts << QStringLiteral("%1:%2:%3").arg(summary.field).arg(int(summary.kind)).arg(summary.format);
    return parts.join(u',');
}

void ViewSettings::arrangementChanged()
{
    // The guarded pointer turns null once the grid is destroyed.
    if (!m_saving || !m_grid)
        return;
    const QString layout = layoutSignature();
    // A change of filter leaves the signature equal and ends here without a write.
    if (layout == m_storedLayout)
        return;
    SettingsKey current(currentKey());
    m_grid->storeArrangement(current);
    m_storedLayout = layout;
}

} // namespace zul
