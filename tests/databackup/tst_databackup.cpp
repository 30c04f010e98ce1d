/*
 * Drives the backup window inside the test process and checks what the user was told, what the log
 * holds and what lies on disk. For each test row init() makes a fresh temporary folder, fixes the
 * clock at 22 August 2007 and records messages in m_shown instead of waiting for a user; cleanup()
 * takes these down again. Stored settings and source folder must be prepared before openWindow(),
 * because the window reads both while it opens. A test then works the controls by mouse or
 * keyboard and compares messages, log lines and archives exactly, so a changed text in the program
 * needs the same change here.
 */
#include "databackup/backup_settings.h"
#include "databackup/zul_backup_main.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "foundation/settings_key.h"

#include "../zip_reader.h"
#include "data_folder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace zul;

namespace {

// One message as the answerer received it. The defaulted comparison covers kind and text, so
// comparing two lists also checks the number and order of the messages.
struct Shown
{
    MessageKind kind;
    QString text;
    bool operator==(const Shown &) const = default;
};

} // namespace

// Lets a list of these be a test data column, as in sourceFolderMissing_data(). The macro
// specializes a Qt template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(Shown)

namespace QTest {
template <>
char *toString(const Shown &shown)
{
    // QTest frees the returned text with delete[], which matches the allocation of qstrdup(). The
    // kind appears as its number in a failure report.
    return qstrdup(qPrintable(QStringLiteral("%1: %2").arg(int(shown.kind)).arg(shown.text)));
}
} // namespace QTest

class TestDataBackup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstStartDefaults_data();
    void firstStartDefaults();
    void destinationFile_data();
    void destinationFile();
    void backupNeedsNameAndFolder_data();
    void backupNeedsNameAndFolder();
    void autoSwitch_data();
    void autoSwitch();
    void backupByHand();
    void enterRunsBackup_data();
    void enterRunsBackup();
    void automaticRunKeepsTheUsersChoice();
    void sourceFolderMissing_data();
    void sourceFolderMissing();
    void destinationFolderCannotBeCreated();
    void emptySourceFolder();
    void sourceFolderGoneBeforeBackup();
    void compressionFailureKeepsOlderArchive();
    void cancelledBackupCanBeRepeated();
    void settingsWriteFailure();

private:
    std::unique_ptr<TfrmZulDataBackup> openWindow(const QStringList &arguments = {});
    template <typename T> T *control(const char *name) const;
    QStringList logLines() const;
    void chooseFolder(const QString &folder);
    // Usable only after init() has made m_temp. The closing slash belongs to the value: the
    // window's source field and the log are compared with it as it stands.
    QString dataFolder() const { return m_temp->filePath(QStringLiteral("data")) + u'/'; }

    // Outlives cleanup(): the folder of one test is deleted when init() puts the next one in its
    // place, or with the test object.
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<TfrmZulDataBackup> m_window;
    QList<Shown> m_shown;
};

void TestDataBackup::init()
{
    // Replacing the pointer deletes the previous test's folder with all that was written there, so
    // no archive is carried over.
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    QVERIFY(QDir().mkpath(m_temp->filePath(QStringLiteral("tmp"))));
    QVERIFY(QDir().mkpath(dataFolder()));
    CommonVarsValues values;
    values.tempFolder = m_temp->filePath(QStringLiteral("tmp")) + u'/';
    values.appDataFolder = dataFolder();
    // Has to come before any window is made, since the source folder a window shows comes from
    // these values.
    InstallCommonVars(values);
    // Makes archive names predictable: the date part is 20070822 in every expected name.
    Clock::setFixedNow(QDateTime(QDate(2007, 8, 22), QTime(9, 30)));
    m_shown.clear();
    // Returning true answers each message at once, so no dialog blocks a test. The lambda holds
    // this object, which is why cleanup() takes it out again.
    Messages::setAnswerer([this](MessageKind kind, const QString &text) {
        m_shown.append({kind, text});
        return true;
    });
    // Stored settings live outside the temporary folder and would otherwise carry one test's
    // choices into the next.
    SettingsKey key(kBackupSettingsKey);
    for (const QString &name : key.valueNames())
        key.remove(name);
}

