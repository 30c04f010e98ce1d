/*
 * Checks the program's log file: the forms a line can take, what opening and closing do to the
 * file, and what happens when it cannot be opened or written. The log functions share one global
 * log, placed in the temporary folder from the common variables and stamped by the fixed clock and
 * installed US formats. init() sets these up but leaves the log closed, so each test opens it when
 * ready and then reads the file back with logLines().
 */
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"

#include <QtTest>

#include <filesystem>

using namespace zul;

class TestDbLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void threeForms();
    void reopeningEmptiesTheLog();
    void closedLogWritesNothing();
    void unwritableFolderRunsWithoutLog();
    void writeFailureIsReported();

private:
    QStringList logLines() const;
    QTemporaryDir m_temp;
    QStringList m_messages;
};

void TestDbLog::init()
{
    CommonVarsValues values;
    values.tempFolder = m_temp.path() + u'/';
    InstallCommonVars(values);
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9)));
    m_messages.clear();
    Messages::setAnswerer([this](MessageKind, const QString &text) {
        m_messages << text;
        return true;
    });
}

// The log is closed while the answerer is still in place, since closing writes a line and that
// write can fail, as after writeFailureIsReported.
void TestDbLog::cleanup()
{
    CloseLog();
    Messages::setAnswerer({});
    Clock::setFixedNow(std::nullopt);
}

QStringList TestDbLog::logLines() const
{
    QFile file(LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Drops just the empty piece that split() leaves after the final line end. Blank lines inside
    // the log are kept, because WriteLogBlank is checked by one.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

void TestDbLog::threeForms()
{
    QCOMPARE(LogFilePath(), m_temp.path() + "/tst_db_log.log");
    OpenLog();
    QVERIFY(IsLogOpen());
    WriteLog("Reading data");
    WriteLog("");
    // With the stamp turned off, the last flag asks for a rule as long as the text: 12 characters
    // get 12 dashes. With the stamp on, that flag has no effect.
    WriteLog("Twelve chars", false, false);
    WriteLog("Twelve chars", false, true);
    WriteLog("ignored flag", true, true);
    WriteLogBlank();
    WriteLogFlag("Attach logs", true);
    WriteLogFlag("Attach database", false);
    CloseLog();
    QCOMPARE(logLines(), (QStringList{
                             "12/14/2026 2:05:09 PM - Reading data",
                             "12/14/2026 2:05:09 PM - ",
                             "Twelve chars",
                             "Twelve chars",
                             "------------",
                             "12/14/2026 2:05:09 PM - ignored flag",
                             "",
                             "12/14/2026 2:05:09 PM - Attach logs: True",
                             "12/14/2026 2:05:09 PM - Attach database: False",
                             "12/14/2026 2:05:09 PM - Log closed",
                         }));
    // At exactly midnight the stamp is the date alone. Opening again also clears the ten lines
    // above, so one line is expected.
    Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    OpenLog();
    WriteLog("midnight");
    QCOMPARE(logLines(), QStringList{"12/14/2026 - midnight"});
}

void TestDbLog::reopeningEmptiesTheLog()
{
    OpenLog();
    WriteLog("first run");
    CloseLog();
    OpenLog();
    WriteLog("second run");
    // The log is still open here, so a line has to reach the file as soon as it is written. The
    // closing line of the first run is gone as well.
    QCOMPARE(logLines(), QStringList{"12/14/2026 2:05:09 PM - second run"});
}

void TestDbLog::closedLogWritesNothing()
{
    OpenLog();
    CloseLog();
    WriteLog("after close");
    WriteLogBlank();
    // Closing a closed log must not add a second "Log closed" line.
    CloseLog();
    QCOMPARE(logLines(), QStringList{"12/14/2026 2:05:09 PM - Log closed"});
    QVERIFY(m_messages.isEmpty());
}

// The missing folder is not created and the user is not told; the program simply runs with the log
// closed.
void TestDbLog::unwritableFolderRunsWithoutLog()
{
    CommonVarsValues values;
    values.tempFolder = m_temp.path() + "/missing/folder/";
    InstallCommonVars(values);
    OpenLog();
    QVERIFY(!IsLogOpen());
    WriteLog("nowhere");
    QVERIFY(m_messages.isEmpty());
}

// On Linux /dev/full can be opened, but writing to it fails as if the disk were full. A link to it
// under the log's name gives a log that opens and then loses its lines.
void TestDbLog::writeFailureIsReported()
{
    if (!QFile::exists("/dev/full"))
        QSKIP("needs /dev/full");
    CommonVarsValues values;
    values.tempFolder = m_temp.path() + u'/';
    InstallCommonVars(values);
    // An earlier test may have left a real log here, and create_symlink throws when the name is
    // taken.
    QFile::remove(LogFilePath());
    std::filesystem::create_symlink("/dev/full", LogFilePath().toStdString());
    OpenLog();
    QVERIFY(IsLogOpen());
    WriteLog("lost");
    WriteLog("lost again");
    const QString expected = "Error writing to the program's log file (" + LogFilePath() + ").";
    // Each failed write gives its own message; repeats are not held back.
    QCOMPARE(m_messages, (QStringList{expected, expected}));
    QFile::remove(LogFilePath());
}

QTEST_MAIN(TestDbLog)
#include "tst_db_log.moc"
