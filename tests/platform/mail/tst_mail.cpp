/*
 * Checks how mail is composed and sent and how mail servers are looked up, the text functions
 * directly and the rest against sockets on the loopback interface. A sending test starts its own
 * server, builds an endpoint with endpointOf(), passes a request through send(), which composes
 * and then transmits it, and reads back what the server recorded. An empty string from send()
 * means success; otherwise it holds the reason, which the failure tests search for known words.
 * The tests share a temporary folder and the certificate that initTestCase() makes in it, so that
 * slot has to run first.
 */
#include "platform/mail/background.h"
#include "platform/mail/mail_message.h"
#include "platform/mail/mx_resolver.h"
#include "platform/mail/smtp_sender.h"

#include "test_servers.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QTcpServer>
#include <QUdpSocket>
#include <QtTest>

using namespace zul::mail;
using namespace zul::testing;

// Qt Test runs the private slots in order of declaration and pairs a slot with the one of the same
// name ending in _data, whose rows it reads through QFETCH.
class TestMail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void headerText_data();
    void headerText();
    void quotedPrintable_data();
    void quotedPrintable();
    void serverAddress_data();
    void serverAddress();
    void unreadableAttachmentFailsComposition();

    void plainTextMessageArrives();
    void attachmentsArriveInOrderOverStartTls();
    void authenticatesOverStartTls();
    void refusals_data();
    void refusals();
    void silentServerTimesOut();

    void mailExchanger_data();
    void mailExchanger();
    void silentDnsServerTimesOut();

private:
    // Holds the certificate files and the attachments written by the tests. QTemporaryDir deletes
    // the folder when this object goes, so the paths stay good for the whole run.
    QTemporaryDir m_dir;
    TestCertificate m_certificate;
};

namespace {

// Returns the path it was given, so that a call can stand inside a list of attachments, or an
// empty string if the file cannot be opened. The file is closed, and so flushed, when the function
// returns.
QString writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return path;
}

QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The addresses are fixed because the tests compare them literally with what the server recorded;
// the sender's domain also turns up in the message id.
MailMessage requestFrom(const QString &text, const QStringList &files = {})
{
    return {"ann@referee.example", "support@quillmoor.example", "ZUL Support Request", text, files};
}

// A composition error is returned before any connection is made, so a caller sees one string for
// both stages.
QString send(const SmtpEndpoint &endpoint, const MailMessage &message)
{
    const ComposedMessage composed = ComposeMessage(message, QDateTime::currentDateTime());
    if (composed.failed())
        return composed.error;
    // The lambda captures locals by reference. That holds because its result is needed before
    // send() can return.
    return RunInBackground([&] { return SendMessage(endpoint, message.from, message.to, composed.data); });
}

// Call this after the server has started, since port() is 0 until then. The timeouts keep a
// hanging server from stalling the whole run; a test that needs TLS or a login adds these to the
// returned endpoint.
SmtpEndpoint endpointOf(const SmtpTestServer &server)
{
    SmtpEndpoint endpoint;
    endpoint.server = {"127.0.0.1", server.port()};
    endpoint.connectTimeoutSeconds = 5;
    endpoint.responseTimeoutSeconds = 10;
    return endpoint;
}

} // namespace

void TestMail::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Made once and used by each test that needs STARTTLS. If this slot fails, Qt Test skips the
    // remaining tests instead of failing them one by one.
    m_certificate = TestCertificate::create(m_dir.path());
    QVERIFY2(m_certificate.error.isEmpty(), qPrintable(m_certificate.error));
}

void TestMail::headerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("encoded");
    QTest::newRow("ascii") << "ZUL Support Request" << false;
    QTest::newRow("accents") << QString::fromUtf8("Anfrage für Schiedsrichter") << true;
    // Twelve times 12 bytes of UTF-8 make 144 bytes. An encoded word of 75 characters has room for
    // 45 bytes at most, so this text needs at least four words.
    QTest::newRow("long") << QString::fromUtf8("Ünïcödé ").repeated(12) << true;
    QTest::newRow("emoji") << QString::fromUtf8("Spiel \xF0\x9F\x8F\x80 abgesagt") << true;
}

