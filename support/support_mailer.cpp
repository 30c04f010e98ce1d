/*
 * Turns a filled-in support request into an email and delivers it over SMTP, reporting the outcome
 * in message boxes and the log. The static checks and text building stand apart from send(), which
 * runs the whole attempt in order: validate, choose a server, compose, transmit. Each stage
 * returns false as soon as it fails, so later stages can rely on what earlier ones established.
 * Two small scope guards restore the cursor and the Send button on each of those exits. The only
 * state kept between attempts is the delivery options.
 */
#include "support/support_mailer.h"

#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "platform/mail/background.h"
#include "platform/mail/mail_message.h"
#include "platform/mail/mx_resolver.h"
#include "platform/mail/smtp_sender.h"
#include "support/address_check.h"
#include "support/system_description.h"

#include <QApplication>
#include <QDateTime>

#include <optional>

namespace zul::support {

namespace {

const QString kBlankLine = QStringLiteral("\n\n");

// The busy cursor for as long as it lives.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor twice for one push and so take an entry off Qt's override
    // cursor stack that belongs to someone else.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Re-enables "Send" on every way out of an attempt.
class SendingState
{
public:
    explicit SendingState(const std::function<void(bool)> &setSendEnabled)
        : m_setSendEnabled(setSendEnabled)
    {
        m_setSendEnabled(false);
    }
    ~SendingState() { m_setSendEnabled(true); }
    SendingState(const SendingState &) = delete;
    SendingState &operator=(const SendingState &) = delete;

private:
    // Held by reference, so the callable must outlive this object. In send() it is the caller's
    // argument, which lasts for the whole call.
    const std::function<void(bool)> &m_setSendEnabled;
};

// Text made only of spaces counts as blank, so a field holding "  " is reported as missing.
bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

SupportMailer::SupportMailer(DeliveryOptions options)
    : m_options(std::move(options))
{
}

QStringList SupportMailer::MissingValues(const SupportRequest &request)
{
    QStringList missing;
    if (isBlank(request.senderAddress))
        missing << QStringLiteral("Source Email Address");
    // Server values matter only when the user's own server is chosen, and credentials only when
    // that server wants them. A ticked authentication box is therefore ignored while useMailServer
    // is false.
    if (request.useMailServer) {
        if (isBlank(request.mailServer))
            missing << QStringLiteral("Mail server name");
        if (request.requiresAuthentication) {
            if (isBlank(request.userName))
                missing << QStringLiteral("User Name");
            if (isBlank(request.password))
                missing << QStringLiteral("Password");
        }
    }
    return missing;
}

QString SupportMailer::BodyText(const SupportRequest &request)
{
    QStringList lines = request.descriptionLines;
    // Decided before the system lines are added, so the fixed line appears whenever the user wrote
    // nothing, with or without system information.
    if (lines.isEmpty())
        lines << QStringLiteral("No message body entered by user");
    if (request.includeSystemInformation)
        lines << DescribeSystem(ReadSystemFacts());
    QString text;
    // The last line gets its line end too: "a" and "b" become "a\r\nb\r\n".
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool SupportMailer::send(const SupportRequest &request, const std::function<void(bool)> &setSendEnabled) const
{
    const QStringList missing = MissingValues(request);
    if (!missing.isEmpty()) {
        Messages::error(QStringLiteral("%1%2%3 %4.")
                            .arg(QStringLiteral("The configuration settings are invalid - one or more required "
                                                "configuration values have not been defined."),
                                 kBlankLine,
                                 QStringLiteral("The following option(s) are missing or incorrect:"),
                                 missing.join(QStringLiteral(", "))));
        return false;
    }
    if (!IsValidEmailAddress(request.senderAddress)) {
        Messages::error(QStringLiteral("The email address you have provided (%1) is not a valid internet email "
                                       "address. Please correct the address and try again.")
                            .arg(request.senderAddress));
        return false;
    }

    // Needs a name: an unnamed temporary would be destroyed at the end of this statement and
    // enable Send again at once. The returns above come before it, so they leave the button
    // untouched.
    const SendingState sending(setSendEnabled);
    const QString recipient = m_options.recipient;
    mail::SmtpEndpoint endpoint;
    endpoint.caFile = m_options.caFile;
    endpoint.connectTimeoutSeconds = m_options.timeoutSeconds;
    // Server replies get at least a minute even if connecting is given less: the default 20
    // becomes 60, while 90 stays 90.
    endpoint.responseTimeoutSeconds = std::max(m_options.timeoutSeconds, 60);

    if (request.useMailServer) {
        WriteLog(QStringLiteral("Using specified mail server (%1)").arg(request.mailServer));
        // A text that yields no host is not reported here. The empty host is caught just before
        // sending.
        endpoint.server = mail::ServerAddress::parse(request.mailServer, m_options.defaultServerPort);
        if (request.requiresAuthentication) {
            WriteLog(QStringLiteral("Using authentication"));
            WriteLog(QStringLiteral("User Name: %1").arg(request.userName));
            WriteLog(QStringLiteral("User Password: Hidden for security reasons"));
            endpoint.userName = request.userName;
            endpoint.password = request.password;
        } else {
            WriteLog(QStringLiteral("Using non-authenticated access"));
        }
    } else {
        WriteLog(QStringLiteral("Using MX to determine mail server"));
        mail::MxResolver resolver;
        resolver.setDnsServer(m_options.dnsServerAddress, m_options.dnsServerPort);
        // The lookup waits at most 5 seconds per answer whatever the general timeout: 20 becomes
        // 5, 3 stays 3.
        resolver.setTimeout(std::min(m_options.timeoutSeconds, 5), 2);
        WriteLog(QStringLiteral("DNS Serer: %1").arg(resolver.dnsServer()));
        // Optional so that the busy cursor can be ended by hand below, before a message box might
        // open, while an exception would still restore it.
        std::optional<BusyCursor> busy(std::in_place);
        const mail::MxAnswer answer = mail::RunInBackground([&] { return resolver.resolve(recipient); });
        busy.reset();
        if (answer.failed()) {
            WriteLog(QStringLiteral("MX Exception: %1").arg(answer.error));
            Messages::error(QStringLiteral("MX Exception: %1%2The program is unable to determine the mail server "
                                           "for %3. Message delivery cancelled.")
                                .arg(answer.error, kBlankLine, recipient));
            return false;
        }
        // DNS names may carry the root's final dot: "mx.example." becomes "mx.example". A lone "."
        // becomes empty and ends in the check below.
        QString exchanger = answer.mailServer.trimmed();
        if (exchanger.endsWith(u'.'))
            exchanger.chop(1);
        if (exchanger.isEmpty()) {
            Messages::error(QStringLiteral("Unable to determine the mail server address for %1%2Message delivery "
                                           "cancelled.")
                                .arg(recipient, kBlankLine));
            return false;
        }
        WriteLog(QStringLiteral("Using Mail Server: %1").arg(exchanger));
        // Mail exchangers encrypt when they offer STARTTLS but, as among mail
        // servers, their certificates are not checked; no credentials go there.
        endpoint.server = {exchanger, m_options.exchangerPort};
        endpoint.verifyCertificate = false;
    }

    mail::MailMessage message;
    message.from = request.senderAddress;
    message.to = recipient;
    message.subject = QStringLiteral("%1 Support Request").arg(QStringLiteral("ZUL"));
    message.bodyText = BodyText(request);
    message.attachments = CollectAttachments(request.attachLogs, request.attachDatabase, m_options.zip);

    mail::ComposedMessage composed;
    {
        const BusyCursor busy;
        // Composing comes before any contact with the mail server, so an unreadable attachment
        // ends the attempt with nothing sent.
        composed = mail::ComposeMessage(message, QDateTime::currentDateTime());
    }
    if (composed.failed()) {
        WriteLog(QStringLiteral("Error processing attachment file"));
        WriteLog(QStringLiteral("Error Message: %1").arg(composed.error));
        Messages::error(QStringLiteral("Error processing attachment file.%1Error Message: %2%3Be sure your email "
                                       "settings are correct. Message delivery cancelled")
                            .arg(kBlankLine, composed.error, kBlankLine));
        return false;
    }

    // Stays empty on success. A bad server name and a failed transmission both fill it and share
    // the report below.
    QString error;
    // Only the user's own server can arrive here without a host, because the lookup branch has
    // already returned for an empty exchanger. That is why the text can quote request.mailServer.
    if (endpoint.server.host.isEmpty()) {
        error = QStringLiteral("\"%1\" is not a mail server name (a host name, optionally followed by \":\" and "
                               "a port).")
                    .arg(request.mailServer.trimmed());
    } else {
        const BusyCursor busy;
        error = mail::RunInBackground(
            [&] { return mail::SendMessage(endpoint, message.from, message.to, composed.data); });
    }
    if (!error.isEmpty()) {
        WriteLog(QStringLiteral("SMTP Send Exception: %1").arg(error));
        // All values go into one arg() call, which fills the placeholders in a single pass. With
        // chained calls, a "%2" inside the error text would be taken for a placeholder.
        Messages::error(QStringLiteral("SMTP Send Exception: %1%2The program is unable to send the email message "
                                       "to %3. Message delivery cancelled.")
                            .arg(error, kBlankLine, recipient));
        return false;
    }
    // Send is still disabled while this message shows; the guard enables it when the function
    // returns.
    Messages::information(QStringLiteral("Support message sent to %1").arg(recipient));
    return true;
}

} // namespace zul::support
