/*
 * Reads the backup settings with a default for each one and stores them singly, reporting a failed
 * write to the user. Reading goes through one helper that treats blank text as missing, so callers
 * get a usable folder and name even from an empty store.
 */
#include "databackup/backup_settings.h"

#include "foundation/messages.h"
#include "foundation/path_ops.h"
#include "foundation/settings_key.h"

#include <QDir>
#include <QStandardPaths>

namespace zul {

namespace {

// The stored text, trimmed; nothing when it is missing or blank.
std::optional<QString> readText(const SettingsKey &key, const QString &name)
{
    const std::optional<QVariant> value = key.read(name);
    if (!value)
        return std::nullopt;
    const QString text = value->toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QString DefaultDestinationFolder()
{
    // Converted first, so that the whole path uses one kind of separator.
    const QString documents =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return AddTrailingSeparator(documents) + QStringLiteral("ZUL") + NativeSeparator();
}

BackupSettings ReadBackupSettings(const SettingsKey &key)
{
    BackupSettings settings;
    settings.destinationFolder = readText(key, kDestinationFolderValue).value_or(DefaultDestinationFolder());
    settings.fileName = readText(key, kFileNameValue).value_or(QStringLiteral("ZUL Data Backup"));
    // Read as text, then converted: "0" and "false" give false, other text such as "no" gives
    // true. When nothing is stored, the initial true stays.
    if (const std::optional<QString> appendDate = readText(key, kAppendDateValue))
        settings.appendDate = QVariant(*appendDate).toBool();
    return settings;
}

bool WriteBackupSetting(SettingsKey &key, const QString &name, const QVariant &value)
{
    if (key.write(name, value))
        return true;
    Messages::error(QStringLiteral("Unable to read from system registry, process reported: %1")
                        .arg(QStringLiteral("%1 could not be written to %2.")
                                 .arg(name, QDir::toNativeSeparators(key.storeLocation()))));
    return false;
}

} // namespace zul
