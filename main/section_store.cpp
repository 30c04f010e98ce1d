/*
 * Reads and writes named values by building a SettingsKey from the stored key name in each call
 * and going down to the section's sub-key; the object itself holds only that name, so it has no
 * state to refresh.
 */
#include "main/section_store.h"

namespace zul {

SectionStore::SectionStore(const QString &registryKey)
    : m_registryKey(registryKey)
{
}

std::optional<QVariant> SectionStore::read(const QString &section, const QString &name) const
{
    return SettingsKey(m_registryKey).subKey(section).read(name);
}

bool SectionStore::write(const QString &section, const QString &name, const QVariant &value)
{
    SettingsKey key = SettingsKey(m_registryKey).subKey(section);
    return key.write(name, value);
}

bool SectionStore::sectionExists(const QString &section) const
{
    return SettingsKey(m_registryKey).subKeyNames().contains(section);
}

void SectionStore::eraseSection(const QString &section)
{
    SettingsKey(m_registryKey).remove(section);
}

} // namespace zul