void TestMail::headerText()
{
    QFETCH(QString, text);
    QFETCH(bool, encoded);
    const QByteArray header = EncodeHeaderText(text);
    if (!encoded) {
        QCOMPARE(header, text.toLatin1());
        return;
    }
    // Decode every encoded word; each is a whole run of characters.
    QString decoded;
    // Folded words stand on separate lines; trimmed() removes the carriage return and the blank
    // that starts a continuation line.
    for (const QByteArray &word : header.split('\n')) {
        const QByteArray trimmed = word.trimmed();
        QVERIFY(trimmed.startsWith("=?UTF-8?B?") && trimmed.endsWith("?="));
        QVERIFY(trimmed.size() <= 75);
        // The prefix takes 10 characters and the closing mark 2, so the base64 text begins at 10
        // and is 12 shorter than the word.
        const QByteArray bytes = QByteArray::fromBase64(trimmed.mid(10, trimmed.size() - 12));
        // A fresh decoder for each word carries no bytes over. If a character were split between
        // two words, the second would begin with continuation bytes and hasError() would report
        // it.
        QStringDecoder utf8(QStringDecoder::Utf8);
        decoded += utf8.decode(bytes);
        QVERIFY(!utf8.hasError());
    }
    QCOMPARE(decoded, text);
}

void TestMail::quotedPrintable_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << QByteArray("No message body entered by user\r\n")
                           << QByteArray("No message body entered by user\r\n");
    // The equals sign is the escape character and must itself be escaped. A blank before the line
    // break becomes =20, because mail transport may strip trailing blanks.
    QTest::newRow("equals and trailing blank") << QByteArray("a=b \r\n") << QByteArray("a=3Db=20\r\n");
    QTest::newRow("utf-8") << QString::fromUtf8("Größe\r\n").toUtf8() << QByteArray("Gr=C3=B6=C3=9Fe\r\n");
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb\r\n") << QByteArray("a\r\n\r\nb\r\n");
    // An encoded line may hold 76 characters including the soft break, so 100 letters become 75
    // plus the equals sign, then the other 25.
    QTest::newRow("long line")
        << QByteArray(100, 'x') + "\r\n"
        << QByteArray(75, 'x') + "=\r\n" + QByteArray(25, 'x') + "\r\n";
}

void TestMail::quotedPrintable()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(EncodeQuotedPrintable(input), expected);
}

void TestMail::serverAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("name") << "smtp.referee.example" << "smtp.referee.example" << 587;
    QTest::newRow("name and port") << " smtp.referee.example:2525 " << "smtp.referee.example" << 2525;
    QTest::newRow("implicit tls") << "mail.example:465" << "mail.example" << 465;
    // Brackets separate an IPv6 address from its port. Without them, as in the next row, the
    // colons belong to the address and the default port applies.
    QTest::newRow("v6 with port") << "[::1]:2525" << "::1" << 2525;
    QTest::newRow("bare v6") << "::1" << "::1" << 587;
    // An empty host marks input that parse() must reject; the 0 in the port column of these rows
    // is not compared.
    QTest::newRow("port not a number") << "mail.example:abc" << "" << 0;
    QTest::newRow("port too large") << "mail.example:70000" << "" << 0;
    QTest::newRow("empty") << "  " << "" << 0;
    QTest::newRow("url") << "smtp://mail.example" << "" << 0;
    QTest::newRow("blank inside") << "mail example" << "" << 0;
}

void TestMail::serverAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    // 587 is the default for text without a port, so the rows that expect another number prove
    // that the port was read from the text.
    const ServerAddress address = ServerAddress::parse(text, 587);
    QCOMPARE(address.host, host);
    if (!host.isEmpty())
        QCOMPARE(int(address.port), port);
}

void TestMail::unreadableAttachmentFailsComposition()
{
    const QString present = writeFile(m_dir.filePath("present.log"), "log");
    const QString missing = m_dir.filePath("missing.log");
    // One readable and one missing file: the message must fail as a whole, name the missing path
    // and leave no partial data that could be sent.
    const ComposedMessage composed = ComposeMessage(requestFrom("Hi\r\n", {present, missing}),
                                                    QDateTime::currentDateTime());
    QVERIFY(composed.failed());
    QVERIFY(composed.error.contains(missing));
    QVERIFY(composed.data.isEmpty());
}

