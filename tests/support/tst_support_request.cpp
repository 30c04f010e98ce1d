/*
 * Tests the support window and the functions behind it without sending any mail: the address
 * check, the system description, the stored settings, the log header and the collecting of
 * attachments. The scratch home is reset before each test and each data row, so tests that need
 * stored settings or files write them first and only then open the window or collect. The
 * attachment tests do without the window and call CollectAttachments directly, with the default
 * zip function or with one of their own that can be made to fail.
 */
#include "support_fixture.h"

#include "support/address_check.h"
#include "support/attachments.h"
#include "support/system_description.h"

#include "zip_reader.h"

using namespace zul;
using namespace zul::support;
using namespace zul::testing;

// The support tool's window, settings, system description and attachments.
class TestSupportRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void addressCheck_data();
    void addressCheck();

    void systemDescriptionLines();
    void systemFactsOfThisComputer();

    void windowLayout();
    void enablingFollowsStoredSettingsAndClicks_data();
    void enablingFollowsStoredSettingsAndClicks();
    void sendFollowsAddress_data();
    void sendFollowsAddress();
    void startupLogHeader();
    void settingsSurviveARestartWithoutCredentialStore();

    void logFiles_data();
    void logFiles();
    void databaseArchive();
    void databaseProblems_data();
    void databaseProblems();

private:
    // The message handler set by install keeps a pointer to this fixture, so it has to live as
    // long as the tests run.
    SupportFixture m_fixture;
};

void TestSupportRequest::initTestCase()
{
    m_fixture.install();
}

// Qt Test calls this before each test function and also before each row of a data-driven one, so
// rows can't see each other's files, settings or messages. The reset deletes only plain files from
// the temp folder; a test that makes a folder there has to remove it itself, as databaseProblems
// does.
void TestSupportRequest::init()
{
    m_fixture.reset();
}

// Most rows break one rule each, so that a failing row names the rule. The accepted rows come
// first, the refused ones from "empty" on.
void TestSupportRequest::addressCheck_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("shortest") << "a@b.cd" << true;
    QTest::newRow("dots and plus, three labels") << "first.last+tag@mail.referee.example" << true;
    QTest::newRow("apostrophe") << "o'brien@referee.example" << true;
    QTest::newRow("one-letter last label") << "ann@referee.x" << true;
    QTest::newRow("hyphen inside labels") << "a-b@my-host.example" << true;
    QTest::newRow("other allowed signs") << "a$b%c/d_e@referee.example" << true;
    // The longest user part that is accepted. The 65-character row below is the same address with
    // one more letter and must fail.
    QTest::newRow("64-character user") << QString(64, u'u') + "@referee.example" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no at sign") << "annreferee.example" << false;
    // At least two labels are required, so a bare host name is refused even though mail to it can
    // work on a local network.
    QTest::newRow("domain without dot") << "ann@localhost" << false;
    QTest::newRow("two at signs in a row") << "ann@@referee.example" << false;
    QTest::newRow("second at sign") << "ann@ref@eree.example" << false;
    QTest::newRow("two dots in domain") << "ann@referee..example" << false;
    QTest::newRow("user begins with dot") << ".ann@referee.example" << false;
    QTest::newRow("user ends with dot") << "ann.@referee.example" << false;
    QTest::newRow("two dots in user") << "a..nn@referee.example" << false;
    QTest::newRow("label begins with hyphen") << "ann@-referee.example" << false;
    QTest::newRow("label ends with hyphen") << "ann@referee-.example" << false;
    QTest::newRow("domain begins with dot") << "ann@.referee.example" << false;
    QTest::newRow("domain ends with dot") << "ann@referee.example." << false;
    QTest::newRow("blank inside") << "ann smith@referee.example" << false;
    QTest::newRow("65-character user") << QString(65, u'u') + "@referee.example" << false;
    QTest::newRow("257-character domain") << "ann@" + QString(250, u'd') + ".example" << false;
    QTest::newRow("empty user") << "@referee.example" << false;
    QTest::newRow("empty domain") << "ann@" << false;
    QTest::newRow("letter outside ASCII") << QString::fromUtf8("jörg@referee.example") << false;
    QTest::newRow("angle brackets") << "<ann@referee.example>" << false;
}

void TestSupportRequest::addressCheck()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(IsValidEmailAddress(address), valid);
}

