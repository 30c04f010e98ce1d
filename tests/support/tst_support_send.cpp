/*
 * Fills in the support window, clicks Send and then compares what reached the local test servers,
 * what the user was shown and what the log holds. Request carries the values for the fields,
 * openWith opens a window and enters them, and clickSend returns only after the attempt is over,
 * so the checks follow without waiting. Test servers have to be started first, because their ports
 * go into the request or the delivery options, and the options are set before the window is shown.
 */
#include "support_fixture.h"

#include "support/support_mailer.h"
#include "test_servers.h"

#include <QApplication>
#include <QJsonArray>
#include <QTcpServer>

using namespace zul;
using namespace zul::support;
using namespace zul::testing;

// Sending a support request from the window to real SMTP and DNS servers on
// the loopback interface.
class TestSupportSend : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void missingSettingsAreListed_data();
    void missingSettingsAreListed();
    void checksComeBeforeSendIsDisabled();
    void fullRequestArrivesInFourParts();
    void plainTextBodies_data();
    void plainTextBodies();
    void authenticatesOverStartTlsWithoutLoggingSecrets();
    void failuresKeepTheWindowOpen_data();
    void failuresKeepTheWindowOpen();
    void deliversToTheMailExchanger();

private:
    // The tests fill this with brace lists in the order of the members, so a new member belongs at
    // the end or all the lists have to change. The defaults are all off, unlike the window, which
    // starts with logs and system information ticked.
    struct Request
    {
        // A null string stands for no mail server of one's own, which leaves the delivery to a DNS
        // lookup.
        QString server;
        bool authentication = false;
        QString userName;
        QString password;
        QString description;
        bool systemInformation = false;
        bool logs = false;
        bool database = false;
    };
    std::unique_ptr<TfrmMain> openWith(const Request &request, const DeliveryOptions &options = {});
    static void clickSend(TfrmMain &window);

    SupportFixture m_fixture;
    // Holds the certificate and key files for the servers. The folder is deleted along with the
    // test object, so the files last through all the tests.
    QTemporaryDir m_dir;
    TestCertificate m_certificate;
};

namespace {

// The domain must be the one named in the options of the DNS test server, because the mail
// exchanger is looked up for the part after the at sign.
const QString kRecipient = QStringLiteral("support@quillmoor.example");
const QString kBlankLine = QStringLiteral("\n\n");

// Lets the system pick a free port by asking for port 0. The probe is closed on return, so nothing
// listens on that port any more and a connection to it is refused. Use the number at once, as
// nothing reserves it.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The time limit of five seconds keeps a server that does not answer from holding up the whole
// run. Tests add the DNS server, the exchanger's port or the CA file as they need them.
DeliveryOptions quickOptions()
{
    DeliveryOptions options;
    options.recipient = kRecipient;
    options.timeoutSeconds = 5;
    return options;
}

} // namespace

void TestSupportSend::initTestCase()
{
    m_fixture.install();
    QVERIFY(m_dir.isValid());
    m_certificate = TestCertificate::create(m_dir.path());
    QVERIFY2(m_certificate.error.isEmpty(), qPrintable(m_certificate.error));
    // The other tests use a recipient of their own, so this is the place that checks where a
    // request goes by default.
    QCOMPARE(DeliveryOptions().recipient, SupportMailbox());
}

void TestSupportSend::init()
{
    m_fixture.reset();
}

// Sets each field of the request, even to a value the window already has, so that its state
// depends on the request and not on the defaults. Returns null if the window did not start;
// otherwise the caller owns it and has to keep it until the checks are done.
std::unique_ptr<TfrmMain> TestSupportSend::openWith(const Request &request, const DeliveryOptions &options)
{
    auto window = SupportFixture::open(options);
    if (!window)
        return nullptr;
    // Always a valid address, since Send would stay disabled without one and the click would do
    // nothing.
    SupportFixture::control<QLineEdit>(*window, "edtSenderAddress")->setText("ann@referee.example");
    SupportFixture::control<QPlainTextEdit>(*window, "memDescription")->setPlainText(request.description);
    SupportFixture::control<QCheckBox>(*window, "chkAttachLogs")->setChecked(request.logs);
    SupportFixture::control<QCheckBox>(*window, "chkIncludeSystemInfo")->setChecked(request.systemInformation);
    SupportFixture::control<QCheckBox>(*window, "chkAttachDatabase")->setChecked(request.database);
    // Asks for null and not for empty, so a server name that was given but left blank still ticks
    // the box. The tests for missing settings depend on this.
    SupportFixture::control<QCheckBox>(*window, "chkUseMailServer")->setChecked(!request.server.isNull());
    SupportFixture::control<QLineEdit>(*window, "edtMailServer")->setText(request.server);
    SupportFixture::control<QCheckBox>(*window, "chkRequiresAuthentication")->setChecked(request.authentication);
    SupportFixture::control<QLineEdit>(*window, "edtUserName")->setText(request.userName);
    SupportFixture::control<QLineEdit>(*window, "edtPassword")->setText(request.password);
    return window;
}

