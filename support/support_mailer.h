#pragma once

#include "foundation/application.h"
#include "support/attachments.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zul::support {

// The request as the window holds it when "Send" is pressed.
struct SupportRequest
{
    QString senderAddress;
    bool useMailServer = false;
    bool requiresAuthentication = false;
    QString mailServer;
    QString userName;
    QString password;
    bool includeSystemInformation = true;
    QStringList descriptionLines;
    bool attachLogs = true;
    bool attachDatabase = false;
};

// How a request travels. The defaults serve the program; tests point the
// lookup at their own DNS server and trust their own certificate.
struct DeliveryOptions
{
    QString recipient = SupportMailbox();
    QString dnsServerAddress;           // empty: the system's own
    quint16 dnsServerPort = 53;
    quint16 exchangerPort = 25;         // the mail exchanger's SMTP port
    quint16 defaultServerPort = 587;    // the user's server without a port
    QString caFile;                     // extra certificate authorities
    int timeoutSeconds = 20;            // per DNS answer, connect and server reply
    ZipFunction zip = DefaultZipFunction();
};

// Sends a support request: checks the settings and the sender address,
// finds the server (the user's own, or the mail exchanger of the support
// mailbox's domain), builds the text with the system description, collects
// the attachments and hands the message over. Every failure is logged and
// shown; neither the password nor the text is ever logged.
class SupportMailer
{
public:
    explicit SupportMailer(DeliveryOptions options = {});

    const DeliveryOptions &options() const { return m_options; }
    void setOptions(DeliveryOptions options) { m_options = std::move(options); }

    // True when the server took the message. Once the checks have passed,
    // setSendEnabled(false) is called, and setSendEnabled(true) when the
    // attempt ends.
    bool send(const SupportRequest &request, const std::function<void(bool)> &setSendEnabled) const;

    // The names of the required values that are blank, in order.
    static QStringList MissingValues(const SupportRequest &request);
    // The message text: the description (or the fixed line for none) and the
    // system description when asked for, each line ended by CR LF.
    static QString BodyText(const SupportRequest &request);

private:
    DeliveryOptions m_options;
};

} // namespace zul::support
