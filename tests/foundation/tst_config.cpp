/*
 * Checks how settings travel between the Config() structure and the store, an INI file that some
 * tests also read directly. Before each test and each data row, init() empties the store, fixes
 * the clock, installs US formats and starts recording messages, so exact texts and times can be
 * compared. A test then puts values into the store or into Config(), runs the read or write
 * functions, and looks at the values, the stored text, the log lines or the messages that result.
 */
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "foundation/settings_key.h"

#include <QtTest>

#include <sys/stat.h>

using namespace zul;

namespace {

// Whole seconds only: the text in the store ends at the second, so a moment with milliseconds
// would not compare equal after being written and read back.
const QDateTime kStart(QDate(2026, 12, 14), QTime(14, 5, 9));

// The file's identity: each write of the store puts a new file in place.
ino_t fileIdOf(const QString &path)
{
    struct stat info = {};
    // A file that cannot be examined gives 0, so two missing files would look like the same file.
    // Callers rule out 0 before they compare.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

LocaleFormat localeFor(const QString &name)
{
    return LocaleFormat::fromLocale(QLocale(name));
}

} // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around every data row. The
// helpers stand outside that section so that they are not run as tests themselves.
class TestConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultsOnEmptyStore();
    void writeThenReadKeepsEveryValue();
    void unchangedConfigurationIsNotWrittenAgain();
    void textIsTrimmed_data();
    void textIsTrimmed();
    void booleans_data();
    void booleans();
    void dateSurvivesRestart_data();
    void dateSurvivesRestart();
    void unreadableValueTakesDefault_data();
    void unreadableValueTakesDefault();
    void failedWriteIsReportedAndWritingGoesOn();
    void backupsKeptWithinPreferencesLimit_data();
    void backupsKeptWithinPreferencesLimit();
    void lastVersionAndLastRan();

private:
    // Builds a new key object on each call. It depends on RegistryRoot(), so init() must have
    // installed the common variables first.
    SettingsKey store() const { return SettingsKey(RegistryRoot()); }
    QString storedText(const QString &name) const;
    QStringList logLines() const;

    // One folder serves the whole run, so a store file left by one test is still there for the
    // next. That is why init() removes the stored values.
    QTemporaryDir m_temp;
    QStringList m_messages;
};

// The common variables go in first, because store() finds its place through them. The formats, the
// clock and Config() are shared by the whole process, so each is set again here and no test
// depends on what ran before it.
void TestConfig::init()
{
    CommonVarsValues values;
    values.tempFolder = m_temp.path() + u'/';
    values.registryRoot = QStringLiteral("Software\\Quillmoor\\Whistlebook\\");
    InstallCommonVars(values);
    DisplayFormats::install(localeFor(QStringLiteral("en_US")));
    Clock::setFixedNow(kStart);
    InitConfigDefaults(kStart);
    Config() = ConfigValues();
    SettingsKey key = store();
    for (const QString &name : key.valueNames())
        key.remove(name);
    m_messages.clear();
    // Messages are collected instead of shown, and every question is answered with true. The
    // lambda holds `this`, so cleanup() takes it out again.
    Messages::setAnswerer([this](MessageKind, const QString &text) {
        m_messages << text;
        return true;
    });
    OpenLog();
}

// QtTest calls this after a failed test as well, so the log, the answerer and the fixed clock are
// released here and not at the end of each test.
void TestConfig::cleanup()
{
    CloseLog();
    Messages::setAnswerer({});
    Clock::setFixedNow(std::nullopt);
}

// Reads the file through plain QSettings to see the text as it was stored, before any conversion
// by the configuration functions. A missing name gives an empty string, just like a stored empty
// text.
QString TestConfig::storedText(const QString &name) const
{
    QSettings raw(store().storeLocation(), QSettings::IniFormat);
    return raw.value(name).toString();
}

