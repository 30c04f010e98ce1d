/*
 * Takes the program from a bare installation to a usable database, then starts the main program as
 * a separate step. The run method checks the files, looks for an update, settles the database
 * name, makes sure that the folder and tables exist, validates the data and brings its structure
 * up to the program's version; a false result means that the start must stop. The steps share the
 * configuration and the global table list, and their order matters: the name has to be settled
 * before any database is opened, and the table list filled before its tables are checked.
 */
#include "start/start_sequence.h"

#include "database/schema_import.h"
#include "database/table_definitions.h"
#include "dbui/message_prompts.h"
#include "foundation/application.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/launcher.h"
#include "foundation/messages.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/maintenance.h"
#include "platform/updagent/updagent_loader.h"

#include <QDir>
#include <QFileInfo>

namespace zul {

namespace {

// Unreadable is kept apart from None because None leads to an offer to restore or to a new
// database, which must not happen to a file that exists but fails to open.
enum class TablesFound { None, Some, Unreadable };

TablesFound findTables()
{
    try {
        dbengine::Database db(AppDataFolder(), Config().DatabaseName);
        // The file is tested before open, so a missing file counts as having no tables and not as
        // an error.
        if (!db.fileExists())
            return TablesFound::None;
        db.open();
        const bool any = !db.tableNames().isEmpty();
        db.close();
        return any ? TablesFound::Some : TablesFound::None;
    } catch (const dbengine::EngineError &error) {
        WriteLog(QStringLiteral("Unable to list the tables: %1").arg(error.message()));
        return TablesFound::Unreadable;
    }
}

} // namespace

// The entries are gathered with a line break before each, so "a" and "b" give a blank line after
// "operation:", then a and b on their own lines. All three parts go into one arg call, so a
// percent sign in a file name is not taken for a placeholder.
QString MissingFilesMessage(const QStringList &missing)
{
    QString list;
    for (const QString &entry : missing)
        list += u'\n' + entry;
    return QStringLiteral("The program was unable to locate all of the files required for "
                          "operation:%1%2%3Please reinstall the application and try again.")
        .arg(QStringLiteral("\n"), list, QStringLiteral("\n\n"));
}

StartSequence::StartSequence(StatusHandler status)
    : m_status(std::move(status))
    , m_prompts(MessageServiceOperationPrompts())
{
}

// The handler may be empty, in which case the steps run without reporting progress.
void StartSequence::status(const QString &text) const
{
    if (m_status)
        m_status(text);
}

bool StartSequence::run()
{
    if (!validateRequiredFiles())
        return false;
    // A false here means that an update is under way, so the start ends before it touches the
    // database.
    if (Config().AutomaticUpdate && !checkForUpdates())
        return false;
    // Has to come before the folder check, which looks for the tables under the configured name.
    resolveDatabaseName();
    if (!validateAppDataFolder())
        return false;
    RemoveAbandonedFiles();

    WriteLog(QStringLiteral("Populating table list from schema"));
    // The result is judged by the list itself: an empty one stops the start.
    PopulateTableList(SchemaFile(), Config().DatabaseName, TableList());
    if (TableList().isEmpty()) {
        WriteLog(QStringLiteral("Unable to build table list"));
        Messages::error(QStringLiteral("Unable to build table list, terminating."));
        return false;
    }
    if (!schemaHasEveryTable())
        return false;
    WriteLog(QStringLiteral("Table count > 0"));
    // A database in use stops the start without an offer to restore; only a failed validation
    // leads to that question.
    switch (ValidateDatabase()) {
    case Validation::Valid:
        break;
    case Validation::InUse:
        return false;
    case Validation::Failed:
        if (!restoreAfterFailedValidation())
            return false;
        break;
    }
    // Backing up and optimising are housekeeping: their failure was told
    // and the official can still work with the data.
    if (Config().AutomaticBackup && !BackupDatabase())
        WriteLog(QStringLiteral("Going on without a new backup"));
    // Runs after the backup, so a new backup holds the tables as they were before optimizing and
    // before the structure update below.
    if (Config().AutomaticOptimize && !OptimizeTables())
        WriteLog(QStringLiteral("Going on without optimizing the tables"));
    if (!updateStructure())
        return false;
    // Reached only when the start may go on, with the database name and update times set by the
    // steps above.
    WriteConfiguration();
    return true;
}

void StartSequence::resolveDatabaseName()
{
    // The database is the schema file's: a configured name that is empty or
    // differs only in letter case names the same database, and must not
    // make the start look for a file that is not there and create another.
    QString schemaName;
    QStringList tables;
    const QString configured = Config().DatabaseName;
    // Nothing changes when the schema cannot be read, has no name or already matches exactly. The
    // tables list is only a scratch result here; the global list is left alone.
    if (!PopulateTableList(SchemaFile(), schemaName, tables) || schemaName.isEmpty() || configured == schemaName)
        return;
    // With schema name "Data", the configured names "", "  " and "DATA" all become "Data", while
    // "Other" is kept as a different database.
    if (configured.trimmed().isEmpty() || configured.compare(schemaName, Qt::CaseInsensitive) == 0) {
        WriteLog(QStringLiteral("Database name \"%1\" read as \"%2\"").arg(configured, schemaName));
        Config().DatabaseName = schemaName;
    }
}

// Looks for each table the program defines in the list read from the schema. Extra tables in the
// schema are accepted, and names are compared with their letter case. TableList must be filled
// before the call.
bool StartSequence::schemaHasEveryTable() const
{
    QStringList missing;
    for (const QString &table : TableDefinitionNames()) {
        if (!TableList().contains(table))
            missing << table;
    }
    if (missing.isEmpty())
        return true;
    WriteLog(QStringLiteral("The schema file lacks the tables %1").arg(missing.join(QStringLiteral(", "))));
    Messages::error(QStringLiteral("The schema file %1 is damaged: it does not define the %2 table(s). Please "
                                   "reinstall the application and try again.")
                        .arg(QDir::toNativeSeparators(SchemaFile()), missing.join(QStringLiteral(", "))));
    return false;
}

// Goes through the whole list before it reports, so that one message names all missing files. A
// folder with the right name does not count as a file.
bool StartSequence::validateRequiredFiles()
{
    status(QStringLiteral("Validating required files"));
    WriteLog(QStringLiteral("Entering ValidateRequiredFiles"));
    QStringList missing;
    for (const QString &entry : RequiredFiles()) {
        if (!QFileInfo(ProgramFolder() + entry).isFile()) {
            WriteLog(QStringLiteral("Missing required file %1").arg(entry));
            missing << entry;
        }
    }
    if (!missing.isEmpty())
        Messages::error(MissingFilesMessage(missing));
    WriteLog(QStringLiteral("Finished ValidateRequiredFiles"));
    return missing.isEmpty();
}

// Returns whether the start may go on. It is false only when an update is running; a check that is
// not due, was already made today or failed does not stop the start.
bool StartSequence::checkForUpdates()
{
    WriteLog(QStringLiteral("Entering CheckForUpdates Module"));
    bool goOn = true;
    ConfigValues &config = Config();
    if (!IsOperationDue(config.AutomaticUpdateFrequency, config.AutomaticUpdateLast)) {
        // A last-asked date of today or later counts as asked, which limits the question to once a
        // day even when the check is still due.
        WriteLog(QStringLiteral("It is not time to check for updates"));
    } else if (config.AutoUpdateLastAsked.date() >= Clock::today()) {
        WriteLog(QStringLiteral("Already asked for updates today"));
    } else {
        // Set before the check runs, so that a failed check is not repeated today either.
        config.AutoUpdateLastAsked = Clock::now();
        status(QStringLiteral("Checking for most recent update"));
        WriteLog(QStringLiteral("Launching Update Module"));
        bool completed = false;
        const bool updating = RunUpdateCheck(QStringLiteral("Whistlebook"), VersionListAddress(),
                                             QStringLiteral("ZUL"), ProgramVersion(), completed);
        // A check that neither completed nor started an update leaves this time as it was, so its
        // due date does not move.
        if (updating || completed)
            config.AutomaticUpdateLast = Clock::now();
        goOn = !updating;
    }
    WriteLog(QStringLiteral("Leaving CheckForUpdates Module"));
    return goOn;
}

bool StartSequence::validateAppDataFolder()
{
    status(QStringLiteral("Validating application data folder"));
    WriteLog(QStringLiteral("Entering ValidateAppDataFolder"));
    const QString folder = AppDataFolder();
    if (folder.isEmpty()) {
        WriteLog(QStringLiteral("Value for AppDataFolder is blank, terminating"));
        Messages::error(QStringLiteral("Unable to determine location of the Application Data Folder"));
        return false;
    }

    if (!QFileInfo(folder).isDir()) {
        WriteLog(QStringLiteral("App data folder does not exist, creating folder"));
        if (!QDir().mkpath(folder)) {
            WriteLog(QStringLiteral("Unable to create folder"));
            return false;
        }
        WriteLog(QStringLiteral("Successfully created folder"));
        // A folder made just now holds no database, so one is created without looking for tables.
        if (!createDatabase())
            return false;
        WriteLog(QStringLiteral("Finished ValidateAppDataFolder"));
        return true;
    }

    WriteLog(QStringLiteral("App data folder exists, checking for database lock file"));
    const QString lockFile = dbengine::EngineLockFilePath(folder);
    WriteLog(QStringLiteral("Database Lock File: ") + lockFile);
    // This comes before findTables, which opens the database. If the file cannot be deleted, that
    // is only logged and the start goes on.
    if (QFileInfo::exists(lockFile)) {
        WriteLog(QStringLiteral("Deleting database lock file"));
        WriteLog(dbengine::DeleteEngineLockFile(folder)
                     ? QStringLiteral("Successfully deleted database lock file")
                     : QStringLiteral("WARNING: Unable to delete database lock file"));
    }

    WriteLog(QStringLiteral("Checking to see if any tables exist"));
    // A database file that cannot be read is never replaced here: the table
    // validation reports it and offers to restore a backup.
    if (findTables() == TablesFound::None) {
        WriteLog(QStringLiteral("No tables exist"));
        // Declined also stands for having no backups, so both cases end in a new, empty database.
        // Failed stops the start and creates nothing.
        switch (offerNewestBackup()) {
        case Offer::Restored:
            break;
        case Offer::Failed:
            return false;
        case Offer::Declined:
            if (!createDatabase())
                return false;
            break;
        }
    }
    WriteLog(QStringLiteral("Finished ValidateAppDataFolder"));
    return true;
}

// Used for a new folder and for one without tables; the name must already be settled by
// resolveDatabaseName. False after the error has been shown.
bool StartSequence::createDatabase()
{
    status(QStringLiteral("Creating database tables"));
    if (CreateDatabaseFromSchema(AppDataFolder(), SchemaFile(), Config().DatabaseName)) {
        WriteLog(QStringLiteral("Database created"));
        return true;
    }
    WriteLog(QStringLiteral("Unable to create database from Schema"));
    Messages::error(QStringLiteral("Unable to create database tables."));
    return false;
}

StartSequence::Offer StartSequence::offerNewestBackup()
{
    // Backups beside a database without tables: the file went missing or
    // was emptied. An empty database would push the good backups out.
    if (!HasBackupFiles())
        return Offer::Declined;
    // Backups may exist without number 0; the question is then asked without a file name.
    const QString newest = QFileInfo::exists(BackupFileName(0)) ? BackupFileName(0) : QString();
    const QString question =
        QStringLiteral("The %1 database in %2 has no tables, but there are backups of it. Do you wish to restore "
                       "the database from the newest backup%3?")
            .arg(Config().DatabaseName, QDir::toNativeSeparators(AppDataFolder()),
                 newest.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QFileInfo(newest).fileName()));
    if (!Messages::confirm(question)) {
        WriteLog(QStringLiteral("Restore declined, creating an empty database"));
        return Offer::Declined;
    }
    // The run method fills the table list only after this step, so it is filled and checked here
    // before the restore. The name goes to a local, which leaves the configured one untouched.
    QString schemaName;
    if (!PopulateTableList(SchemaFile(), schemaName, TableList()) || !schemaHasEveryTable())
        return Offer::Failed;
    if (RestoreDatabase()) {
        WriteLog(QStringLiteral("Database successfully restored"));
        return Offer::Restored;
    }
    WriteLog(QStringLiteral("Unable to restore from backup"));
    Messages::error(QStringLiteral("Unable to restore from backup, terminating."));
    return Offer::Failed;
}

