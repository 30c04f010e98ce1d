#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

// The settings shared by the start program and the main program, kept as
// named values under RegistryRoot() and held in memory between a read and a
// write in one program-wide set of variables.
namespace zul {

// One variable per stored setting, named as the stored value. They hold
// zero, false or empty until ReadConfiguration() runs.
struct ConfigValues
{
    int CurrentSchema = 0;
    QString DatabaseName;
    bool ShowWelcomeWizard = false;
    QString UserName;
    bool AutomaticBackup = false;
    int AutomaticBackupFrequency = 0;
    int AutomaticBackupNumFiles = 0;
    QDateTime AutomaticBackupLast;
    bool AutomaticUpdate = false;
    int AutomaticUpdateFrequency = 0;
    QDateTime AutomaticUpdateLast;
    QDateTime AutoUpdateLastAsked;
    bool AutomaticOptimize = false;
    int AutomaticOptimizeFrequency = 0;
    QDateTime AutomaticOptimizeLast;
    double DefaultMileageRate = 0.0;
    int DefaultGameDuration = 0;
    QTime DefaultWeekdayStartTime;
    QTime DefaultWeekendStartTime;
    QString LocationDefaultState;
    int LocationDefaultCountry = 0;
    QString DistanceUnit;
    QString ReportFont;
    double ReportBodyFontSize = 0.0;
    double ReportHeadingFontSize = 0.0;
    QDateTime LastRan;
};

// The most backups that AutomaticBackupNumFiles may keep (as Preferences
// allows); a stored number outside 0 to this is read as the nearer limit.
inline constexpr int MaxBackupFilesKept = 10;

// The program-wide settings.
ConfigValues &Config();

// A caption or report title with the user's name in front, "<name> - <title>",
// or the title alone while no name is set.
QString UserTitle(const QString &userName, const QString &title);

// Forms the defaults of the date-time settings from the moment the program
// started: that moment (and yesterday at midnight for AutoUpdateLastAsked)
// written as stored text and read back, exactly like a stored value. Runs by
// itself with Clock::now() on the first read; tests call it to start afresh.
void InitConfigDefaults(const QDateTime &startTime);

// Reads every setting into Config(), in the stored order; a value that is
// missing, of the wrong kind or unreadable takes its default.
void ReadConfiguration();
// Writes every setting of Config() but LastRan, in one write of the store:
// it holds afterwards all of them, or after a failure the values it held
// before (the failure is reported).
void WriteConfiguration();

// Single values under RegistryRoot(). A read gives the default when the value
// is missing or cannot be read as its kind (that case is logged); text is
// trimmed of blanks and control characters. A write returns whether the value
// was stored and reports a failure in a message.
bool ReadConfigBool(const QString &name, bool defaultValue);
int ReadConfigInteger(const QString &name, int defaultValue);
double ReadConfigFloat(const QString &name, double defaultValue);
QString ReadConfigText(const QString &name, const QString &defaultValue);
QDateTime ReadConfigDateTime(const QString &name, const QDateTime &defaultValue);
QTime ReadConfigTime(const QString &name, const QTime &defaultValue);

bool WriteConfigBool(const QString &name, bool value);
bool WriteConfigInteger(const QString &name, int value);
bool WriteConfigFloat(const QString &name, double value);
bool WriteConfigText(const QString &name, const QString &value);
// In the regional date-time text form (no time at midnight).
bool WriteConfigDateTime(const QString &name, const QDateTime &value);
// The time alone in the regional long time form.
bool WriteConfigTime(const QString &name, const QTime &value);

// The program version at the last successful start (start program only).
QString ReadLastVersion();
bool WriteLastVersion(const QString &version);
// Stores the current date and time as LastRan (main program, on closing).
bool WriteLastRan();

} // namespace zul
