#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Where the backup tool writes its archive.
namespace zul {

// The date stamp of an archive name ("20070822").
QString BackupDateStamp(const QDate &date);

// The text with every pair of adjacent blanks made one blank (one pass from
// left to right, so three blanks keep two) and outer blanks dropped.
QString CollapseBlanks(const QString &text);

// The destination folder as the archive uses it: blanks collapsed and a
// separator at the end (an empty folder stays empty).
QString DestinationFolderOf(const QString &folder);

// The archive path: the folder, the name, and " " with the date stamp when
// asked, then ".zip" ("…/ZUL/ZUL Data Backup 20070822.zip").
QString DestinationFileOf(const QString &folder, const QString &name, bool appendDate,
                          const QString &dateStamp);

// The lock that a copy of the tool holds while it writes an archive (one
// that dies with its process), so that another copy can tell the partial
// files of a running archive from those of a killed one.
QString ArchiveWriterLockPath();

// Removes the partial archives ("<name>.zip.XXXXXX", the zip library's
// temporary files) that a killed run left in the folder, unless another
// copy of the tool is writing an archive; gives those removed.
QStringList RemovePartialArchives(const QString &folder);

} // namespace zul
