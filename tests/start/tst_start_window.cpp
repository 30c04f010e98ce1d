// The start window in the test process: what it shows before its work
// begins, and its first checks while the main program runs.

#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "foundation/single_instance.h"
#include "start/zul_start_main.h"

#include <QLabel>
#include <QProcess>
#include <QtTest>

using namespace zul;

// Builds the start window inside the test process and checks its idle look and how it ends while
// another program holds its instance lock. initTestCase sets up the process-wide state the window
// relies on (common variables, instance lock and message answerer), so it has to run before both
// tests. The answerer collects messages in m_messages, which otherProgramRunning empties before
// each row, so the one entry it then finds belongs to that row.
class TestStartWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowAsShown();
    void otherProgramRunning_data();
    void otherProgramRunning();

private:
    QList<QPair<MessageKind, QString>> m_messages;
};

void TestStartWindow::initTestCase()
{
    CommonVarsInput input;
    input.executablePath = QDir::tempPath() + QStringLiteral("/program/zul_start");
    input.appDataLocation = QDir::tempPath() + QStringLiteral("/data");
    input.tempPath = QDir::tempPath();
    InstallCommonVars(ComputeCommonVars(input));
    CreateInstanceLock(QStringLiteral("zul_start"));
    QVERIFY(IsFirstInstance());
    // The answerer returns at once, so no test has to press a button. It captures this, which
    // lives until the whole run is over.
    Messages::setAnswerer([this](MessageKind kind, const QString &text) {
        m_messages << qMakePair(kind, text);
        return false;
    });
}

void TestStartWindow::windowAsShown()
{
    // Not shown, so its checks and sequence never start.
    TfrmZULStart window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Version 1.0.0.0"));
    QCOMPARE(window.statusText(), QStringLiteral("Initializing..."));
    // Equal limits mean the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Without a name, findChild returns the first label it meets, so a label added ahead of the
    // logo could be picked instead.
    const QImage logo = window.findChild<QLabel *>()->pixmap().toImage();
    QCOMPARE(logo.size(), QSize(360, 120));
    // The cover of the record book in the logo.
    QCOMPARE(logo.pixelColor(25, 60), QColor(0x1f, 0x4e, 0x79));

    // grab renders the window without showing it, so the start sequence stays idle here too.
    const QImage shot = window.grab().toImage();
    shot.save(QDir::tempPath() + QStringLiteral("/start_window.png"));
    QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::white));
}

void TestStartWindow::otherProgramRunning_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    QTest::newRow("main program") << QStringLiteral("zul_main")
                                  << QStringLiteral("The Whistlebook program is already running, terminating startup "
                                                    "program.");
    // The utility may be rewriting the database: its lock is never damage.
    QTest::newRow("database utility") << QStringLiteral("zul_dbutil")
                                      << QStringLiteral("The database utility is running, terminating startup "
                                                        "program. Close the database utility and start Whistlebook "
                                                        "again.");
}

void TestStartWindow::otherProgramRunning()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    m_messages.clear();
    QProcess mainProgram;
    mainProgram.start(qEnvironmentVariable("INSTANCE_HOLDER"), {program});
    QVERIFY(mainProgram.waitForReadyRead(10000));
    // The holder prints this once it owns the lock; opening the window earlier would be a race.
    QCOMPARE(mainProgram.readLine().trimmed(), QByteArray("first"));

    TfrmZULStart window;
    window.show();
    // The window hides by itself after the message, and the retry keeps the event loop running
    // meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().first, MessageKind::Information);
    QCOMPARE(m_messages.first().second, message);
    QVERIFY2(!IsLogOpen(), "the log is opened only after the first checks pass");
    QVERIFY(!QFileInfo::exists(LogFilePath()));

    // End of input tells the holder to quit, and waiting for it frees the lock before the next
    // row.
    mainProgram.closeWriteChannel();
    QVERIFY(mainProgram.waitForFinished(10000));
}

QTEST_MAIN(TestStartWindow)
#include "tst_start_window.moc"