// A real mouse click, so it counts only if the button is enabled. The delivery runs inside this
// call.
void TestSupportSend::clickSend(TfrmMain &window)
{
    QTest::mouseClick(SupportFixture::control<QPushButton>(window, "btnSend"), Qt::LeftButton);
}

void TestSupportSend::missingSettingsAreListed_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("authentication");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("missing");
    QTest::newRow("all three") << "" << true << "" << "" << "Mail server name, User Name, Password";
    // Blanks alone do not count as a value, in any of the three fields.
    QTest::newRow("blanks count as missing") << " " << true << "  " << "   " << "Mail server name, User Name, Password";
    QTest::newRow("password only") << "smtp.referee.example" << true << "ann" << "" << "Password";
    // User name and password are missed only when authentication is ticked.
    QTest::newRow("no authentication asked") << "" << false << "" << "" << "Mail server name";
}

// The settings are checked before anything is connected, so this test needs neither a server nor
// special delivery options. All gaps are named in one message, in a fixed order, and the window
// stays open with Send enabled so that the user can fill them in.
void TestSupportSend::missingSettingsAreListed()
{
    QFETCH(QString, server);
    QFETCH(bool, authentication);
    QFETCH(QString, userName);
    QFETCH(QString, password);
    QFETCH(QString, missing);
    const auto window = openWith({server, authentication, userName, password, {}, false, false, false});
    QVERIFY(window);
    clickSend(*window);
    QCOMPARE(m_fixture.shown.size(), 1);
    QCOMPARE(m_fixture.shown.first().kind, MessageKind::Error);
    QCOMPARE(m_fixture.shown.first().text,
             "The configuration settings are invalid - one or more required configuration values have not been "
             "defined.\n\nThe following option(s) are missing or incorrect: " + missing + ".");
    QVERIFY(window->isVisible());
    QVERIFY(SupportFixture::control<QPushButton>(*window, "btnSend")->isEnabled());
}

void TestSupportSend::checksComeBeforeSendIsDisabled()
{
    // The window's Send rule keeps these from the button; the mailer checks again.
    const SupportMailer mailer(quickOptions());
    // Counts the calls that would switch the Send button. It must still be 0 after both refused
    // requests, as the button is not touched before the checks have passed.
    int enabledCalls = 0;
    SupportRequest request;
    request.senderAddress = "   ";
    QVERIFY(!mailer.send(request, [&](bool) { ++enabledCalls; }));
    // Only the address is listed. A mail server name is not asked for as long as useMailServer is
    // off.
    QCOMPARE(SupportMailer::MissingValues(request), QStringList{"Source Email Address"});
    // This address is not missing but has no dot in its domain, so it passes the first check,
    // fails the second and gets a different message.
    request.senderAddress = "ann@referee";
    QVERIFY(!mailer.send(request, [&](bool) { ++enabledCalls; }));
    QCOMPARE(enabledCalls, 0);

    // Once the checks pass, Send is off for the whole attempt and on again after it.
    QList<bool> sendEnabled;
    request.senderAddress = "ann@referee.example";
    request.useMailServer = true;
    // Nothing listens on this port, so the request passes the checks and then fails at the
    // connection.
    request.mailServer = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    QVERIFY(!mailer.send(request, [&](bool enabled) { sendEnabled << enabled; }));
    QCOMPARE(sendEnabled, (QList<bool>{false, true}));
    // One message for each of the three calls, in their order: no address, an address of the wrong
    // form, and the refused connection.
    QCOMPARE(m_fixture.shown.size(), 3);
    QVERIFY(m_fixture.shown[2].text.startsWith("SMTP Send Exception: "));
    QVERIFY(m_fixture.shown[0].text.endsWith("missing or incorrect: Source Email Address."));
    QCOMPARE(m_fixture.shown[1].text, "The email address you have provided (ann@referee) is not a valid internet "
                                      "email address. Please correct the address and try again.");
}

