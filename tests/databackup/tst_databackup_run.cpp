// The backup tool as a real process: an automatic run on a display (Xvfb,
// the success message confirmed with the keyboard through xdotool) and an
// automatic run with nothing to back up, which ends by itself.

#include "databackup/backup_settings.h"
#include "foundation/settings_key.h"

#include "../zip_reader.h"
#include "data_folder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace zul;

// The program is a separate process here, so the fixed clock and recorded messages of the
// in-process tests cannot reach it. What remains is stored settings, environment, exit code, log
// file and archive.
class TestDataBackupRun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void automaticRunOnADisplay();
    void automaticRunWithoutData();

private:
    QStringList logLines() const;
    QProcessEnvironment programEnvironment() const;
    bool startDisplay();
    QString xdotool(const QStringList &arguments) const;

    QString m_dataFolder;
    QProcess m_display;
    QString m_displayName;
};

void TestDataBackupRun::init()
{
    // The program finds its data folder by itself, so the test has to use that same place.
    // Whatever lies there is deleted before each test.
    m_dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZUL");
    QDir(m_dataFolder).removeRecursively();
    // The tests read the log from its first line or search it, so lines of an earlier run would
    // mislead them.
    QFile::remove(QDir::tempPath() + QStringLiteral("/zul_databackup.log"));
    SettingsKey key(kBackupSettingsKey);
    for (const QString &name : key.valueNames())
        key.remove(name);
}

void TestDataBackupRun::cleanup()
{
    // Ends the display a test has started, waiting up to five seconds, so that the process object
    // is free for another start.
    if (m_display.state() != QProcess::NotRunning) {
        m_display.terminate();
        m_display.waitForFinished(5000);
    }
    m_displayName.clear();
}

QStringList TestDataBackupRun::logLines() const
{
    QFile file(QDir::tempPath() + QStringLiteral("/zul_databackup.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype dash = line.indexOf(QStringLiteral(" - "));
        lines << (dash < 0 ? line : line.mid(dash + 3)).trimmed();
    }
    return lines;
}

QProcessEnvironment TestDataBackupRun::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without a display of its own the program inherits the test's environment unchanged; with one
    // it is made to use X11 there.
    if (!m_displayName.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), m_displayName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    return environment;
}

// Starts a virtual display and learns its number. False means that a tool is missing or no number
// came, and the test is then skipped.
bool TestDataBackupRun::startDisplay()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return false;
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output, so no fixed number can clash.
    m_display.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp")});
    if (!m_display.waitForStarted(5000))
        return false;
    QByteArray number;
    QDeadlineTimer deadline(10000);
    // The number may arrive in pieces; the line end shows that it is complete. The loop gives up
    // after ten seconds or when the server stops.
    while (!number.contains('\n') && !deadline.hasExpired() && m_display.state() == QProcess::Running) {
        m_display.waitForReadyRead(200);
        number += m_display.readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return false;
    // Output of "99" and a line end becomes ":99".
    m_displayName = u':' + QString::fromLatin1(number.trimmed());
    return true;
}

// Runs xdotool on the test's display; returns the first line it prints.
QString TestDataBackupRun::xdotool(const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(programEnvironment());
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(5000);
    // No output gives an empty string, which the search for the message window takes as not there
    // yet.
    return QString::fromLatin1(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).value(0);
}

void TestDataBackupRun::automaticRunOnADisplay()
{
    if (!startDisplay())
        QSKIP("Xvfb and xdotool are needed to confirm the success message");
    const QMap<QString, QByteArray> contents = CreateDataFolder(m_dataFolder);
    const QString destination = QDir::tempPath() + QStringLiteral("/scheduled");
    {
        // The block ends the key before the program opens the same settings.
        SettingsKey key(kBackupSettingsKey);
        QVERIFY(key.write(kDestinationFolderValue, destination));
        QVERIFY(key.write(kFileNameValue, QStringLiteral("Mine")));
        QVERIFY(key.write(kAppendDateValue, false));
    }

    QProcess program;
    program.setProcessEnvironment(programEnvironment());
    // The path of the program comes from the environment variable, which has to be set for this
    // run.
    program.start(qEnvironmentVariable("DATABACKUP_PROGRAM"), {QStringLiteral("/AUTO")});
    QVERIFY(program.waitForStarted());

    QString message;
    // The search is repeated until a window with that title appears, and the last answer, its
    // window id, stays in the variable for the key press.
    QTRY_VERIFY_WITH_TIMEOUT(
        !(message = xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Information")})).isEmpty(),
        30000);
    // The program uses the real clock, so the name is built from today's date.
    const QString archive = destination + QStringLiteral("/ZUL Auto Backup %1.zip")
                                              .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // The archive has to be complete on disk by the time success is announced, while the message
    // still waits.
    QVERIFY(QFileInfo::exists(archive));
    // Waits until the message has the focus, so that Return does not go elsewhere. The program
    // ends only once the message is confirmed.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), message});
    xdotool({QStringLiteral("key"), QStringLiteral("--window"), message, QStringLiteral("Return")});
    QVERIFY2(program.waitForFinished(20000), program.readAllStandardError().constData());
    QCOMPARE(program.exitCode(), 0);

    QVERIFY(UnzipTestPasses(archive));
    const QMap<QString, ZipEntryRead> read = ReadZip(archive);
    QCOMPARE(read.keys(), contents.keys());
    for (auto it = contents.cbegin(); it != contents.cend(); ++it)
        QCOMPARE(ArchivedContent(it.key(), read.value(it.key()).data), ArchivedContent(it.key(), it.value()));

    const QStringList log = logLines();
    const QString source = m_dataFolder + u'/';
    // The stored name "Mine" is logged before automatic processing is enabled, although the
    // archive is named "ZUL Auto Backup".
    QCOMPARE(log.mid(0, 9), (QStringList{
                                "AutoMode enabled",
                                "Reading Configuration",
                                "Default Destination Folder: "
                                    + QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/ZUL/",
                                "Destination Folder: " + destination,
                                "Output File Name: Mine",
                                "Append Date: Disabled",
                                "Source Folder: " + source,
                                "Sourdce folder exists",
                                "Enabling auto processing",
                            }));
    QCOMPARE(log.mid(log.indexOf(QStringLiteral("Zipping files"))),
             (QStringList{"Zipping files", "ZUL database files successfully backed-up to " + destination + u'/',
                          "Writing configuration to registry", "Log closed"}));

    const SettingsKey key(kBackupSettingsKey);
    // The automatic name and date must not replace the user's own stored choice.
    QCOMPARE(key.read(kFileNameValue)->toString(), QStringLiteral("Mine"));
    QCOMPARE(key.read(kAppendDateValue)->toBool(), false);
}

// init() has removed the data folder, and no display is started. A message waiting for an answer
// would keep the program alive past the twenty seconds.
void TestDataBackupRun::automaticRunWithoutData()
{
    QProcess program;
    program.setProcessEnvironment(programEnvironment());
    program.start(qEnvironmentVariable("DATABACKUP_PROGRAM"), {QStringLiteral("/auto")});
    QVERIFY2(program.waitForFinished(20000), "an automatic run with nothing to back up must end by itself");
    // Tells a crash from a normal end, which the exit code alone does not.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QStringList log = logLines();
    QCOMPARE(log.mid(log.indexOf(QStringLiteral("Source folder does not exist"))),
             (QStringList{"Source folder does not exist", "Exiting, nothing to do here",
                          "Writing configuration to registry", "Log closed"}));
}

QTEST_MAIN(TestDataBackupRun)
#include "tst_databackup_run.moc"
