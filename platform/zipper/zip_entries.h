#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace zipper_detail {

// One entry of an archive to be written.
struct ZipEntry
{
    QString sourcePath; // where it lies on disk
    QString name;       // its name in the archive: '/'-separated, a folder ends in '/'
    bool isFolder = false;
    QDateTime modified;
};

struct EntryList
{
    std::vector<ZipEntry> entries;
    QString error; // what keeps the list from being complete; empty when it is
};

// The entries for a list of paths: a file under its own name, a folder under
// its name followed by everything below it (links to folders are not
// followed). The archive itself is left out, so a new archive never holds an
// older copy of itself. A missing or unreadable path, or two paths that would
// share one name in the archive, make the list incomplete.
EntryList CollectEntries(const QStringList &paths, const QString &archive);

} // namespace zipper_detail