QStringList TestConfig::logLines() const
{
    QFile file(LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Dropping empty parts removes the piece after the final newline, so back() is the last line
    // logged.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void TestConfig::defaultsOnEmptyStore()
{
    ReadConfiguration();
    const ConfigValues &c = Config();
    // Equal to kStart, spelled out to show that these defaults keep the time of day down to the
    // second.
    const QDateTime startSecond(kStart.date(), QTime(14, 5, 9));
    QCOMPARE(c.CurrentSchema, 0);
    QCOMPARE(c.DatabaseName, "ZUL");
    QVERIFY(c.ShowWelcomeWizard);
    QCOMPARE(c.UserName, QString());
    QVERIFY(c.AutomaticBackup);
    QCOMPARE(c.AutomaticBackupFrequency, 7);
    QCOMPARE(c.AutomaticBackupNumFiles, 3);
    QCOMPARE(c.AutomaticBackupLast, startSecond);
    QVERIFY(c.AutomaticUpdate);
    QCOMPARE(c.AutomaticUpdateFrequency, 30);
    QCOMPARE(c.AutomaticUpdateLast, startSecond);
    // This default is the day before the start, at midnight: 14 December 14:05:09 gives 13
    // December 00:00.
    QCOMPARE(c.AutoUpdateLastAsked, QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
    QVERIFY(c.AutomaticOptimize);
    QCOMPARE(c.AutomaticOptimizeFrequency, 30);
    QCOMPARE(c.AutomaticOptimizeLast, startSecond);
    QCOMPARE(c.DefaultMileageRate, 0.0);
    QCOMPARE(c.DefaultGameDuration, 60);
    QCOMPARE(c.DefaultWeekdayStartTime, QTime(19, 0));
    QCOMPARE(c.DefaultWeekendStartTime, QTime(9, 0));
    QCOMPARE(c.LocationDefaultState, QString());
    QCOMPARE(c.LocationDefaultCountry, -1);
    QCOMPARE(c.DistanceUnit, "Miles");
    QCOMPARE(c.ReportFont, "Arial");
    QCOMPARE(c.ReportBodyFontSize, 10.0);
    QCOMPARE(c.ReportHeadingFontSize, 16.0);
    QCOMPARE(c.LastRan, startSecond);
    // Defaults live in memory only; reading must not write them to the store.
    QVERIFY(store().valueNames().isEmpty());

    const QStringList lines = logLines();
    // Exactly two lines means that a missing value, unlike an unreadable one, is not logged.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.front().endsWith(" - Reading configuration"));
    QVERIFY(lines.back().endsWith(" - Finished reading configuration"));
}

void TestConfig::unchangedConfigurationIsNotWrittenAgain()
{
    Config().UserName = QStringLiteral("Ann Lee");
    WriteConfiguration();
    const QString file = store().storeLocation();
    const ino_t written = fileIdOf(file);
    QVERIFY(written != 0);

    WriteConfiguration();
    QCOMPARE(fileIdOf(file), written);

    // The counter-check: without a changed value that does produce a new file, a write that never
    // touches the disk would pass the comparison above.
    Config().UserName = QStringLiteral("Bo Chan");
    WriteConfiguration();
    QVERIFY(fileIdOf(file) != written);
    QCOMPARE(storedText(QStringLiteral("UserName")), "Bo Chan");
    QVERIFY(m_messages.isEmpty());
}

void TestConfig::writeThenReadKeepsEveryValue()
{
    // Every field is given a value other than its default, so a setting that is skipped on writing
    // or on reading shows up as a difference. A new setting needs a line here and one in the
    // comparisons below.
    ConfigValues written;
    written.CurrentSchema = 2;
    written.DatabaseName = QStringLiteral("ZULTEST");
    written.ShowWelcomeWizard = false;
    written.UserName = QStringLiteral("Ann Lee");
    written.AutomaticBackup = false;
    written.AutomaticBackupFrequency = 5;
    // Must stay within the 0 to 10 that reading allows; 12, for example, would come back as 10.
    written.AutomaticBackupNumFiles = 9;
    written.AutomaticBackupLast = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    written.AutomaticUpdate = false;
    written.AutomaticUpdateFrequency = 14;
    written.AutomaticUpdateLast = QDateTime(QDate(2025, 11, 30), QTime(23, 59, 59));
    // Stored as a date without a time, so only midnight can come back equal.
    written.AutoUpdateLastAsked = QDateTime(QDate(2026, 2, 28), QTime(0, 0));
    written.AutomaticOptimize = false;
    written.AutomaticOptimizeFrequency = 60;
    written.AutomaticOptimizeLast = QDateTime(QDate(2024, 2, 29), QTime(12, 0));
    written.DefaultMileageRate = 0.585;
    written.DefaultGameDuration = 90;
    written.DefaultWeekdayStartTime = QTime(18, 30);
    written.DefaultWeekendStartTime = QTime(10, 15);
    written.LocationDefaultState = QStringLiteral("Ohio");
    written.LocationDefaultCountry = 12;
    written.DistanceUnit = QStringLiteral("Kilometres");
    written.ReportFont = QStringLiteral("Liberation Serif");
    written.ReportBodyFontSize = 10.5;
    written.ReportHeadingFontSize = 18.25;
    written.LastRan = QDateTime(QDate(2020, 6, 7), QTime(8, 9, 10));
    Config() = written;
    WriteConfiguration();
    QVERIFY(m_messages.isEmpty());
    QVERIFY2(!store().contains(QStringLiteral("LastRan")), "LastRan is written on its own");
    // The en_US formats write a two-digit year: 2 January 2026 becomes 1/2/26, and reading has to
    // restore the century.
    QCOMPARE(storedText(QStringLiteral("AutomaticBackupLast")), "1/2/26 3:04:05 AM");
    QCOMPARE(storedText(QStringLiteral("AutoUpdateLastAsked")), "2/28/26");
    QCOMPARE(storedText(QStringLiteral("DefaultWeekdayStartTime")), "6:30:00 PM");
    QCOMPARE(storedText(QStringLiteral("ShowWelcomeWizard")), "0");

    // Clears the values in memory, so that what is compared below can only have come from the
    // store or the defaults.
    Config() = ConfigValues();
    ReadConfiguration();
    ConfigValues expected = written;
    // The date from 2020 was never stored, so reading falls back to the default, which init() set
    // to kStart.
    expected.LastRan = kStart;
    const ConfigValues &c = Config();
    QCOMPARE(c.CurrentSchema, expected.CurrentSchema);
    QCOMPARE(c.DatabaseName, expected.DatabaseName);
    QCOMPARE(c.ShowWelcomeWizard, expected.ShowWelcomeWizard);
    QCOMPARE(c.UserName, expected.UserName);
    QCOMPARE(c.AutomaticBackup, expected.AutomaticBackup);
    QCOMPARE(c.AutomaticBackupFrequency, expected.AutomaticBackupFrequency);
    QCOMPARE(c.AutomaticBackupNumFiles, expected.AutomaticBackupNumFiles);
    QCOMPARE(c.AutomaticBackupLast, expected.AutomaticBackupLast);
    QCOMPARE(c.AutomaticUpdate, expected.AutomaticUpdate);
    QCOMPARE(c.AutomaticUpdateFrequency, expected.AutomaticUpdateFrequency);
    QCOMPARE(c.AutomaticUpdateLast, expected.AutomaticUpdateLast);
    QCOMPARE(c.AutoUpdateLastAsked, expected.AutoUpdateLastAsked);
    QCOMPARE(c.AutomaticOptimize, expected.AutomaticOptimize);
    QCOMPARE(c.AutomaticOptimizeFrequency, expected.AutomaticOptimizeFrequency);
    QCOMPARE(c.AutomaticOptimizeLast, expected.AutomaticOptimizeLast);
    // QCOMPARE allows doubles a tiny relative difference, so 0.585 need not survive its trip
    // through text bit for bit.
    QCOMPARE(c.DefaultMileageRate, expected.DefaultMileageRate);
    QCOMPARE(c.DefaultGameDuration, expected.DefaultGameDuration);
    QCOMPARE(c.DefaultWeekdayStartTime, expected.DefaultWeekdayStartTime);
    QCOMPARE(c.DefaultWeekendStartTime, expected.DefaultWeekendStartTime);
    QCOMPARE(c.LocationDefaultState, expected.LocationDefaultState);
    QCOMPARE(c.LocationDefaultCountry, expected.LocationDefaultCountry);
    QCOMPARE(c.DistanceUnit, expected.DistanceUnit);
    QCOMPARE(c.ReportFont, expected.ReportFont);
    QCOMPARE(c.ReportBodyFontSize, expected.ReportBodyFontSize);
    QCOMPARE(c.ReportHeadingFontSize, expected.ReportHeadingFontSize);
    QCOMPARE(c.LastRan, expected.LastRan);

    const QStringList lines = logLines();
    // The stamp can be predicted because the clock is fixed at kStart.
    QVERIFY(lines.contains(DisplayFormats::dateTimeToText(kStart) + " - Writing configuration"));
    QVERIFY(lines.contains(DisplayFormats::dateTimeToText(kStart) + " - Finished writing configuration"));
}

void TestConfig::textIsTrimmed_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("blanks") << "  Ann  " << "Ann";
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // \x01 would swallow the A of Ann.
    QTest::newRow("tab and control characters") << "\t\x01" "Ann Lee\r\n\x1f" << "Ann Lee";
    QTest::newRow("only blanks") << "   " << "";
    QTest::newRow("inner blanks kept") << "Ann  Lee" << "Ann  Lee";
}

void TestConfig::textIsTrimmed()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    // Goes straight to the store, past WriteConfiguration(), so the trimming checked here is done
    // on reading.
    QVERIFY(store().write(QStringLiteral("UserName"), stored));
    ReadConfiguration();
    QCOMPARE(Config().UserName, read);
}

void TestConfig::booleans_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("read");
    QTest::newRow("5") << QVariant(5) << true;
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("negative") << QVariant(-1) << true;
    // An invalid QVariant marks the row whose value is written by WriteConfigBool() instead of
    // directly, which checks that the two functions agree on false.
    QTest::newRow("written false") << QVariant() << false;
}