void TestMail::plainTextMessageArrives()
{
    SmtpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    // Each line tests a different step: the leading dot must survive SMTP's dot doubling, the
    // umlaut needs encoding, and 120 letters exceed one encoded line. The body has to come back
    // unchanged.
    const QString text = QString::fromUtf8("First line\r\n.leading dot\r\nUmlaut ä\r\n") + QString(120, u'y') + "\r\n";
    QCOMPARE(send(endpointOf(server), requestFrom(text)), QString());

    const QList<QJsonObject> received = server.messages();
    QCOMPARE(received.size(), 1);
    const QJsonObject mail = received.first();
    QCOMPARE(mail["mail_from"].toString(), "ann@referee.example");
    QCOMPARE(mail["rcpt_tos"].toArray().first().toString(), "support@quillmoor.example");
    QCOMPARE(mail["subject"].toString(), "ZUL Support Request");
    QCOMPARE(mail["from"].toString(), "ann@referee.example");
    QCOMPARE(mail["content_type"].toString(), "text/plain");
    QVERIFY(mail["message_id"].toString().endsWith("@referee.example>"));
    QVERIFY(!mail["date"].toString().isEmpty());
    QVERIFY(mail["defects"].toArray().isEmpty());
    QCOMPARE(mail["tls"].toBool(), false);
    QCOMPARE(mail["body"].toString(), text);
}

void TestMail::attachmentsArriveInOrderOverStartTls()
{
    SmtpTestServer server;
    QVERIFY2(server.start({m_certificate.certFile, m_certificate.keyFile, {}, false}), qPrintable(server.error()));
    // 7 and 256 share no factor, so each run of 256 bytes holds every byte value once, including
    // NUL, CR and LF. Any line ending conversion would change the checksum.
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary += char(i * 7 % 256);
    const QStringList files{writeFile(m_dir.filePath("zul_start.log"), "start log\r\n"),
                            writeFile(m_dir.filePath("zul_main.log"), "main log\r\n"),
                            writeFile(m_dir.filePath("zul_dbfiles.zip"), binary),
                            writeFile(m_dir.filePath(QString::fromUtf8("Spielbericht März.txt")), "report")};
    SmtpEndpoint endpoint = endpointOf(server);
    // The name has to match the certificate, and as that is self-signed it also serves as its own
    // authority in caFile.
    endpoint.server.host = "localhost";
    endpoint.caFile = m_certificate.certFile;
    QCOMPARE(send(endpoint, requestFrom("Please help\r\n", files)), QString());

    const QList<QJsonObject> received = server.messages();
    QCOMPARE(received.size(), 1);
    const QJsonObject mail = received.first();
    QCOMPARE(mail["tls"].toBool(), true);
    QCOMPARE(mail["content_type"].toString(), "multipart/mixed");
    QVERIFY(mail["defects"].toArray().isEmpty());
    const QJsonArray parts = mail["parts"].toArray();
    // The text comes first and the four files follow, so file i is found in part i + 1.
    QCOMPARE(parts.size(), 5);
    QCOMPARE(parts[0]["content_type"].toString(), "text/plain");
    QCOMPARE(parts[0]["text"].toString(), "Please help\r\n");
    QCOMPARE(parts[0]["filename"].toString(), QString());
    const QList<QByteArray> contents{"start log\r\n", "main log\r\n", binary, "report"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(parts[i + 1]["filename"].toString(), QFileInfo(files[i]).fileName());
        QCOMPARE(parts[i + 1]["sha256"].toString().toLatin1(), sha256(contents[i]));
    }
}

void TestMail::authenticatesOverStartTls()
{
    SmtpTestServer server;
    // The options are filled by position: certificate, key, login, then whether AUTH is offered
    // without TLS.
    QVERIFY2(server.start({m_certificate.certFile, m_certificate.keyFile, "ann:s3cret", false}),
             qPrintable(server.error()));
    SmtpEndpoint endpoint = endpointOf(server);
    endpoint.server.host = "localhost";
    endpoint.caFile = m_certificate.certFile;
    endpoint.userName = "ann";
    endpoint.password = "s3cret";
    QCOMPARE(send(endpoint, requestFrom("Hello\r\n")), QString());
    QCOMPARE(server.messages().size(), 1);
    QCOMPARE(server.messages().first()["auth_user"].toString(), "ann");
    QCOMPARE(server.messages().first()["tls"].toBool(), true);
}

// Each case: what the server offers, what the client tries, and the part of
// the reason that tells the user what went wrong. Nothing may arrive, and no
// password may ever travel unencrypted.
void TestMail::refusals_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("authWithoutTls");
    QTest::addColumn<bool>("trustCertificate");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("reason");
    // The password is the right one here, so the missing encryption is the sole reason to refuse.
    QTest::newRow("auth offered without encryption") << false << true << true << "s3cret" << "password was not sent";
    // No caFile is set, so the self-signed certificate cannot be verified. No password is given
    // either, which leaves the handshake as the point of failure.
    QTest::newRow("untrusted certificate") << true << false << false << QString() << "certificate";
    // Encryption and certificate are in order and the server expects another password, so the
    // refusal comes from the server itself.
    QTest::newRow("wrong password") << true << false << true << "guess" << "Login denied";
}