// Fills in the facts by hand, so the expected text does not depend on the computer the test runs
// on. What is left unset is part of the test: without a workgroup the line is just the label, and
// with only the major version set to 12 the version reads "12.0".
void TestSupportRequest::systemDescriptionLines()
{
    SystemFacts facts;
    facts.computerName = "PITCHSIDE";
    facts.userName = "ann";
    facts.domainName = "referee.example";
    facts.ipAddress = "192.0.2.7";
    facts.operatingSystem = "Debian GNU/Linux 12 (bookworm)";
    facts.patchLevel = "linux 6.1.0-18-amd64";
    facts.versionMajor = 12;
    facts.build = 1;
    // The blanks on both sides are there for a reason: the expected line has the name trimmed.
    facts.processorName = "  Example CPU @ 3.00GHz ";
    // Sizes are given in megabytes and printed with thousands separators, so 8192 becomes "8,192
    // MB". The screen size follows the same pattern, with 1080 becoming "1,080 pixels", while a
    // number below a thousand such as 24 stays as it is.
    facts.physicalMemory = 8192;
    facts.availablePhysicalMemory = 5120;
    facts.virtualMemory = 12288;
    facts.availableVirtualMemory = 9000;
    facts.pageFileMemory = 1024;
    facts.availablePageFileMemory = 1000;
    facts.screenBitsPerPixel = 24;
    facts.screenHeight = 1080;
    facts.screenWidth = 1920;
    const QString dashes(18, u'-');
    // The lists are compared entry by entry, so each empty string is a blank line whose place
    // counts. The send tests expect the first lines again in the body of a mail, so a changed
    // heading has to be changed in both places.
    const QStringList expected{
        "", QString(20, u'-'), " System Informtion", QString(20, u'-'), "",
        "Identification", dashes,
        "Local Computer Name: PITCHSIDE", "Local User Name: ann", "Local Workgroup: ",
        "Domain Name: referee.example", "IP Address: 192.0.2.7", "",
        "System", dashes,
        "Operating System: Debian GNU/Linux 12 (bookworm)", "OS Patch Level: linux 6.1.0-18-amd64",
        "OS Version: 12.0", "OS Build: 1", "",
        "Processor", dashes, "Processor Name: Example CPU @ 3.00GHz", "",
        "Memory", dashes,
        "Physical Memory: 8,192 MB", "Available Physical Memory: 5,120 MB",
        "Virtual Memory: 12,288 MB", "Available Virtual Memory: 9,000 MB",
        "Page File Memory: 1,024 MB", "Available Page File Memory: 1,000 MB", "",
        "Screen", dashes,
        "Screen Bits per Pixel: 24", "Screen Height: 1,080 pixels", "Screen Width: 1,920 pixels", "",
        "Misc.", dashes, "Internet Explorer version: "};
    QCOMPARE(DescribeSystem(facts), expected);
}

// The real values differ from one computer to the next, so only their limits are checked. A
// machine without a workgroup, domain, network address or page file passes as well, because those
// facts are not looked at.
void TestSupportRequest::systemFactsOfThisComputer()
{
    const SystemFacts facts = ReadSystemFacts();
    QVERIFY(!facts.computerName.isEmpty());
    QVERIFY(!facts.userName.isEmpty());
    QVERIFY(!facts.operatingSystem.isEmpty());
    QVERIFY(facts.physicalMemory > 0);
    // Available memory is compared with the total of the same reading, which also catches the two
    // being swapped or given in different units.
    QVERIFY(facts.availablePhysicalMemory > 0 && facts.availablePhysicalMemory <= facts.physicalMemory);
    QVERIFY(facts.virtualMemory > 0);
    QVERIFY(facts.screenWidth > 0 && facts.screenHeight > 0 && facts.screenBitsPerPixel > 0);
    // Comparing the name with its own trimmed copy fails on outer blanks but lets an empty name
    // through, so a computer that reports no processor name still passes.
    QCOMPARE(facts.processorName, facts.processorName.trimmed());
}

