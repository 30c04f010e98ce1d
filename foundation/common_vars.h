#pragma once

#include "foundation/path_ops.h"

#include <QString>
#include <QStringList>

// Where the program lives, where its data and temporary files go, which
// settings key it uses and whether it runs in alternate-data mode; worked out
// once at start, before the first window, and fixed for the life of the process.
namespace zul {

// What the shared values are computed from.
struct CommonVarsInput
{
    QString executablePath;   // full path of the running executable
    QStringList arguments;    // command-line arguments, program name excluded
    QString appDataLocation;  // the per-user application-data folder ("" when unknown)
    QString tempPath;         // the system's temporary folder
    QChar separator = NativeSeparator();
};

struct CommonVarsValues
{
    bool altDataMode = false;
    QString tempFolder;
    QString programFolder;
    QString appDataFolder;
    QString registryRoot;
    QString calendarLinkKey;
    QString gamesLinkKey;
    QString locationsLinkKey;
    QString expensesLinkKey;
    QString schemaFile;
};

// True for "AltData" after '-', '/' or '\', in any letter case.
bool IsAltDataSwitch(const QString &argument);
// True when any argument is the alternate-data switch.
bool HasAltDataSwitch(const QStringList &arguments);

CommonVarsValues ComputeCommonVars(const CommonVarsInput &input);

// Computes the values for the running process and installs the display
// formats. Runs once; later calls do nothing. In alternate-data mode every
// program but the start program says so in a message.
void InitCommonVars();

// The message every program but the start program shows at start in
// alternate-data mode, naming the data folder.
QString AltDataNotice(const QString &appDataFolder);
// Installs values computed elsewhere (tests).
void InstallCommonVars(const CommonVarsValues &values);

bool AltDataMode();
QString TempFolder();
QString ProgramFolder();
QString AppDataFolder();
QString RegistryRoot();
QString CalendarLinkKey();
QString GamesLinkKey();
QString LocationsLinkKey();
QString ExpensesLinkKey();
QString SchemaFile();
// A file the user names: a name without a folder is one of the data folder
// (where the programs propose and keep their files); a path stays as it is.
QString InAppDataFolder(const QString &fileName);

// Filled by their owners: the main program's country list and the start
// program's table names.
QStringList &CountryList();
QStringList &TableList();

// The files a complete installation holds in the program folder, in order,
// with this platform's names.
QStringList RequiredFiles();
// This platform's name of a file of the installation ("zul_main.exe" ->
// "zul_main", "zipper.dll" -> "libzipper.so", "zul_help.chm" -> "zul_help.html").
QString PlatformFileName(const QString &name);

} // namespace zul
