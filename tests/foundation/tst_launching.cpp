/*
 * Tests the start token, which is worked out from a date, and SpawnFile, which launches a program
 * and reports what it did. Before each test init points the temp folder at a private directory,
 * collects messages in m_messages and opens the log; cleanup closes the log and undoes the
 * answerer and the fixed clock, so no test sees another's state.
 */
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/launcher.h"
#include "foundation/messages.h"

#include <QtTest>

using namespace zul;

class TestLaunching : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startToken_data();
    void startToken();
    void tokenFollowsTheClock();
    void spawnMissingFile();
    void spawnProgramAndWait();

private:
    QString logText() const;
    QTemporaryDir m_temp;
    QStringList m_messages;
};

void TestLaunching::init()
{
    CommonVarsValues values;
    values.tempFolder = m_temp.path() + u'/';
    InstallCommonVars(values);
    m_messages.clear();
    Messages::setAnswerer([this](MessageKind, const QString &text) {
        m_messages << text;
        return true;
    });
    OpenLog();
}

void TestLaunching::cleanup()
{
    CloseLog();
    Messages::setAnswerer({});
    Clock::setFixedNow(std::nullopt);
}

QString TestLaunching::logText() const
{
    QFile file(LogFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestLaunching::startToken_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("token");
    // The expected values equal ((year - 1980) * 512 + month * 32 + day) * 65536 as a signed
    // 32-bit number. Here that is (27 * 512 + 5 * 32 + 1) * 65536 = 916520960. In 2044 the year
    // part reaches 64 and sets the sign bit, hence the negative row.
    QTest::newRow("1 May 2007") << QDate(2007, 5, 1) << "916520960";
    QTest::newRow("31 Dec 2024") << QDate(2024, 12, 31) << "1503592448";
    QTest::newRow("1 Jan 1980") << QDate(1980, 1, 1) << "2162688";
    QTest::newRow("31 Dec 2043, last positive") << QDate(2043, 12, 31) << "2141126656";
    QTest::newRow("1 Jan 2044, negative") << QDate(2044, 1, 1) << "-2145320960";
}

void TestLaunching::startToken()
{
    QFETCH(QDate, date);
    QFETCH(QString, token);
    QCOMPARE(StartTokenFor(date), token);
}

void TestLaunching::tokenFollowsTheClock()
{
    // One second before midnight must give the same token as the row for this date, so the time of
    // day plays no part.
    Clock::setFixedNow(QDateTime(QDate(2007, 5, 1), QTime(23, 59, 59)));
    QCOMPARE(MakeStartToken(), "916520960");
}

void TestLaunching::spawnMissingFile()
{
    const QString missing = m_temp.path() + "/zul_help.html";
    QVERIFY(!SpawnFile(missing, QString()));
    QCOMPARE(m_messages, QStringList{"Unable to locate " + missing + " for launching"});
    const QString log = logText();
    QVERIFY(log.contains("Entering SpawnFile procedure"));
    QVERIFY(log.contains("Unable to locate " + missing + " for launching"));
    QVERIFY(log.contains("Exiting SpawnFile procedure"));
    QVERIFY(!log.contains("Spawning"));
}

void TestLaunching::spawnProgramAndWait()
{
    const QString script = m_temp.path() + "/writer.sh";
    const QString marker = m_temp.path() + "/marker";
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho \"$1 $2\" > \"$3\"\n");
    file.close();
    // A newly written file has no execute permission, and the script could not be started without
    // it.
    file.setPermissions(file.permissions() | QFile::ExeOwner);

    // The quotes keep "two words" together as the second argument and are removed on the way. The
    // last argument makes the call wait, so the marker file is complete when it is read below.
    QVERIFY(SpawnFile(script, "/sleepmode \"two words\" " + marker, ShowMode::Normal, true));
    QFile result(marker);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll().trimmed(), QByteArray("/sleepmode two words"));
    QVERIFY(m_messages.isEmpty());
    const QString log = logText();
    QVERIFY(log.contains("Spawning " + script));
    QVERIFY(log.contains("Successfully launched " + script + "."));
}

QTEST_MAIN(TestLaunching)
#include "tst_launching.moc"
