/*
 * Keeps the mail settings in two places: the password in the credential store, everything else
 * under the settings key. Loading and saving share the value names and passwordStore(), so both
 * reach the same entries. Trouble with the credential store is only logged, and the other settings
 * are still loaded or saved.
 */
#include "support/mail_settings.h"

#include "foundation/db_log.h"
#include "foundation/settings_key.h"
#include "support/password_store.h"

namespace zul::support {

namespace {

// These names identify the stored values; after a change here, values saved under the old name are
// no longer found.
const QString kUseMailServer = QStringLiteral("Use Mail Server");
const QString kRequiresAuthentication = QStringLiteral("Requires Authentication");
const QString kEmailServer = QStringLiteral("Email Server");
const QString kEmailUserName = QStringLiteral("Email User Name");
// Used twice: as the key of the entry in the credential store, and as the name of the settings
// value that a save removes.
const QString kEmailPassword = QStringLiteral("Email Password");
const QString kEmailSenderAddress = QStringLiteral("Email Sender Address");

PasswordStore passwordStore()
{
    return PasswordStore(QStringLiteral("ZUL Support Utility"), kEmailPassword);
}

bool readBool(const SettingsKey &key, const QString &name)
{
    return key.read(name).value_or(QVariant(false)).toBool();
}

QString readText(const SettingsKey &key, const QString &name)
{
    return key.read(name).value_or(QVariant(QString())).toString();
}

} // namespace

QString SupportSettingsKey()
{
    return QStringLiteral("\\Software\\Quillmoor\\ZUL Support Utility\\");
}

MailSettings LoadMailSettings()
{
    const SettingsKey key(SupportSettingsKey());
    MailSettings settings;
    settings.useMailServer = readBool(key, kUseMailServer);
    settings.requiresAuthentication = readBool(key, kRequiresAuthentication);
    settings.mailServer = readText(key, kEmailServer);
    settings.userName = readText(key, kEmailUserName);
    settings.senderAddress = readText(key, kEmailSenderAddress);

    // NotFound is the normal case when no password was saved: it stays empty and nothing is
    // logged.
    const PasswordStore::Result stored = passwordStore().read();
    if (stored.status == PasswordStore::Status::Ok)
        settings.password = stored.password;
    else if (stored.status == PasswordStore::Status::Unavailable)
        WriteLog(QStringLiteral("Email password not read: no system credential store is available (%1)")
                     .arg(stored.error));
    return settings;
}

void SaveMailSettings(const MailSettings &settings)
{
    SettingsKey key(SupportSettingsKey());
    key.write(kUseMailServer, settings.useMailServer);
    key.write(kRequiresAuthentication, settings.requiresAuthentication);
    key.write(kEmailServer, settings.mailServer);
    key.write(kEmailUserName, settings.userName);
    key.write(kEmailSenderAddress, settings.senderAddress);
    // A password never stays in the settings file, not even a scrambled one.
    key.remove(kEmailPassword);

    // An empty password deletes the stored entry. If the store is unavailable then, nothing is
    // logged, as there was no password to keep.
    const PasswordStore::Result stored = passwordStore().write(settings.password);
    if (stored.status == PasswordStore::Status::Unavailable && !settings.password.isEmpty())
        WriteLog(QStringLiteral("Email password not kept: no system credential store is available (%1)")
                     .arg(stored.error));
}

} // namespace zul::support