void TestDataBackup::cleanup()
{
    // The window goes first, so that anything it still logs or reports while being destroyed meets
    // the log and the answerer in place.
    m_window.reset();
    CloseLog();
    Messages::setAnswerer({});
    Clock::setFixedNow(std::nullopt);
}

// The arguments carry no program name: the first item is the first switch. The window is returned
// shown, but an automatic backup has not begun yet, as it waits for the event loop.
std::unique_ptr<TfrmZulDataBackup> TestDataBackup::openWindow(const QStringList &arguments)
{
    auto window = std::make_unique<TfrmZulDataBackup>(arguments);
    window->show();
    return window;
}

// Finds a control of m_window by object name and type, and gives null when either differs. A
// control renamed in the window therefore has to be renamed in these tests too.
template <typename T>
T *TestDataBackup::control(const char *name) const
{
    return m_window->findChild<T *>(QString::fromLatin1(name));
}

// Chooses a folder through the button, as a user would, with a chooser in place of the dialog. It
// also checks that the dialog would have started at the folder shown before the click. A failed
// check returns from this helper only; the calling test goes on.
void TestDataBackup::chooseFolder(const QString &folder)
{
    QString offered;
    m_window->setFolderChooser([&offered, folder](QWidget *, const QString &start) {
        offered = start;
        return folder;
    });
    const QString before = control<QLineEdit>("editDestFolder")->text();
    QTest::mouseClick(m_window->findChild<QWidget *>(QStringLiteral("editDestFolderButton")), Qt::LeftButton);
    QCOMPARE(offered, before);
}

// Returns the messages of the log without what precedes the first " - ", so "prefix - Log closed"
// gives "Log closed". A line without that separator is kept whole, and a log that cannot be opened
// gives an empty list.
QStringList TestDataBackup::logLines() const
{
    QFile file(LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // Only the first separator is cut, so a later " - " inside the message survives; the 3 is
        // the length of the separator.
        const qsizetype dash = line.indexOf(QStringLiteral(" - "));
        lines << (dash < 0 ? line : line.mid(dash + 3)).trimmed();
    }
    return lines;
}

void TestDataBackup::firstStartDefaults_data()
{
    QTest::addColumn<bool>("blanksStored");
    QTest::newRow("nothing stored") << false;
    QTest::newRow("blank values stored") << true;
}

void TestDataBackup::firstStartDefaults()
{
    QFETCH(bool, blanksStored);
    if (blanksStored) {
        SettingsKey key(kBackupSettingsKey);
        // Blanks, unlike a missing value, are really read back. Both rows expect the same
        // defaults, so a blank value has to count as none, for the date switch as well.
        for (const QString &name : {kDestinationFolderValue, kFileNameValue, kAppendDateValue})
            QVERIFY(key.write(name, QStringLiteral("   ")));
    }
    m_window = openWindow();

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = documents + QStringLiteral("/ZUL/");
    QCOMPARE(m_window->windowTitle(), QStringLiteral("ZUL Data Backup"));
    QCOMPARE(control<QLineEdit>("editSourceFolder")->text(), dataFolder());
    QCOMPARE(control<QLineEdit>("editDestFolder")->text(), folder);
    QCOMPARE(control<QLineEdit>("editFileName")->text(), QStringLiteral("ZUL Data Backup"));
    QVERIFY(control<QCheckBox>("chkAppendDate")->isChecked());
    // Built from folder, name, one blank, the fixed date as year, month and day, and the ending:
    // "ZUL Data Backup" on 22 August 2007 gives "ZUL Data Backup 20070822.zip".
    QCOMPARE(control<QLineEdit>("editDestFile")->text(), folder + QStringLiteral("ZUL Data Backup 20070822.zip"));
    QVERIFY(control<QPushButton>("btnBackup")->isEnabled());
    QVERIFY(!m_window->autoMode());
    QVERIFY(m_shown.isEmpty());
    // The whole log is compared, so a line added, dropped or moved while the window opens fails
    // here.
    QCOMPARE(logLines(), (QStringList{
                             "Reading Configuration",
                             "Default Destination Folder: " + folder,
                             "Destination Folder: " + folder,
                             "Output File Name: ZUL Data Backup",
                             "Append Date: Enabled",
                             "Source Folder: " + dataFolder(),
                             "Sourdce folder exists",
                         }));
    // Leaves a picture of the window for a person to look at. The result of saving is ignored and
    // cannot fail the test.
    m_window->grab().save(QDir::tempPath() + QStringLiteral("/databackup_window.png"));
}