void TestConfig::booleans()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, read);
    if (stored.isValid())
        QVERIFY(store().write(QStringLiteral("AutomaticBackup"), stored));
    else
        QVERIFY(WriteConfigBool(QStringLiteral("AutomaticBackup"), false));
    // The default passed in is the opposite of the expected result, so a value that was not found
    // or not understood cannot pass by luck.
    QCOMPARE(ReadConfigBool(QStringLiteral("AutomaticBackup"), !read), read);
}

void TestConfig::dateSurvivesRestart_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("US afternoon") << "en_US" << QDateTime(QDate(2026, 7, 4), QTime(15, 30, 45));
    QTest::newRow("US midnight") << "en_US" << QDateTime(QDate(2025, 1, 31), QTime(0, 0));
    // With day and month swapped, 3 December would read as 12 March, which is also a valid date.
    // The mistake would therefore show as a wrong value and not as an unreadable one.
    QTest::newRow("German") << "de_DE" << QDateTime(QDate(2024, 12, 3), QTime(7, 8, 9));
    QTest::newRow("Swedish ISO") << "sv_SE" << QDateTime(QDate(2023, 2, 1), QTime(23, 0, 1));
    QTest::newRow("British") << "en_GB" << QDateTime(QDate(2026, 11, 12), QTime(1, 2, 3));
}

