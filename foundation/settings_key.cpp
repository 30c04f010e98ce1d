/*
 * Maps a registry-style key path onto one QSettings object and keeps that object's group open for
 * life, so the names passed to the methods are relative to the key. Values from set() stay pending
 * in QSettings until commit() syncs them; write() does both steps for one value.
 */
#include "foundation/settings_key.h"

#include <QSettings>

namespace zul {

namespace {

QStringList segmentsOf(const QString &registryKey)
{
    QString key = registryKey;
    key.replace(u'\\', u'/');
    return key.split(u'/', Qt::SkipEmptyParts);
}

} // namespace

SettingsKey::SettingsKey(const QString &registryKey)
    : m_registryKey(registryKey)
{
    QStringList segments = segmentsOf(registryKey);
    // The leading "Software" is optional: "\Software\Org\App\A\B" and "Org\App\A\B" both give
    // organisation "Org", application "App" and group "A/B". Missing parts come out empty.
    if (!segments.isEmpty() && segments.front().compare(u"Software", Qt::CaseInsensitive) == 0)
        segments.removeFirst();
    const QString organisation = segments.value(0);
    const QString application = segments.value(1);
    m_group = segments.mid(2).join(u'/');
    m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             organisation, application);
    if (!m_group.isEmpty())
        m_settings->beginGroup(m_group);
}

// Defaulted here, where QSettings is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
SettingsKey::~SettingsKey() = default;
SettingsKey::SettingsKey(SettingsKey &&) noexcept = default;
SettingsKey &SettingsKey::operator=(SettingsKey &&) noexcept = default;

std::optional<QVariant> SettingsKey::read(const QString &name) const
{
    if (!m_settings->contains(name))
        return std::nullopt;
    return m_settings->value(name);
}

bool SettingsKey::write(const QString &name, const QVariant &value)
{
    set(name, value);
    return commit();
}

void SettingsKey::set(const QString &name, const QVariant &value)
{
    // Every write replaces the whole file and syncs it to the disk: a value
    // the store holds already is not written again.
    if (m_settings->contains(name) && m_settings->value(name) == value)
        return;
    m_settings->setValue(name, value);
}

bool SettingsKey::commit()
{
    if (!m_settings->isWritable())
        return false;
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool SettingsKey::contains(const QString &name) const
{
    return m_settings->contains(name);
}

void SettingsKey::remove(const QString &name)
{
    m_settings->remove(name);
    // The sync also stores values still pending from set().
    m_settings->sync();
}

QStringList SettingsKey::valueNames() const
{
    return m_settings->childKeys();
}

QStringList SettingsKey::subKeyNames() const
{
    return m_settings->childGroups();
}

SettingsKey SettingsKey::subKey(const QString &name) const
{
    // Built from the full key, not the group; a doubled separator after a trailing '\' is dropped
    // when the path is split.
    return SettingsKey(m_registryKey + u'\\' + name);
}

QString SettingsKey::storeLocation() const
{
    return m_settings->fileName();
}

} // namespace zul
