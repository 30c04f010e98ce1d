// The whole system on a fresh home, as a new user meets it: the real start
// program of the built program folder, run on an Xvfb display, prepares the
// database and starts the main program, whose main window shows the welcome
// wizard. Windows are found and driven with xdotool.

#include "foundation/settings_key.h"
#include "tests/shared/virtual_display.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {

constexpr int kStartTimeout = 180000;

} // namespace

class TestFirstRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void freshHomeReachesTheWelcomeWizard();

private:
    QProcessEnvironment environment() const;
    QString xdotool(const QStringList &arguments) const;
    // The first visible window whose caption matches, waiting up to `ms`.
    QString waitForWindow(const QString &caption, int ms) const;
    std::optional<QVariant> readSetting(const QString &name) const;

    zul::test::VirtualDisplay m_display;
    QString m_displayName;
    qint64 m_mainPid = 0;
};

void TestFirstRun::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("Xvfb and xdotool are needed to run the programs on a display");
    m_displayName = m_display.start();
    QVERIFY2(!m_displayName.isEmpty(), "Xvfb did not report its display");
}

void TestFirstRun::cleanupTestCase()
{
    // The main program is started by the start program, not by this test:
    // end it by its process id if it outlived the test.
    if (m_mainPid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(m_mainPid)))
        ::kill(pid_t(m_mainPid), SIGTERM);
    m_display.stop();
}

QProcessEnvironment TestFirstRun::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_displayName);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

QString TestFirstRun::xdotool(const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).value(0);
}

QString TestFirstRun::waitForWindow(const QString &caption, int ms) const
{
    QDeadlineTimer deadline(ms);
    QString window;
    while (window.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(250);
        window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), caption});
    }
    return window;
}

std::optional<QVariant> TestFirstRun::readSetting(const QString &name) const
{
    return zul::SettingsKey(QStringLiteral("Software\\Quillmoor\\Whistlebook\\")).read(name);
}

void TestFirstRun::freshHomeReachesTheWelcomeWizard()
{
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZUL");
    QVERIFY2(!QDir(dataFolder).exists(), "the home is not fresh");

    QProcess start;
    start.setProcessEnvironment(environment());
    start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    start.start(qEnvironmentVariable("ZUL_PROGRAM_DIR") + QStringLiteral("/zul_start"), QStringList{});
    QVERIFY(start.waitForStarted());

    const QString wizard = waitForWindow(QStringLiteral("^Welcome Wizard$"), kStartTimeout);
    QVERIFY2(!wizard.isEmpty(), "the welcome wizard did not show");
    const QString mainWindow = waitForWindow(QStringLiteral("^Whistlebook"), 10000);
    QVERIFY2(!mainWindow.isEmpty(), "the main window is not shown");
    m_mainPid = xdotool({QStringLiteral("getwindowpid"), mainWindow}).toLongLong();
    QVERIFY(m_mainPid > 0);
    if (start.state() != QProcess::NotRunning)
        QVERIFY(start.waitForFinished(30000));
    QCOMPARE(start.exitStatus(), QProcess::NormalExit);
    QCOMPARE(start.exitCode(), 0);

    // The start program created the database in the user's data folder.
    QVERIFY(!QDir(dataFolder).entryList({QStringLiteral("ZUL*")}, QDir::Files).isEmpty());

    const QString shots = qEnvironmentVariable("ZUL_SCREENSHOTS");
    if (!shots.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty()) {
        QProcess::execute(QStringLiteral("env"), {QStringLiteral("DISPLAY=") + m_displayName, QStringLiteral("import"),
                                                  QStringLiteral("-window"), QStringLiteral("root"),
                                                  shots + QStringLiteral("/first_run.png")});
    }

    // Finish with "Do not show again", then File, Exit: the main program
    // ends and has stored that the wizard is not to show again.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), wizard});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+d")});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+f")});
    QTRY_VERIFY_WITH_TIMEOUT(
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                 QStringLiteral("^Welcome Wizard$")})
            .isEmpty(),
        10000);
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+f")});
    QTest::qWait(500);
    xdotool({QStringLiteral("key"), QStringLiteral("x")});
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(m_mainPid)), 30000);
    m_mainPid = 0;
    const std::optional<QVariant> stored = readSetting(QStringLiteral("ShowWelcomeWizard"));
    QVERIFY(stored.has_value());
    QVERIFY(!stored->toBool());
}

QTEST_MAIN(TestFirstRun)
#include "tst_first_run.moc"
