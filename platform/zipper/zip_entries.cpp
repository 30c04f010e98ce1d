/*
 * Turns a list of disk paths into the flat, ordered list of entries an archive will hold.
 * addPath() names each listed path, addItem() sorts it into file or folder, and addFolder() calls
 * back into addItem() for its children, so the walk is depth first. The first failure stores its
 * message in the list, and false travels up through the recursion to end the collection. Entries
 * gathered before that stay in the list, so the error has to be checked first.
 */
#include "platform/zipper/zip_entries.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace zipper_detail {

namespace {

class EntryCollector
{
public:
    explicit EntryCollector(const QString &archive)
        : m_archive(QFileInfo(archive).canonicalFilePath())
    {
    }

    bool addPath(const QString &path)
    {
        // cleanPath() drops a trailing slash: for "data/docs/" fileName() would be empty, for
        // "data/docs" it is "docs".
        const QFileInfo info(QDir::cleanPath(path));
        return addItem(info, info.fileName());
    }

    // Moves the list out, so the collector is finished after this call.
    EntryList take() { return std::move(m_list); }

private:
    bool addItem(const QFileInfo &info, const QString &name)
    {
        const QString path = QDir::toNativeSeparators(info.filePath());
        if (!info.exists())
            return fail(QStringLiteral("Unable to find %1.").arg(path));
        // Canonical paths resolve links and relative parts, so the archive is recognised however
        // it was reached. Skipping it counts as success.
        if (!m_archive.isEmpty() && info.canonicalFilePath() == m_archive)
            return true;
        if (info.isDir())
            return addFolder(info, name);
        if (!info.isFile())
            return fail(QStringLiteral("Unable to compress %1, it is neither a file nor a folder.").arg(path));
        if (!info.isReadable())
            return fail(QStringLiteral("Unable to read %1.").arg(path));
        return addEntry(info, name, false);
    }

    bool addFolder(const QFileInfo &info, const QString &name)
    {
        // Listing a folder needs the read right, reaching its children the execute right. Without
        // this test an unreadable folder would look empty.
        if (!info.isReadable() || !info.isExecutable())
            return fail(QStringLiteral("Unable to read the folder %1.")
                            .arg(QDir::toNativeSeparators(info.filePath())));
        const QString folderName = name + u'/';
        // The folder gets an entry of its own before its children, so empty folders are kept too.
        if (!addEntry(info, folderName, true))
            return false;
        const QFileInfoList children = QDir(info.filePath()).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &child : children) {
            // Links to folders could lead back to a parent and recurse without end. A link that is
            // listed directly does not pass through here and is followed.
            if (child.isSymLink() && child.isDir())
                continue;
            if (!addItem(child, folderName + child.fileName()))
                return false;
        }
        return true;
    }

    bool addEntry(const QFileInfo &info, const QString &name, bool isFolder)
    {
        const QString path = QDir::toNativeSeparators(info.filePath());
        // Typical case: "a/report.txt" and "b/report.txt" would both become "report.txt". A
        // folder's name ends in a slash, so it does not clash with a file of the same name.
        if (const auto earlier = m_pathByName.constFind(name); earlier != m_pathByName.cend())
            return fail(QStringLiteral("Unable to compress both %1 and %2, they would have the same name in the archive.")
                            .arg(earlier.value(), path));
        m_pathByName.insert(name, path);
        m_list.entries.push_back({info.filePath(), name, isFolder, info.lastModified()});
        return true;
    }

    bool fail(const QString &error)
    {
        m_list.error = error;
        return false;
    }

    QString m_archive;
    QHash<QString, QString> m_pathByName;
    EntryList m_list;
};

} // namespace

EntryList CollectEntries(const QStringList &paths, const QString &archive)
{
    EntryCollector collector(archive);
    for (const QString &path : paths) {
        if (!collector.addPath(path))
            break;
    }
    return collector.take();
}

} // namespace zipper_detail
