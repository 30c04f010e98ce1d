/*
 * Opens the support window while another process holds the instance lock, and checks that it warns
 * once, goes away by itself and leaves the settings file and the log as they were. The settings
 * are written and read back before the window exists, so that there is something to compare with.
 */
#include "support_fixture.h"

#include <QProcess>

using namespace zul;
using namespace zul::support;
using namespace zul::testing;

// A second copy of the support tool warns, closes and leaves the first
// copy's settings and log alone.
class TestSupportSecondInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondCopyClosesWithoutTouchingAnything();
};

void TestSupportSecondInstance::secondCopyClosesWithoutTouchingAnything()
{
    InitCommonVars();
    QList<ShownMessage> shown;
    Messages::setAnswerer([&](MessageKind kind, const QString &text) {
        shown.append({kind, text});
        return true;
    });
    SettingsKey key(SupportSettingsKey());
    key.write("Email Sender Address", "first@referee.example");
    key.write("Use Mail Server", true);
    QFile store(key.storeLocation());
    QVERIFY(store.open(QIODevice::ReadOnly));
    const QByteArray before = store.readAll();
    store.close();

    QProcess first;
    // The helper gets this program's application name, so that both ask for the same lock. Waiting
    // for its "first" makes sure it holds the lock before this process tries.
    first.start(qEnvironmentVariable("INSTANCE_HOLDER"), {QCoreApplication::applicationName()});
    QVERIFY(first.waitForReadyRead(10000));
    QCOMPARE(first.readLine().trimmed(), "first");
    CreateInstanceLock();
    QVERIFY(!IsFirstInstance());

    // Made directly and not with SupportFixture::open, which returns null for a window that did
    // not start.
    TfrmMain window;
    window.show();
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(!window.isStarted());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, MessageKind::Warning);
    QCOMPARE(shown.first().text, "Another copy of this program is already running. Closing second instance.");
    QVERIFY(store.open(QIODevice::ReadOnly));
    QCOMPARE(store.readAll(), before);
    QVERIFY(!QFile::exists(LogFilePath()));

    // The end of its input tells the helper to finish.
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished());
}

QTEST_MAIN(TestSupportSecondInstance)
#include "tst_support_second_instance.moc"