// Looks at the window as it opens without stored settings: logs and system information are ticked,
// the database is not, and Send is off because there is no sender address yet. The second half
// fills in both tabs only to have something to show in the saved pictures.
void TestSupportRequest::windowLayout()
{
    const auto window = SupportFixture::open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), "ZUL Support Utility V1.0.0.0");
    QVERIFY(window->minimumWidth() >= 640 && window->minimumHeight() >= 480);
    auto *tabs = window->findChild<QTabWidget *>();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), "Support Request");
    QCOMPARE(tabs->tabText(1), "Email Settings");
    const auto *sender = SupportFixture::control<QLineEdit>(*window, "edtSenderAddress");
    QCOMPARE(sender->toolTip(), "Enter your primary email address.");
    QCOMPARE(SupportFixture::control<QPlainTextEdit>(*window, "memDescription")->toolTip(),
             "Describe in detail any problem or problems you are having with the program.");
    QVERIFY(SupportFixture::control<QCheckBox>(*window, "chkAttachLogs")->isChecked());
    QVERIFY(SupportFixture::control<QCheckBox>(*window, "chkIncludeSystemInfo")->isChecked());
    QVERIFY(!SupportFixture::control<QCheckBox>(*window, "chkAttachDatabase")->isChecked());
    QCOMPARE(SupportFixture::control<QLineEdit>(*window, "edtPassword")->echoMode(), QLineEdit::Password);
    QVERIFY(!SupportFixture::control<QPushButton>(*window, "btnSend")->isEnabled());

    SupportFixture::control<QLineEdit>(*window, "edtSenderAddress")->setText("ann@referee.example");
    SupportFixture::control<QPlainTextEdit>(*window, "memDescription")
        ->setPlainText("The game report prints an empty page after every game.");
    // The picture is meant for looking at. Nothing is compared with it, and the result of saving
    // is not checked.
    window->grab().save("/tmp/zul_support_request.png");
    window->findChild<QTabWidget *>()->setCurrentIndex(1);
    SupportFixture::control<QCheckBox>(*window, "chkUseMailServer")->setChecked(true);
    SupportFixture::control<QLineEdit>(*window, "edtMailServer")->setText("smtp.referee.example");
    window->grab().save("/tmp/zul_support_settings.png");
}

// All four combinations of the two stored flags. The second row is the telling one: authentication
// is ticked while the own server is not, so the tick must be kept although the box and the login
// fields are disabled.
void TestSupportRequest::enablingFollowsStoredSettingsAndClicks_data()
{
    QTest::addColumn<bool>("useServer");
    QTest::addColumn<bool>("needsLogin");
    QTest::newRow("neither") << false << false;
    QTest::newRow("authentication without own server") << false << true;
    QTest::newRow("own server") << true << false;
    QTest::newRow("own server with authentication") << true << true;
}

// Stores the flags before the window opens, then switches the own-server box by mouse and back by
// keyboard. The same check runs after each step, so loading the settings and clicking must lead to
// the same enabling.
void TestSupportRequest::enablingFollowsStoredSettingsAndClicks()
{
    QFETCH(bool, useServer);
    QFETCH(bool, needsLogin);
    SettingsKey key(SupportSettingsKey());
    key.write("Use Mail Server", useServer);
    key.write("Requires Authentication", needsLogin);
    key.write("Email Server", "smtp.referee.example");
    key.write("Email User Name", "ann");

    const auto window = SupportFixture::open();
    QVERIFY(window);
    auto *ownServer = SupportFixture::control<QCheckBox>(*window, "chkUseMailServer");
    auto *authentication = SupportFixture::control<QCheckBox>(*window, "chkRequiresAuthentication");
    // Ticks and enabling are separate things. The server name and the authentication box depend on
    // the server tick alone, user name and password on both ticks. With server false and auth
    // true, the authentication box is still ticked but disabled, and both login fields are off. A
    // failing QCOMPARE leaves only this lambda, so the test is marked as failed but carries on
    // with its next step.
    const auto check = [&](bool server, bool auth) {
        QCOMPARE(ownServer->isChecked(), server);
        QCOMPARE(authentication->isChecked(), auth);
        QCOMPARE(SupportFixture::control<QLineEdit>(*window, "edtMailServer")->isEnabled(), server);
        QCOMPARE(authentication->isEnabled(), server);
        QCOMPARE(SupportFixture::control<QLineEdit>(*window, "edtUserName")->isEnabled(), server && auth);
        QCOMPARE(SupportFixture::control<QLineEdit>(*window, "edtPassword")->isEnabled(), server && auth);
    };
    check(useServer, needsLogin);
    QCOMPARE(SupportFixture::control<QLineEdit>(*window, "edtMailServer")->text(), "smtp.referee.example");

    // Brings the settings tab to the front, so that the box is visible when the mouse and key
    // events are sent to it.
    window->findChild<QTabWidget *>()->setCurrentIndex(1);
    // Clicks near the left edge, where the box itself is drawn. Without a position the click would
    // go to the middle of the widget, which in a wide check box can lie beyond the label and then
    // switches nothing.
    QTest::mouseClick(ownServer, Qt::LeftButton, {}, QPoint(4, ownServer->height() / 2));
    check(!useServer, needsLogin);
    // The space key switches a check box that has the focus, so this undoes the click. The stored
    // login tick must have come through both changes untouched.
    ownServer->setFocus();
    QTest::keyClick(ownServer, Qt::Key_Space);
    check(useServer, needsLogin);
}