void TestConfig::dateSurvivesRestart()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, moment);
    DisplayFormats::install(localeFor(locale));
    QVERIFY(WriteConfigDateTime(QStringLiteral("AutomaticBackupLast"), moment));
    QVERIFY(WriteConfigTime(QStringLiteral("DefaultWeekendStartTime"), moment.time()));

    // A later run: formats captured again from the same regional settings,
    // a fresh store object over the same file.
    DisplayFormats::install(localeFor(locale));
    // None of the moments equals kStart and none of their times is 9:00, so a fall back to the
    // defaults cannot pass for a successful read.
    InitConfigDefaults(kStart);
    ReadConfiguration();
    QCOMPARE(Config().AutomaticBackupLast, moment);
    QCOMPARE(Config().DefaultWeekendStartTime, moment.time());
    // The store holds the text in the format of the installed locale, so it can be read back only
    // under the same regional settings.
    QCOMPARE(storedText(QStringLiteral("AutomaticBackupLast")),
             DisplayFormats::localeDateTimeToText(moment));
}

// Each row damages one setting and gives the log line expected for it. For dates and times that
// line also quotes the stored text.
void TestConfig::unreadableValueTakesDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("logged");
    QTest::newRow("text for integer") << "AutomaticBackupFrequency" << QVariant("weekly")
                                      << "Unable to read configuration value AutomaticBackupFrequency as an integer, using its default";
    QTest::newRow("text for boolean") << "ShowWelcomeWizard" << QVariant("yes")
                                      << "Unable to read configuration value ShowWelcomeWizard as a boolean, using its default";
    QTest::newRow("text for float") << "ReportBodyFontSize" << QVariant("large")
                                    << "Unable to read configuration value ReportBodyFontSize as a number, using its default";
    QTest::newRow("list for text") << "ReportFont" << QVariant(QStringList{"Arial", "Times"})
                                   << "Unable to read configuration value ReportFont as text, using its default";
    // No order of day and month makes this valid, as there is no month 31, and no hour 99 either.
    QTest::newRow("unreadable date") << "AutomaticBackupLast" << QVariant("31/31/2026 99:00")
                                     << "Unable to read configuration value AutomaticBackupLast as a date and time (\"31/31/2026 99:00\"), using its default";
    QTest::newRow("unreadable time") << "DefaultWeekdayStartTime" << QVariant("evening")
                                     << "Unable to read configuration value DefaultWeekdayStartTime as a time (\"evening\"), using its default";
}