void TestDataBackup::destinationFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("appendDate");
    QTest::addColumn<QString>("archive");

    QTest::newRow("folder without trailing separator")
        << "/backups/zul" << "ZUL Data Backup" << true << "/backups/zul/ZUL Data Backup 20070822.zip";
    QTest::newRow("folder with trailing separator, no date")
        << "/backups/zul/" << "ZUL Data Backup" << false << "/backups/zul/ZUL Data Backup.zip";
    // The blank rows fit one pass that turns each pair of blanks into one. Three blanks are a pair
    // and one over, giving two; four are two pairs, also giving two; two become one, as in
    // backupByHand(). Repeating the pass until no pair is left would break these rows.
    QTest::newRow("three blanks keep two") << "/b" << "My   Data" << false << "/b/My  Data.zip";
    QTest::newRow("four blanks keep two") << "/b" << "My    Data" << true << "/b/My  Data 20070822.zip";
    QTest::newRow("outer blanks dropped") << "/b" << "  Spaced  " << false << "/b/Spaced.zip";
    // The folder follows the same rule as the name: its inner pair becomes one blank, and the
    // blank at the end goes before the slash is added.
    QTest::newRow("blanks in the folder") << "/my  backups " << "x" << false << "/my backups/x.zip";
}

void TestDataBackup::destinationFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, appendDate);
    QFETCH(QString, archive);

    m_window = openWindow();
    chooseFolder(folder);
    // The field keeps the folder just as chosen; blanks and slash are adjusted only in the archive
    // path built from it.
    QCOMPARE(control<QLineEdit>("editDestFolder")->text(), folder);
    control<QLineEdit>("editFileName")->setText(name);
    // Starts from the opposite state so that the Space key brings the wanted one. The key also
    // raises the clicked signal, which setChecked() alone does not.
    control<QCheckBox>("chkAppendDate")->setChecked(!appendDate);
    QTest::keyClick(control<QCheckBox>("chkAppendDate"), Qt::Key_Space);
    QCOMPARE(control<QCheckBox>("chkAppendDate")->isChecked(), appendDate);
    QCOMPARE(control<QLineEdit>("editDestFile")->text(), archive);
    // The field shown to the user and the path the method builds have to agree.
    QCOMPARE(m_window->BuildDestinationFile(), archive);
}

void TestDataBackup::backupNeedsNameAndFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a name") << "x" << true;
    QTest::newRow("cleared") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
}

void TestDataBackup::backupNeedsNameAndFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    m_window = openWindow();
    auto *edit = control<QLineEdit>("editFileName");
    // The default name is removed by keyboard first, which must disable the button at once. In the
    // "cleared" row nothing is typed afterwards, so the same state is checked again. The folder
    // keeps its default, so the name alone decides.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QVERIFY(!control<QPushButton>("btnBackup")->isEnabled());
    QTest::keyClicks(edit, name);
    QCOMPARE(control<QPushButton>("btnBackup")->isEnabled(), enabled);
}

