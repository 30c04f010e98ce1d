/*
 * Finds the mail server of an address's domain through a DNS query for MX records. MxResolver
 * holds the settings, and each resolve call applies them to a fresh resolver state, sends one
 * query and picks the best host from the reply. An answer with neither host nor error means that
 * the query worked but names no mail server. The other helpers turn resolver codes and server
 * addresses into text for the user.
 */
#include "platform/mail/mx_resolver.h"

#include <QUrl>

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>

#include <array>
#include <climits>
#include <memory>
#include <vector>

namespace zul::mail {

namespace {

// A resolver state of our own (never the process-wide _res), released on
// every path.
class ResolverState
{
public:
    ResolverState() { m_ok = res_ninit(&m_state) == 0; }
    ~ResolverState() { res_nclose(&m_state); }
    // The state holds open sockets, and a copy would close them a second time.
    ResolverState(const ResolverState &) = delete;
    ResolverState &operator=(const ResolverState &) = delete;

    bool ok() const { return m_ok; }
    res_state get() { return &m_state; }

private:
    struct __res_state m_state {};
    bool m_ok = false;
};

QString firstNameServer(res_state state)
{
    if (state->nscount < 1)
        return {};
    std::array<char, INET6_ADDRSTRLEN> text{};
    const sockaddr_in &v4 = state->nsaddr_list[0];
    // glibc leaves the IPv4 slot without this family when the configured server is an IPv6 one,
    // and keeps that address in the extension block read below.
    if (v4.sin_family == AF_INET) {
        inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size());
        return QString::fromLatin1(text.data());
    }
    if (const sockaddr_in6 *v6 = state->_u._ext.nsaddrs[0]) {
        inet_ntop(AF_INET6, &v6->sin6_addr, text.data(), text.size());
        return QString::fromLatin1(text.data());
    }
    return {};
}

// Expects both codes as they were right after the query. NO_DATA does not get here as a failure,
// since resolve treats it as a valid answer.
QString failureText(int hostError, int systemError, const QString &domain, const QString &server)
{
    switch (hostError) {
    case HOST_NOT_FOUND:
        return QStringLiteral("The domain %1 does not exist.").arg(domain);
    case TRY_AGAIN:
        // TRY_AGAIN covers a silent server as well as one that reported a passing problem; only
        // errno tells them apart.
        if (systemError == ETIMEDOUT || systemError == ECONNREFUSED)
            return QStringLiteral("The DNS server %1 did not answer.").arg(server);
        return QStringLiteral("The DNS server %1 could not answer for %2; try again later.")
            .arg(server, domain);
    case NO_RECOVERY:
        return QStringLiteral("The DNS server %1 refused the query for %2.").arg(server, domain);
    default:
        return QStringLiteral("The DNS query for %1 failed.").arg(domain);
    }
}

// The exchanger with the lowest preference in an MX answer; empty when the
// answer holds none or only the "no mail" record (a lone ".").
QString bestExchanger(const unsigned char *answer, int length)
{
    ns_msg message;
    if (ns_initparse(answer, length, &message) < 0)
        return {};
    QString best;
    int bestPreference = INT_MAX;
    const int count = ns_msg_count(message, ns_s_an);
    for (int i = 0; i < count; ++i) {
        ns_rr record;
        // The answer may also hold other records, such as a CNAME. An MX record needs two bytes of
        // preference and at least one of name, hence the minimum of 3.
        if (ns_parserr(&message, ns_s_an, i, &record) < 0 || ns_rr_type(record) != ns_t_mx
            || ns_rr_rdlen(record) < 3)
            continue;
        const unsigned char *data = ns_rr_rdata(record);
        const int preference = ns_get16(data);
        std::array<char, NS_MAXDNAME> name{};
        // Names may be compressed as pointers to earlier parts of the message, so the expansion
        // needs the bounds of the whole message and not just this record.
        if (dn_expand(ns_msg_base(message), ns_msg_end(message), data + NS_INT16SZ, name.data(),
                      int(name.size())) < 0)
            continue;
        const QString host = QString::fromLatin1(name.data());
        // A lone "." expands to an empty name and is passed over. The strict comparison keeps the
        // first of equals: with preferences 20, 10 and 10 the second record wins.
        if (!host.isEmpty() && preference < bestPreference) {
            best = host;
            bestPreference = preference;
        }
    }
    return best;
}

} // namespace

// The address is stored unchecked; resolve reports one that is not IPv4. An empty address selects
// the system's servers.
void MxResolver::setDnsServer(const QString &address, quint16 port)
{
    m_address = address.trimmed();
    m_port = port;
}

QString MxResolver::dnsServer() const
{
    // The port is shown only when it differs from 53, the standard DNS port.
    if (!m_address.isEmpty())
        return m_port == 53 ? m_address : QStringLiteral("%1:%2").arg(m_address).arg(m_port);
    ResolverState state;
    return state.ok() ? firstNameServer(state.get()) : QString();
}

void MxResolver::setTimeout(int seconds, int attempts)
{
    m_timeoutSeconds = seconds;
    m_attempts = attempts;
}

MxAnswer MxResolver::resolve(const QString &emailAddress) const
{
    // The last @ counts, since a quoted local part may contain one itself. Without any @ the
    // domain stays empty and the call fails below.
    const qsizetype at = emailAddress.lastIndexOf(u'@');
    const QString domain = at < 0 ? QString() : emailAddress.mid(at + 1).trimmed();
    if (domain.isEmpty())
        return {{}, QStringLiteral("The address %1 names no domain.").arg(emailAddress)};

    ResolverState state;
    if (!state.ok())
        return {{}, QStringLiteral("The DNS resolver could not be initialised.")};
    res_state rs = state.get();
    // The settings have to follow res_ninit, which fills the state from the system's configuration
    // and would overwrite them.
    rs->retrans = m_timeoutSeconds;
    rs->retry = m_attempts;
    if (!m_address.isEmpty()) {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(m_port);
        if (inet_pton(AF_INET, m_address.toLatin1().constData(), &server.sin_addr) != 1)
            return {{}, QStringLiteral("The DNS server address %1 is not an IPv4 address.").arg(m_address)};
        rs->nsaddr_list[0] = server;
        // One server in the list and none in the extension block, so that the query does not go to
        // the system's servers as well.
        rs->nscount = 1;
        rs->_u._ext.nscount = 0;
    }
    const QString server = !m_address.isEmpty() ? dnsServer() : firstNameServer(rs);

    // Room for the largest possible DNS message, so a long answer is not cut off.
    std::vector<unsigned char> answer(NS_MAXMSG);
    // Cleared so that a timeout left over from an earlier call is not blamed on this query.
    errno = 0;
    // DNS carries ASCII names, so "bücher.example" is asked for as "xn--bcher-kva.example".
    // Messages keep the form the user typed.
    const QByteArray name = QUrl::toAce(domain);
    const int length = res_nquery(rs, name.constData(), ns_c_in, ns_t_mx, answer.data(), int(answer.size()));
    if (length < 0) {
        // The domain exists but has no MX record: both fields stay empty, and the caller decides
        // what to do next.
        if (rs->res_h_errno == NO_DATA)
            return {};
        return {{}, failureText(rs->res_h_errno, errno, domain, server)};
    }
    return {bestExchanger(answer.data(), length), {}};
}

} // namespace zul::mail
