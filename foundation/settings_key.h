#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace zul {

// One key of the per-user settings store, named the way the system names its
// keys ("Software\Quillmoor\Whistlebook\", "\Software\Quillmoor\ZUL Support
// Utility\"). "Software\<Organisation>\<Application>" selects the store of
// that organisation and application (the registry on Windows, an INI file
// under the configuration folder elsewhere); deeper parts are groups inside it.
class SettingsKey
{
public:
    explicit SettingsKey(const QString &registryKey);
    ~SettingsKey();
    SettingsKey(SettingsKey &&) noexcept;
    SettingsKey &operator=(SettingsKey &&) noexcept;

    QString registryKey() const { return m_registryKey; }
    // The group path inside the store ("Report Links/Calendar").
    QString group() const { return m_group; }

    // The stored value, or nothing when it does not exist.
    std::optional<QVariant> read(const QString &name) const;
    // True when the value reached the store.
    bool write(const QString &name, const QVariant &value);
    // Values set together: they reach the store all at once at commit() (or
    // when the key is destroyed), in one write that replaces the stored file
    // whole. A program ending in between leaves the store as it was before,
    // never with some of the values. A value that the store holds already
    // is left alone: when no value changed, nothing is written.
    void set(const QString &name, const QVariant &value);
    // True when every value set reached the store.
    bool commit();
    bool contains(const QString &name) const;
    // Removes a value, or a sub-key with everything under it.
    void remove(const QString &name);

    QStringList valueNames() const;
    QStringList subKeyNames() const;
    SettingsKey subKey(const QString &name) const;

    // The file or registry path behind the store (diagnostics, tests).
    QString storeLocation() const;

private:
    QString m_registryKey;
    QString m_group;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace zul
