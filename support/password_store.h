#pragma once

#include <QString>

namespace zul::support {

// One password in the system's credential store (the Secret Service on
// Linux, the Credential Manager on Windows, the Keychain on macOS). The
// password never reaches the settings file. Calls wait for the store.
class PasswordStore
{
public:
    enum class Status { Ok, NotFound, Unavailable };

    struct Result
    {
        Status status = Status::Ok;
        QString password;  // what was read
        QString error;     // why the store could not be used
    };

    PasswordStore(const QString &service, const QString &key);

    Result read() const;
    // Stores the password; an empty password removes the entry.
    Result write(const QString &password) const;

private:
    QString m_service;
    QString m_key;
};

} // namespace zul::support
