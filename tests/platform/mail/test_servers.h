#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Real servers on the loopback interface for the mail tests: an SMTP server
// (aiosmtpd, with optional STARTTLS and AUTH) that records what it receives,
// and a DNS server (dnsmasq) that answers for the ".example" domains.
namespace zul::testing {

// A self-signed certificate for "localhost" and 127.0.0.1, made with openssl.
struct TestCertificate
{
    QString certFile;
    QString keyFile;
    QString error;

    static TestCertificate create(const QString &folder);
};

struct SmtpServerOptions
{
    QString certFile;        // offer STARTTLS with this certificate
    QString keyFile;
    QString login;           // "user:password" accepted by AUTH
    bool authWithoutTls = false;
};

class SmtpTestServer
{
public:
    using Options = SmtpServerOptions;

    SmtpTestServer() = default;
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    // Starts the server; on failure error() says why.
    bool start(const Options &options = {});
    QString error() const { return m_error; }
    quint16 port() const { return m_port; }

    // The summaries of the received messages, in order of arrival.
    QList<QJsonObject> messages() const;
    // "MECHANISM login tls|plain" for every AUTH attempt.
    QStringList authAttempts() const;

private:
    QTemporaryDir m_out;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

class DnsTestServer
{
public:
    DnsTestServer() = default;
    ~DnsTestServer();
    DnsTestServer(const DnsTestServer &) = delete;
    DnsTestServer &operator=(const DnsTestServer &) = delete;

    // Starts dnsmasq answering for ".example" only, with the given records
    // as dnsmasq options ("--mx-host=quillmoor.example,localhost,10").
    bool start(const QStringList &records);
    QString error() const { return m_error; }
    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace zul::testing