void TestConfig::unreadableValueTakesDefault()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QString, logged);
    QVERIFY(store().write(name, stored));
    // Two good values are stored beside the bad one. Both differ from their defaults, 16.0 and
    // kStart, so finding them proves that they were really read.
    QVERIFY(store().write(QStringLiteral("ReportHeadingFontSize"), 12.5));
    QVERIFY(store().write(QStringLiteral("LastRan"), QStringLiteral("3/4/26 5:06:07 AM")));
    ReadConfiguration();

    const ConfigValues &c = Config();
    // The same checks serve every row: a setting is either the damaged one or absent from the
    // store, and both cases give the default.
    QCOMPARE(c.AutomaticBackupFrequency, 7);
    QVERIFY(c.ShowWelcomeWizard);
    QCOMPARE(c.ReportBodyFontSize, 10.0);
    QCOMPARE(c.ReportFont, "Arial");
    QCOMPARE(c.AutomaticBackupLast, kStart);
    QCOMPARE(c.DefaultWeekdayStartTime, QTime(19, 0));
    // Reading went on past the bad value.
    QCOMPARE(c.ReportHeadingFontSize, 12.5);
    QCOMPARE(c.LastRan, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    QVERIFY(logLines().contains(DisplayFormats::dateTimeToText(kStart) + " - " + logged));
    // A bad value is only logged; the user is not interrupted.
    QVERIFY(m_messages.isEmpty());
}

void TestConfig::failedWriteIsReportedAndWritingGoesOn()
{
    const QString location = store().storeLocation();
    // The result is not checked, since the file may not exist yet. If a file were still there,
    // mkpath() would fail and end the test.
    QFile::remove(location);
    QVERIFY(QDir().mkpath(location)); // a folder where the store's file belongs
    ReadConfiguration();
    WriteConfiguration();
    WriteLastRan();
    // Removed before the comparisons, because a failed check returns at once and would leave the
    // folder in the way of every later test. rmdir() also refuses a folder that is not empty, so a
    // file left inside would show.
    QVERIFY(QDir().rmdir(location));

    // One message for the run, with the verb that says what failed and where;
    // a later failure is logged, and the program goes on.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.front().startsWith(
                 QStringLiteral("Unable to write to system registry, process reported: ")),
             qPrintable(m_messages.front()));
    QVERIFY(m_messages.front().contains(QStringLiteral("the configuration could not be written to ") + location));
    const QStringList log = logLines();
    QVERIFY(std::any_of(log.cbegin(), log.cend(),
                        [](const QString &line) { return line.endsWith(" - Finished writing configuration"); }));
    // WriteLastRan() ran last and its failure was the second of the run, so it appears as the last
    // log line and not as another message.
    QVERIFY(log.back().contains("LastRan could not be written"));
}

void TestConfig::backupsKeptWithinPreferencesLimit_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("read");
    QTest::newRow("within") << 7 << 7;
    QTest::newRow("none") << 0 << 0;
    // Out-of-range numbers move to the nearest limit instead of taking the default of 3:
    // 2000000000 becomes 10 and -5 becomes 0, while a stored 0 is kept.
    QTest::newRow("huge") << 2000000000 << 10;
    QTest::newRow("negative") << -5 << 0;
}

void TestConfig::backupsKeptWithinPreferencesLimit()
{
    // A stored number far beyond what Preferences allows would make every
    // scheduled backup walk through that many file names.
    QFETCH(int, stored);
    QFETCH(int, read);
    QVERIFY(store().write(QStringLiteral("AutomaticBackupNumFiles"), stored));
    ReadConfiguration();
    QCOMPARE(Config().AutomaticBackupNumFiles, read);
}

void TestConfig::lastVersionAndLastRan()
{
    QCOMPARE(ReadLastVersion(), QString());
    QVERIFY(WriteLastVersion(QStringLiteral(" 1.0.0.0 ")));
    QCOMPARE(ReadLastVersion(), "1.0.0.0");

    // Moves the clock away from kStart, the default for LastRan, so the value read back must be
    // the one WriteLastRan() took from the clock.
    Clock::setFixedNow(QDateTime(QDate(2026, 12, 15), QTime(21, 45, 3)));
    QVERIFY(WriteLastRan());
    QCOMPARE(storedText(QStringLiteral("LastRan")), "12/15/26 9:45:03 PM");
    ReadConfiguration();
    QCOMPARE(Config().LastRan, QDateTime(QDate(2026, 12, 15), QTime(21, 45, 3)));
}

// Uses a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
