#pragma once

#include <QByteArray>
#include <QString>

namespace zul::mail {

// A server name as the user types it, "host", "host:port" or "[v6]:port".
struct ServerAddress
{
    QString host;
    quint16 port = 0;

    // Empty host when the text is not a usable server name.
    static ServerAddress parse(const QString &text, quint16 defaultPort);
};

// Where and how one message is handed over.
struct SmtpEndpoint
{
    ServerAddress server;
    // Verify the server's certificate and host name whenever TLS is used. The
    // user's own server is always verified; a mail exchanger found by an MX
    // lookup is encrypted when it offers STARTTLS, as mail servers do among
    // themselves, without checking its certificate.
    bool verifyCertificate = true;
    QString caFile;   // extra certificate authorities (PEM); empty: the system's
    // Credentials; a user name makes AUTH required, and then the connection
    // must be encrypted first (STARTTLS or port 465) or nothing is sent.
    QString userName;
    QString password;
    int connectTimeoutSeconds = 20;
    int responseTimeoutSeconds = 60;
};

// Hands a composed message to the SMTP server: STARTTLS whenever the server
// offers it, AUTH only over an encrypted connection. Blocks until the server
// took the message or the attempt failed; returns an empty text on success,
// else the reason. Call it through RunInBackground from a window.
QString SendMessage(const SmtpEndpoint &endpoint, const QString &from, const QString &to,
                    const QByteArray &message);

} // namespace zul::mail