void TestDataBackup::autoSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("automatic");
    // The rows fix the rule for the switch: case does not matter, but it has to be the first
    // argument, the whole word, and have its slash.
    QTest::newRow("capitals, first") << QStringList{"/AUTO"} << true;
    QTest::newRow("first, before the data switch") << QStringList{"/auto", "/AltData"} << true;
    QTest::newRow("second") << QStringList{"/AltData", "/auto"} << false;
    QTest::newRow("longer word") << QStringList{"/autox"} << false;
    QTest::newRow("without slash") << QStringList{"auto"} << false;
    QTest::newRow("no arguments") << QStringList{} << false;
}

void TestDataBackup::autoSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, automatic);
    // Keeps the destination of the automatic rows inside the temporary folder rather than the
    // user's documents. The key is a temporary object, gone before the window opens.
    SettingsKey(kBackupSettingsKey).write(kDestinationFolderValue, m_temp->filePath(QStringLiteral("unused")));
    m_window = openWindow(arguments);
    QCOMPARE(m_window->autoMode(), automatic);
    // Comparing with the expected flag checks both ways: the line is there in automatic mode and
    // absent otherwise.
    QCOMPARE(logLines().contains(QStringLiteral("AutoMode enabled")), automatic);
    QCOMPARE(logLines().contains(QStringLiteral("Enabling auto processing")), automatic);
    QCOMPARE(control<QLineEdit>("editFileName")->text(),
             automatic ? QStringLiteral("ZUL Auto Backup") : QStringLiteral("ZUL Data Backup"));
}

void TestDataBackup::backupByHand()
{
    const QMap<QString, QByteArray> contents = CreateDataFolder(dataFolder());
    m_window = openWindow();
    // Neither "backups" nor "new" exists, so the backup has to create both levels.
    const QString destination = m_temp->filePath(QStringLiteral("backups/new"));
    chooseFolder(destination);
    // Two blanks become one in the archive's name, while the setting stored at the end keeps both.
    control<QLineEdit>("editFileName")->setText(QStringLiteral("Season  Backup"));
    QTest::mouseClick(control<QPushButton>("btnBackup"), Qt::LeftButton);

    const QString archive = destination + QStringLiteral("/Season Backup 20070822.zip");
    // The message ends the folder with a slash although it was chosen without one.
    QCOMPARE(m_shown, (QList<Shown>{{MessageKind::Information,
                                     "ZUL database files successfully backed-up to " + destination + u'/'}}));
    QVERIFY(!m_window->isVisible());
    QVERIFY(UnzipTestPasses(archive));
    const QMap<QString, ZipEntryRead> read = ReadZip(archive);
    // Map keys are sorted, so the order of entries inside the archive does not matter, but a
    // missing or surplus entry does.
    QCOMPARE(read.keys(), contents.keys());
    for (auto it = contents.cbegin(); it != contents.cend(); ++it)
        QCOMPARE(ArchivedContent(it.key(), read.value(it.key()).data), ArchivedContent(it.key(), it.value()));

    const QStringList log = logLines();
    const qsizetype start = log.indexOf(QStringLiteral("Entering Backup routine"));
    // A missing line gives -1, and 0 would mean that nothing was logged while the window opened;
    // either fails.
    QVERIFY(start > 0);
    QCOMPARE(log.mid(start), (QStringList{
                                 "Entering Backup routine",
                                 "Destination folder: " + destination + u'/',
                                 "Destination folder does not exist",
                                 "Destination File: " + archive,
                                 "Source Folder: " + dataFolder(),
                                 "Zipping files",
                                 "ZUL database files successfully backed-up to " + destination + u'/',
                                 "Writing configuration to registry",
                                 "Log closed",
                             }));

    // Settings are read only now because the window writes them as it closes, after the successful
    // backup.
    const SettingsKey key(kBackupSettingsKey);
    QCOMPARE(key.read(kDestinationFolderValue)->toString(), destination);
    QCOMPARE(key.read(kFileNameValue)->toString(), QStringLiteral("Season  Backup"));
    QCOMPARE(key.read(kAppendDateValue)->toBool(), true);
}

