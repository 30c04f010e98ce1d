#pragma once

// Operations on a database file as a whole, below the cursors: verify and
// repair a table, rewrite the file compactly, back up a list of tables into
// one backup file and restore them from it, and the engine's lock file.
//
// Every operation raises an EngineError naming the file when it fails and
// leaves the database as it was; a cancelled backup or restore returns
// Completion::Cancelled and changes nothing either. Tables are addressed by
// name, letter case ignored; the operations expect no cursor to be open on
// the tables they work on.
//
// Backup file (extension ".bkp"), all numbers big-endian:
//   offset 0   8 bytes   magic "ZULBKUP\n"
//   offset 8   quint32   format version (BackupFormatVersion)
//   offset 12  quint32   length N of the header
//   offset 16  N bytes   header, a UTF-8 JSON object:
//                          "description"      text given to BackupTables
//                          "created"          ISO 8601 UTC date and time
//                          "compressionLevel" 0 to 9
//                          "database"         logical name of the source database
//                          "tables"           [{"name": text, "rows": number}, ...]
//                          "imageSize"        bytes of the database image below
//   offset 16+N          the database image: an SQLite database file holding
//                        exactly the listed tables with their indexes, exactly
//                        as they were defined, and their auto-increment
//                        counters, compressed as one zlib stream (RFC 1950)
//                        at the header's compression level (0 = stored). The
//                        stream's checksum detects a damaged file.
// A file that does not start with the magic is not a backup; a file of a
// higher format version is refused; both before anything is changed.

#include "platform/dbengine/definitions.h"
#include "platform/dbengine/engine_error.h"

#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace dbengine {

class Database;

// Reports how far a long operation has come, 0 to 100, rising and ending at
// 100. Returning false cancels the operation; it then changes nothing.
using ProgressCallback = std::function<bool(int percent)>;

enum class Completion { Finished, Cancelled };

// ---- Verify, repair, optimise ---------------------------------------------

// How much of a table a verify looks at. Both read every page of the table
// and of its indexes once.
enum class VerifyDepth {
    // Every page is well formed (cells, keys in row order, overflow chains,
    // free space, no page used twice), every required field holds a value
    // and each index holds one entry per row: finds a damaged table page, a
    // damaged index page and an index that lost or kept entries. SQLite's
    // quick check and the counts of the rows and the index entries, about
    // 40 % of the work of the thorough check.
    Pages,
    // In addition every row is found in each of its indexes under the keys
    // it holds and every row's record decodes: also finds an index entry
    // whose key no longer matches its row on pages that are well formed.
    // SQLite's integrity check.
    Thorough,
};

// True when the table's rows and all its indexes are intact to the given
// depth. `problems`, when given, receives what the check found. Raises
// TableNotFound for a missing table; a damage so bad that the table cannot
// even be addressed counts as not intact.
bool VerifyTable(Database &db, const QString &table, QStringList *problems = nullptr,
                 VerifyDepth depth = VerifyDepth::Thorough);

struct RepairReport
{
    bool repaired = false;        // the table verifies as intact now
    bool indexesRebuilt = false;  // its indexes were built again from its rows
    bool fileRebuilt = false;     // its rows were salvaged into a rebuilt file
    qint64 rowsKept = 0;          // rows of the table after a rebuild
    qint64 rowsLost = 0;          // rows that could not be read back
    QString damagedCopy;          // where the damaged file was kept, "" if not
};

// Mends a table that does not verify, in two steps:
//  1. rebuilds all its indexes from its rows (REINDEX), which mends any
//     damage confined to index entries; when the table verifies then, done;
//  2. otherwise the table's own rows are damaged: the whole database file is
//     rebuilt beside itself with every table and index defined exactly as
//     before and every readable row (rows of the damaged table are found by
//     a forward and backward scan and through each of its indexes, and read
//     one by one, so only rows on unreadable pages are lost), auto-increment
//     counters kept. The rebuilt file is synced to the disk; the damaged one
//     is kept as <file>.damaged (a second name for it, or a copy) and the
//     rebuilt one then takes the file's name in one step, so a crash at any
//     moment leaves a database file; the database is reopened (open cursors
//     are closed). rowsLost tells the caller how many rows were dropped.
// A table that verifies is left alone (repaired = true, nothing rebuilt).
RepairReport RepairTable(Database &db, const QString &table);