// The question defaults to no, and refusing ends the start, since the tables cannot be used as
// they are. True only when the restore succeeded.
bool StartSequence::restoreAfterFailedValidation()
{
    WriteLog(QStringLiteral("Table validation failure"));
    if (!Messages::confirmDefaultNo(QStringLiteral(
            "Unable to validate database tables. Do you wish to restore the database from backup?"))) {
        WriteLog(QStringLiteral("Restore cancelled"));
        Messages::error(QStringLiteral("Restore cancelled, terminating."));
        return false;
    }
    if (RestoreDatabase()) {
        WriteLog(QStringLiteral("Database successfully restored"));
        return true;
    }
    WriteLog(QStringLiteral("Unable to restore from backup"));
    Messages::error(QStringLiteral("Unable to restore from backup, terminating."));
    return false;
}

bool StartSequence::updateStructure()
{
    const QString version = ProgramVersion();
    // Compares for equality only, so an older program version also leads to UpdateDatabase, not
    // just a newer one.
    if (ReadLastVersion() == version)
        return true;
    if (!UpdateDatabase()) {
        Messages::error(QStringLiteral(
            "Unable to update database structure, terminating. Please contact Quillmoor Support."));
        return false;
    }
    // Written only after the update succeeded; after a failure the stored version still differs
    // and the next start tries again.
    WriteLastVersion(version);
    return true;
}

// Not called by run, so the caller decides when the main program starts.
void StartSequence::launchMainProgram()
{
    SpawnFile(ProgramFolder() + PlatformFileName(QStringLiteral("zul_main.exe")), mainProgramParameters());
}

QString StartSequence::mainProgramParameters()
{
    QString parameters = MakeStartToken();
    // The leading space separates the switch from the token, which comes first: token T gives "T
    // /AltData".
    if (AltDataMode())
        parameters += QStringLiteral(" /AltData");
    return parameters;
}

} // namespace zul
