/*
 * Runs helper programs for mail tests: openssl makes a short-lived certificate, a Python script
 * captures SMTP traffic and dnsmasq answers DNS queries. Each server start picks a free loopback
 * port, launches the process and waits for its ready text before returning true. The capture
 * script's results come back through files in a folder, and the destructors stop the processes.
 */
#include "test_servers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

namespace zul::testing {

namespace {

// Port 0 lets the system choose. The probe closes on return, which frees the number for the server
// process to bind.
quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// UDP ports are numbered apart from TCP ones, so a free TCP port would say nothing about this one.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// Asks politely first, then kills after five seconds. The second wait lets QProcess see the exit
// before it is destroyed.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.closeWriteChannel();
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

TestCertificate TestCertificate::create(const QString &folder)
{
    TestCertificate certificate{folder + QStringLiteral("/server.crt"), folder + QStringLiteral("/server.key"), {}};
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // The key is left unencrypted so a server can load it without a passphrase. The alternative
    // names cover connections by host name and by loopback address.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                   "-subj", "/CN=localhost",
                   "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                   "-keyout", certificate.keyFile, "-out", certificate.certFile});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        certificate.error = QString::fromLocal8Bit(openssl.readAll());
    return certificate;
}

SmtpTestServer::~SmtpTestServer()
{
    stop(m_process);
}

bool SmtpTestServer::start(const Options &options)
{
    m_port = freeTcpPort();
    QStringList arguments{qEnvironmentVariable("ZUL_SOURCE_DIR") + "/tests/platform/mail/smtp_capture.py",
                          "--port", QString::number(m_port), "--out", m_out.path()};
    if (!options.certFile.isEmpty())
        arguments << "--cert" << options.certFile << "--key" << options.keyFile;
    if (!options.login.isEmpty())
        arguments << "--login" << options.login;
    if (options.authWithoutTls)
        arguments << "--auth-without-tls";
    // Keeping the channels apart leaves stderr intact for the error message below, while stdout is
    // watched for READY.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // Each wait gets its own 15 seconds and ends early if the process exits.
    while (m_process.waitForReadyRead(15000)) {
        if (m_process.readAllStandardOutput().contains("READY"))
            return true;
    }
    m_error = QString::fromLocal8Bit(m_process.readAllStandardError());
    return false;
}

// Reads 1.json, 2.json and so on up to the first number that cannot be opened, so a gap would hide
// later messages.
QList<QJsonObject> SmtpTestServer::messages() const
{
    QList<QJsonObject> result;
    for (int n = 1;; ++n) {
        QFile file(m_out.filePath(QString::number(n) + ".json"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        result << QJsonDocument::fromJson(file.readAll()).object();
    }
}

QStringList SmtpTestServer::authAttempts() const
{
    QFile file(m_out.filePath("auth.log"));
    // No log file yields an empty list rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

DnsTestServer::~DnsTestServer()
{
    stop(m_process);
}

// The records are passed as dnsmasq options. The other switches keep the machine's own
// configuration, hosts file and upstream servers out of the answers.
bool DnsTestServer::start(const QStringList &records)
{
    m_port = freeUdpPort();
    QStringList arguments{"--no-daemon", "--conf-file=/dev/null", "--port=" + QString::number(m_port),
                          "--listen-address=127.0.0.1", "--bind-interfaces", "--no-resolv",
                          "--no-hosts", "--pid-file=", "--log-facility=-", "--local=/example/"};
    arguments << records;
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("dnsmasq"), arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // Output is accumulated, so the ready text is found even when it arrives split over two reads.
    QByteArray output;
    while (m_process.waitForReadyRead(10000)) {
        output += m_process.readAll();
        if (output.contains("started, version"))
            return true;
    }
    m_error = QString::fromLocal8Bit(output);
    return false;
}

} // namespace zul::testing
