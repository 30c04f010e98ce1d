/*
 * Checks that the mail password goes to the system's credential store and nowhere else, first
 * through PasswordStore alone and then through the window. The scratch home is reset once, before
 * the first test, so the settings and the log of the first window are still there when the second
 * one opens. Since the settings file is shown not to hold the password, the second window can only
 * have got it back from the store.
 */
#include "support_fixture.h"

#include "support/password_store.h"

using namespace zul;
using namespace zul::support;
using namespace zul::testing;

// The mail password with a credential store: it lives in the keyring, never
// in the settings file or the log. Runs inside a D-Bus session of its own
// with an unlocked keyring.
class TestSupportKeyring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void storeWritesReadsAndRemoves();
    void windowKeepsPasswordInKeyring();

private:
    SupportFixture m_fixture;
};

void TestSupportKeyring::initTestCase()
{
    m_fixture.install();
    m_fixture.reset();
}

void TestSupportKeyring::storeWritesReadsAndRemoves()
{
    const PasswordStore store("ZUL Support Utility Test", "Email Password");
    // Expects an empty place, so an entry left in the same keyring by an earlier run would fail
    // here.
    QCOMPARE(store.read().status, PasswordStore::Status::NotFound);
    const PasswordStore::Result written = store.write("first secret");
    QVERIFY2(written.status == PasswordStore::Status::Ok, qPrintable(written.error));
    QCOMPARE(store.read().password, "first secret");
    QVERIFY(store.write(QString::fromUtf8("zwéites Geheimnis")).status == PasswordStore::Status::Ok);
    // A second object with the same two names must find the entry, so the value lives outside the
    // object that wrote it.
    QCOMPARE(PasswordStore("ZUL Support Utility Test", "Email Password").read().password,
             QString::fromUtf8("zwéites Geheimnis"));
    // Writing a null string removes the entry, and doing it again with nothing stored still
    // reports Ok.
    QCOMPARE(store.write(QString()).status, PasswordStore::Status::Ok);
    QCOMPARE(store.read().status, PasswordStore::Status::NotFound);
    QCOMPARE(store.write(QString()).status, PasswordStore::Status::Ok);
}

void TestSupportKeyring::windowKeepsPasswordInKeyring()
{
    {
        const auto window = SupportFixture::open();
        QVERIFY(window);
        SupportFixture::control<QCheckBox>(*window, "chkUseMailServer")->setChecked(true);
        SupportFixture::control<QCheckBox>(*window, "chkRequiresAuthentication")->setChecked(true);
        SupportFixture::control<QLineEdit>(*window, "edtPassword")->setText("Whistle#42");
        window->close();
    }
    QFile settings(SettingsKey(SupportSettingsKey()).storeLocation());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(!settings.readAll().contains("Whistle"));
    // The notes logged when no store can be used contain these words, so their absence shows that
    // the store took the password.
    QVERIFY(!SupportFixture::readLog().contains("credential store"));

    const auto again = SupportFixture::open();
    QVERIFY(again);
    QCOMPARE(SupportFixture::control<QLineEdit>(*again, "edtPassword")->text(), "Whistle#42");
    const QString log = SupportFixture::readLog();
    QVERIFY(log.contains("Email Password: Encrypted and omitted for security reasons"));
    QVERIFY(!log.contains("Whistle"));
    QVERIFY(!log.contains("credential store"));
}

QTEST_MAIN(TestSupportKeyring)
#include "tst_support_keyring.moc"
