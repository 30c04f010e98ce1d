#pragma once

#include <QHash>
#include <QString>

namespace dbengine {
class Database;
}

namespace zul {

// Which event of a source became which game. An event is known by its
// source (the name the user gives the service it came from) and its UID;
// the digest of the fields it brought tells a changed event from one
// imported before as it is.
struct ImportLink
{
    qint32 gameKey = 0;
    QString fieldsHash;
    bool gameExists = true; // a link to a game deleted since counts as none
};

// The links of a source by stored UID (StoredUid); none before the first
// import.
QHash<QString, ImportLink> ReadImportLinks(dbengine::Database &db, const QString &source);

// The sources imported from before, in name order.
QStringList ImportSources(dbengine::Database &db);

// Creates the links table unless the database has it (inside the caller's
// transaction, if any).
void EnsureImportLinks(dbengine::Database &db);

// Links an event to its game, replacing an older link of the same event.
void WriteImportLink(dbengine::Database &db, const QString &source, const QString &uid, const ImportLink &link);

// Forgets the links to a game (it is being deleted); nothing when the table
// does not exist yet.
void DeleteImportLinks(dbengine::Database &db, qint32 gameKey);

// The UID as the table keeps it: as given, or a digest of a longer one.
QString StoredUid(const QString &uid);

} // namespace zul
