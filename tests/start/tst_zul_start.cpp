// The start program as a real process, run from a program folder of its own
// that holds every required file (a recorder in place of the main program),
// with its data, settings and log in the test's scratch home. Message boxes
// are answered on an Xvfb display through xdotool; their texts are in the log,
// which every message reaches before it shows, once the log is open.

#include "database/schema_import.h"
#include "foundation/common_vars.h"
#include "foundation/display_formats.h"
#include "foundation/launcher.h"
#include "foundation/settings_key.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/query.h"
#include "platform/dbengine/sqlite_access.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QtTest>

using namespace zul;

namespace {

const QString kVersion = QStringLiteral("1.0.0.0");
// Settings root of a plain start. A start with /AltData uses the next root instead, and firstStart
// checks that the root not in use stays without a LastVersion.
const QString kNormalRoot = QStringLiteral("Software\\Quillmoor\\Whistlebook\\");
const QString kAltDataRoot = QStringLiteral("Software\\Quillmoor\\Whistlebook-AltData\\");

// The message of a log line, without its time stamp.
QStringList messagesOf(const QByteArray &log)
{
    QStringList lines;
    for (const QString &line : QString::fromUtf8(log).split(u'\n', Qt::SkipEmptyParts)) {
        // The text is cut at the first " - " alone, so "09:00:00 - a - b" gives "a - b". A line
        // without that mark, such as a later line of a message with several, stays whole; blank
        // lines were dropped by the split.
        const qsizetype dash = line.indexOf(QStringLiteral(" - "));
        lines << (dash < 0 ? line : line.mid(dash + 3));
    }
    return lines;
}

// Where `expected` does not appear in `lines` in this order, the first line
// missing; empty when all appear.
QString firstMissingInOrder(const QStringList &lines, const QStringList &expected)
{
    // The search goes on behind each match, so other lines may stand between the expected ones and
    // a line expected twice must occur twice. For the lines A, B, C the expectation A, C passes,
    // while C, A gives back A, because nothing is left behind C.
    qsizetype from = 0;
    for (const QString &line : expected) {
        const qsizetype at = lines.indexOf(line, from);
        if (at < 0)
            return line;
        from = at + 1;
    }
    return {};
}

// The first argument that the recorder notes for a launch. It is worked out for the current date
// at each call, so the expected value has to be taken on the day of the launch.
QString startToken()
{
    return StartTokenFor(QDate::currentDate());
}

} // namespace

// Drives the start program from outside: through its arguments, environment, files, settings and
// windows. initTestCase starts the X display and the HTTP server that the tests share; init then
// builds a fresh program folder and clears data, settings and recorded output before each test
// function and data row, so none depends on an earlier one. What happened is read back from the
// log, the settings and the two files that the recorder and the browser script write.
class TestZulStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void firstStart_data();
    void firstStart();
    void secondStartSameDay();
    void damagedTableIsAskedAboutAfterTheWait_data();
    void damagedTableIsAskedAboutAfterTheWait();
    void missingRequiredFiles_data();
    void missingRequiredFiles();
    void secondCopy();
    void mainProgramRunning();
    void sleepModeWaitsForTheMainProgram();
    void updateCheck_data();
    void updateCheck();

private:
    bool hasDisplay() const { return !m_displayName.isEmpty(); }
    QProcessEnvironment programEnvironment() const;
    void startProgram(QProcess &program, const QStringList &arguments = {});
    // Runs the start program to its end with no message box expected.
    void runToEnd(const QStringList &arguments = {});
    QString run(const QString &program, const QStringList &arguments) const;
    QString xdotool(const QStringList &arguments) const;
    // Waits for a message box with this caption and presses the key that
    // answers it; false when none showed.
    bool answerBox(const QString &caption, const QString &key);

    QString dataFolder(bool altData = false) const;
    QStringList logLines() const;
    QString logText() const;
    // Overwrites the header of the first page of a table of the database.
    void damageTable(const QString &table) const;
    QStringList recordedLaunches() const;
    QString setting(const QString &name, const QString &root = kNormalRoot) const;
    void writeSetting(const QString &name, const QVariant &value);
    QString serve(const QByteArray &content);

    // Ends with a separator, like m_binFolder, so that file names are simply appended.
    QString m_programFolder;
    QString m_binFolder;
    // Gets one line for each launch from the recorder and does not exist before the first.
    QString m_recorded;
    // Gets one address per line from the browser script that init writes.
    QString m_opened;
    QProcess m_display;
    // The display as ":N"; empty when there is none, which makes the tests that must answer a box
    // skip themselves.
    QString m_displayName;
    QProcess m_server;
    QString m_serverBase;
    // The folder the HTTP server works in. Files that serve() adds while the server runs can be
    // fetched at once.
    QTemporaryDir m_served;
};

