/*
 * Moves the program's settings between the store under RegistryRoot() and the shared ConfigValues
 * object. The typed readers fall back to a default when a value is missing, and also log it when
 * the value has the wrong form. The typed writers all end in writeValue(), which writes straight
 * to the store or, while a ConfigBatch is open, collects the value for one common write.
 * RegistryRoot() must therefore be set up before anything here is read or written.
 */
#include "foundation/config.h"

#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "foundation/settings_key.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <optional>

namespace zul {

namespace {

struct DateTimeDefaults
{
    QDateTime startTime;
    QDateTime yesterday;
};

std::optional<DateTimeDefaults> &dateTimeDefaults()
{
    static std::optional<DateTimeDefaults> defaults;
    return defaults;
}

// A moment as a stored value would hold it: written as text, read back.
QDateTime throughText(const QDateTime &moment)
{
    // The round trip drops whatever the text format does not carry, so a default equals the same
    // moment after being stored and read back. If the text cannot be parsed, the moment is used as
    // it is.
    return DisplayFormats::textToDateTime(DisplayFormats::localeDateTimeToText(moment))
        .value_or(moment);
}

// Falls back to the current moment if InitConfigDefaults() has not run yet. The result is then
// kept, so later calls see the same start time and not a newer one.
const DateTimeDefaults &defaults()
{
    if (!dateTimeDefaults())
        InitConfigDefaults(Clock::now());
    return *dateTimeDefaults();
}

void logUnreadable(const QString &name, const QString &kind)
{
    WriteLog(QStringLiteral("Unable to read configuration value %1 as %2, using its default")
                 .arg(name, kind));
}

// The stored value, or nothing when it is missing.
std::optional<QVariant> storedValue(const QString &name)
{
    return SettingsKey(RegistryRoot()).read(name);
}

// Floating-point types are left out on purpose of the integer readers: a stored double counts as
// unreadable there instead of being rounded.
bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A 32-bit number, stored as a number or (in text-based stores) as its
// decimal text.
std::optional<qint64> readNumber(const QVariant &value)
{
    bool ok = false;
    qint64 number = 0;
    if (isNumberType(value))
        number = value.toLongLong(&ok);
    else if (value.typeId() == QMetaType::QString)
        number = value.toString().trimmed().toLongLong(&ok);
    // The range joins the signed and unsigned 32-bit ranges, since the same bits may be stored
    // either way: 4294967295 passes, 4294967296 does not. Text that is not a whole decimal number
    // has already cleared ok.
    if (!ok || number < std::numeric_limits<qint32>::min()
        || number > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return number;
}

// Blanks and control characters off both ends.
QString trimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Everything up to code 32 is cut, so a tab, "AB" and a line feed give "AB". Text made only of
    // such characters ends with first equal to last and comes back empty. A no-break space, code
    // 160, stays.
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

// Whether this run already told the user that the settings cannot be
// written: a store that refuses one value refuses the next as well.
bool &writeFailureShown()
{
    static bool shown = false;
    return shown;
}

void reportWriteFailure(const QString &what, const SettingsKey &key)
{
    const QString text = QStringLiteral("Unable to write to system registry, process reported: %1")
                             .arg(QStringLiteral("%1 could not be written to %2").arg(what, key.storeLocation()));
    // exchange() sets the flag and returns its old state, so the first failure of the run opens a
    // message and later ones only go to the log.
    if (std::exchange(writeFailureShown(), true))
        WriteLog(text);
    else
        Messages::error(text);
}

// The key that collects the values of WriteConfiguration(), written to the
// store in one piece at its end; none while single values are written.
SettingsKey *&openBatch()
{
    // Points to a key owned by the open ConfigBatch and is null otherwise. There is one pointer
    // for the whole process and no locking, so batches must neither nest nor run on several
    // threads.
    static SettingsKey *batch = nullptr;
    return batch;
}

bool writeValue(const QString &name, const QVariant &value)
{
    // Inside a batch, true means only that the value was collected. Whether it reached the store
    // is known at commit().
    if (SettingsKey *batch = openBatch()) {
        batch->set(name, value);
        return true;
    }
    SettingsKey key(RegistryRoot());
    if (key.write(name, value))
        return true;
    reportWriteFailure(QStringLiteral("the value %1").arg(name), key);
    return false;
}

// Collects the values written while it lives, and writes them together.
class ConfigBatch
{
public:
    ConfigBatch()
        : m_key(RegistryRoot())
    {
        openBatch() = &m_key;
    }
    // Clears the pointer even when commit() was not reached, for instance after an exception;
    // otherwise writeValue() would go on using a destroyed key.
    ~ConfigBatch() { openBatch() = nullptr; }
    // Not copyable, because openBatch() holds the address of this object's own key.
    ConfigBatch(const ConfigBatch &) = delete;
    ConfigBatch &operator=(const ConfigBatch &) = delete;

    void commit()
    {
        // The batch is closed before the write, so a value written while a failure is being
        // reported goes to the store by itself and not into a key whose commit is over.
        openBatch() = nullptr;
        if (!m_key.commit())
            reportWriteFailure(QStringLiteral("the configuration"), m_key);
    }

private:
    SettingsKey m_key;
};

} // namespace

// One mutable object for the whole process. It holds the initial values of its type until
// ReadConfiguration() fills it, and changes reach the store only through the write functions.
ConfigValues &Config()
{
    static ConfigValues values;
    return values;
}

QString UserTitle(const QString &userName, const QString &title)
{
    // A name of blanks counts as none. Otherwise "Club" and "Calendar" give "Club - Calendar"; the
    // two-argument arg() fills both places in one pass, so a "%2" inside the name stays as typed.
    if (userName.trimmed().isEmpty())
        return title;
    return QStringLiteral("%1 - %2").arg(userName, title);
}

void InitConfigDefaults(const QDateTime &startTime)
{
    // Yesterday means midnight at the start of the previous day: a start on the 10th at 14:30
    // gives the 9th at 00:00.
    const QDateTime yesterday(startTime.date().addDays(-1), QTime(0, 0));
    dateTimeDefaults() = DateTimeDefaults{throughText(startTime), throughText(yesterday)};
}

bool ReadConfigBool(const QString &name, bool defaultValue)
{
    const auto stored = storedValue(name);
    if (!stored)
        return defaultValue;
    const auto number = readNumber(*stored);
    if (!number) {
        logUnreadable(name, QStringLiteral("a boolean"));
        return defaultValue;
    }
    // Any number but 0 is true, so 1, -1 and the text "2" all are. The text "true" is no number
    // and leads to the logged default.
    return *number != 0;
}

int ReadConfigInteger(const QString &name, int defaultValue)
{
    const auto stored = storedValue(name);
    if (!stored)
        return defaultValue;
    const auto number = readNumber(*stored);
    if (!number) {
        logUnreadable(name, QStringLiteral("an integer"));
        return defaultValue;
    }
    // Folds the upper half of the unsigned range back to negative numbers: a stored 4294967295
    // returns as -1, the value LocationDefaultCountry uses as its default.
    return static_cast<qint32>(*number);
}

double ReadConfigFloat(const QString &name, double defaultValue)
{
    const auto stored = storedValue(name);
    if (!stored)
        return defaultValue;
    bool ok = false;
    double number = 0.0;
    switch (stored->typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        number = stored->toDouble(&ok);
        break;
    case QMetaType::QString:
        number = stored->toString().trimmed().toDouble(&ok);
        break;
    default:
        // The type decides here, not the conversion, so that integers and booleans are accepted
        // and every other type gives the default.
        ok = isNumberType(*stored);
        number = stored->toDouble();
        break;
    }
    if (!ok) {
        logUnreadable(name, QStringLiteral("a number"));
        return defaultValue;
    }
    return number;
}

QString ReadConfigText(const QString &name, const QString &defaultValue)
{
    const auto stored = storedValue(name);
    if (!stored)
        return defaultValue;
    // A stored number is not turned into text but replaced by the default. Stored empty text is
    // valid and returned as empty, not as the default.
    if (stored->typeId() != QMetaType::QString) {
        logUnreadable(name, QStringLiteral("text"));
        return defaultValue;
    }
    return trimControls(stored->toString());
}

QDateTime ReadConfigDateTime(const QString &name, const QDateTime &defaultValue)
{
    // Checked apart from the text, because ReadConfigText() returns empty text both for a missing
    // value and for one of another type. A missing value gives the default without a log line; the
    // other goes on to the parser.
    if (!storedValue(name))
        return defaultValue;
    const QString text = ReadConfigText(name, QString());
    const auto moment = DisplayFormats::textToDateTime(text);
    if (!moment) {
        logUnreadable(name, QStringLiteral("a date and time (\"%1\")").arg(text));
        return defaultValue;
    }
    return *moment;
}

QTime ReadConfigTime(const QString &name, const QTime &defaultValue)
{
    if (!storedValue(name))
        return defaultValue;
    const QString text = ReadConfigText(name, QString());
    const auto moment = DisplayFormats::textToDateTime(text);
    if (!moment) {
        logUnreadable(name, QStringLiteral("a time (\"%1\")").arg(text));
        return defaultValue;
    }
    // The text goes through the same parser as a full date and time, and the date part of its
    // result is dropped.
    return moment->time();
}

bool WriteConfigBool(const QString &name, bool value)
{
    // Stored as a number, the form ReadConfigBool() understands; the words "true" and "false"
    // would not be readable there.
    return writeValue(name, value ? 1 : 0);
}

bool WriteConfigInteger(const QString &name, int value)
{
    return writeValue(name, value);
}

bool WriteConfigFloat(const QString &name, double value)
{
    return writeValue(name, value);
}

bool WriteConfigText(const QString &name, const QString &value)
{
    return writeValue(name, value);
}

bool WriteConfigDateTime(const QString &name, const QDateTime &value)
{
    // Uses the same conversion as throughText(), which is why the prepared default moments match
    // what a later read returns.
    return WriteConfigText(name, DisplayFormats::localeDateTimeToText(value));
}

bool WriteConfigTime(const QString &name, const QTime &value)
{
    return WriteConfigText(name, DisplayFormats::localeTimeToText(value));
}

// Replaces every field set below, so unsaved changes to them in Config() are lost. Missing values
// take the defaults silently, which makes a first run with an empty store work.
void ReadConfiguration()
{
    WriteLog(QStringLiteral("Reading configuration"));
    // Fetched once, so that all the default moments below rest on the same start time.
    const DateTimeDefaults &start = defaults();
    ConfigValues &c = Config();
    c.CurrentSchema = ReadConfigInteger(QStringLiteral("CurrentSchema"), 0);
    c.DatabaseName = ReadConfigText(QStringLiteral("DatabaseName"), QStringLiteral("ZUL"));
    c.ShowWelcomeWizard = ReadConfigBool(QStringLiteral("ShowWelcomeWizard"), true);
    c.UserName = ReadConfigText(QStringLiteral("UserName"), QString());
    c.AutomaticBackup = ReadConfigBool(QStringLiteral("AutomaticBackup"), true);
    c.AutomaticBackupFrequency = ReadConfigInteger(QStringLiteral("AutomaticBackupFrequency"), 7);
    // As many as Preferences lets the user keep; a larger number would make
    // every backup walk through that many file names.
    c.AutomaticBackupNumFiles =
        std::clamp(ReadConfigInteger(QStringLiteral("AutomaticBackupNumFiles"), 3), 0, MaxBackupFilesKept);
    c.AutomaticBackupLast = ReadConfigDateTime(QStringLiteral("AutomaticBackupLast"), start.startTime);
    c.AutomaticUpdate = ReadConfigBool(QStringLiteral("AutomaticUpdate"), true);
    c.AutomaticUpdateFrequency = ReadConfigInteger(QStringLiteral("AutomaticUpdateFrequency"), 30);
    c.AutomaticUpdateLast = ReadConfigDateTime(QStringLiteral("AutomaticUpdateLast"), start.startTime);
    // The only moment that defaults to yesterday; the other moments default to the start time.
    c.AutoUpdateLastAsked = ReadConfigDateTime(QStringLiteral("AutoUpdateLastAsked"), start.yesterday);
    c.AutomaticOptimize = ReadConfigBool(QStringLiteral("AutomaticOptimize"), true);
    c.AutomaticOptimizeFrequency = ReadConfigInteger(QStringLiteral("AutomaticOptimizeFrequency"), 30);
    c.AutomaticOptimizeLast = ReadConfigDateTime(QStringLiteral("AutomaticOptimizeLast"), start.startTime);
    c.DefaultMileageRate = ReadConfigFloat(QStringLiteral("DefaultMileageRate"), 0.0);
    c.DefaultGameDuration = ReadConfigInteger(QStringLiteral("DefaultGameDuration"), 60);
    c.DefaultWeekdayStartTime = ReadConfigTime(QStringLiteral("DefaultWeekdayStartTime"), QTime(19, 0));
    c.DefaultWeekendStartTime = ReadConfigTime(QStringLiteral("DefaultWeekendStartTime"), QTime(9, 0));
    c.LocationDefaultState = ReadConfigText(QStringLiteral("LocationDefaultState"), QString());
    c.LocationDefaultCountry = ReadConfigInteger(QStringLiteral("LocationDefaultCountry"), -1);
    c.DistanceUnit = ReadConfigText(QStringLiteral("DistanceUnit"), QStringLiteral("Miles"));
    c.ReportFont = ReadConfigText(QStringLiteral("ReportFont"), QStringLiteral("Arial"));
    c.ReportBodyFontSize = ReadConfigFloat(QStringLiteral("ReportBodyFontSize"), 10.0);
    c.ReportHeadingFontSize = ReadConfigFloat(QStringLiteral("ReportHeadingFontSize"), 16.0);
    c.LastRan = ReadConfigDateTime(QStringLiteral("LastRan"), start.startTime);
    WriteLog(QStringLiteral("Finished reading configuration"));
}

// The names must match those in ReadConfiguration(), or a value would be saved but never found
// again. LastRan is not among them: WriteLastRan() alone stores it.
void WriteConfiguration()
{
    WriteLog(QStringLiteral("Writing configuration"));
    // One write of the settings file for all values: the file is replaced
    // whole, so it holds either all of them or the values it held before.
    ConfigBatch batch;
    const ConfigValues &c = Config();
    // With the batch open these calls only collect and return true, so their results are not
    // tested; a failed write is reported once, by commit().
    WriteConfigInteger(QStringLiteral("CurrentSchema"), c.CurrentSchema);
    WriteConfigText(QStringLiteral("DatabaseName"), c.DatabaseName);
    WriteConfigBool(QStringLiteral("ShowWelcomeWizard"), c.ShowWelcomeWizard);
    WriteConfigText(QStringLiteral("UserName"), c.UserName);
    WriteConfigBool(QStringLiteral("AutomaticBackup"), c.AutomaticBackup);
    WriteConfigInteger(QStringLiteral("AutomaticBackupFrequency"), c.AutomaticBackupFrequency);
    WriteConfigInteger(QStringLiteral("AutomaticBackupNumFiles"), c.AutomaticBackupNumFiles);
    WriteConfigDateTime(QStringLiteral("AutomaticBackupLast"), c.AutomaticBackupLast);
    WriteConfigBool(QStringLiteral("AutomaticUpdate"), c.AutomaticUpdate);
    WriteConfigInteger(QStringLiteral("AutomaticUpdateFrequency"), c.AutomaticUpdateFrequency);
    WriteConfigDateTime(QStringLiteral("AutomaticUpdateLast"), c.AutomaticUpdateLast);
    WriteConfigDateTime(QStringLiteral("AutoUpdateLastAsked"), c.AutoUpdateLastAsked);
    WriteConfigBool(QStringLiteral("AutomaticOptimize"), c.AutomaticOptimize);
    WriteConfigInteger(QStringLiteral("AutomaticOptimizeFrequency"), c.AutomaticOptimizeFrequency);
    WriteConfigDateTime(QStringLiteral("AutomaticOptimizeLast"), c.AutomaticOptimizeLast);
    WriteConfigFloat(QStringLiteral("DefaultMileageRate"), c.DefaultMileageRate);
    WriteConfigInteger(QStringLiteral("DefaultGameDuration"), c.DefaultGameDuration);
    WriteConfigTime(QStringLiteral("DefaultWeekdayStartTime"), c.DefaultWeekdayStartTime);
    WriteConfigTime(QStringLiteral("DefaultWeekendStartTime"), c.DefaultWeekendStartTime);
    WriteConfigText(QStringLiteral("LocationDefaultState"), c.LocationDefaultState);
    WriteConfigInteger(QStringLiteral("LocationDefaultCountry"), c.LocationDefaultCountry);
    WriteConfigText(QStringLiteral("DistanceUnit"), c.DistanceUnit);
    WriteConfigText(QStringLiteral("ReportFont"), c.ReportFont);
    WriteConfigFloat(QStringLiteral("ReportBodyFontSize"), c.ReportBodyFontSize);
    WriteConfigFloat(QStringLiteral("ReportHeadingFontSize"), c.ReportHeadingFontSize);
    batch.commit();
    WriteLog(QStringLiteral("Finished writing configuration"));
}

QString ReadLastVersion()
{
    // Empty text means that no version has been stored yet or that the stored value is not text.
    return ReadConfigText(QStringLiteral("LastVersion"), QString());
}

bool WriteLastVersion(const QString &version)
{
    return WriteConfigText(QStringLiteral("LastVersion"), version);
}

bool WriteLastRan()
{
    // Writes to the store only; Config().LastRan keeps the moment read earlier, so the previous
    // run's time stays available in this run.
    return WriteConfigDateTime(QStringLiteral("LastRan"), Clock::now());
}

} // namespace zul
