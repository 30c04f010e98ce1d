#pragma once

// Putting files in place so that a crash at any moment leaves either the old
// or the new file: data synced to the disk before it is renamed over the
// old, renames that replace in one step, damaged files kept aside instead of
// deleted, and working folders that a later run can tell are abandoned.

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace dbengine {

// Writes a file's data through to the disk; raises IoError naming the file.
void SyncFile(const QString &path);
// Writes a folder's entries (renames, new files) through to the disk where
// the system allows it.
void SyncFolder(const QString &folder);
// Renames `from` to `to` in one step, replacing `to` when it exists, and
// syncs the folder; raises IoError naming both.
void ReplaceFile(const QString &from, const QString &to);

// SQLite's companion files of a database file that belong to it alone.
QStringList CompanionFiles(const QString &databaseFile);
// base, or base followed by the first number that makes it a free name.
QString FreeFileName(const QString &base);

// Moves a database file and its companion files aside under a free name
// "<file>.damaged" (then "<file>.damaged1", ...); gives the new name of the
// database file. Raises IoError, leaving the file in place, when it cannot.
QString SetDatabaseFileAside(const QString &databaseFile);
// Keeps a copy of a database file and its companion files under a free
// name "<file>.damaged" without moving the file; gives the copy's name.
QString KeepDatabaseFileCopy(const QString &databaseFile);

// A working folder "zul_maintenance_*" in the temporary folder, removed with
// everything in it when it goes. It holds a lock for as long as it lives, so
// that RemoveAbandonedWorkFolders can tell one whose program was killed.
class WorkFolder
{
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    QString filePath(const QString &name) const;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QLockFile> m_lock;
};

// Removes the working folders of the temporary folder whose program no
// longer runs (killed in the middle of a backup, restore or repair); gives
// the folders removed.
QStringList RemoveAbandonedWorkFolders();

} // namespace dbengine
