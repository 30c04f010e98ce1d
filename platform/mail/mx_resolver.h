#pragma once

#include <QString>

namespace zul::mail {

// The outcome of a mail exchanger lookup. A failed lookup carries an error
// text; a domain without a usable mail exchanger gives an empty host name
// and no error.
struct MxAnswer
{
    QString mailServer;
    QString error;

    bool failed() const { return !error.isEmpty(); }
};

// Finds the best mail exchanger of an e-mail address's domain by a DNS MX
// query. Without a configured DNS server the system's own (resolv.conf) is
// asked. Every query has a time-out, so a lookup never hangs.
class MxResolver
{
public:
    // An IPv4 address and port of the DNS server to ask; an empty address
    // selects the system's own server again.
    void setDnsServer(const QString &address, quint16 port = 53);
    // The server that the next lookup asks, as "address" or "address:port".
    QString dnsServer() const;

    // Seconds to wait for one answer, and how often to ask.
    void setTimeout(int seconds, int attempts);

    // Looks up the mail exchanger of the address's domain (the text after its
    // last "@"). Blocks; call it through RunInBackground from a window.
    MxAnswer resolve(const QString &emailAddress) const;

private:
    QString m_address;
    quint16 m_port = 53;
    int m_timeoutSeconds = 5;
    int m_attempts = 2;
};

} // namespace zul::mail