void TestSupportRequest::sendFollowsAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("valid") << "ann@referee.example" << true;
    QTest::newRow("unfinished") << "ann@referee" << false;
    QTest::newRow("blank inside") << "ann @referee.example" << false;
}

// Types the address key by key and never leaves the field, so the Send button has to follow the
// edits themselves and not wait for the field to lose the focus.
void TestSupportRequest::sendFollowsAddress()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    const auto window = SupportFixture::open();
    QVERIFY(window);
    auto *sender = SupportFixture::control<QLineEdit>(*window, "edtSenderAddress");
    QTest::keyClicks(sender, typed);
    QCOMPARE(SupportFixture::control<QPushButton>(*window, "btnSend")->isEnabled(), enabled);
    // Takes the last character away and types it again. The text ends as it was, so the button
    // must end in the same state, whatever it did in between.
    QTest::keyClick(sender, Qt::Key_Backspace);
    QTest::keyClicks(sender, typed.right(1));
    QCOMPARE(SupportFixture::control<QPushButton>(*window, "btnSend")->isEnabled(), enabled);
    sender->clear();
    QVERIFY(!SupportFixture::control<QPushButton>(*window, "btnSend")->isEnabled());
}

// The sender address is the only setting stored before the window opens. The log must show it,
// together with the values used when nothing is stored: False for the two ticks and nothing for
// server and user. The password line reads the same although no password exists.
void TestSupportRequest::startupLogHeader()
{
    SettingsKey(SupportSettingsKey()).write("Email Sender Address", "ann@referee.example");
    const auto window = SupportFixture::open();
    QVERIFY(window);
    // The stored address is enough to enable Send; nothing has been typed yet.
    QVERIFY(SupportFixture::control<QPushButton>(*window, "btnSend")->isEnabled());
    // Accepts both kinds of line ending, so the comparison does not depend on how the log breaks
    // its lines.
    const QStringList lines = SupportFixture::readLog().split(QRegularExpression("\r?\n"));
    const QString documents =
        AddTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QStringList header{"ZUL Support Utility Version 1.0.0.0",
                             "",
                             "File/Folder Information",
                             "-----------------------",
                             "Program Folder: " + ProgramFolder(),
                             "Temp folder: " + TempFolder(),
                             "My Documents Folder: " + documents,
                             "Root Folder: " + documents + "ZUL/",
                             "Log File: " + LogFilePath(),
                             "",
                             "Program Activity",
                             "----------------"};
    // The header has to be the very start of the log. If the log is shorter, mid returns fewer
    // lines and the comparison fails instead of reading past the end.
    QCOMPARE(lines.mid(0, header.size()), header);
    const QStringList activity = lines.mid(header.size());
    const QStringList expected{" - Email Sender: ann@referee.example", " - Use Mail Server: False",
                               " - Email Server: ", " - Server Requires Authentication: False",
                               " - Email User: ", " - Email Password: Encrypted and omitted for security reasons"};
    // Looks for the expected lines in their order but allows others between them. Only the end of
    // a line is compared, so it does not matter what the log puts in front of the text. The count
    // moves on only at a match, so it reaches six only if all six lines appear in this order.
    qsizetype found = 0;
    for (const QString &line : activity) {
        // The size has to be tested first: after the last match found equals the size, and at()
        // must not be called with it.
        if (found < expected.size() && line.endsWith(expected.at(found)))
            ++found;
    }
    QCOMPARE(found, expected.size());
}

