// The captions of the programs' windows and message boxes as the display
// shows them (Xvfb): exactly the texts the programs set, with no application
// name appended by the toolkit.

#include "tests/shared/virtual_display.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

class TestCaptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void captions_data();
    void captions();

private:
    QProcessEnvironment displayEnvironment() const;
    QStringList xdotool(const QStringList &arguments) const;
    // The names of the visible windows of a process.
    QStringList windowNames(qint64 pid) const;

    zul::test::VirtualDisplay m_display;
    QString m_displayName;
};

void TestCaptions::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("Xvfb and xdotool are needed to read the captions off a display");
    m_displayName = m_display.start();
    QVERIFY2(!m_displayName.isEmpty(), "Xvfb gave no display number");
}

void TestCaptions::cleanupTestCase()
{
    m_display.stop();
}

QProcessEnvironment TestCaptions::displayEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_displayName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QStringList TestCaptions::xdotool(const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(displayEnvironment());
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(5000);
    return QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList TestCaptions::windowNames(qint64 pid) const
{
    QStringList names;
    for (const QString &window : xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                                          QStringLiteral(".")}))
        names << xdotool({QStringLiteral("getwindowname"), window}).value(0);
    names.sort();
    return names;
}

// Each program started so that it shows its window and, where it has one to
// show at once, a message box (the main program started by hand asks whether
// to run the start program instead).
void TestCaptions::captions_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("names");
    const QString version = QStringLiteral(ZUL_VERSION);
    QTest::newRow("zul_main") << "zul_main" << QStringList{"Confirm", "Whistlebook"};
    QTest::newRow("zul_databackup") << "zul_databackup" << QStringList{"ZUL Data Backup"};
    QTest::newRow("zul_dbutil") << "zul_dbutil" << QStringList{"Whistlebook Database Utilities"};
    QTest::newRow("zul_support") << "zul_support" << QStringList{"ZUL Support Utility V" + version};
}

void TestCaptions::captions()
{
    QFETCH(QString, program);
    QFETCH(QStringList, names);
    // A data folder (in the test's scratch home) for the backup tool to offer.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZUL")));
    QProcess process;
    process.setProcessEnvironment(displayEnvironment());
    process.start(qEnvironmentVariable("ZUL_PROGRAM_DIR") + u'/' + program, {});
    QVERIFY(process.waitForStarted());
    QStringList shown;
    QDeadlineTimer deadline(30000);
    while (shown != names && !deadline.hasExpired() && process.state() == QProcess::Running) {
        QTest::qWait(200);
        shown = windowNames(process.processId());
    }
    process.kill();
    process.waitForFinished(5000);
    QCOMPARE(shown, names);
}

QTEST_GUILESS_MAIN(TestCaptions)
#include "tst_captions.moc"