// Rewrites the database file compactly (VACUUM): the file shrinks by the
// space of deleted rows. Tables and indexes are in contiguous pages
// afterwards. All tables live in one file, so optimising one table after
// another rewrites the file once: a table of a file that this program
// rewrote and nobody changed since is compact already. Raises TableNotFound
// for a missing table.
void OptimizeTable(Database &db, const QString &table);
void OptimizeDatabase(Database &db);

// ---- Backup and restore ---------------------------------------------------

inline constexpr quint32 BackupFormatVersion = 1;

struct BackupTableInfo
{
    QString name;
    qint64 rows = 0;
};

struct BackupInfo
{
    quint32 formatVersion = 0;
    QString description;
    QDateTime created;  // UTC
    int compressionLevel = 0;
    QString databaseName;
    QList<BackupTableInfo> tables;
    qint64 imageSize = 0;

    QStringList tableNames() const;
};

// Writes the listed tables (their definitions, indexes, rows and
// auto-increment counters, one consistent snapshot) into one backup file.
// The new file is written under PartialBackupFileName, every write checked,
// synced to the disk and read back in full (VerifyBackupFile); only then does
// it replace the file in one step, so an existing file stays intact when the
// backup fails or the program is killed. Raises
// TableNotFound before writing when a listed table is missing, InvalidValue
// for a compression level outside 0 to 9, and the file's error when it
// cannot be written. Progress: reading the tables, then compressing.
Completion BackupTables(Database &db, const QString &backupFile, const QStringList &tables,
                        const QString &description, int compressionLevel,
                        const ProgressCallback &progress = {});

// The name under which BackupTables writes a backup until it is complete.
QString PartialBackupFileName(const QString &backupFile);

// The header of a backup file. Raises NotADatabase for a file that is not a
// backup, General for a backup of a newer format, CannotOpen/IoError when it
// cannot be read.
BackupInfo ReadBackupInfo(const QString &backupFile);
// Reads a whole backup file: its header, and its image inflated to exactly
// the size the header states with an intact checksum; gives the header.
// Raises as ReadBackupInfo, and Corrupt for a damaged image.
BackupInfo VerifyBackupFile(const QString &backupFile);

// Replaces the tables of the database by those of the backup file, all in
// one transaction: each table is created from the definition given (never
// from anything the file holds) and receives the backed-up rows. The file
// must hold each table with exactly the fields of its definition; one that
// differs is refused (InvalidDefinition). Inflating the image stops at the
// size its header states. Auto-
// increment counters never go back: each becomes the higher of the current
// and the backed-up one, so no key handed out before is handed out again.
// Tables of the database that are not listed are left alone. Raises (and
// changes nothing) when the file is not a readable backup of this or an
// older format, is damaged, or lacks a listed table. Open cursors on the
// restored tables are closed. Progress: unpacking, then replacing tables.
Completion RestoreTables(Database &db, const QString &backupFile, const QList<TableDef> &tables,
                         const ProgressCallback &progress = {});

// Copies a database file as one consistent state (SQLite's backup API, so a
// connection writing it meanwhile and its journal or WAL are accounted for)
// into a new file, synced to the disk. Raises the engine's error when the
// file cannot be read as a database.
void SnapshotDatabaseFile(const QString &databaseFile, const QString &snapshotFile);

// ---- The engine's lock file -----------------------------------------------

// The engine's own lock file in a data folder, "dbisam.lck". A program that
// works on the database of a folder holds it (EngineLockFile); it is the
// engine's marker only: SQLite's own journal and WAL files are never part of
// it, and deleting it never touches them.
QString EngineLockFileName();
QString EngineLockFilePath(const QString &folder);

// Deletes the lock file of a folder and nothing else; true when it is gone
// afterwards (also when there was none).
bool DeleteEngineLockFile(const QString &folder);

// Holds the lock file of a folder while it lives: created on acquire with
// the holder's process id, host and program name, removed on release. A
// lock file left by a process that no longer runs is taken over.
class EngineLockFile
{
public:
    explicit EngineLockFile(const QString &folder);
    ~EngineLockFile();
    EngineLockFile(const EngineLockFile &) = delete;
    EngineLockFile &operator=(const EngineLockFile &) = delete;

    // False when another running process holds it or the folder cannot be
    // written.
    bool tryAcquire();
    void release();
    bool isHeld() const;
    QString filePath() const;

private:
    QString m_path;
    QLockFile m_lock;
};

} // namespace dbengine