void TestSupportSend::fullRequestArrivesInFourParts()
{
    SmtpTestServer smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.error()));
    // The files have to be there before the click, because they are collected while the request is
    // being sent.
    SupportFixture::writeFile(TempFolder() + "zul_start.log", "start program log\r\n");
    SupportFixture::writeFile(TempFolder() + "zul_main.log", "main program log\r\n");
    SupportFixture::writeFile(AppDataFolder() + "zul.db", QByteArray(20000, 'd'));

    const auto window = openWith({QStringLiteral("127.0.0.1:%1").arg(smtp.port()), false, {}, {},
                                  "The fee report\nadds twice.", false, true, true},
                                 quickOptions());
    QVERIFY(window);
    clickSend(*window);

    const QList<QJsonObject> received = smtp.messages();
    QCOMPARE(received.size(), 1);
    const QJsonObject mail = received.first();
    QCOMPARE(mail["mail_from"].toString(), "ann@referee.example");
    QCOMPARE(mail["rcpt_tos"].toArray(), QJsonArray{kRecipient});
    QCOMPARE(mail["subject"].toString(), "ZUL Support Request");
    QCOMPARE(mail["content_type"].toString(), "multipart/mixed");
    const QJsonArray parts = mail["parts"].toArray();
    QCOMPARE(parts.size(), 4);
    // Line breaks are sent as CR LF and one is added at the end, so "The fee report\nadds twice."
    // arrives with two of them. The text comes first, followed by the start log, the main log and
    // the archive.
    QCOMPARE(parts[0]["text"].toString(), "The fee report\r\nadds twice.\r\n");
    QCOMPARE(parts[1]["filename"].toString(), "zul_start.log");
    QCOMPARE(parts[2]["filename"].toString(), "zul_main.log");
    QCOMPARE(parts[3]["filename"].toString(), "zul_dbfiles.zip");
    QVERIFY(parts[3]["size"].toInt() > 0);

    QCOMPARE(m_fixture.shown.size(), 1);
    QCOMPARE(m_fixture.shown.first().kind, MessageKind::Information);
    QCOMPARE(m_fixture.shown.first().text, "Support message sent to " + kRecipient);
    // After a successful delivery the window closes by itself, and the server that was typed in is
    // already stored, as the settings check below shows.
    QVERIFY(!window->isVisible());
    // The cursor set for the whole application must be gone again, or it would stay over any other
    // window too. Qt returns null when none is set.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(SettingsKey(SupportSettingsKey()).read("Email Server")->toString(),
             QStringLiteral("127.0.0.1:%1").arg(smtp.port()));
    const QString log = SupportFixture::readLog();
    QVERIFY(log.contains(QStringLiteral("Using specified mail server (127.0.0.1:%1)").arg(smtp.port())));
    QVERIFY(log.contains("Using non-authenticated access"));
    // The log follows the delivery step by step but must not repeat what the user wrote.
    QVERIFY(!log.contains("adds twice"));
}

void TestSupportSend::plainTextBodies_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("systemInformation");
    QTest::addColumn<QString>("bodyStart");
    QTest::newRow("nothing entered") << "" << false << "No message body entered by user\r\n";
    // The description starts with an empty line, so a blank line separates the replacement text
    // from the system information.
    QTest::newRow("system information only") << "" << true
                                             << "No message body entered by user\r\n\r\n--------------------\r\n"
                                                " System Informtion\r\n--------------------\r\n\r\nIdentification\r\n";
    // A text that already ends in a line break does not get a second one: "Help\n" becomes
    // "Help\r\n", just as "Help" would.
    QTest::newRow("trailing line break") << "Help\n" << false << "Help\r\n";
}

