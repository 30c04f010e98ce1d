#pragma once

#include <QDate>
#include <QString>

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

} // namespace zul