void TestZulStart::initTestCase()
{
    // Must come before updateCheck, which uses these formats to turn moments into setting texts
    // and back.
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale::system()));
    // A failure in initTestCase keeps Qt Test from running the test functions, so a wrong
    // ZUL_PROGRAM_DIR is reported once, here.
    QVERIFY(QFileInfo(qEnvironmentVariable("ZUL_PROGRAM_DIR") + QStringLiteral("/zul_start")).isExecutable());

    // Both tools are required: a display without xdotool could show the boxes but not answer them.
    // When one is missing, m_displayName stays empty and the tests that expect no box still run.
    if (!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        // With -displayfd 1 the server picks a free display number itself and writes it to its
        // standard output, so it cannot clash with a display already in use.
        m_display.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        m_display.waitForStarted(5000);
        QByteArray number;
        QDeadlineTimer deadline(10000);
        // The number can arrive in pieces, and the line end tells that it is complete: "1"
        // followed by "2\n" means display :12. The loop also ends when the server dies or ten
        // seconds are over, and then no display name is set.
        while (!number.contains('\n') && !deadline.hasExpired() && m_display.state() == QProcess::Running) {
            m_display.waitForReadyRead(200);
            number += m_display.readAllStandardOutput();
        }
        if (number.contains('\n'))
            m_displayName = u':' + QString::fromLatin1(number.trimmed());
    }

    // Python's http.server offers the folder it is started in, so this has to be set before the
    // start.
    m_server.setWorkingDirectory(m_served.path());
    // Port 0 lets the system choose a free port, which is then known from the banner alone.
    // Without -u, Python would hold the banner back in its buffer while writing to a pipe, and the
    // wait below would run out.
    m_server.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                    QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("0")});
    QVERIFY(m_server.waitForStarted());
    QVERIFY(m_server.waitForReadyRead(10000));
    const QString banner = QString::fromUtf8(m_server.readLine());
    // A banner holding "port 45123" gives 45123; a banner of another form fails the test run here
    // with its text.
    const auto match = QRegularExpression(QStringLiteral("port (\\d+)")).match(banner);
    QVERIFY2(match.hasMatch(), qPrintable(banner));
    m_serverBase = QStringLiteral("http://127.0.0.1:") + match.captured(1) + u'/';
}

void TestZulStart::cleanupTestCase()
{
    m_server.kill();
    m_server.waitForFinished();
    if (m_display.state() != QProcess::NotRunning) {
        // Xvfb is asked to end rather than killed, so that it can remove its lock file and socket;
        // otherwise they would stay behind and keep the display number occupied.
        m_display.terminate();
        m_display.waitForFinished(5000);
    }
}

void TestZulStart::init()
{
    // The folders and files named here are deleted without asking, and so is the data folder
    // below. The environment must therefore point the temporary folder and the user's data
    // location to places of the test's own before this program runs.
    const QString scratch = QDir::tempPath();
    m_programFolder = scratch + QStringLiteral("/program/");
    m_binFolder = scratch + QStringLiteral("/bin/");
    m_recorded = scratch + QStringLiteral("/recorded.txt");
    m_opened = scratch + QStringLiteral("/opened.txt");
    QDir(m_programFolder).removeRecursively();
    QDir(m_binFolder).removeRecursively();
    // The alternate data folder needs no removal of its own, as it lies inside the program folder.
    QDir(dataFolder()).removeRecursively();
    for (const QString &file : QStringList{m_recorded, m_opened, scratch + QStringLiteral("/zul_start.log")})
        QFile::remove(file);
    // Settings are not kept in the folders removed above. Both roots are emptied, because the
    // tests take "<missing>" as the sign that a run wrote no configuration.
    for (const QString &root : {kNormalRoot, kAltDataRoot}) {
        SettingsKey key(root);
        for (const QString &name : key.valueNames())
            key.remove(name);
    }

    // The program folder of a complete installation: the real start program,
    // update library, schema file and country list, the recorder as the
    // main program and stand-ins for the files later parts provide.
    QVERIFY(QDir().mkpath(m_programFolder));
    const QString built = qEnvironmentVariable("ZUL_PROGRAM_DIR") + u'/';
    const QStringList realFiles{QStringLiteral("zul_start"), PlatformFileName(QStringLiteral("updagent.dll")),
                                QStringLiteral("zul_schema.xml"), QStringLiteral("countries.lst")};
    // QFile::copy does not overwrite, so it depends on the folder having been removed first. It
    // takes the permissions along, which keeps zul_start executable.
    for (const QString &name : realFiles)
        QVERIFY2(QFile::copy(built + name, m_programFolder + name), qPrintable(name));
    // The recorder gets the name that the start program launches, so a launch ends up as a line in
    // m_recorded.
    QVERIFY(QFile::copy(qEnvironmentVariable("ZUL_MAIN_RECORDER"), m_programFolder + QStringLiteral("zul_main")));
    for (const QString &name : RequiredFiles()) {
        if (QFileInfo::exists(m_programFolder + name))
            continue;
        QFile standIn(m_programFolder + name);
        QVERIFY(standIn.open(QIODevice::WriteOnly));
        standIn.write("stand-in for a file of the installation\n");
    }

    // A browser that records the address it was asked to open.
    QVERIFY(QDir().mkpath(m_binFolder));
    // The program finds this script in place of an installed xdg-open, because programEnvironment
    // puts m_binFolder first in PATH. It appends, so a second opening would show as a second line.
    QFile browser(m_binFolder + QStringLiteral("xdg-open"));
    QVERIFY(browser.open(QIODevice::WriteOnly));
    browser.write("#!/bin/sh\necho \"$1\" >> \"$ZUL_OPENED_OUTPUT\"\n");
    // Writes the buffered text out before the script is used; Linux also refuses to execute a file
    // that is still open for writing.
    browser.close();
    QVERIFY(browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestZulStart::cleanup()
{
    // Stray message boxes of a failed test must not hold up the next one.
    if (hasDisplay()) {
        for (const QString &caption : {QStringLiteral("Error"), QStringLiteral("Information"),
                                       QStringLiteral("Confirm"), QStringLiteral("Warning")}) {
            // The pattern is anchored at both ends because xdotool matches the name as a regular
            // expression: "Error" alone would also find a window whose title merely contains that
            // word.
            const QString window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), u'^' + caption + u'$'});
            if (!window.isEmpty())
                xdotool({QStringLiteral("windowclose"), window});
        }
    }
}

