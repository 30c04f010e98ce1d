#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#if defined(ZIPPER_LIBRARY)
#  define ZIPPER_EXPORT Q_DECL_EXPORT
#else
#  define ZIPPER_EXPORT Q_DECL_IMPORT
#endif

// Writes a standard zip archive (deflate, level 6) of the listed files to the
// archive path. A listed folder goes in under its own name with everything
// below it. While it works a progress window titled with the caption is shown
// whenever the program has windows; its Cancel button stops the work.
//
// Returns true only when the complete archive stands at the archive path. An
// existing archive of that name is replaced, and only at the very end: the
// new archive is written under a temporary name beside it and renamed over
// it, so a failure or a cancel leaves the older archive as it was and no
// partial file behind.
ZIPPER_EXPORT bool ZipFiles(const QString &caption, const QStringList &files, const QString &archive);

// Why the latest ZipFiles call failed, as a sentence naming the file or the
// archive at fault. Empty after a success and after a cancel.
ZIPPER_EXPORT QString ZipFilesError();