// The counterpart of the keyring test, and it needs a session without a credential store. All
// settings but the password come back after a restart, and the log gives the reason both when the
// password is dropped and when it can't be read.
void TestSupportRequest::settingsSurviveARestartWithoutCredentialStore()
{
    {
        const auto window = SupportFixture::open();
        QVERIFY(window);
        SupportFixture::control<QLineEdit>(*window, "edtSenderAddress")->setText("ann@referee.example");
        SupportFixture::control<QCheckBox>(*window, "chkUseMailServer")->setChecked(true);
        SupportFixture::control<QCheckBox>(*window, "chkRequiresAuthentication")->setChecked(true);
        SupportFixture::control<QLineEdit>(*window, "edtMailServer")->setText("smtp.referee.example:2525");
        SupportFixture::control<QLineEdit>(*window, "edtUserName")->setText("ann");
        SupportFixture::control<QLineEdit>(*window, "edtPassword")->setText("Whistle#42");
        // The window is closed and, at the end of the block, destroyed before the settings are
        // read, so the checks see what a restarted program would find.
        window->close();
    }
    const SettingsKey key(SupportSettingsKey());
    QCOMPARE(key.read("Email Sender Address")->toString(), "ann@referee.example");
    QCOMPARE(key.read("Use Mail Server")->toBool(), true);
    QCOMPARE(key.read("Requires Authentication")->toBool(), true);
    QCOMPARE(key.read("Email Server")->toString(), "smtp.referee.example:2525");
    QCOMPARE(key.read("Email User Name")->toString(), "ann");
    // The password is looked for in two ways: under its own name here, and below in the raw bytes
    // of the file, where it would also show up under another name.
    QVERIFY(!key.contains("Email Password"));
    QFile store(key.storeLocation());
    QVERIFY(store.open(QIODevice::ReadOnly));
    QVERIFY(!store.readAll().contains("Whistle"));
    // Read before the second window opens, so these lines come from the first one, including the
    // note that the log was closed.
    const QString log = SupportFixture::readLog();
    QVERIFY(log.contains("Email password not kept: no system credential store is available"));
    QVERIFY(log.contains("Log closed"));
    QVERIFY(!log.contains("Whistle"));

    const auto again = SupportFixture::open();
    QVERIFY(again);
    QCOMPARE(SupportFixture::control<QLineEdit>(*again, "edtMailServer")->text(), "smtp.referee.example:2525");
    QCOMPARE(SupportFixture::control<QLineEdit>(*again, "edtUserName")->text(), "ann");
    // The field is empty but enabled, because both ticks were restored, so the user can type the
    // password again.
    QVERIFY(SupportFixture::control<QLineEdit>(*again, "edtPassword")->text().isEmpty());
    QVERIFY(SupportFixture::control<QLineEdit>(*again, "edtPassword")->isEnabled());
    QVERIFY(SupportFixture::readLog().contains("Email password not read: no system credential store is available"));
}

// The first row creates the main log before the start log and expects them the other way round.
// The start log therefore always comes first, which neither the order of creation nor the alphabet
// would give.
void TestSupportRequest::logFiles_data()
{
    QTest::addColumn<bool>("attach");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("both") << true << QStringList{"zul_main", "zul_start"} << QStringList{"zul_start", "zul_main"};
    QTest::newRow("start log missing") << true << QStringList{"zul_main"} << QStringList{"zul_main"};
    QTest::newRow("none there") << true << QStringList{} << QStringList{};
    QTest::newRow("not asked for") << false << QStringList{"zul_main", "zul_start"} << QStringList{};
}

void TestSupportRequest::logFiles()
{
    QFETCH(bool, attach);
    QFETCH(QStringList, present);
    QFETCH(QStringList, expected);
    // No window is open in this test to do it, so the log is opened by hand before the attachments
    // are collected and closed again once it has been read.
    OpenLog();
    for (const QString &name : present)
        SupportFixture::writeFile(TempFolder() + name + ".log", "log of " + name.toLatin1());
    QStringList paths;
    for (const QString &name : expected)
        paths << TempFolder() + name + ".log";
    // A missing log file is no error: the list is just shorter, and no message is shown.
    QCOMPARE(CollectAttachments(attach, false, DefaultZipFunction()), paths);
    QVERIFY(m_fixture.shown.isEmpty());
    const QString log = SupportFixture::readLog();
    CloseLog();
    // The search is logged whenever logs are asked for, even if the file is missing, while the
    // adding is logged once for each file found. The row "start log missing" therefore gives 1 and
    // 1, "none there" 1 and 0, and "not asked for" 0 and 0.
    QCOMPARE(log.count("Looking for log file " + TempFolder() + "zul_start.log"), attach ? 1 : 0);
    QCOMPARE(log.count("Adding file to file list"), expected.size());
}