// Enter presses "&Backup" wherever the focus is in the window, once; the
// focus starts on the button.
void TestDataBackup::enterRunsBackup_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("on Backup, Return") << "btnBackup" << int(Qt::Key_Return);
    QTest::newRow("on Backup, keypad Enter") << "btnBackup" << int(Qt::Key_Enter);
    QTest::newRow("in the file name") << "editFileName" << int(Qt::Key_Return);
    QTest::newRow("on the date check box") << "chkAppendDate" << int(Qt::Key_Return);
}

void TestDataBackup::enterRunsBackup()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    CreateDataFolder(dataFolder());
    m_window = openWindow();
    // The focus checks below need a window that is really on the screen, not merely one asked to
    // show.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *backup = control<QPushButton>("btnBackup");
    QVERIFY(backup->isDefault());
    QCOMPARE(m_window->focusWidget(), backup);
    const QString destination = m_temp->filePath(QStringLiteral("backups"));
    chooseFolder(destination);

    QWidget *target = m_window->findChild<QWidget *>(focus);
    // Set after chooseFolder(), whose click on the folder button can move the focus.
    target->setFocus();
    // Enter on a real keypad arrives with the keypad modifier, so the test sends it the same way.
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(m_shown, (QList<Shown>{{MessageKind::Information,
                                     "ZUL database files successfully backed-up to " + destination + u'/'}}));
    QVERIFY(QFileInfo::exists(destination + QStringLiteral("/ZUL Data Backup 20070822.zip")));
    // Guards against a key handled twice, once by the focused control and once by the window's
    // default button.
    QCOMPARE(logLines().count(QStringLiteral("Entering Backup routine")), 1);
}

// An automatic run takes only the folder from the stored settings. The archive gets the automatic
// name and the date, although "My Backup" without a date is stored, and those two values are still
// there afterwards.
void TestDataBackup::automaticRunKeepsTheUsersChoice()
{
    CreateDataFolder(dataFolder());
    const QString destination = m_temp->filePath(QStringLiteral("auto"));
    {
        SettingsKey key(kBackupSettingsKey);
        // The surrounding blanks are dropped: the archive lands in the plain folder, which is also
        // what is stored back.
        QVERIFY(key.write(kDestinationFolderValue, QString("  " + destination + "  ")));
        QVERIFY(key.write(kFileNameValue, QStringLiteral("My Backup")));
        QVERIFY(key.write(kAppendDateValue, false));
    }
    m_window = openWindow({QStringLiteral("/Auto")});
    const QString archive = destination + QStringLiteral("/ZUL Auto Backup 20070822.zip");
    // Opening the window must not back up by itself. The wait below runs the event loop, which
    // starts the backup, and allows it ten seconds.
    QVERIFY(!QFileInfo::exists(archive));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 10000);

    QVERIFY(UnzipTestPasses(archive));
    QCOMPARE(m_shown, (QList<Shown>{{MessageKind::Information,
                                     "ZUL database files successfully backed-up to " + destination + u'/'}}));
    const SettingsKey key(kBackupSettingsKey);
    QCOMPARE(key.read(kDestinationFolderValue)->toString(), destination);
    QCOMPARE(key.read(kFileNameValue)->toString(), QStringLiteral("My Backup"));
    QCOMPARE(key.read(kAppendDateValue)->toBool(), false);
}

void TestDataBackup::sourceFolderMissing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<Shown>>("shown");
    QTest::addColumn<QString>("lastWord");
    QTest::newRow("by hand") << QStringList{}
                             << QList<Shown>{{MessageKind::Error,
                                              "Unable to backup data, source folder does not exist."}}
                             << "Unable to backup data, source folder does not exist.";
    // An automatic run may have nobody to answer a message, so it expects none and only a line in
    // the log.
    QTest::newRow("automatic") << QStringList{"/auto"} << QList<Shown>{} << "Exiting, nothing to do here";
}

