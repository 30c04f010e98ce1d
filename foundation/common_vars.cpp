/*
 * Works out the folders, registry keys and mode that the programs share, and hands them out
 * through small accessor functions. InitCommonVars gathers the input from Qt, ComputeCommonVars
 * turns it into values, and InstallCommonVars stores them in one shared object. Until values are
 * installed the accessors return empty strings and false, so initialisation has to come first. The
 * country and table lists live in the same object but are filled by their users. The remaining
 * functions translate file names to the platform's form.
 */
#include "foundation/common_vars.h"

#include "foundation/display_formats.h"
#include "foundation/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace zul {

namespace {

struct Shared
{
    bool initialised = false;
    CommonVarsValues values;
    QStringList countries;
    QStringList tables;
};

Shared &shared()
{
    // Created at the first call, so it is ready even if another file's static initialiser asks for
    // it.
    static Shared s;
    return s;
}

const QString kProductKey = QStringLiteral("Software\\Quillmoor\\Whistlebook");

} // namespace

bool IsAltDataSwitch(const QString &argument)
{
    // Eight characters are the prefix plus the seven letters of "AltData", so "/altdata" matches.
    // Testing the size first keeps argument[0] in range. A backslash prefix counts here too.
    return argument.size() == 8
           && (argument[0] == u'-' || argument[0] == u'/' || argument[0] == u'\\')
           && argument.mid(1).compare(QLatin1StringView("AltData"), Qt::CaseInsensitive) == 0;
}

bool HasAltDataSwitch(const QStringList &arguments)
{
    return std::any_of(arguments.begin(), arguments.end(), IsAltDataSwitch);
}

// Depends on its input alone, apart from the home folder in the fallback, so a given set of paths
// and arguments can be tried without touching the shared values.
CommonVarsValues ComputeCommonVars(const CommonVarsInput &input)
{
    const QChar sep = input.separator;
    CommonVarsValues v;
    v.tempFolder = AddTrailingSeparator(input.tempPath, sep);
    v.programFolder = AddTrailingSeparator(DirectoryOf(input.executablePath), sep);
    v.altDataMode = HasAltDataSwitch(input.arguments);
    if (v.altDataMode) {
        // Alternate mode keeps data below the program: "/opt/app/" gives "/opt/app/zul_data/". Its
        // registry root differs as well, so the two modes do not mix settings.
        v.appDataFolder = v.programFolder + QStringLiteral("zul_data") + sep;
        v.registryRoot = kProductKey + QStringLiteral("-AltData\\");
    } else {
        if (!input.appDataLocation.isEmpty()) {
            // With '/' as separator, "/data" becomes "/data/ZUL/".
            v.appDataFolder = AddTrailingSeparator(
                AddTrailingSeparator(input.appDataLocation, sep) + QStringLiteral("ZUL"), sep);
        } else {
            // Used when the system names no data location. The given separator decides, not the
            // platform: a backslash leads to "c:\ZUL_data\", otherwise the folder is in the user's
            // home.
            const QString root = sep == u'\\' ? QStringLiteral("c:\\") : QDir::homePath() + sep;
            v.appDataFolder = root + QStringLiteral("ZUL_data") + sep;
        }
        v.registryRoot = AddTrailingSeparator(kProductKey, u'\\');
    }
    const QString links = v.registryRoot + QStringLiteral("\\Report Links\\");
    v.calendarLinkKey = links + QStringLiteral("Calendar\\");
    v.gamesLinkKey = links + QStringLiteral("Games\\");
    v.locationsLinkKey = links + QStringLiteral("Locations\\");
    v.expensesLinkKey = links + QStringLiteral("Expenses\\");
    v.schemaFile = v.programFolder + QStringLiteral("zul_schema.xml");
    return v;
}

void InstallCommonVars(const CommonVarsValues &values)
{
    // Replaces the values only; the country and table lists stay as they are. Setting the flag
    // turns a later InitCommonVars() into a no-op.
    shared().values = values;
    shared().initialised = true;
}

void InitCommonVars()
{
    if (shared().initialised)
        return;
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale::system()));

    CommonVarsInput input;
    input.executablePath = QCoreApplication::applicationFilePath();
    // The first argument is the program itself and is dropped.
    input.arguments = QCoreApplication::arguments().mid(1);
    input.appDataLocation = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    input.tempPath = QDir::tempPath();
    // Must precede the notice below, which reads the mode and the folder through the accessors.
    InstallCommonVars(ComputeCommonVars(input));

    const bool isStartProgram =
        FileNameWithoutExtension(input.executablePath).toLower() == QStringLiteral("zul_start");
    if (AltDataMode() && !isStartProgram)
        Messages::information(AltDataNotice(AppDataFolder()));
}

QString AltDataNotice(const QString &appDataFolder)
{
    // Both values go into one arg() call, so a "%1" or "%2" occurring in the path is not taken for
    // a placeholder.
    return QStringLiteral("Operating in Alternate Data Location mode.%1Location: %2")
        .arg(QStringLiteral("\n\n"), PathForDisplay(appDataFolder));
}

bool AltDataMode() { return shared().values.altDataMode; }
QString TempFolder() { return shared().values.tempFolder; }
QString ProgramFolder() { return shared().values.programFolder; }
QString AppDataFolder() { return shared().values.appDataFolder; }
// "a.bkp" is joined to the data folder; an absolute path comes back unchanged. The file need not
// exist.
QString InAppDataFolder(const QString &fileName) { return QDir(AppDataFolder()).absoluteFilePath(fileName); }
QString RegistryRoot() { return shared().values.registryRoot; }
QString CalendarLinkKey() { return shared().values.calendarLinkKey; }
QString GamesLinkKey() { return shared().values.gamesLinkKey; }
QString LocationsLinkKey() { return shared().values.locationsLinkKey; }
QString ExpensesLinkKey() { return shared().values.expensesLinkKey; }
QString SchemaFile() { return shared().values.schemaFile; }
QStringList &CountryList() { return shared().countries; }
// Returned by reference, so assigning to the result changes the shared list.
QStringList &TableList() { return shared().tables; }

QString PlatformFileName(const QString &name)
{
    const QString base = FileNameWithoutExtension(name);
    // Takes the rest of the name, dot included, which relies on base being its beginning.
    // "zul_help.chm" splits into "zul_help" and ".chm" and becomes "zul_help.html" on every
    // platform.
    const QString ext = name.mid(base.size()).toLower();
    if (ext == u".chm")
        return base + QStringLiteral(".html");
#if defined(Q_OS_WIN)
    return name;
#else
    if (ext == u".exe")
        return base;
#  if defined(Q_OS_MACOS)
    if (ext == u".dll")
        return QStringLiteral("lib") + base + QStringLiteral(".dylib");
#  else
    // "zipper.dll" becomes "libzipper.so"; names with other extensions, such as "countries.lst",
    // pass through unchanged.
    if (ext == u".dll")
        return QStringLiteral("lib") + base + QStringLiteral(".so");
#  endif
    return name;
#endif
}

QStringList RequiredFiles()
{
    // Written in their Windows form and translated once, at the first call.
    static const QStringList names = [] {
        QStringList list;
        for (const char *name : {"zul_main.exe", "zul_help.chm", "zul_support.exe", "zul_manual.pdf",
                                 "tablexfer.dll", "updagent.dll", "zipper.dll", "zul_schema.xml",
                                 "countries.lst", "zult_options.exe", "zult_overview.exe",
                                 "zult_preferences.exe", "zult_sports.exe"})
            list << PlatformFileName(QString::fromLatin1(name));
        return list;
    }();
    return names;
}

} // namespace zul
