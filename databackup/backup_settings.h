#pragma once

#include <QString>
#include <QVariant>

namespace zul {

class SettingsKey;

// The backup tool's own settings key, the same in alternate-data mode.
inline const QString kBackupSettingsKey = QStringLiteral("Software\\Quillmoor\\ZUL Data Backup");

inline const QString kDestinationFolderValue = QStringLiteral("Destination Folder");
inline const QString kFileNameValue = QStringLiteral("File Name");
inline const QString kAppendDateValue = QStringLiteral("Append Date");

struct BackupSettings
{
    QString destinationFolder;
    QString fileName;
    bool appendDate = true;
};

// The user's documents folder followed by "ZUL" and a separator.
QString DefaultDestinationFolder();

// The stored settings; a value that is missing or blank after trimming
// takes its default (the default folder, "ZUL Data Backup", true).
BackupSettings ReadBackupSettings(const SettingsKey &key);

// Stores one value. A failure is shown as an error naming the settings
// store, and false is returned.
bool WriteBackupSetting(SettingsKey &key, const QString &name, const QVariant &value);

} // namespace zul