void TestDataBackup::sourceFolderMissing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<Shown>, shown);
    QFETCH(QString, lastWord);
    // Has to happen before the window opens, since the folder is looked for at that moment and the
    // message is already recorded when openWindow() returns.
    QVERIFY(QDir(dataFolder()).removeRecursively());
    m_window = openWindow(arguments);
    QCOMPARE(m_shown, shown);
    // By hand the button is no longer visible; in automatic mode it still is, until the event loop
    // closes the window.
    QCOMPARE(control<QPushButton>("btnBackup")->isVisible(), m_window->autoMode());
    QTRY_VERIFY(!m_window->isVisible());
    const QStringList log = logLines();
    const qsizetype missing = log.indexOf(QStringLiteral("Source folder does not exist"));
    QVERIFY(missing > 0);
    QCOMPARE(log.mid(missing + 1),
             (QStringList{lastWord, "Writing configuration to registry", "Log closed"}));
}

void TestDataBackup::destinationFolderCannotBeCreated()
{
    CreateDataFolder(dataFolder());
    // A plain file where a parent folder is needed makes creating the destination fail whatever
    // rights the user has.
    QFile blocker(m_temp->filePath(QStringLiteral("plain-file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_window = openWindow();
    chooseFolder(blocker.fileName() + QStringLiteral("/inside"));
    QTest::mouseClick(control<QPushButton>("btnBackup"), Qt::LeftButton);

    QCOMPARE(m_shown, (QList<Shown>{{MessageKind::Error, "Backup Cancelled, unable to create destination folder."}}));
    QVERIFY(m_window->isVisible());
    QVERIFY(!control<QPushButton>("btnBackup")->isVisible());
    const QStringList log = logLines();
    QVERIFY(log.contains(QStringLiteral("Unable to create destination folder")));
    // This failure ends the routine without its usual last line, unlike an empty source folder or
    // a failed compression.
    QVERIFY(!log.contains(QStringLiteral("Leaving backup routine")));
}

// init() makes the source folder but puts nothing in it. The window then stays open without its
// button, and no message is shown.
void TestDataBackup::emptySourceFolder()
{
    m_window = openWindow();
    const QString destination = m_temp->filePath(QStringLiteral("dest"));
    chooseFolder(destination);
    QTest::mouseClick(control<QPushButton>("btnBackup"), Qt::LeftButton);

    QVERIFY(m_shown.isEmpty());
    QVERIFY(m_window->isVisible());
    QVERIFY(!control<QPushButton>("btnBackup")->isVisible());
    QCOMPARE(logLines().last(), QStringLiteral("Leaving backup routine"));
    // A folder that does not exist also lists as empty, so this says only that no archive was
    // left.
    QCOMPARE(QDir(destination).entryList(QDir::Files), QStringList());
}

void TestDataBackup::sourceFolderGoneBeforeBackup()
{
    CreateDataFolder(dataFolder());
    m_window = openWindow();
    chooseFolder(m_temp->filePath(QStringLiteral("dest")));
    // Removed after the window has found it, so the failure comes from listing the files and not
    // from the check on opening. The button stays, and the user can try again.
    QVERIFY(QDir(dataFolder()).removeRecursively());
    QTest::mouseClick(control<QPushButton>("btnBackup"), Qt::LeftButton);

    QCOMPARE(m_shown, (QList<Shown>{{MessageKind::Information, "Unable to build file list (for some unknown reason)."}}));
    QVERIFY(control<QPushButton>("btnBackup")->isVisible());
    QCOMPARE(logLines().last(), QStringLiteral("Leaving backup routine"));
}

void TestDataBackup::compressionFailureKeepsOlderArchive()
{
    CreateDataFolder(dataFolder());
    const QString destination = m_temp->filePath(QStringLiteral("dest"));
    QVERIFY(QDir().mkpath(destination));
    // The very name the new backup will have, so a backup that opened its target directly would
    // destroy the older one.
    const QString archive = destination + QStringLiteral("/ZUL Data Backup 20070822.zip");
    const QByteArray older("an older archive");
    {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(older);
    }
    const QString vanished = dataFolder() + QStringLiteral("ZUL.idx");
    // Makes ZUL.idx a link to a file that does not exist: the name is in the folder, but there is
    // nothing to read behind it.
    QVERIFY(QFile::link(dataFolder() + QStringLiteral("gone"), vanished));

    m_window = openWindow();
    chooseFolder(destination);
    QTest::mouseClick(control<QPushButton>("btnBackup"), Qt::LeftButton);

    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.front().kind, MessageKind::Error);
    // The full wording is left open; it only has to name the file that could not be read. The log
    // must repeat the same text.
    QVERIFY2(m_shown.front().text.contains(vanished), qPrintable(m_shown.front().text));
    QVERIFY(m_window->isVisible());
    QVERIFY(control<QPushButton>("btnBackup")->isVisible());
    const QStringList log = logLines();
    QCOMPARE(log.mid(log.indexOf(QStringLiteral("Zipping files"))),
             (QStringList{"Zipping files", "Unable to zip files", m_shown.front().text, "Leaving backup routine"}));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), older);
    // Hidden entries are listed too, so a partly written archive under another name would show up.
    QCOMPARE(QDir(destination).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(archive).fileName()});
}

