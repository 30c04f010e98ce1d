/*
 * Tests the single-instance lock with real processes, since what matters is what one process sees
 * of another. A helper program, named by the INSTANCE_HOLDER environment variable, is given a lock
 * name and answers with one line, "first" or "second". It then stays alive until its input is
 * closed or it is killed, and meanwhile the test asks about the lock from outside.
 */
#include "foundation/single_instance.h"

#include <QtTest>

using namespace zul;

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void lockName();
    void twoProcessesRaceForOneLock();
    void lockDiesWithItsProcess();
};

namespace {

QString holder()
{
    return qEnvironmentVariable("INSTANCE_HOLDER");
}

QString answerOf(QProcess &process)
{
    // After ten seconds without output the answer is empty, which fails the caller's comparison
    // instead of hanging the test.
    if (!process.waitForReadyRead(10000))
        return {};
    return QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace

void TestSingleInstance::lockName()
{
    QCOMPARE(InstanceLockName("zul_start"), "PREVINST:zul_start");
}

void TestSingleInstance::twoProcessesRaceForOneLock()
{
    for (int round = 0; round < 5; ++round) {
        QProcess a, b;
        a.start(holder(), {"zul_race"});
        b.start(holder(), {"zul_race"});
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        QStringList answers{answerOf(a), answerOf(b)};
        // Either process may win the race; sorting makes the check independent of which one did.
        answers.sort();
        QCOMPARE(answers, (QStringList{"first", "second"}));
        QVERIFY(IsInstanceRunning("zul_race"));
        a.closeWriteChannel();
        b.closeWriteChannel();
        QVERIFY(a.waitForFinished() && b.waitForFinished());
        QVERIFY(!IsInstanceRunning("zul_race"));
    }
}

void TestSingleInstance::lockDiesWithItsProcess()
{
    QProcess first;
    first.start(holder(), {"zul_main"});
    QCOMPARE(answerOf(first), "first");
    QVERIFY(IsMainProgramRunning());
    // A killed process gets no chance to clean up, so the lock must vanish with it. The next
    // holder then has to be "first" again.
    first.kill();
    QVERIFY(first.waitForFinished());
    QVERIFY(!IsMainProgramRunning());

    QProcess next;
    next.start(holder(), {"zul_main"});
    QCOMPARE(answerOf(next), "first");
    next.closeWriteChannel();
    QVERIFY(next.waitForFinished());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
