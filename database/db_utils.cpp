/*
 * Runs the scheduled upkeep of the program's database: numbered backups, restore, validation with
 * repair, optimizing and schema upgrades. Operations reach the database through Connection, which
 * shares one open database through a static pointer, so a table check nested in a whole validation
 * works on the connection already open. A damaged table leads from ValidateTable through
 * offerRepair to RestoreDatabase, which closes that shared database while RestoreBackupFile works
 * on the file. Engine errors are mostly turned into a log line or a prompt and a bool, while
 * RestoreBackupFile and DefinitionsOf let them through to the caller. Backup and optimize dates,
 * and the schema number, are stored only after success, so failed work is due again next time.
 */
#include "database/db_utils.h"

#include "database/database_files.h"
#include "database/operation_prompts.h"
#include "database/schema_import.h"
#include "database/table_definitions.h"
#include "database/table_check_ahead.h"
#include "database/table_names.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/file_safety.h"
#include "platform/dbengine/maintenance.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace zul {

namespace {

// The database connection of the running operation. An operation that
// finds one open (validation restoring a backup) works on it; otherwise it
// connects and disconnects itself.
class Connection
{
public:
    // Borrows the open database when there is one, leaving m_owned empty; otherwise opens its own.
    // The shared pointer is set only after open() has returned, so a failing open raises its error
    // and leaves no pointer to a database that never opened.
    Connection()
    {
        if (current())
            return;
        m_owned = std::make_unique<dbengine::Database>(AppDataFolder(), Config().DatabaseName);
        m_owned->open();
        current() = m_owned.get();
    }