QString TestZulStart::dataFolder(bool altData) const
{
    // Both forms end with a separator, as callers append file names directly. With /AltData the
    // data lies beside the program, otherwise in the user's data location.
    return altData ? m_programFolder + QStringLiteral("zul_data/")
                   : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/ZUL/");
}

QProcessEnvironment TestZulStart::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without a display of its own the program inherits the platform and display of the test
    // process.
    if (hasDisplay()) {
        environment.insert(QStringLiteral("DISPLAY"), m_displayName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    environment.insert(QStringLiteral("ZUL_RECORDER_OUTPUT"), m_recorded);
    environment.insert(QStringLiteral("ZUL_OPENED_OUTPUT"), m_opened);
    // The script folder comes first so that its xdg-open wins, and the former PATH stays behind it
    // for the shell and xdotool.
    environment.insert(QStringLiteral("PATH"), m_binFolder + u':' + environment.value(QStringLiteral("PATH")));
    return environment;
}

void TestZulStart::startProgram(QProcess &program, const QStringList &arguments)
{
    program.setProcessEnvironment(programEnvironment());
    // The program's error output appears among the test's own, which helps when a start fails
    // before the log is open.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(m_programFolder + QStringLiteral("zul_start"), arguments);
    // A failed check here leaves this helper, not the test that called it; the caller goes on with
    // its next line.
    QVERIFY(program.waitForStarted());
}

void TestZulStart::runToEnd(const QStringList &arguments)
{
    QProcess program;
    startProgram(program, arguments);
    // A message box nobody answers keeps the program alive, so an unexpected box shows up as this
    // time limit running out.
    QVERIFY2(program.waitForFinished(60000), "the start program did not end by itself");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QString TestZulStart::run(const QString &program, const QStringList &arguments) const
{
    QProcess tool;
    QProcessEnvironment environment = programEnvironment();
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    // The exit code is not looked at. A tool that cannot be started, or has printed nothing within
    // ten seconds, gives an empty text, just like a search that found nothing.
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString TestZulStart::xdotool(const QStringList &arguments) const
{
    // A search prints one window id per line, and the first is taken; value(0) gives an empty text
    // when there is no line at all.
    return run(QStringLiteral("xdotool"), arguments).split(u'\n', Qt::SkipEmptyParts).value(0);
}

bool TestZulStart::answerBox(const QString &caption, const QString &key)
{
    QString window;
    // The limit is generous because a box can come late, after the program's start wait and the
    // steps before the question. The search is repeated about every 200 ms until a window is
    // found.
    QDeadlineTimer deadline(60000);
    while (window.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(200);
        window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          u'^' + caption + u'$'});
    }
    if (window.isEmpty())
        return false;
    // The key below is sent to whatever window has the focus, so --sync waits until the focus has
    // really moved; a key sent earlier could be lost.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("key"), key});
    // Tells that the key was sent, not that the box has closed. Callers see the effect in the next
    // box or in the program's end.
    return true;
}

QString TestZulStart::logText() const
{
    // Unlike logLines, this keeps time stamps and blank lines, so a message of several paragraphs
    // can be compared as a whole. A log that does not exist reads as empty.
    QFile file(QDir::tempPath() + QStringLiteral("/zul_start.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList TestZulStart::logLines() const
{
    QFile file(QDir::tempPath() + QStringLiteral("/zul_start.log"));
    return file.open(QIODevice::ReadOnly) ? messagesOf(file.readAll()) : QStringList{};
}

QStringList TestZulStart::recordedLaunches() const
{
    // No file means no launch yet. The launched program runs on its own and may write after the
    // start program has ended, so tests that expect a launch poll this list.
    QFile file(m_recorded);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QString TestZulStart::setting(const QString &name, const QString &root) const
{
    const auto value = SettingsKey(root).read(name);
    // The marker keeps a value that was never written apart from one stored as an empty text.
    return value ? value->toString() : QStringLiteral("<missing>");
}

void TestZulStart::writeSetting(const QString &name, const QVariant &value)
{
    QVERIFY(SettingsKey(kNormalRoot).write(name, value));
}

QString TestZulStart::serve(const QByteArray &content)
{
    // Counts on through the whole test run, giving versions1.ini, versions2.ini and so on, so a
    // row's list never replaces that of an earlier row.
    static int counter = 0;
    const QString name = QStringLiteral("versions%1.ini").arg(++counter);
    QFile file(m_served.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The file is closed when the function returns, so the content is complete before the caller
    // passes the address on.
    file.write(content);
    return m_serverBase + name;
}

void TestZulStart::firstStart_data()
{
    QTest::addColumn<bool>("altData");
    QTest::newRow("user's data folder") << false;
    QTest::newRow("alternate data") << true;
}

void TestZulStart::firstStart()
{
    QFETCH(bool, altData);
    runToEnd(altData ? QStringList{QStringLiteral("/AltData")} : QStringList{});

    // The recorder separates arguments by tabs: a plain start leaves the token alone, an alternate
    // one the token, a tab and /AltData.
    QTRY_COMPARE_WITH_TIMEOUT(recordedLaunches(),
                              QStringList{startToken() + (altData ? QStringLiteral("\t/AltData") : QString())},
                              10000);

    // The database, created from the schema file.
    const QString folder = dataFolder(altData);
    QString databaseName;
    QStringList schemaTables;
    // The expected names come from the same schema file the program read, so they follow a change
    // to it; the fixed count below still catches a table lost while reading it.
    QVERIFY(PopulateTableList(m_programFolder + QStringLiteral("zul_schema.xml"), databaseName, schemaTables));
    QCOMPARE(schemaTables.size(), 14);
    {
        dbengine::Database db(folder, databaseName);
        QVERIFY(db.fileExists());
        db.open();
        QStringList tables = db.tableNames();
        // Both lists are sorted because the order of the tables does not matter here, only that
        // the same ones exist.
        tables.sort();
        schemaTables.sort();
        QCOMPARE(tables, schemaTables);
        QStringList indexFields;
        // The order of the fields counts in an index, so they are compared unsorted. If there is
        // no index of this name the list stays empty and the comparison fails.
        for (const dbengine::IndexDef &index : db.tableDef(QStringLiteral("zul_expenses")).indexes) {
            if (index.name == u"GameKey")
                indexFields = index.fields;
        }
        QCOMPARE(indexFields, (QStringList{"GameKey", "ExpYear", "ExpDate", "Key"}));
    }
    QVERIFY2(QDir(folder).entryList({QStringLiteral("*.bkp")}, QDir::Files).isEmpty(),
             "no backup is due on the first start");

    // The configuration, written at the end.
    const QString root = altData ? kAltDataRoot : kNormalRoot;
    QCOMPARE(setting(QStringLiteral("LastVersion"), root), kVersion);
    QCOMPARE(setting(QStringLiteral("CurrentSchema"), root), QStringLiteral("2"));
    QCOMPARE(setting(QStringLiteral("DatabaseName"), root), QStringLiteral("ZUL"));
    QCOMPARE(setting(QStringLiteral("AutomaticBackupFrequency"), root), QStringLiteral("7"));
    // The mode that was not started must leave no trace in its settings.
    QCOMPARE(setting(QStringLiteral("LastVersion"), altData ? kNormalRoot : kAltDataRoot),
             QStringLiteral("<missing>"));

    const QStringList log = logLines();
    const QString programFolder = m_programFolder;
    // The opening lines must match exactly and without gaps. The rest is checked for order alone,
    // so further log lines may be added between them.
    QCOMPARE(log.mid(0, 6),
             (QStringList{"Whistlebook - zul_start", "Program version: " + kVersion,
                          "Program folder: " + programFolder, "Application data folder: " + folder,
                          "Temporary folder: " + QString(QDir::tempPath() + u'/'), "Enabling start timer"}));
    // A new database counts as schema 0 and the file holds version 2, so the update runs on the
    // very first start. That is how the CurrentSchema of 2 checked above comes about.
    const QString missing = firstMissingInOrder(
        log, {"Disabling start timer", "Reading configuration", "Entering ValidateRequiredFiles",
              "Finished ValidateRequiredFiles", "Entering CheckForUpdates Module",
              "It is not time to check for updates", "Leaving CheckForUpdates Module",
              "Entering ValidateAppDataFolder", "App data folder does not exist, creating folder",
              "Successfully created folder", "Entering CreateDatabaseFromSchema Procedure", "Database created",
              "Finished ValidateAppDataFolder", "Populating table list from schema", "Table count > 0",
              "Entering ValidateTables", "Finished ValidateTables", "Entering BackupDatabase", "Skipping backup",
              "Finished BackupDatabase", "Entering OptimizeTables", "Skipping optimize", "Finished OptimizeTables",
              "Entering UpdateDatabase", "Current Schema: 0", "Schema File Version: 2", "Entering UpdateExpenseIndex",
              "Finished UpdateDatabase", "Writing configuration", "Finished writing configuration",
              "Entering SpawnFile procedure", "Spawning " + programFolder + "zul_main",
              "Successfully launched " + programFolder + "zul_main.", "Exiting SpawnFile procedure"});
    QVERIFY2(missing.isEmpty(), qPrintable("missing or out of order: " + missing + "\n" + log.join(u'\n')));
    QCOMPARE(log.last(), QStringLiteral("Log closed"));
}

void TestZulStart::secondStartSameDay()
{
    runToEnd();
    QTRY_COMPARE_WITH_TIMEOUT(recordedLaunches().size(), 1, 10000);
    {
        // The block closes the database again before the next start opens it. The row put in here
        // proves at the end that the second start kept the data instead of creating it anew.
        dbengine::Database db(dataFolder(), QStringLiteral("ZUL"));
        db.open();
        dbengine::Query insert(db);
        insert.setSql(QStringLiteral("INSERT INTO zul_divisions (Division) VALUES (:Division)"));
        insert.bindValue(QStringLiteral("Division"), QStringLiteral("Under 12"));
        QCOMPARE(insert.execute(), 1);
    }
    // A lock file left behind by a program that ended abnormally.
    QFile lock(dataFolder() + QStringLiteral("dbisam.lck"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();

    runToEnd();
    // The recorder appends, so two launches on one day leave the same token twice.
    QTRY_COMPARE_WITH_TIMEOUT(recordedLaunches(), (QStringList{startToken(), startToken()}), 10000);
    QVERIFY(!lock.exists());

    const QStringList log = logLines();
    const QString missing = firstMissingInOrder(
        log, {"Entering ValidateAppDataFolder", "App data folder exists, checking for database lock file",
              "Database Lock File: " + dataFolder() + "dbisam.lck", "Deleting database lock file",
              "Successfully deleted database lock file", "Checking to see if any tables exist",
              "Finished ValidateAppDataFolder", "Entering ValidateTables", "Finished ValidateTables",
              "Writing configuration", "Log closed"});
    QVERIFY2(missing.isEmpty(), qPrintable("missing or out of order: " + missing + "\n" + log.join(u'\n')));
    // The first start logs UpdateDatabase and CreateDatabaseFromSchema, as firstStart shows. Their
    // absence now therefore also relies on each run beginning its log anew.
    for (const QString &notExpected : {QStringLiteral("Entering UpdateDatabase"), QStringLiteral("No tables exist"),
                                       QStringLiteral("Entering CreateDatabaseFromSchema Procedure")})
        QVERIFY2(!log.contains(notExpected), qPrintable(notExpected));

    dbengine::Database db(dataFolder(), QStringLiteral("ZUL"));
    db.open();
    dbengine::Query rows(db);
    rows.setSql(QStringLiteral("SELECT Division FROM zul_divisions"));
    rows.open();
    QCOMPARE(rows.recordCount(), 1);
}

void TestZulStart::missingRequiredFiles_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("message");
    QTest::newRow("main program") << QStringList{"zul_main"}
                                  << "The program was unable to locate all of the files required for operation:\n"
                                     "\nzul_main\n\nPlease reinstall the application and try again.";
    // The files are removed in the opposite order to the message, which shows that the order is
    // that of the program's list.
    QTest::newRow("tutorial and schema file, listed in installation order")
        << QStringList{"zult_sports", "zul_schema.xml"}
        << "The program was unable to locate all of the files required for operation:\n"
           "\nzul_schema.xml\nzult_sports\n\nPlease reinstall the application and try again.";
    // The name is the Linux form of updagent.dll, the one PlatformFileName gives when init copies
    // the library.
    QTest::newRow("update library: reported, not a failed start")
        << QStringList{"libupdagent.so"}
        << "The program was unable to locate all of the files required for operation:\n"
           "\nlibupdagent.so\n\nPlease reinstall the application and try again.";
}

void TestZulStart::missingRequiredFiles()
{
    if (!hasDisplay())
        QSKIP("Xvfb and xdotool are needed to read and answer the message");
    QFETCH(QStringList, removed);
    QFETCH(QString, message);
    for (const QString &name : removed)
        QVERIFY(QFile::remove(m_programFolder + name));

    QProcess program;
    startProgram(program);
    QVERIFY(answerBox(QStringLiteral("Error"), QStringLiteral("Return")));
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);

    // The check of the files comes before the data folder is created and the configuration is
    // written, so a start that stops here leaves neither behind.
    QVERIFY(!QFileInfo::exists(dataFolder()));
    QCOMPARE(setting(QStringLiteral("LastVersion")), QStringLiteral("<missing>"));
    const QStringList log = logLines();
    QStringList expected{"Entering ValidateRequiredFiles"};
    // Goes through the program's list rather than `removed`, because the log names the files in
    // the order of that list.
    for (const QString &name : RequiredFiles()) {
        if (removed.contains(name))
            expected << "Missing required file " + name;
    }
    // The message is split as messagesOf splits the log, without blank lines. With one file
    // missing it makes three lines: the introduction, the name and the advice.
    expected << message.split(u'\n', Qt::SkipEmptyParts) << "Finished ValidateRequiredFiles" << "Log closed";
    // Compares everything up to the end of the log, so any step taken after the failed check would
    // show.
    QCOMPARE(log.mid(log.indexOf(QStringLiteral("Entering ValidateRequiredFiles"))), expected);
    // Checks the blank lines inside the message, which the comparison above cannot see.
    QVERIFY(logText().contains(QStringLiteral(" - ") + message + u'\n'));
    // A launch made by mistake would be recorded with some delay, so the list is looked at after a
    // pause; checked at once it could be empty too early.
    QTest::qWait(500);
    QCOMPARE(recordedLaunches(), QStringList{});
}

void TestZulStart::damageTable(const QString &table) const
{
    const QString file = dbengine::Database::filePathFor(dataFolder(), QStringLiteral("ZUL"));
    qint64 offset = 0;
    {
        // The block ends the connection before the file is changed behind SQLite's back.
        dbengine::Connection raw;
        raw.open(file);
        // SQLite numbers pages from 1, so a table whose root is page 5 in a file with pages of
        // 4096 bytes begins at byte 4 * 4096 = 16384. Page 1 belongs to sqlite_master, so another
        // table's offset is never 0.
        dbengine::Statement page(raw, QStringLiteral("SELECT (rootpage - 1) * (SELECT page_size FROM pragma_page_size) "
                                                     "FROM sqlite_master WHERE name = ?1"));
        page.bind(1, table);
        QVERIFY(page.step());
        offset = page.value(0, dbengine::FieldType::Integer).toLongLong();
    }
    QFile data(file);
    QVERIFY(data.open(QIODevice::ReadWrite));
    QVERIFY(data.seek(offset));
    // The first byte of a page tells its kind, and 0xff is none that SQLite knows. The size of the
    // file does not change, so the damage is found by reading the table.
    QCOMPARE(data.write(QByteArray(16, '\xff')), 16);
}

void TestZulStart::damagedTableIsAskedAboutAfterTheWait_data()
{
    QTest::addColumn<bool>("duringTheWait");
    // Checked during the wait, and the verdict taken at the validation.
    QTest::newRow("damaged before the start") << false;
    // Found intact during the wait: the file changed since, so the
    // validation checks the table again.
    QTest::newRow("damaged during the wait") << true;
}

void TestZulStart::damagedTableIsAskedAboutAfterTheWait()
{
    QFETCH(bool, duringTheWait);
    if (!hasDisplay())
        QSKIP("Xvfb and xdotool are needed to read and answer the messages");
    // An ordinary start creates the database to be damaged and leaves one recorded launch, which
    // the count below starts from.
    runToEnd();
    QTRY_COMPARE_WITH_TIMEOUT(recordedLaunches().size(), 1, 10000);
    if (!duringTheWait)
        damageTable(QStringLiteral("zul_sports"));
    // A file changed in the last second gives no verdict during the wait.
    QTest::qWait(1100);

    QProcess program;
    startProgram(program);
    if (duringTheWait) {
        // The pause lets the program get into its start wait. The damage has to come before the
        // validation begins, or the table would pass as intact.
        QTest::qWait(1500);
        damageTable(QStringLiteral("zul_sports"));
    }
    QVERIFY(answerBox(QStringLiteral("Confirm"), QStringLiteral("Escape")));  // no repair
    QVERIFY(answerBox(QStringLiteral("Confirm"), QStringLiteral("Escape")));  // no restore
    // With repair and restore both refused, the program reports the failure and ends without a
    // launch, so the number of launches stays at one.
    QVERIFY(answerBox(QStringLiteral("Error"), QStringLiteral("Return")));
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(recordedLaunches().size(), 1);

    const QStringList log = logLines();
    // zul_categories is validated before the damaged table is reached, which shows that the damage
    // is pinned to zul_sports and not to the database as a whole.
    const QString missing = firstMissingInOrder(
        log, {"Disabling start timer", "Reading configuration", "Finished ValidateAppDataFolder", "Table count > 0",
              "Entering ValidateTables", "zul_categories validated", "zul_sports exists", "zul_sports is corrupt",
              "The program's zul_sports table seems to be corrupted, would you like to try to repair the table?",
              "Finished ValidateTables", "Table validation failure", "Restore cancelled",
              "Restore cancelled, terminating."});
    QVERIFY2(missing.isEmpty(), qPrintable("missing or out of order: " + missing + "\n" + log.join(u'\n')));
}

void TestZulStart::secondCopy()
{
    if (!hasDisplay())
        QSKIP("Xvfb and xdotool are needed to read and answer the message");
    QProcess first;
    startProgram(first);
    // This line tells that the first copy has its log open and is in its wait. Without waiting for
    // it, either process could turn out to be the first copy.
    QTRY_VERIFY_WITH_TIMEOUT(logLines().contains(QStringLiteral("Enabling start timer")), 20000);

    QProcess second;
    startProgram(second);
    // Its message shows before its log would open: the first copy's log stays its own.
    QVERIFY(answerBox(QStringLiteral("Error"), QStringLiteral("Return")));
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);

    // The first copy must carry on undisturbed: it ends normally and makes the single launch.
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recordedLaunches(), QStringList{startToken()}, 10000);
    const QStringList log = logLines();
    QCOMPARE(log.first(), QStringLiteral("Whistlebook - zul_start"));
    QCOMPARE(log.last(), QStringLiteral("Log closed"));
    QVERIFY(!log.join(u'\n').contains(QStringLiteral("Annother copy")));
}

void TestZulStart::mainProgramRunning()
{
    if (!hasDisplay())
        QSKIP("Xvfb and xdotool are needed to read and answer the message");
    // Stands for the log of an earlier run. As it is compared byte by byte at the end, even
    // opening the log for writing anew would be noticed.
    const QByteArray previousLog = "12/14/2026 09:00:00 - the previous run's log\n";
    {
        QFile log(QDir::tempPath() + QStringLiteral("/zul_start.log"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(previousLog);
    }
    QProcess mainProgram;
    mainProgram.setProcessEnvironment(programEnvironment());
    // The holder plays the running main program. Its line "first" is awaited before the start
    // program runs, since without it the start could come too early and find nothing running.
    mainProgram.start(qEnvironmentVariable("INSTANCE_HOLDER"), {QStringLiteral("zul_main")});
    QVERIFY(mainProgram.waitForReadyRead(10000));
    QCOMPARE(mainProgram.readLine().trimmed(), QByteArray("first"));

    QProcess program;
    startProgram(program);
    QVERIFY(answerBox(QStringLiteral("Information"), QStringLiteral("Return")));
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    // Closing its input is what lets the holder end.
    mainProgram.closeWriteChannel();
    QVERIFY(mainProgram.waitForFinished(10000));

    QFile log(QDir::tempPath() + QStringLiteral("/zul_start.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The program has to notice the main program before it opens its log or creates the data
    // folder; both are found untouched.
    QCOMPARE(log.readAll(), previousLog);
    QVERIFY(!QFileInfo::exists(dataFolder()));
    QCOMPARE(recordedLaunches(), QStringList{});
}

void TestZulStart::sleepModeWaitsForTheMainProgram()
{
    // The main program that started it is still ending when the start
    // program starts; in sleep mode it waits, so it never sees it running.
    QProcess mainProgram;
    mainProgram.setProcessEnvironment(programEnvironment());
    mainProgram.start(qEnvironmentVariable("INSTANCE_HOLDER"), {QStringLiteral("zul_main")});
    QVERIFY(mainProgram.waitForReadyRead(10000));
    QCOMPARE(mainProgram.readLine().trimmed(), QByteArray("first"));

    QProcess program;
    startProgram(program, {QStringLiteral("/sleepmode")});
    // Keeps both programs running side by side for a while, so that the start program really has
    // something to wait for. The holder then ends once its input is closed.
    QTest::qWait(500);
    mainProgram.closeWriteChannel();
    QVERIFY(mainProgram.waitForFinished(10000));

    QVERIFY2(program.waitForFinished(60000), "the start program did not end by itself");
    QCOMPARE(program.exitCode(), 0);
    // The launch shows that the wait ended in a normal start and not in the message that
    // mainProgramRunning expects.
    QTRY_COMPARE_WITH_TIMEOUT(recordedLaunches(), QStringList{startToken()}, 10000);
    QCOMPARE(logLines().value(0), QStringLiteral("Whistlebook - zul_start"));
}

void TestZulStart::updateCheck_data()
{
    QTest::addColumn<QByteArray>("versionList");  // empty: no server answers
    QTest::addColumn<bool>("askedToday");
    QTest::addColumn<QString>("question");       // empty: none is asked
    QTest::addColumn<bool>("acceptUpdate");
    QTest::addColumn<bool>("launched");
    QTest::addColumn<bool>("checkRecorded");   // AutomaticUpdateLast stored as now
    QTest::addColumn<QString>("logLine");  // the start of a line the log holds

    const QByteArray newer = "[ZUL]\nVersion=1.1.0.0\nDownloadPage=https://quillmoor.example/whistlebook/download\n";
    const QString offer = QStringLiteral("A newer version of Whistlebook (1.1.0.0) is available; you are using "
                                         "version 1.0.0.0.\n\nDo you want to open the download page now?");
    QTest::newRow("newer version, declined")
        << newer << false << offer << false << true << true
        << QStringLiteral("Update check: the user declined the update");
    // Accepting opens the download page and ends the start, so there is no launch and neither of
    // the two times is stored.
    QTest::newRow("newer version, accepted: the start ends")
        << newer << false << offer << true << false << false
        << QStringLiteral("Update check: opening https://quillmoor.example/whistlebook/download");
    QTest::newRow("same version")
        << QByteArray("[ZUL]\nVersion=1.0.0.0\nDownloadPage=https://quillmoor.example/whistlebook/download\n")
        << false << QString() << false << true << true << QStringLiteral("Update check: version 1.0.0.0 is current");
    // The expected line stops before the port, which differs from run to run.
    QTest::newRow("unreachable server") << QByteArray() << false << QString() << false << true << false
                                        << QStringLiteral("Update check: unable to read the version list http://127.0.0.1:");
    // The literal form keeps the bytes behind the embedded zeros; a QByteArray made from a plain
    // char pointer would end at the first one.
    QTest::newRow("garbage list")
        << QByteArrayLiteral("\x89PNG\r\n\x1a\n\x00\x00 [[[ not = a list") << false << QString() << false << true << false
        << QStringLiteral("Update check: the version list holds no valid entry for ZUL");
    // A newer version is on offer here too, so it is the date of the last question alone that
    // prevents another.
    QTest::newRow("already asked today") << newer << true << QString() << false << true << false
                                         << QStringLiteral("Already asked for updates today");
}

void TestZulStart::updateCheck()
{
    QFETCH(QByteArray, versionList);
    QFETCH(bool, askedToday);
    QFETCH(QString, question);
    QFETCH(bool, acceptUpdate);
    QFETCH(bool, launched);
    QFETCH(bool, checkRecorded);
    QFETCH(QString, logLine);
    if (!question.isEmpty() && !hasDisplay())
        QSKIP("Xvfb and xdotool are needed to read and answer the question");

    QString address;
    if (versionList.isEmpty()) {
        // Listening yields a port that is free, and the end of the block closes it again. A
        // connection to that address is then refused at once instead of waiting for a time limit.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1/versions.ini").arg(closed.serverPort());
    } else {
        address = serve(versionList);
    }
    const QDateTime started = QDateTime::currentDateTime();
    // Forty days back makes a check due; in firstStart, without such a value, the log says that it
    // is not time yet.
    const QString lastCheck = DisplayFormats::localeDateTimeToText(started.addDays(-40));
    const QString lastAsked = DisplayFormats::localeDateTimeToText(askedToday ? started : started.addDays(-40));
    // Written after init has cleared the settings and before the program starts, which reads them
    // at the beginning of its run.
    writeSetting(QStringLiteral("VersionListAddress"), address);
    writeSetting(QStringLiteral("AutomaticUpdateLast"), lastCheck);
    writeSetting(QStringLiteral("AutoUpdateLastAsked"), lastAsked);

    QProcess program;
    startProgram(program);
    // Return takes the box's default answer and accepts; Escape declines.
    if (!question.isEmpty())
        QVERIFY(answerBox(QStringLiteral("Confirm"), acceptUpdate ? QStringLiteral("Return") : QStringLiteral("Escape")));
    QVERIFY2(program.waitForFinished(60000), "the start program did not end by itself");
    QCOMPARE(program.exitCode(), 0);

    const QStringList log = logLines();
    // Compares the beginning of the line, because some messages go on with details that vary.
    QVERIFY2(std::any_of(log.cbegin(), log.cend(), [&](const QString &line) { return line.startsWith(logLine); }),
             qPrintable(log.join(u'\n')));
    QCOMPARE(log.contains(QStringLiteral("Launching Update Module")), !askedToday);
    QCOMPARE(log.last(), QStringLiteral("Log closed"));
    // For a row without a question this looks for " - " right before a line end, a message without
    // text, and expects none.
    QCOMPARE(logText().contains(QStringLiteral(" - ") + question + u'\n'), !question.isEmpty());
    if (launched) {
        QTRY_COMPARE_WITH_TIMEOUT(recordedLaunches(), QStringList{startToken()}, 10000);
        // Tells whether a stored time belongs to this run: it may differ from the start by less
        // than 300 seconds, which leaves room for a slow run, while the value from forty days ago
        // is far outside. A text that cannot be read as a time counts as not recorded.
        const auto recorded = [&](const QString &name) {
            const auto moment = DisplayFormats::textToDateTime(setting(name));
            return moment && qAbs(moment->secsTo(started)) < 300;
        };
        QCOMPARE(recorded(QStringLiteral("AutomaticUpdateLast")), checkRecorded);
        // A check that failed or was left out must keep the old time, so that the next start tries
        // again.
        if (!checkRecorded)
            QCOMPARE(setting(QStringLiteral("AutomaticUpdateLast")), lastCheck);
        // In the row already asked today, the value written before the start meets this by itself.
        QVERIFY(recorded(QStringLiteral("AutoUpdateLastAsked")));
    } else {
        // The user went to update: nothing is launched and, as after every
        // stop, the configuration stays as it was.
        QTRY_COMPARE_WITH_TIMEOUT(QFile(m_opened).exists(), true, 10000);
        // Read after the poll above has seen the file, because the browser script runs apart from
        // the start program. The comparison of the whole content also shows that the page was
        // opened once.
        QFile opened(m_opened);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll().trimmed(), QByteArray("https://quillmoor.example/whistlebook/download"));
        QCOMPARE(recordedLaunches(), QStringList{});
        QCOMPARE(setting(QStringLiteral("AutomaticUpdateLast")), lastCheck);
        QCOMPARE(setting(QStringLiteral("AutoUpdateLastAsked")), lastAsked);
        // The configuration is written late in a start, just before the launch, so a start that
        // ends at the update check has not stored a version.
        QCOMPARE(setting(QStringLiteral("LastVersion")), QStringLiteral("<missing>"));
    }
}

// The class is declared in a .cpp file, so the .moc file below has to be included here; through it
// Qt Test finds the private slots to run.
QTEST_MAIN(TestZulStart)
#include "tst_zul_start.moc"
