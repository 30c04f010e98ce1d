/*
 * Tests the functions that split paths, group digits, find the alternate data switch and work out
 * the program's folders and registry keys. Most tests come as a pair: the _data slot fills a table
 * and Qt runs the matching test once for each row. ComputeCommonVars takes its whole input, even
 * the separator, from a CommonVarsInput, so Windows results can be checked on Linux too. Where the
 * result depends on the platform, as for displayed paths and required file names, the checks sit
 * under #ifdef.
 */
#include "foundation/common_vars.h"
#include "foundation/path_ops.h"

#include <QtTest>

using namespace zul;

class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void directoryOf_data();
    void directoryOf();
    void fileNames_data();
    void fileNames();
    void trailingSeparator_data();
    void trailingSeparator();
    void thousands_data();
    void thousands();
    void altDataSwitch_data();
    void altDataSwitch();
    void pathsShownAsTheyAre();
    void windowsExamples();
    void linuxValues();
    void requiredFilesUsePlatformNames();
};

void TestPaths::directoryOf_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("dir");
    QTest::newRow("windows file") << "C:\\dir\\file.exe" << "C:\\dir";
    // Without its backslash, C: would mean the current folder of that drive and not its root, so a
    // root keeps the separator. The rows with a lone leading separator follow the same rule.
    QTest::newRow("drive root keeps separator") << "C:\\file.exe" << "C:\\";
    // A colon ends the folder part as well, and no separator is added after it.
    QTest::newRow("bare drive") << "C:file.exe" << "C:";
    QTest::newRow("no separator") << "file.exe" << "";
    QTest::newRow("only leading separator") << "\\file.exe" << "\\";
    QTest::newRow("posix root") << "/zul_main" << "/";
    QTest::newRow("posix file") << "/opt/wb/zul_main" << "/opt/wb";
    // Both kinds of separator count in one path: the cut is at the last one, and the slash further
    // left stays as it was.
    QTest::newRow("mixed separators") << "D:\\Apps/WB\\zul_main.exe" << "D:\\Apps/WB";
    // The folder is 301 characters long, more than the classic Windows limit of 260, so a fixed
    // buffer of that size would show up as a shortened result.
    QTest::newRow("long path not cut") << QString("/" + QString(300, 'a') + "/f")
                                       << QString("/" + QString(300, 'a'));
}

void TestPaths::directoryOf()
{
    QFETCH(QString, path);
    QFETCH(QString, dir);
    QCOMPARE(DirectoryOf(path), dir);
}

void TestPaths::fileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("base");
    QTest::newRow("windows") << "C:\\dir\\zul_main.exe" << "zul_main.exe" << "zul_main";
    QTest::newRow("posix, no extension") << "/usr/lib/zul_start" << "zul_start" << "zul_start";
    // The only dot belongs to the folder a.b, so the extension must be looked for in the file name
    // and not in the whole path.
    QTest::newRow("dot in folder only") << "/a.b/zul_start" << "zul_start" << "zul_start";
    // Only the last dot starts the extension: .bkp goes and .2024 stays.
    QTest::newRow("two dots") << "backup.2024.bkp" << "backup.2024.bkp" << "backup.2024";
    QTest::newRow("after drive colon") << "C:zul.log" << "zul.log" << "zul";
}

void TestPaths::fileNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, base);
    QCOMPARE(FileNameOf(path), name);
    QCOMPARE(FileNameWithoutExtension(path), base);
}

void TestPaths::trailingSeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("one char") << "a" << "a";
    // Strings of one or two characters stay as they are, unless the second is a drive colon. From
    // three characters on a separator is added, but not after an existing slash or backslash.
    QTest::newRow("two chars") << "ab" << "ab";
    QTest::newRow("bare drive") << "C:" << "C:\\";
    QTest::newRow("three chars") << "abc" << "abc\\";
    QTest::newRow("already backslash") << "C:\\dir\\" << "C:\\dir\\";
    QTest::newRow("already slash") << "/tmp/" << "/tmp/";
}

void TestPaths::trailingSeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The backslash is passed in, so the rows hold on every platform. It is only what gets added:
    // /tmp/ already ends in a separator and gains nothing.
    QCOMPARE(AddTrailingSeparator(path, u'\\'), expected);
}

void TestPaths::thousands_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("small negative") << -5 << "-5";
    QTest::newRow("three digits") << 999 << "999";
    QTest::newRow("negative thousand") << -1000 << "-1,000";
    // Six digits divide evenly into groups, so a careless loop would put a comma in front:
    // ,100,000. In the row above, the minus sign must not count as a digit.
    QTest::newRow("six digits") << 100000 << "100,000";
    QTest::newRow("seven digits") << 1234567 << "1,234,567";
    // The positive value 2147483648 does not fit in an int, so negating the number before grouping
    // its digits would overflow.
    QTest::newRow("minimum") << int(INT32_MIN) << "-2,147,483,648";
}

void TestPaths::thousands()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(FormatThousands(value), text);
}

