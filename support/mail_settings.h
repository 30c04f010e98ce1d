#pragma once

#include <QString>

namespace zul::support {

// The mail settings the support tool keeps for the user between runs.
struct MailSettings
{
    QString senderAddress;
    bool useMailServer = false;
    bool requiresAuthentication = false;
    QString mailServer;
    QString userName;
    QString password;
};

// The settings key "\Software\Quillmoor\ZUL Support Utility\".
QString SupportSettingsKey();

// Reads the settings; a missing value reads as its default. The password
// comes from the system credential store; when there is none, the password
// is empty and the log says why.
MailSettings LoadMailSettings();

// Writes the settings; the password goes to the system credential store
// only, never to the settings file. Without a credential store the password
// is not kept and the log says so.
void SaveMailSettings(const MailSettings &settings);

} // namespace zul::support
