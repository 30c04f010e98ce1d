#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zul::mail {

// One e-mail as the caller describes it: a text and the files that go with it.
struct MailMessage
{
    QString from;
    QString to;
    QString subject;
    QString bodyText;        // lines ended by CR LF
    QStringList attachments; // full paths, attached in this order under their file names
};

// The message in its wire form (RFC 5322 with MIME), or why it could not be made.
struct ComposedMessage
{
    QByteArray data;
    QString error;

    bool failed() const { return !error.isEmpty(); }
};

// Builds the message: plain text when there are no attachments, otherwise a
// multipart/mixed message whose first part is the text and whose further
// parts are the files in list order. Every file is read here, so a file that
// cannot be read fails the composition before anything is sent. Date and
// Message-ID come from "now".
ComposedMessage ComposeMessage(const MailMessage &message, const QDateTime &now);

// A header value in RFC 2047 form when it holds anything but printable ASCII.
QByteArray EncodeHeaderText(const QString &text);

// Text in quoted-printable form (RFC 2045), lines ended by CR LF.
QByteArray EncodeQuotedPrintable(const QByteArray &utf8);

} // namespace zul::mail