void TestSupportSend::plainTextBodies()
{
    QFETCH(QString, description);
    QFETCH(bool, systemInformation);
    QFETCH(QString, bodyStart);
    SmtpTestServer smtp;
    QVERIFY2(smtp.start(), qPrintable(smtp.error()));
    // Logs are asked for, but the reset has emptied the temp folder. With nothing to attach, the
    // mail must stay plain text and not become a multipart mail with a single part.
    const auto window = openWith({QStringLiteral("127.0.0.1:%1").arg(smtp.port()), false, {}, {}, description,
                                  systemInformation, true, false},
                                 quickOptions());
    QVERIFY(window);
    clickSend(*window);
    QCOMPARE(smtp.messages().size(), 1);
    const QJsonObject mail = smtp.messages().first();
    QCOMPARE(mail["content_type"].toString(), "text/plain");
    const QString body = mail["body"].toString();
    QVERIFY2(body.startsWith(bodyStart), qPrintable(body));
    // The system information depends on the computer, so only the start, one label and the closing
    // line break are checked. Without it the whole body is known and has to match.
    if (systemInformation)
        QVERIFY(body.contains("\r\nPhysical Memory: ") && body.endsWith("\r\n"));
    else
        QCOMPARE(body, bodyStart);
}

void TestSupportSend::authenticatesOverStartTlsWithoutLoggingSecrets()
{
    SmtpTestServer smtp;
    QVERIFY2(smtp.start({m_certificate.certFile, m_certificate.keyFile, "ann:Whistle#42", false}),
             qPrintable(smtp.error()));
    DeliveryOptions options = quickOptions();
    // Names the server's own certificate as the CA file, so that the certificate can be verified
    // for this connection.
    options.caFile = m_certificate.certFile;
    const auto window = openWith({QStringLiteral("localhost:%1").arg(smtp.port()), true, "ann", "Whistle#42",
                                  "Secret line of the request", false, false, false},
                                 options);
    QVERIFY(window);
    clickSend(*window);
    QCOMPARE(smtp.messages().size(), 1);
    // The server reports the user who logged in and whether the connection was encrypted, so both
    // are checked from the receiving end and not from the log.
    QCOMPARE(smtp.messages().first()["auth_user"].toString(), "ann");
    QCOMPARE(smtp.messages().first()["tls"].toBool(), true);
    QVERIFY(!window->isVisible());
    const QString log = SupportFixture::readLog();
    QVERIFY(log.contains("Using authentication"));
    QVERIFY(log.contains("User Name: ann"));
    QVERIFY(log.contains("User Password: Hidden for security reasons"));
    // The user name may appear in the log, but the password and the text of the request may not.
    QVERIFY(!log.contains("Whistle#42"));
    QVERIFY(!log.contains("Secret line"));
}

// Each case sets up the servers so that one step fails, and names the
// message the user sees. The window stays open with everything as typed.
void TestSupportSend::failuresKeepTheWindowOpen_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("expected");
    // In these texts %1 stands for the reason, which comes from below the tool and may be worded
    // differently from system to system. The test only requires that there is one. The two lookup
    // cases have no %1 and are compared word for word.
    QTest::newRow("password offered without encryption")
        << "auth without tls" << "SMTP Send Exception: %1" + kBlankLine
                                     + "The program is unable to send the email message to " + kRecipient
                                     + ". Message delivery cancelled.";
    QTest::newRow("connection refused")
        << "refused" << "SMTP Send Exception: %1" + kBlankLine + "The program is unable to send the email message to "
                            + kRecipient + ". Message delivery cancelled.";
    QTest::newRow("mail server name unusable")
        << "bad server" << "SMTP Send Exception: %1" + kBlankLine
                               + "The program is unable to send the email message to " + kRecipient
                               + ". Message delivery cancelled.";
    QTest::newRow("lookup fails")
        << "no domain" << "MX Exception: The domain quillmoor.example does not exist." + kBlankLine
                              + "The program is unable to determine the mail server for " + kRecipient
                              + ". Message delivery cancelled.";
    QTest::newRow("no mail exchanger")
        << "no exchanger" << "Unable to determine the mail server address for " + kRecipient + kBlankLine
                                 + "Message delivery cancelled.";
}

