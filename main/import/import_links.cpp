/*
 * Keeps in one database table which game each imported event belongs to, along with a hash of its
 * fields. Reading, listing and deleting accept a database without the table and then give or do
 * nothing. Writing does not test for it, so EnsureImportLinks() must have run before
 * WriteImportLink(). Long event IDs are stored in a shortened form and the links read back are
 * keyed by that form, so look-ups must go through StoredUid() too.
 */
#include "main/import/import_links.h"

#include "database/table_definitions.h"
#include "database/table_names.h"
#include "main/kit/logged_query.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/query.h"

#include <QCryptographicHash>

namespace zul {

namespace {

constexpr qsizetype kLongestUid = 255;

} // namespace

QString StoredUid(const QString &uid)
{
    if (uid.size() <= kLongestUid)
        return uid;
    // A longer ID becomes "sha1:" and 40 hex digits, 45 characters in all. The same ID gives the
    // same text each time, so it still finds its link.
    return QStringLiteral("sha1:")
        + QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QHash<QString, ImportLink> ReadImportLinks(dbengine::Database &db, const QString &source)
{
    QHash<QString, ImportLink> links;
    if (!db.tableExists(tables::ImportLinks))
        return links;
    dbengine::Query query(db);
    // The left join keeps links whose game is gone from the games table. The fourth column is the
    // game's own key, and its presence tells the two cases apart in the link's last value.
    query.setSql(QStringLiteral("SELECT l.UID, l.GameKey, l.FieldsHash, g.GameKey FROM %1 l "
                                "LEFT JOIN %2 g ON g.GameKey = l.GameKey WHERE l.Source = :Source")
                     .arg(tables::ImportLinks, tables::Games));
    query.bindValue(QStringLiteral("Source"), source);
    query.open();
    for (query.first(); !query.eof(); query.next())
        links.insert(query.value(0).toString(),
                     {query.value(1).toInt(), query.value(2).toString(), query.value(3).isValid()});
    return links;
}

QStringList ImportSources(dbengine::Database &db)
{
    QStringList sources;
    if (!db.tableExists(tables::ImportLinks))
        return sources;
    dbengine::Query query(db);
    query.setSql(QStringLiteral("SELECT DISTINCT Source FROM %1 ORDER BY Source").arg(tables::ImportLinks));
    query.open();
    for (query.first(); !query.eof(); query.next())
        sources << query.value(0).toString();
    return sources;
}

void EnsureImportLinks(dbengine::Database &db)
{
    if (!db.tableExists(tables::ImportLinks))
        db.createTable(ImportLinksDefinition());
}

void WriteImportLink(dbengine::Database &db, const QString &source, const QString &uid, const ImportLink &link)
{
    RunLogged(db,
              QStringLiteral("INSERT OR REPLACE INTO %1 (Source, UID, GameKey, FieldsHash) "
                             "VALUES (:Source, :UID, :GameKey, :FieldsHash)")
                  .arg(tables::ImportLinks),
              {{QStringLiteral("Source"), source},
               {QStringLiteral("UID"), StoredUid(uid)},
               {fields::GameKey, link.gameKey},
               {QStringLiteral("FieldsHash"), link.fieldsHash}});
}

void DeleteImportLinks(dbengine::Database &db, qint32 gameKey)
{
    // The condition does not name a source, so the game's links from all sources go.
    if (db.tableExists(tables::ImportLinks))
        RunLogged(db, QStringLiteral("DELETE FROM %1 WHERE GameKey = :GameKey").arg(tables::ImportLinks),
                  {{fields::GameKey, gameKey}});
}

} // namespace zul