void TestMail::refusals()
{
    QFETCH(bool, tls);
    QFETCH(bool, authWithoutTls);
    QFETCH(bool, trustCertificate);
    QFETCH(QString, password);
    QFETCH(QString, reason);
    SmtpTestServer server;
    SmtpTestServer::Options options{{}, {}, "ann:s3cret", authWithoutTls};
    if (tls) {
        options.certFile = m_certificate.certFile;
        options.keyFile = m_certificate.keyFile;
    }
    QVERIFY2(server.start(options), qPrintable(server.error()));
    SmtpEndpoint endpoint = endpointOf(server);
    endpoint.server.host = "localhost";
    if (trustCertificate)
        endpoint.caFile = m_certificate.certFile;
    if (!password.isEmpty()) {
        endpoint.userName = "ann";
        endpoint.password = password;
    }
    const QString error = send(endpoint, requestFrom("Hello\r\n"));
    QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    QVERIFY(server.messages().isEmpty());
    // A recorded attempt ends in the kind of connection it came over. The list may be empty when
    // the client gave up before AUTH.
    for (const QString &attempt : server.authAttempts())
        QVERIFY2(attempt.endsWith(" tls"), qPrintable(attempt));
}

void TestMail::silentServerTimesOut()
{
    // Accepts the connection but never greets.
    QTcpServer silent;
    // The system completes connections to a listening socket by itself, so connecting succeeds and
    // the wait for the greeting is what has to end.
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    SmtpEndpoint endpoint;
    endpoint.server = {"127.0.0.1", silent.serverPort()};
    endpoint.responseTimeoutSeconds = 1;
    QElapsedTimer timer;
    timer.start();
    const QString error = send(endpoint, requestFrom("Hello\r\n"));
    QVERIFY2(error.contains("timed out", Qt::CaseInsensitive) || error.contains("timeout", Qt::CaseInsensitive),
             qPrintable(error));
    // Well above the one second allowed for a response, so a slow machine passes while a missing
    // timeout still shows.
    QVERIFY(timer.elapsed() < 10000);
}

void TestMail::mailExchanger_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mailServer");
    QTest::addColumn<QString>("error");
    // The records are given to dnsmasq with preference 20 before 10, so taking the first one
    // listed is not a reliable way to pass.
    QTest::newRow("lowest preference wins") << "support@quillmoor.example" << "mx1.quillmoor.example" << "";
    // The name exists through its host record but has no MX record. That gives an empty server
    // without an error, unlike a name that does not exist.
    QTest::newRow("domain without exchanger") << "a@nomx.example" << "" << "";
    QTest::newRow("no such domain") << "a@missing.example" << "" << "The domain missing.example does not exist.";
    QTest::newRow("no domain") << "nobody" << "" << "The address nobody names no domain.";
}

void TestMail::mailExchanger()
{
    QFETCH(QString, address);
    QFETCH(QString, mailServer);
    QFETCH(QString, error);
    DnsTestServer dns;
    QVERIFY2(dns.start({"--mx-host=quillmoor.example,mx2.quillmoor.example,20",
                        "--mx-host=quillmoor.example,mx1.quillmoor.example,10",
                        "--host-record=nomx.example,127.0.0.1"}),
             qPrintable(dns.error()));
    MxResolver resolver;
    resolver.setDnsServer("127.0.0.1", dns.port());
    QCOMPARE(resolver.dnsServer(), QStringLiteral("127.0.0.1:%1").arg(dns.port()));
    // An address without a domain goes through the same call and has to come back with its own
    // message.
    const MxAnswer answer = RunInBackground([&] { return resolver.resolve(address); });
    QCOMPARE(answer.mailServer, mailServer);
    QCOMPARE(answer.error, error);
}

void TestMail::silentDnsServerTimesOut()
{
    // A bound socket that is not read swallows the query. A closed port could instead be reported
    // as unreachable at once, and the timeout would not be tested.
    QUdpSocket silent;
    QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
    MxResolver resolver;
    resolver.setDnsServer("127.0.0.1", silent.localPort());
    resolver.setTimeout(1, 1);
    QElapsedTimer timer;
    timer.start();
    const MxAnswer answer = RunInBackground([&] { return resolver.resolve("support@quillmoor.example"); });
    QVERIFY(answer.failed());
    QVERIFY2(answer.error.contains("did not answer"), qPrintable(answer.error));
    QVERIFY(timer.elapsed() < 10000);
}

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestMail)
#include "tst_mail.moc"
