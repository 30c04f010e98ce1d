/*
 * Hands one composed message to an SMTP server through libcurl and returns an empty text or the
 * reason of the failure. The user's text is first turned into a host and a port by
 * ServerAddress::parse, and SendMessage later builds the URL from these, where the port also
 * decides between smtp and smtps. During the blocking transfer curl calls back into readUpload,
 * which hands out the message piece by piece. The strings, the recipient list and the read
 * position are locals of SendMessage, so concurrent calls share nothing but the one-time set-up of
 * curl.
 */
#include "platform/mail/smtp_sender.h"

#include <QHostAddress>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>

namespace zul::mail {

namespace {

constexpr quint16 kImplicitTlsPort = 465;

// Runs the global set-up once per process. Calls from several background threads may arrive
// together, and call_once lets the others wait until the first has finished.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// Read position in a message that is not copied: the referenced bytes must stay unchanged until
// the transfer ends.
struct Upload
{
    const QByteArray &data;
    qsizetype position = 0;
};

// Fills curl's buffer with the next part of the message. For 40000 bytes and a buffer of 16384 the
// calls give 16384, 16384, 7232 and then 0, which tells curl that the data has ended.
size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const size_t wanted = size * count;
    const size_t left = size_t(upload->data.size() - upload->position);
    const size_t chunk = std::min(wanted, left);
    std::memcpy(buffer, upload->data.constData() + upload->position, chunk);
    upload->position += qsizetype(chunk);
    return chunk;
}

// An IPv6 address goes back into brackets so that its colons are not taken for the port, and a
// name with non-ASCII letters becomes its ASCII (punycode) form. Port 465 means TLS from the first
// byte; other ports, such as 587, start in plain text and may switch by STARTTLS.
QByteArray urlOf(const ServerAddress &server)
{
    const bool v6 = server.host.contains(u':');
    const QString host = v6 ? QString(u'[' + server.host + u']') : QString::fromLatin1(QUrl::toAce(server.host));
    const QString scheme = server.port == kImplicitTlsPort ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(server.port).toUtf8();
}

} // namespace

// Splits the text into host and port and gives the default port when none was typed. "[::1]:2525"
// gives host "::1" and port 2525, while "mail:" counts as a name without a port. Unusable text
// gives an empty host, which SendMessage refuses.
ServerAddress ServerAddress::parse(const QString &text, quint16 defaultPort)
{
    const QString trimmed = text.trimmed();
    QString host = trimmed;
    QString portText;
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close < 0)
            return {};
        host = trimmed.mid(1, close - 1);
        const QString rest = trimmed.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return {};
            portText = rest.mid(1);
        }
    } else if (trimmed.count(u':') == 1) {
        host = trimmed.section(u':', 0, 0);
        portText = trimmed.section(u':', 1);
    } else if (trimmed.count(u':') > 1 && QHostAddress(trimmed).protocol() != QHostAddress::IPv6Protocol) {
        return {};
    }
    if (host.isEmpty() || host.contains(u' ') || host.contains(u'/') || host.contains(u'@'))
        return {};
    quint16 port = defaultPort;
    if (!portText.isEmpty()) {
        bool ok = false;
        // Parsed wider than a port, so that 70000 is refused here instead of wrapping to 4464 in
        // the quint16.
        const uint value = portText.toUInt(&ok);
        if (!ok || value == 0 || value > 65535)
            return {};
        port = quint16(value);
    }
    return {host, port};
}

QString SendMessage(const SmtpEndpoint &endpoint, const QString &from, const QString &to,
                    const QByteArray &message)
{
    if (endpoint.server.host.isEmpty())
        return QStringLiteral("No mail server given.");
    initialiseCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return QStringLiteral("The mail transfer could not be prepared.");
    CURL *handle = curl.get();

    const bool authenticate = !endpoint.userName.isEmpty();
    const QByteArray url = urlOf(endpoint.server);
    const QByteArray sender = '<' + from.toUtf8() + '>';
    const QByteArray recipient = '<' + to.toUtf8() + '>';
    const QByteArray caFile = endpoint.caFile.toLocal8Bit();
    const QByteArray userName = endpoint.userName.toUtf8();
    const QByteArray password = endpoint.password.toUtf8();
    // Curl keeps the pointer to this list instead of copying it, as it does with the upload state
    // and the error buffer. These have to live until curl_easy_perform returns.
    std::unique_ptr<curl_slist, CurlDeleter> recipients(curl_slist_append(nullptr, recipient.constData()));
    Upload upload{message};
    std::array<char, CURL_ERROR_SIZE> errorText{};

    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps curl from using signals for its time-outs, which would affect the whole process when
    // the transfer runs on a background thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText.data());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(endpoint.connectTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(endpoint.responseTimeoutSeconds));
    // A transfer that stalls for the response time-out is given up.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, long(endpoint.responseTimeoutSeconds));
    // Encrypt whenever the server offers it; with credentials, encryption is a must.
    curl_easy_setopt(handle, CURLOPT_USE_SSL, long(authenticate ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, endpoint.verifyCertificate ? 1L : 0L);
    // The value 2 makes curl compare the certificate's name with the host; 0 turns that comparison
    // off.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, endpoint.verifyCertificate ? 2L : 0L);
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    if (authenticate) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, userName.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK)
        return {};
    // Curl does not fill the buffer for every error. It was zeroed at the start, so an untouched
    // one reads as empty and the general text of the result code is used.
    QString reason = QString::fromUtf8(errorText.data()).trimmed();
    if (reason.isEmpty())
        reason = QString::fromUtf8(curl_easy_strerror(result));
    // With a user name CURLUSESSL_ALL applies, and curl gives up before the login when TLS cannot
    // be started.
    if (result == CURLE_USE_SSL_FAILED && authenticate)
        reason += QStringLiteral(" The server offers no encrypted connection, so the password was not sent.");
    return reason;
}

} // namespace zul::mail