// When zipping works, the database files are not attached one by one but as a single archive,
// which comes after the logs.
void TestSupportRequest::databaseArchive()
{
    SupportFixture::writeFile(AppDataFolder() + "zul.db", QByteArray(50000, 'g'));
    SupportFixture::writeFile(AppDataFolder() + "zul_backup01.bkp", "backup");
    SupportFixture::writeFile(TempFolder() + "zul_main.log", "main");
    // This is plain text and no zip file, so the two entries can be read at the end only if the
    // old file was replaced and not added to.
    SupportFixture::writeFile(TempFolder() + "zul_dbfiles.zip", "an archive of an earlier request");

    const QString archive = TempFolder() + "zul_dbfiles.zip";
    QCOMPARE(CollectAttachments(true, true, DefaultZipFunction()),
             (QStringList{TempFolder() + "zul_main.log", archive}));
    QVERIFY(m_fixture.shown.isEmpty());
    const auto entries = ReadZip(archive);
    QCOMPARE(entries.keys(), (QStringList{"zul.db", "zul_backup01.bkp"}));
    // Compares the unpacked content as well, so an entry with the right name but cut-off data
    // would be noticed.
    QCOMPARE(entries["zul.db"].data, QByteArray(50000, 'g'));
}

// Each case: what stands in the way of the archive, whether the zip library
// gets called and succeeds, and what is attached and shown instead.
void TestSupportRequest::databaseProblems_data()
{
    QTest::addColumn<bool>("emptyFolder");
    QTest::addColumn<bool>("blockedArchive");
    QTest::addColumn<bool>("zipSucceeds");
    QTest::addColumn<bool>("zipCalled");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty data folder") << true << false << true << false
                                       << "Unable to build list of database files for zipping.";
    QTest::newRow("old archive cannot be deleted") << false << true << true << false
                                                   << "Unable to delete existing database file archive (%1).";
    // An empty message means that nothing may be shown: if zipping itself fails,
    // CollectAttachments falls back to the loose files without a message of its own.
    QTest::newRow("archiving fails") << false << false << false << true << "";
}

// Whatever keeps the archive from being made, the request goes on with the loose files from the
// data folder, or with none if the folder is empty.
void TestSupportRequest::databaseProblems()
{
    QFETCH(bool, emptyFolder);
    QFETCH(bool, blockedArchive);
    QFETCH(bool, zipSucceeds);
    QFETCH(bool, zipCalled);
    QFETCH(QString, message);
    const QString archive = TempFolder() + "zul_dbfiles.zip";
    QStringList files;
    if (!emptyFolder) {
        SupportFixture::writeFile(AppDataFolder() + "zul.db", "games");
        SupportFixture::writeFile(AppDataFolder() + "zul_backup01.bkp", "backup");
        // A folder among the data files. The zip function is handed it along with the files, but
        // it must not be among the loose attachments, so it is missing from the list below.
        QVERIFY(QDir().mkpath(AppDataFolder() + "old"));
        files = QStringList{AppDataFolder() + "zul.db", AppDataFolder() + "zul_backup01.bkp"};
    }
    if (blockedArchive) {
        // A folder that has something in it can't be deleted like a file, so under the archive's
        // name it plays the old archive that won't go away.
        QVERIFY(QDir().mkpath(archive));
        SupportFixture::writeFile(archive + "/inside", "keeps the folder from going");
    }
    QStringList zipped;
    // Takes the place of the zip library. It copies the list it is given, because the checks run
    // after the call, and it reports failure in the row that asks for that.
    const ZipFunction zip = [&](const QString &caption, const QStringList &list, const QString &target) {
        zipped = list;
        return zipSucceeds && caption == "Compressing ZUL Database files" && target == archive;
    };

    QCOMPARE(CollectAttachments(false, true, zip), files);
    QCOMPARE(!zipped.isEmpty(), zipCalled);
    // The zip function gets full paths in the order of their names, with the folder in front
    // because "old" sorts before "zul".
    if (zipCalled)
        QCOMPARE(zipped, (QStringList{AppDataFolder() + "old", AppDataFolder() + "zul.db",
                                      AppDataFolder() + "zul_backup01.bkp"}));
    if (message.isEmpty()) {
        QVERIFY(m_fixture.shown.isEmpty());
    } else {
        QCOMPARE(m_fixture.shown.size(), 1);
        QCOMPARE(m_fixture.shown.first().kind, MessageKind::Error);
        // Only a text with a place for the path goes through arg, since Qt prints a warning when
        // there is nothing to replace.
        QCOMPARE(m_fixture.shown.first().text, message.contains("%1") ? message.arg(archive) : message);
    }
    // The reset before the next row removes files only, so the blocking folder has to go here.
    // Where no folder was made, this does nothing.
    QDir(archive).removeRecursively();
}

QTEST_MAIN(TestSupportRequest)
#include "tst_support_request.moc"