    // For a borrower this does nothing, so a nested operation that ends leaves the outer
    // operation's database open.
    ~Connection() { disconnect(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Valid only while a database is open: after disconnect() by the owner the shared pointer is
    // null. A borrower must therefore not outlive the connection it borrows from.
    dbengine::Database &database() const { return *current(); }
    // The database that a running operation has open, if any.
    static dbengine::Database *activeDatabase() { return current(); }

    // Closes the database now when this connection opened it.
    void disconnect()
    {
        if (!m_owned)
            return;
        // Cleared before closing, so that nobody can pick up a database that is being closed or
        // has been destroyed.
        current() = nullptr;
        m_owned->close();
        m_owned.reset();
    }

private:
    // Gives a reference to the static pointer, so that assigning to the result changes the one
    // slot shared by all connections. It is a plain pointer without a lock, so these operations
    // belong on one thread.
    static dbengine::Database *&current()
    {
        static dbengine::Database *open = nullptr;
        return open;
    }

    std::unique_ptr<dbengine::Database> m_owned;
};

QString fileNameOnly(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Moves a backup file one number up; false (with its message) on failure.
bool renameBackup(const QString &from, const QString &to)
{
    WriteLog(QStringLiteral("Renaming %1 to %2").arg(fileNameOnly(from), fileNameOnly(to)));
    // QFile::rename does not overwrite: it fails when the target exists. The caller has to free
    // the higher number first.
    if (!QFile::rename(from, to)) {
        prompt::error(QStringLiteral("Unable to rename %1 ").arg(fileNameOnly(from)));
        return false;
    }
    WriteLog(QStringLiteral("Successfully renamed %1 ").arg(fileNameOnly(from)));
    return true;
}

// A message followed by the engine's reason, a blank line between them.
QString withReason(const QString &text, const QString &reason)
{
    // Without a reason the text stays as it is, with no blank lines trailing in the prompt.
    return reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason;
}

// The tables of the scheduled backup: those of the table list, and the
// links of imported games when the database has them, so that a restore
// from the backup still knows which game came from which event.
QStringList ScheduledBackupTables(const dbengine::Database &db)
{
    // A copy of the shared list, so adding the links table here does not add it to the tables that
    // validation and optimizing go through. The contains() check keeps the table from being named
    // twice.
    QStringList tables = TableList();
    if (!tables.contains(tables::ImportLinks) && db.tableExists(tables::ImportLinks))
        tables << tables::ImportLinks;
    return tables;
}

// Set when validation meets a database that another program holds.
bool &databaseInUse()
{
    // Carries the "in use" finding past ValidateTable's bool result, which cannot tell it from a
    // damaged table. ValidateDatabase clears it at the start and reads it at the end.
    static bool inUse = false;
    return inUse;
}

// Gives a report only for a repair that succeeded. An engine error and a report with repaired
// false both come back as nothing, so the caller has a single failure case to handle; the error's
// reason goes to the log.
std::optional<dbengine::RepairReport> repairTable(dbengine::Database &db, const QString &tableName)
{
    try {
        const dbengine::RepairReport report = dbengine::RepairTable(db, tableName);
        if (report.repaired)
            return report;
    } catch (const dbengine::EngineError &error) {
        WriteLog(error.message());
    }
    return std::nullopt;
}

// After a repair that rebuilt the file: says what was lost and where the
// damaged file is, and offers the newest backup instead. False when a
// wanted restore failed.
bool reportRebuild(const QString &tableName, const dbengine::RepairReport &report)
{
    const QString kept = QDir::toNativeSeparators(report.damagedCopy);
    WriteLog(QStringLiteral("%1: %2 records kept, %3 lost; damaged file kept as %4")
                 .arg(tableName)
                 .arg(report.rowsKept)
                 .arg(report.rowsLost)
                 .arg(kept));
    // With no records lost there is nothing for the user to decide, so the place of the damaged
    // copy is only logged.
    if (report.rowsLost == 0)
        return true;
    const QString lost = QStringLiteral("The %1 table was repaired, but %2 of its records could not be read and "
                                        "are lost. The damaged database file was kept as %3.")
                             .arg(tableName)
                             .arg(report.rowsLost)
                             .arg(kept);
    // With no backup to offer, the loss is only announced; the repaired table stays in use and
    // validation may go on.
    if (!HasBackupFiles()) {
        prompt::warning(lost);
        return true;
    }
    // The default answer is No, because a restore replaces the repaired data with older data.
    // Declining keeps the repaired table and counts as success.
    if (!prompt::confirmDefaultNo(lost + QStringLiteral("\n\nDo you want to restore the newest backup instead?")))
        return true;
    if (!RestoreDatabase()) {
        prompt::error(QStringLiteral("Unable to restore database."));
        return false;
    }
    WriteLog(QStringLiteral("Database successfully restored"));
    return true;
}

// A damaged table: offers to repair it and, when that fails, to restore a
// backup. Sets repaired; returns false when a wanted restore failed.
bool offerRepair(dbengine::Database &db, const QString &tableName, bool &repaired)
{
    // The result and `repaired` answer different questions. True with repaired false means that no
    // wanted restore failed, not that the table is usable; for example, a user who declines the
    // repair gives exactly that, and ValidateTable then reports the table as not valid.
    WriteLog(QStringLiteral("%1 is corrupt").arg(tableName));
    repaired = false;
    if (!prompt::confirm(QStringLiteral("The program's %1 table seems to be corrupted, would you like to "
                                          "try to repair the table?")
                               .arg(tableName)))
        return true;
    if (const auto report = repairTable(db, tableName)) {
        WriteLog(QStringLiteral("%1 has been successfully repaired").arg(tableName));
        // Set before reportRebuild runs, so it is true even when the restore offered there fails.
        // The caller must look at the returned value first.
        repaired = true;
        return !report->fileRebuilt || reportRebuild(tableName, *report);
    }
    WriteLog(QStringLiteral("Unable to repair %1").arg(tableName));
    if (!prompt::confirmDefaultNo(
            QStringLiteral("Unable to repair table, would you like to restore a previous database backup file?")))
        return true;
    if (!RestoreDatabase()) {
        prompt::error(QStringLiteral("Unable to restore database."));
        return false;
    }
    WriteLog(QStringLiteral("Database successfully restored"));
    return true;
}

} // namespace

// Counts from the time of day of the last run, not from midnight: with 7 days and a last run on 1
// March at 10:00, the operation is due from 8 March at 10:00, that moment included. A frequency of
// 0 makes it due as soon as the last run is not in the future.
bool IsOperationDue(int frequencyDays, const QDateTime &last)
{
    WriteLog(QStringLiteral("Operation last performed %1").arg(DisplayFormats::dateTimeToText(last)));
    WriteLog(QStringLiteral("Operation performed every %1 days").arg(frequencyDays));
    const QDateTime due = last.addDays(frequencyDays);
    WriteLog(QStringLiteral("Operation due %1").arg(DisplayFormats::dateTimeToText(due)));
    return Clock::now() >= due;
}

// Pads the number to two digits: 0 gives "zul_backup00.bkp", 12 gives "zul_backup12.bkp". Number 0
// is the newest backup and higher numbers are older. The folder and the name are joined directly,
// so the folder has to end with a separator.
QString BackupFileName(int n)
{
    return AppDataFolder() + QStringLiteral("zul_backup") + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))
           + QStringLiteral(".bkp");
}

// Moves the numbered backups up to free the place of the newest one. With 3 files to keep, 03 is
// deleted, 02 becomes 03, 01 becomes 02, and newFile (00 when called from BackupDatabase) becomes
// 01. Once the new 00 is written, the folder holds up to four files. Missing numbers are passed
// over; the first failing step ends the move.
bool CleanupBackupFiles(const QString &newFile)
{
    prompt::status(QStringLiteral("Ordering backup files"));
    WriteLog(QStringLiteral("Entering CleanupBackupFiles"));
    const int kept = Config().AutomaticBackupNumFiles;
    if (kept > 0) {
        const QString oldest = BackupFileName(kept);
        WriteLog(QStringLiteral("Checking for backup file %1").arg(oldest));
        if (!QFileInfo::exists(oldest)) {
            WriteLog(QStringLiteral("File does not exist"));
        } else {
            WriteLog(QStringLiteral("Deleting %1").arg(oldest));
            if (!QFile::remove(oldest)) {
                prompt::error(QStringLiteral("Unable to delete %1").arg(oldest));
                return false;
            }
            WriteLog(QStringLiteral("Deleted %1").arg(oldest));
        }
        // Runs from the highest number down, so that each target has just been moved or deleted.
        // Going upwards, 01 could not be renamed while 02 still exists.
        for (int n = kept - 1; n >= 1; --n) {
            if (QFileInfo::exists(BackupFileName(n)) && !renameBackup(BackupFileName(n), BackupFileName(n + 1)))
                return false;
        }
    }
    if (QFileInfo::exists(newFile) && !renameBackup(newFile, BackupFileName(1)))
        return false;
    WriteLog(QStringLiteral("Leaving CleanupBackupFiles"));
    return true;
}

QString NewBackupFileName()
{
    // The ending is not ".bkp", so HasBackupFiles does not count a half-written backup as one to
    // restore. RemoveAbandonedFiles looks for this same name.
    return AppDataFolder() + QStringLiteral("zul_backup_new.tmp");
}

bool HasBackupFiles()
{
    // Any ".bkp" file counts, whatever its name, so true does not promise that number 00 exists;
    // RestoreDatabase checks for that itself.
    return !QDir(AppDataFolder())
                .entryList({QStringLiteral("*.bkp")}, QDir::Files | QDir::Hidden)
                .isEmpty();
}

bool BackupDatabase()
{
    prompt::status(QStringLiteral("Checking scheduled database backup"));
    WriteLog(QStringLiteral("Entering BackupDatabase"));
    const auto finish = [](bool result) {
        WriteLog(QStringLiteral("Finished BackupDatabase"));
        return result;
    };
    if (TableList().isEmpty()) {
        prompt::error(QStringLiteral("Unable to backup database, no tables defined"));
        return finish(false);
    }
    // Not being due is a success: the caller gets true although no backup was written.
    if (!IsOperationDue(Config().AutomaticBackupFrequency, Config().AutomaticBackupLast)) {
        WriteLog(QStringLiteral("Skipping backup"));
        return finish(true);
    }

    // The new backup is written, synced and read back under a name of its
    // own first: the older backups move up only once it is complete, so a
    // failing backup never costs one of them.
    WriteLog(QStringLiteral("Starting backup"));
    const QString fresh = NewBackupFileName();
    const QString description =
        QStringLiteral("ZUL Backup %1").arg(DisplayFormats::localeDateTimeToText(Clock::now()));
    std::optional<QString> failure;
    try {
        // Opened inside the try block, so a database that cannot be opened is reported in the same
        // way as a backup that cannot be written. The connection is released at the end of the
        // block, before the backup files are moved.
        Connection connection;
        dbengine::BackupTables(connection.database(), fresh, ScheduledBackupTables(connection.database()),
                               description, 6);
    } catch (const dbengine::EngineError &error) {
        failure = error.message();
    }
    // Up to here the numbered backups have not been touched, so removing the new file leaves the
    // folder as it was before the attempt.
    if (failure) {
        QFile::remove(fresh);
        prompt::warning(withReason(QStringLiteral("Unable to complete database backup"), *failure));
        WriteLog(QStringLiteral("Backup failed"));
        return false;
    }
    // Passes number 00, the present newest backup, so that it moves to 01 and the complete new
    // file can take its place.
    if (!CleanupBackupFiles(BackupFileName(0))) {
        QFile::remove(fresh);
        WriteLog(QStringLiteral("Backup failed"));
        return finish(false);
    }
    try {
        dbengine::ReplaceFile(fresh, BackupFileName(0));
    } catch (const dbengine::EngineError &error) {
        prompt::warning(withReason(QStringLiteral("Unable to complete database backup"), error.message()));
        WriteLog(QStringLiteral("Backup failed"));
        return false;
    }
    prompt::status(QStringLiteral("Database backup completed"));
    WriteLog(QStringLiteral("Successfully backed-up database"));
    // Set only once the new backup has its final name. After an earlier failure the old date
    // stands, and the next call tries again.
    Config().AutomaticBackupLast = Clock::now();
    return finish(true);
}

// Keeps the order of the names given. The first unknown name raises an error instead of being
// skipped, so a restore stops before it touches the database rather than leaving a table out.
QList<dbengine::TableDef> DefinitionsOf(const QStringList &tables)
{
    QList<dbengine::TableDef> definitions;
    for (const QString &table : tables) {
        const auto definition = TableDefinition(table);
        if (!definition)
            throw dbengine::EngineError(dbengine::ErrorCode::TableNotFound,
                                        QStringLiteral("%1 is not a table of the database").arg(table));
        definitions << *definition;
    }
    return definitions;
}

namespace {

// The tables to restore: the import links exactly when the backup holds
// them, whichever tables the caller names. A backup made before the first
// import has none, and the links then kept point at games the restore may
// take away (a link to a game that no longer exists counts as none).
QStringList TablesToRestore(const QString &backupFile, const QStringList &tables)
{
    QStringList held = tables;
    // Removed first and added back only when the backup holds it, so the table appears at most
    // once. For a backup without links, a list that names them loses them, and the links in the
    // database are left alone.
    held.removeAll(tables::ImportLinks);
    if (dbengine::ReadBackupInfo(backupFile).tableNames().contains(tables::ImportLinks))
        held << tables::ImportLinks;
    return held;
}

} // namespace

// Tries to restore into the existing file and returns an empty text when that works. If the file
// is unreadable, fills a new database beside it, keeps a copy of the damaged file and puts the new
// one in its place, returning the copy's path. Other errors go to the caller. The second attempt
// starts from the beginning, so `progress` may be called through a whole run twice.
QString RestoreBackupFile(const QString &folder, const QString &databaseName, const QString &backupFile,
                          const QStringList &tables, const std::function<bool(int)> &progress)
{
    // Stands before the try block, so an error in reading the backup or finding a definition goes
    // straight to the caller and is not taken for an unreadable database.
    const QList<dbengine::TableDef> definitions = DefinitionsOf(TablesToRestore(backupFile, tables));
    try {
        dbengine::Database db(folder, databaseName);
        db.open();
        dbengine::RestoreTables(db, backupFile, definitions, progress);
        return {};
    } catch (const dbengine::EngineError &error) {
        // A file that is no database, or whose damaged pages stand in the
        // way, is restored beside itself instead.
        if (!IsUnreadableDatabase(error))
            throw;
        WriteLog(error.message());
    }
    // The unreadable file stays untouched until a new one holds the backup.
    const QString file = dbengine::Database::filePathFor(folder, databaseName);
    const QString freshName = databaseName + QStringLiteral(".restoring");
    const QString freshFile = dbengine::Database::filePathFor(folder, freshName);
    // A file left here by an interrupted restore would otherwise be opened as the new database,
    // with its old content.
    QFile::remove(freshFile);
    try {
        {
            // The inner block destroys the new database object before its file is synced and
            // moved; Windows, for one, does not normally let an open file be replaced.
            dbengine::Database fresh(folder, freshName);
            fresh.open();
            dbengine::RestoreTables(fresh, backupFile, definitions, progress);
        }
        dbengine::SyncFile(freshFile);
        // The order matters: the new file is complete and synced before the old one is touched,
        // and the damaged file is copied before its companions go. The companions belong to the
        // old content and must not lie beside the new file, where SQLite would take a leftover
        // journal or WAL with a matching name for its own.
        const QString kept = dbengine::KeepDatabaseFileCopy(file);
        for (const QString &companion : dbengine::CompanionFiles(file))
            QFile::remove(companion);
        dbengine::ReplaceFile(freshFile, file);
        WriteLog(KeptFileMessage(kept));
        return kept;
    } catch (const dbengine::EngineError &) {
        // Drops the new file whatever step failed, then passes the engine's error on for the
        // caller to show.
        QFile::remove(freshFile);
        throw;
    }
}

// Returns false in three cases: no backup files, a cancelled choice and a failed restore. The
// callers in this file treat them alike.
bool RestoreDatabase()
{
    prompt::status(QStringLiteral("Restoring database files"));
    WriteLog(QStringLiteral("Entering RestoreDatabase"));
    if (!HasBackupFiles()) {
        prompt::warning(QStringLiteral(
            "There are no backup files in the application data folder, nothing to restore."));
        return false;
    }
    const QString newest = BackupFileName(0);
    // Number 00 is suggested only when it exists; otherwise the user chooses with no file
    // suggested.
    const auto chosen = prompt::chooseBackupFile(QFileInfo::exists(newest) ? newest : QString());
    if (!chosen) {
        WriteLog(QStringLiteral("Restore cancelled by user"));
        WriteLog(QStringLiteral("Finished RestoreDatabase"));
        return false;
    }

    WriteLog(QStringLiteral("Starting database restore"));
    prompt::Busy busy;
    std::optional<QString> failure;
    QString kept;
    try {
        // The file may have to be replaced: a validation that offers the
        // restore lets go of it meanwhile.
        dbengine::Database *open = Connection::activeDatabase();
        // Closes the shared object without destroying it, so the references held by the running
        // validation still point to the same object when it is opened again.
        if (open)
            open->close();
        kept = RestoreBackupFile(AppDataFolder(), Config().DatabaseName, *chosen, TableList());
        if (open)
            open->open();
    } catch (const dbengine::EngineError &error) {
        failure = error.message();
    }
    const bool restored = !failure;
    // Ended by hand before the messages below, so that the busy state does not last while a prompt
    // waits for the user.
    busy.end();
    if (restored) {
        WriteLog(QStringLiteral("Database restore completed"));
        prompt::status(QStringLiteral("Database restore completed"));
        if (!kept.isEmpty())
            prompt::information(KeptFileMessage(kept));
    } else {
        prompt::error(withReason(QStringLiteral("Unable to restore database."), *failure));
    }
    WriteLog(QStringLiteral("Finished RestoreDatabase"));
    return restored;
}

bool ValidateTables()
{
    // Folds "in use" and "failed" into false; a caller that must tell them apart uses
    // ValidateDatabase.
    return ValidateDatabase() == Validation::Valid;
}

Validation ValidateDatabase()
{
    prompt::status(QStringLiteral("Validating Database Tables"));
    WriteLog(QStringLiteral("Entering ValidateTables"));
    databaseInUse() = false;
    bool valid = true;
    try {
        // Held for the whole loop, so the Connection in each ValidateTable call borrows it and the
        // file is not opened anew for each table. It also lets RestoreDatabase find the open
        // database.
        Connection connection;
        for (const QString &table : std::as_const(TableList())) {
            if (!ValidateTable(table)) {
                valid = false;
                break;
            }
        }
    } catch (const dbengine::EngineError &error) {
        // Reached when the database cannot be opened here, since ValidateTable handles engine
        // errors of its own. A busy database only sets the flag, so that the user gets one message
        // below, whichever place noticed it.
        if (IsDatabaseBusy(error))
            databaseInUse() = true;
        else
            prompt::error(OpenFailureMessage(Config().DatabaseName, AppDataFolder(), error));
        valid = false;
    }
    if (databaseInUse()) {
        // Another program holds the file: nothing is wrong with it, and
        // nothing may be restored over it.
        WriteLog(QStringLiteral("The database is in use by another program"));
        prompt::error(QStringLiteral("The %1 database (%2) is in use by another program. Close that program "
                                       "and try again.")
                            .arg(Config().DatabaseName,
                                 QDir::toNativeSeparators(
                                     dbengine::Database::filePathFor(AppDataFolder(), Config().DatabaseName))));
    }
    WriteLog(QStringLiteral("Finished ValidateTables"));
    if (databaseInUse())
        return Validation::InUse;
    return valid ? Validation::Valid : Validation::Failed;
}

bool ValidateTable(const QString &tableName)
{
    WriteLog(QStringLiteral("Entering ValidateTable"));
    WriteLog(QStringLiteral("Validating %1 table").arg(tableName));
    bool result = false;
    try {
        Connection connection;
        dbengine::Database &db = connection.database();
        if (!db.tableExists(tableName)) {
            // A missing table is no damage: it is created from the schema file, and the success of
            // that decides the result.
            result = CreateTableFromSchema(Config().DatabaseName, AppDataFolder(), SchemaFile(), tableName);
        } else {
            WriteLog(QStringLiteral("%1 exists").arg(tableName));
            // The check made while the start waited, when it stands for the
            // file as it is now; otherwise the table is checked now.
            const std::optional<bool> checkedAhead = CheckedAheadVerdict(db.filePath(), tableName);
            // Tells "no verdict" from "found bad": an earlier verdict of false goes to the repair
            // offer without a second check, and only a missing verdict leads to a check now.
            if (checkedAhead ? *checkedAhead : CheckTableForStart(db, tableName)) {
                WriteLog(QStringLiteral("%1 validated").arg(tableName));
                result = true;
            } else if (!offerRepair(db, tableName, result)) {
                // Returns false outright, because `result` can be true here: the repair succeeded
                // but the restore chosen after it failed.
                return false;
            }
        }
    } catch (const dbengine::EngineError &error) {
        if (IsDatabaseBusy(error)) {
            WriteLog(error.message());
            // Only logged and flagged, with no prompt: ValidateDatabase shows the message, and no
            // repair or restore is offered for a file that is merely held by another program.
            databaseInUse() = true;
        } else {
            prompt::error(withReason(QStringLiteral("Unable to validate the %1 table.").arg(tableName),
                                       error.message()));
        }
        result = false;
    }
    WriteLog(QStringLiteral("Finished ValidateTable"));
    return result;
}

bool OptimizeTables()
{
    WriteLog(QStringLiteral("Entering OptimizeTables"));
    if (TableList().isEmpty()) {
        prompt::error(QStringLiteral("Unable to optimize tables, no tables defined"));
        return false;
    }
    // As with the backup, an operation that is not due counts as success.
    if (!IsOperationDue(Config().AutomaticOptimizeFrequency, Config().AutomaticOptimizeLast)) {
        WriteLog(QStringLiteral("Skipping optimize"));
    } else {
        prompt::status(QStringLiteral("Optimizing Database Tables"));
        for (const QString &table : std::as_const(TableList())) {
            try {
                // Opened for each table in turn, and closed after it unless an outer operation
                // already has the database open.
                Connection connection;
                WriteLog(QStringLiteral("Connecting to %1").arg(table));
                WriteLog(QStringLiteral("Optimizing %1").arg(table));
                dbengine::OptimizeTable(connection.database(), table);
                WriteLog(QStringLiteral("Optimized %1").arg(table));
            } catch (const dbengine::EngineError &error) {
                prompt::error(withReason(QStringLiteral("Unable to optimize %1").arg(table), error.message()));
                // The first failure ends the run before the date is stored, so the next run starts
                // over with the whole list, including tables already optimized.
                return false;
            }
        }
        Config().AutomaticOptimizeLast = Clock::now();
    }
    WriteLog(QStringLiteral("Finished OptimizeTables"));
    return true;
}

void RemoveAbandonedFiles()
{
    // Must run while no backup, restore or repair is under way, because the patterns below match
    // the working files of running operations too.
    QStringList removed = dbengine::RemoveAbandonedWorkFolders();
    // Files written beside their final name until complete; the program
    // that wrote them was killed (only one start or utility runs at a time).
    const QDir data(AppDataFolder());
    // The names have to keep in step with the code that writes the files: the first is the
    // unfinished backup of BackupDatabase, and "*.restoring.db*" matches the new database of
    // RestoreBackupFile together with files that add to its name.
    const QStringList patterns{QFileInfo(NewBackupFileName()).fileName(), QStringLiteral("*.bkp.partial"),
                               QStringLiteral("*.tmp.partial"), QStringLiteral("*.db.rebuild*"),
                               QStringLiteral("*.restoring.db*")};
    for (const QString &name : data.entryList(patterns, QDir::Files | QDir::Hidden)) {
        // A file that cannot be removed is passed over without a message and matched again at the
        // next call.
        if (QFile::remove(data.filePath(name)))
            removed << data.filePath(name);
    }
    for (const QString &path : std::as_const(removed))
        WriteLog(QStringLiteral("Removed %1, left by an operation that did not finish").arg(path));
}

bool UpdateDatabase()
{
    WriteLog(QStringLiteral("Entering UpdateDatabase"));
    WriteLog(QStringLiteral("Current Schema: %1").arg(Config().CurrentSchema));
    const int fileVersion = GetSchemaVersion(SchemaFile());
    WriteLog(QStringLiteral("Schema File Version: %1").arg(fileVersion));
    bool result = true;
    // One step serves every older version: with a stored schema of 3 and a file version of 5, the
    // index is updated once and 5 is stored. An equal or higher stored version changes nothing and
    // gives true.
    if (Config().CurrentSchema < fileVersion) {
        prompt::status(QStringLiteral("Upgrading Database structure"));
        result = UpdateExpenseIndex();
        // Stored only after the update worked; after a failure the old number stands and the next
        // call tries again.
        if (result)
            Config().CurrentSchema = fileVersion;
    }
    WriteLog(QStringLiteral("Finished UpdateDatabase"));
    return result;
}

bool UpdateExpenseIndex()
{
    WriteLog(QStringLiteral("Entering UpdateExpenseIndex"));
    const QString table = tables::Expenses;
    const QString indexName = fields::GameKey;
    // The order counts: with the game first, the expenses of one game lie together in the index,
    // sorted by year, then date, then key.
    const QStringList indexFields{fields::GameKey, QStringLiteral("ExpYear"), QStringLiteral("ExpDate"),
                                  QStringLiteral("Key")};
    bool result = false;
    try {
        Connection connection;
        dbengine::Database &db = connection.database();
        // Starts from the table's present indexes, because alterIndexes is given the whole list;
        // the others are handed back unchanged.
        QList<dbengine::IndexDef> indexes = db.tableDef(table).indexes;
        const auto existing = std::find_if(indexes.begin(), indexes.end(), [&](const dbengine::IndexDef &index) {
            return index.name.compare(indexName, Qt::CaseInsensitive) == 0;
        });
        // Either adds the index or replaces the fields of the one with that name in any letter
        // case. A repeated run therefore ends with the same single index, not a duplicate.
        if (existing == indexes.end()) {
            WriteLog(QStringLiteral("Adding index to table"));
            dbengine::IndexDef index;
            index.name = indexName;
            index.fields = indexFields;
            indexes << index;
        } else {
            WriteLog(QStringLiteral("Updating Index definition"));
            existing->fields = indexFields;
        }
        db.alterIndexes(table, indexes);
        result = true;
    } catch (const dbengine::EngineError &error) {
        // Only logged, with no prompt; the false result keeps UpdateDatabase from storing the new
        // schema number.
        WriteLog(QStringLiteral("Error altering table: %1").arg(error.message()));
    }
    WriteLog(QStringLiteral("Leaving UpdateExpenseIndex"));
    return result;
}

} // namespace zul
