/*
 * Runs CheckForUpdate and CompareVersions, the former against version lists that a Python
 * http.server child process serves from a temporary folder. initTestCase has to run first: it
 * starts the server, learns its port and registers the callbacks. Log lines, questions and opened
 * pages then collect in members that init empties before each test row, so a row can check exactly
 * what one call caused.
 */
#include "platform/updagent/updagent.h"

#include <QDesktopServices>
#include <QTcpServer>
#include <QtTest>

// The update check against a real HTTP server on the loopback interface.
class TestUpdateAgent : public QObject
{
    Q_OBJECT
public slots:
    // Invoked by name through QDesktopServices, so it has to stay a slot; it records the page
    // instead of letting a browser open.
    void openUrl(const QUrl &url) { m_opened << url; }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void compareVersions_data();
    void compareVersions();
    void check_data();
    void check();
    void unreachableServer();

private:
    QString serve(const QByteArray &content);
    QTemporaryDir m_root;
    QProcess m_server;
    QString m_base;
    QList<QUrl> m_opened;
    QStringList m_questions;
    QStringList m_log;
    bool m_answer = false;
};

void TestUpdateAgent::initTestCase()
{
    QDesktopServices::setUrlHandler("https", this, "openUrl");
    QDesktopServices::setUrlHandler("http", this, "openUrl");
    m_server.setWorkingDirectory(m_root.path());
    // Port 0 lets the system pick a free port, and -u stops Python from holding the banner back in
    // its buffer, which would make the wait for output time out.
    m_server.start("/usr/bin/python3", {"-u", "-m", "http.server", "--bind", "127.0.0.1", "0"});
    QVERIFY(m_server.waitForStarted());
    QVERIFY(m_server.waitForReadyRead(10000));
    // The banner is the only source of the chosen port: "port 40123" yields the capture "40123".
    const QString banner = QString::fromUtf8(m_server.readLine());
    const auto match = QRegularExpression("port (\\d+)").match(banner);
    QVERIFY2(match.hasMatch(), qPrintable(banner));
    m_base = "http://127.0.0.1:" + match.captured(1) + "/";
    SetUpdateAgentServices({[this](const QString &line) { m_log << line; },
                            [this](const QString &question) {
                                m_questions << question;
                                return m_answer;
                            }});
}

void TestUpdateAgent::cleanupTestCase()
{
    m_server.kill();
    // Waiting lets the killed process end before m_server is destroyed.
    m_server.waitForFinished();
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
}

// m_answer is not reset here; check sets it from its row before each call.
void TestUpdateAgent::init()
{
    m_opened.clear();
    m_questions.clear();
    m_log.clear();
}

// Returns the URL of a freshly written list. The counter gives versions1.ini, versions2.ini and so
// on, so no row sees another's content, and the file is closed on return, before anyone requests
// it.
QString TestUpdateAgent::serve(const QByteArray &content)
{
    static int counter = 0;
    const QString name = QString("versions%1.ini").arg(++counter);
    QFile file(m_root.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return m_base + name;
}

void TestUpdateAgent::compareVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("same") << "1.0.0.0" << "1.0.0.0" << 0;
    QTest::newRow("missing parts are zero") << "1.2" << "1.2.0.0" << 0;
    // As text "1.10" would sort before "1.9"; as numbers 10 beats 9.
    QTest::newRow("numeric, not text") << "1.10.0.0" << "1.9.0.0" << 1;
    QTest::newRow("older") << "1.0.0.9" << "1.0.1.0" << -1;
}

void TestUpdateAgent::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(CompareVersions(a, b), order);
}

void TestUpdateAgent::check_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("result");
    // A declined offer and an equal version still count as completed; only an unusable list does
    // not.
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("asked");
    const QByteArray newer = "[ZUL]\nVersion=1.1.0.0\nDownloadPage=https://www.example.com/get\n";
    QTest::newRow("newer, user goes") << newer << true << true << true << true;
    QTest::newRow("newer, user declines") << newer << false << false << true << true;
    QTest::newRow("same version")
        << QByteArray("[ZUL]\nVersion=1.0.0.0\nDownloadPage=https://www.example.com/get\n")
        << true << false << true << false;
    QTest::newRow("other product only")
        << QByteArray("[XYZ]\nVersion=9.0\nDownloadPage=https://www.example.com/get\n")
        << true << false << false << false;
    // The explicit length of 16 keeps the bytes after the embedded zeros, where a plain C string
    // would end.
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0binary", 16) << true << false << false << false;
    QTest::newRow("no download page") << QByteArray("[ZUL]\nVersion=2.0\n") << true << false << false << false;
    QTest::newRow("page is not a web address")
        << QByteArray("[ZUL]\nVersion=2.0\nDownloadPage=file:///bin/sh\n") << true << false << false << false;
}

void TestUpdateAgent::check()
{
    QFETCH(QByteArray, list);
    QFETCH(bool, answer);
    QFETCH(bool, result);
    QFETCH(bool, completed);
    QFETCH(bool, asked);
    m_answer = answer;
    // Starts as the opposite of the expected value, so a call that never sets the flag fails the
    // row.
    bool flag = !completed;
    QCOMPARE(CheckForUpdate("Whistlebook", serve(list), "ZUL", "1.0.0.0", flag), result);
    QCOMPARE(flag, completed);
    QCOMPARE(m_questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(m_questions[0].contains("Whistlebook (1.1.0.0)"));
    QCOMPARE(m_opened, result ? QList<QUrl>{QUrl("https://www.example.com/get")} : QList<QUrl>{});
    QVERIFY(!m_log.isEmpty());
}

void TestUpdateAgent::unreachableServer()
{
    // Listening and closing again yields a port number that very likely has no listener, so the
    // connection is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    bool flag = true;
    QVERIFY(!CheckForUpdate("Whistlebook", QString("http://127.0.0.1:%1/versions.ini").arg(port),
                            "ZUL", "1.0.0.0", flag));
    QVERIFY(!flag);
    QVERIFY(m_log.join('\n').contains("unable to read the version list"));

    // The first call left the flag false, so it is raised again. Here the server does answer, but
    // with an error status, since serve never creates that name.
    flag = true;
    QVERIFY(!CheckForUpdate("Whistlebook", m_base + "missing.ini", "ZUL", "1.0.0.0", flag));
    QVERIFY(!flag);
}

QTEST_MAIN(TestUpdateAgent)
#include "tst_updagent.moc"