void TestPaths::altDataSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("on");
    QTest::newRow("slash") << QStringList{"/AltData"} << true;
    QTest::newRow("dash, upper case") << QStringList{"-ALTDATA"} << true;
    QTest::newRow("backslash, lower case") << QStringList{"\\altdata"} << true;
    // The switch is found anywhere in the list, not just in first place. The two rows below show
    // that it needs a prefix character and must match as a whole word.
    QTest::newRow("any position") << QStringList{"916520960", "/sleepmode", "-altdata"} << true;
    QTest::newRow("no prefix") << QStringList{"AltData"} << false;
    QTest::newRow("suffix") << QStringList{"/AltDataX"} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void TestPaths::altDataSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, on);
    QCOMPARE(HasAltDataSwitch(arguments), on);
}

// A path names the folder that exists: in upper case only where letter case
// does not matter to the file system.
void TestPaths::pathsShownAsTheyAre()
{
    const QString folder = QStringLiteral("/tmp/Season Data/WB/zul_data/");
#ifdef Q_OS_WIN
    QCOMPARE(PathForDisplay(folder), folder.toUpper());
#else
    QCOMPARE(PathForDisplay(folder), folder);
    QCOMPARE(AltDataNotice(folder),
             QStringLiteral("Operating in Alternate Data Location mode.\n\nLocation: /tmp/Season Data/WB/zul_data/"));
#endif
}

void TestPaths::windowsExamples()
{
    CommonVarsInput in;
    in.separator = u'\\';
    in.tempPath = "C:\\Temp";
    in.executablePath = "D:\\Apps\\WB\\zul_main.exe";
    in.arguments = {"/AltData"};
    in.appDataLocation = "C:\\Users\\ann\\AppData\\Roaming";

    CommonVarsValues alt = ComputeCommonVars(in);
    QVERIFY(alt.altDataMode);
    QCOMPARE(alt.tempFolder, "C:\\Temp\\");
    QCOMPARE(alt.programFolder, "D:\\Apps\\WB\\");
    // With the switch on, the data folder lies under the program folder and the given
    // appDataLocation is ignored. The registry root changes too, which keeps the settings of the
    // two modes apart.
    QCOMPARE(alt.appDataFolder, "D:\\Apps\\WB\\zul_data\\");
    QCOMPARE(alt.registryRoot, "Software\\Quillmoor\\Whistlebook-AltData\\");
    QCOMPARE(alt.schemaFile, "D:\\Apps\\WB\\zul_schema.xml");

    // Only the switch is taken away, so every difference from the first result comes from it.
    in.arguments = {};
    CommonVarsValues normal = ComputeCommonVars(in);
    QVERIFY(!normal.altDataMode);
    QCOMPARE(normal.appDataFolder, "C:\\Users\\ann\\AppData\\Roaming\\ZUL\\");
    QCOMPARE(normal.registryRoot, "Software\\Quillmoor\\Whistlebook\\");
    // The root ends in a backslash and the link part begins with one, so the expected key holds
    // two in a row. The comparison is exact and covers both.
    QCOMPARE(normal.calendarLinkKey, "Software\\Quillmoor\\Whistlebook\\\\Report Links\\Calendar\\");
    QCOMPARE(normal.gamesLinkKey, "Software\\Quillmoor\\Whistlebook\\\\Report Links\\Games\\");
    QCOMPARE(normal.locationsLinkKey, "Software\\Quillmoor\\Whistlebook\\\\Report Links\\Locations\\");
    QCOMPARE(normal.expensesLinkKey, "Software\\Quillmoor\\Whistlebook\\\\Report Links\\Expenses\\");

    in.appDataLocation.clear();
    // With neither the switch nor an application data location, a fixed folder is used.
    QCOMPARE(ComputeCommonVars(in).appDataFolder, "c:\\ZUL_data\\");
}

void TestPaths::linuxValues()
{
    CommonVarsInput in;
    in.separator = u'/';
    in.tempPath = "/tmp";
    in.executablePath = "/opt/whistlebook/zul_start";
    // No arguments are set, so this is the ordinary mode and the data goes to a ZUL folder below
    // this location.
    in.appDataLocation = "/home/ann/.local/share";
    const CommonVarsValues v = ComputeCommonVars(in);
    QCOMPARE(v.tempFolder, "/tmp/");
    QCOMPARE(v.programFolder, "/opt/whistlebook/");
    QCOMPARE(v.appDataFolder, "/home/ann/.local/share/ZUL/");
    QCOMPARE(v.schemaFile, "/opt/whistlebook/zul_schema.xml");
}

void TestPaths::requiredFilesUsePlatformNames()
{
    const QStringList files = RequiredFiles();
    // The number of files is checked on every platform, the names only on Linux. That comparison
    // includes the order, so a new file must be added to the list below in the right place.
    QCOMPARE(files.size(), 13);
#ifdef Q_OS_LINUX
    QCOMPARE(files, (QStringList{"zul_main", "zul_help.html", "zul_support", "zul_manual.pdf",
                                 "libtablexfer.so", "libupdagent.so", "libzipper.so",
                                 "zul_schema.xml", "countries.lst", "zult_options", "zult_overview",
                                 "zult_preferences", "zult_sports"}));
#endif
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