void TestSupportSend::failuresKeepTheWindowOpen()
{
    QFETCH(QString, failure);
    QFETCH(QString, expected);
    SmtpTestServer smtp;
    DnsTestServer dns;
    DeliveryOptions options = quickOptions();
    // Starts without a mail server. The two lookup cases leave it so, which makes the tool ask the
    // DNS server, and the other cases fill in a server.
    Request request{{}, false, {}, {}, "Typed problem", true, false, false};
    if (failure == "auth without tls") {
        // This server gets no certificate but does know a login. The tool has to give up before it
        // sends the password, which the check on the login attempts confirms at the end.
        QVERIFY2(smtp.start({{}, {}, "ann:Whistle#42", true}), qPrintable(smtp.error()));
        request.server = QStringLiteral("127.0.0.1:%1").arg(smtp.port());
        request.authentication = true;
        request.userName = "ann";
        request.password = "Whistle#42";
    } else if (failure == "refused") {
        request.server = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    } else if (failure == "bad server") {
        // The blanks make this unusable as a host name. It is not empty, though, so it passes the
        // check for missing settings and fails only at sending.
        request.server = "smtp referee example";
    } else {
        // For "no exchanger" the domain is known with an address but has no mail exchanger, so the
        // lookup works and finds nothing. Without that option the domain does not exist at all,
        // which leads to the other message.
        QVERIFY2(dns.start(failure == "no exchanger" ? QStringList{"--host-record=quillmoor.example,127.0.0.1"}
                                                     : QStringList{}),
                 qPrintable(dns.error()));
        options.dnsServerAddress = "127.0.0.1";
        options.dnsServerPort = dns.port();
    }
    const auto window = openWith(request, options);
    QVERIFY(window);
    clickSend(*window);

    QCOMPARE(m_fixture.shown.size(), 1);
    const ShownMessage message = m_fixture.shown.first();
    QCOMPARE(message.kind, MessageKind::Error);
    if (expected.contains("%1")) {
        // Cuts the reason out of the message and puts it into the expected text, so that
        // everything around it is still compared exactly. From "SMTP Send Exception: refused", a
        // blank line and the rest, this leaves "refused". It relies on the reason having no blank
        // line of its own.
        const QString reason = message.text.section(kBlankLine, 0, 0).mid(QStringLiteral("SMTP Send Exception: ").size());
        QVERIFY2(!reason.trimmed().isEmpty(), qPrintable(message.text));
        QCOMPARE(message.text, expected.arg(reason));
    } else {
        QCOMPARE(message.text, expected);
    }
    QVERIFY(window->isVisible());
    QVERIFY(SupportFixture::control<QPushButton>(*window, "btnSend")->isEnabled());
    QVERIFY(SupportFixture::control<QPushButton>(*window, "btnCancel")->isEnabled());
    QCOMPARE(SupportFixture::control<QPlainTextEdit>(*window, "memDescription")->toPlainText(), "Typed problem");
    // In the lookup cases request.server is null while the field returns an empty text; Qt treats
    // the two as equal.
    QCOMPARE(SupportFixture::control<QLineEdit>(*window, "edtMailServer")->text(), request.server);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // These two count in the case where a server is running. In the others it was not started, so
    // both lists are empty anyway.
    QVERIFY(smtp.messages().isEmpty());
    QVERIFY(smtp.authAttempts().isEmpty());
    QVERIFY(!SupportFixture::readLog().contains("Whistle#42"));
}

void TestSupportSend::deliversToTheMailExchanger()
{
    SmtpTestServer smtp;
    QVERIFY2(smtp.start({m_certificate.certFile, m_certificate.keyFile, {}, false}), qPrintable(smtp.error()));
    DnsTestServer dns;
    // Names localhost as the mail exchanger for the recipient's domain, with 10 as its preference.
    QVERIFY2(dns.start({"--mx-host=quillmoor.example,localhost,10"}), qPrintable(dns.error()));
    // No CA file is set here, unlike in the test with a login, and the delivery over TLS has to
    // work all the same.
    DeliveryOptions options = quickOptions();
    options.dnsServerAddress = "127.0.0.1";
    options.dnsServerPort = dns.port();
    // An MX record names a host but no port, so the port of the test server has to be given
    // separately.
    options.exchangerPort = smtp.port();
    const auto window = openWith({QString(), false, {}, {}, "Through the exchanger", false, false, false}, options);
    QVERIFY(window);
    clickSend(*window);

    QCOMPARE(smtp.messages().size(), 1);
    // The exchanger offered STARTTLS, so the message travelled encrypted.
    QCOMPARE(smtp.messages().first()["tls"].toBool(), true);
    QCOMPARE(m_fixture.shown.last().text, "Support message sent to " + kRecipient);
    const QString log = SupportFixture::readLog();
    // These lines show the path taken: the lookup was used, it went to the test's DNS server, and
    // the host it returned became the mail server.
    QVERIFY(log.contains("Using MX to determine mail server"));
    QVERIFY(log.contains(QStringLiteral("DNS Serer: 127.0.0.1:%1").arg(dns.port())));
    QVERIFY(log.contains("Using Mail Server: localhost"));
}

QTEST_MAIN(TestSupportSend)
#include "tst_support_send.moc"
