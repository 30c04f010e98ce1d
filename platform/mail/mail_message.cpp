/*
 * Composes a complete e-mail in memory, ready to be sent. ComposeMessage encodes the body, writes
 * the common headers and then either appends the text directly or wraps text and files in a
 * multipart message. Its result holds data or an error, never both. The encoders keep the output
 * to ASCII lines of limited length, which mail servers can pass on unchanged.
 */
#include "platform/mail/mail_message.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

namespace zul::mail {

namespace {

// The longest encoded line MIME allows, without its CR LF, for base64 and quoted-printable alike.
constexpr int kLineLength = 76;
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Line breaks and other control characters count as not plain, so text that holds one gets encoded
// and cannot break a header line in two.
bool isPlainHeaderText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // 100 bytes give 136 base64 characters, written as lines of 76 and 60; with two line ends that
    // is 140 bytes, just what is reserved.
    lines.reserve(encoded.size() + encoded.size() / kLineLength * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += kLineLength)
        lines += encoded.mid(at, kLineLength) + kCrLf;
    return lines;
}

// A file name parameter; names outside printable ASCII use RFC 2231.
QByteArray fileNameParameter(const QByteArray &parameter, const QString &name)
{
    // Quotes and backslashes would need escaping inside the quoted form, so such names take the
    // percent-encoded one too. "ü.pdf" becomes name*=UTF-8''%C3%BC.pdf.
    if (isPlainHeaderText(name) && !name.contains(u'"') && !name.contains(u'\\'))
        return parameter + "=\"" + name.toLatin1() + '"';
    return parameter + "*=UTF-8''" + name.toUtf8().toPercentEncoding();
}

QByteArray dateHeader(const QDateTime &now)
{
    // The sign is split off first so that hours and minutes are both formatted as positive
    // numbers: -12600 seconds is -210 minutes and gives "-0330".
    const int offsetMinutes = now.offsetFromUtc() / 60;
    const QChar sign = offsetMinutes < 0 ? u'-' : u'+';
    const int magnitude = std::abs(offsetMinutes);
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(sign)
                             .arg(magnitude / 60, 2, 10, QChar(u'0'))
                             .arg(magnitude % 60, 2, 10, QChar(u'0'));
    // The C locale keeps day and month names in English, as the Date header requires, whatever
    // language the user has set.
    return QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
           + zone.toLatin1();
}

QByteArray messageId(const QString &from)
{
    QString domain = from.mid(from.lastIndexOf(u'@') + 1);
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");
    return '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain.toLatin1() + '>';
}

// Ends without the blank line that closes a header block, because ComposeMessage still has to add
// the Content-Type.
QByteArray commonHeaders(const MailMessage &message, const QDateTime &now)
{
    return "Date: " + dateHeader(now) + kCrLf
           + "From: " + message.from.toLatin1() + kCrLf
           + "To: " + message.to.toLatin1() + kCrLf
           + "Subject: " + EncodeHeaderText(message.subject) + kCrLf
           + "Message-ID: " + messageId(message.from) + kCrLf
           + "MIME-Version: 1.0" + kCrLf;
}

// Serves as the end of the main headers in a plain message and as the headers of the first part in
// a multipart one. It must agree with how the body is encoded.
QByteArray textPartHeaders()
{
    return "Content-Type: text/plain; charset=UTF-8" + kCrLf
           + "Content-Transfer-Encoding: quoted-printable" + kCrLf;
}

} // namespace

QByteArray EncodeHeaderText(const QString &text)
{
    if (isPlainHeaderText(text))
        return text.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character.
    QByteArray result;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // A new word goes on a folded line. Readers drop the white space between neighbouring
        // encoded words, so the text joins up again without a gap.
        if (!result.isEmpty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one unit, so its four UTF-8 bytes end up in the same
        // encoded word.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        // The wrapping "=?UTF-8?B?" and "?=" takes 12 of the 75 characters and leaves 63. 45 bytes
        // encode to 60 characters and fit; 46 would need 64, so the chunk is flushed first.
        if ((chunk.size() + bytes.size() + 2) / 3 * 4 > 63)
            flush();
        chunk += bytes;
        i += length - 1;
    }
    flush();
    return result;
}

QByteArray EncodeQuotedPrintable(const QByteArray &utf8)
{
    QByteArray result;
    const QList<QByteArray> lines = utf8.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines.at(n);
        // Dropping the CR lets text with LF or CR LF line ends come out the same.
        if (line.endsWith('\r'))
            line.chop(1);
        // Text that ends with a line break leaves an empty last piece, which would otherwise add a
        // blank line.
        if (n == lines.size() - 1 && line.isEmpty())
            break;
        QByteArray encoded;
        int column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto byte = static_cast<unsigned char>(line.at(i));
            const bool last = i == line.size() - 1;
            // A space or tab at the end of a line is written as =20 or =09, since mail servers may
            // strip trailing white space.
            const bool literal = (byte >= 33 && byte <= 126 && byte != '=')
                                 || ((byte == ' ' || byte == '\t') && !last);
            const QByteArray piece = literal ? QByteArray(1, char(byte))
                                             : '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
            // One column stays free for the "=" of the soft line break. An escape such as =C3 is
            // placed as a whole and never cut.
            if (column + piece.size() > kLineLength - 1) {
                encoded += "=\r\n";
                column = 0;
            }
            encoded += piece;
            column += int(piece.size());
        }
        result += encoded + kCrLf;
    }
    return result;
}

ComposedMessage ComposeMessage(const MailMessage &message, const QDateTime &now)
{
    const QByteArray text = EncodeQuotedPrintable(message.bodyText.toUtf8());
    QByteArray data = commonHeaders(message, now);
    if (message.attachments.isEmpty()) {
        data += textPartHeaders() + kCrLf + text;
        return {data, {}};
    }

    // Quoted-printable follows "=" only with hex digits or a line end, and base64 has no
    // underscore, so "=_" cannot occur in an encoded part and be mistaken for the boundary.
    const QByteArray boundary = "=_zul_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    data += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + kCrLf + kCrLf
            + "This is a multi-part message in MIME format." + kCrLf
            + "--" + boundary + kCrLf + textPartHeaders() + kCrLf + text;
    for (const QString &path : message.attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {{}, QStringLiteral("Unable to read %1: %2").arg(path, file.errorString())};
        const QByteArray content = file.readAll();
        // readAll returns what it got before a failure, so without this test a half-read file
        // would be attached as if complete.
        if (file.error() != QFileDevice::NoError)
            return {{}, QStringLiteral("Unable to read %1: %2").arg(path, file.errorString())};
        const QString name = QFileInfo(path).fileName();
        // The CR LF in front of the two dashes is part of the delimiter, not of the part before
        // it.
        data += kCrLf + "--" + boundary + kCrLf
                + "Content-Type: application/octet-stream; " + fileNameParameter("name", name) + kCrLf
                + "Content-Transfer-Encoding: base64" + kCrLf
                + "Content-Disposition: attachment; " + fileNameParameter("filename", name) + kCrLf
                + kCrLf + base64Lines(content);
    }
    data += kCrLf + "--" + boundary + "--" + kCrLf;
    return {data, {}};
}

} // namespace zul::mail