void TestDataBackup::cancelledBackupCanBeRepeated()
{
    CreateDataFolder(dataFolder());
    m_window = openWindow();
    const QString destination = m_temp->filePath(QStringLiteral("dest"));
    chooseFolder(destination);
    bool cancelled = false;
    // The click below returns only when the backup is over, so Escape has to come from a timer
    // that fires while the backup handles events. If the progress window is not visible then,
    // nothing is pressed and the flag stays false.
    QTimer::singleShot(0, this, [&cancelled] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"zipProgressWindow" && widget->isVisible()) {
                QCOMPARE(widget->windowTitle(), QStringLiteral("Compressing ZUL Database files"));
                QTest::keyClick(widget, Qt::Key_Escape);
                cancelled = true;
            }
        }
    });
    QTest::mouseClick(control<QPushButton>("btnBackup"), Qt::LeftButton);

    QVERIFY(cancelled);
    // Cancelling is the user's own choice: no message appears, and the log has no error text
    // between its two last lines.
    QVERIFY(m_shown.isEmpty());
    QVERIFY(m_window->isVisible());
    QVERIFY(control<QPushButton>("btnBackup")->isVisible());
    const QStringList log = logLines();
    QCOMPARE(log.mid(log.indexOf(QStringLiteral("Zipping files"))),
             (QStringList{"Zipping files", "Unable to zip files", "Leaving backup routine"}));
    QCOMPARE(QDir(destination).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // The timer fires once only, so this second backup runs to its end under the same archive
    // name.
    QTest::mouseClick(control<QPushButton>("btnBackup"), Qt::LeftButton);
    QVERIFY(UnzipTestPasses(destination + QStringLiteral("/ZUL Data Backup 20070822.zip")));
    QVERIFY(!m_window->isVisible());
}

void TestDataBackup::settingsWriteFailure()
{
    const QString store = SettingsKey(kBackupSettingsKey).storeLocation();
    // The file has to go before a folder can take its place. With a folder there, the settings can
    // be neither read nor written.
    QFile::remove(store);
    QVERIFY(QDir().mkpath(store));
    m_window = openWindow();
    m_window->close();
    // Removed after close(), so that the window meets the blocked store to the end, and before the
    // checks, because a failed check returns at once and would leave the folder for later tests.
    QDir(store).removeRecursively();

    QCOMPARE(m_shown.size(), 3);
    for (const Shown &shown : std::as_const(m_shown)) {
        QCOMPARE(shown.kind, MessageKind::Error);
        QVERIFY2(shown.text.startsWith(QStringLiteral("Unable to read from system registry, process reported: ")),
                 qPrintable(shown.text));
    }
    QVERIFY(m_shown.at(1).text.contains(kFileNameValue));
    // The closing steps still run to their end when the settings fail.
    QCOMPARE(logLines().last(), QStringLiteral("Log closed"));
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// below because the class is declared in this source file.
QTEST_MAIN(TestDataBackup)
#include "tst_databackup.moc"
