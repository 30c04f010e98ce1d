#pragma once

#include "platform/dbengine/definitions.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace dbengine {

class Cursor;
class Connection;
class StatementCache;

// A database addressed by folder and logical name: all its tables live in
// one SQLite file, folder + name + ".db". Not copyable; cursors and queries
// refer to it and must be closed or destroyed before it. Its cursors learn
// from its signals what changed underneath them.
class Database : public QObject
{
    Q_OBJECT

public:
    Database();
    Database(const QString &folder, const QString &databaseName);
    ~Database() override;

    void setFolder(const QString &folder);
    QString folder() const;
    void setDatabaseName(const QString &name);
    QString databaseName() const;

    // The file of a database name in a folder.
    static QString filePathFor(const QString &folder, const QString &databaseName);
    static QString fileExtension();  // ".db"
    // The version of SQLite underneath ("3.40.1").
    static QString engineVersion();
    QString filePath() const;
    // True when the database's file exists.
    bool fileExists() const;

    // Opens the file, creating it (and not its folder) when missing. A file
    // that is not a database, a damaged file, a file or folder that cannot be
    // written raise an EngineError naming the file.
    void open();
    // Closes every cursor and query on it, then the file.
    void close();
    bool isOpen() const;

    // Tables in name order.
    QStringList tableNames() const;
    bool tableExists(const QString &table) const;
    void createTable(const TableDef &def);
    void deleteTable(const QString &table);
    // The definition exactly as created (types, sizes, required flags, indexes).
    TableDef tableDef(const QString &table) const;
    // Replaces every index of the table by the given ones, in one transaction.
    void alterIndexes(const QString &table, const QList<IndexDef> &indexes);

    // Transactions; nested calls become save points. Prefer Transaction below.
    void beginTransaction();
    void commit();       // a failed commit rolls back and raises the error
    void rollback();     // never raises; cursors on the tables it undid re-read
    bool inTransaction() const;

    // For the engine's own parts and the maintenance operations.
    Connection &connection() const;
    // The prepared statements kept for reuse on the connection; flushed when
    // the statements are released and when the database closes.
    StatementCache &statementCache() const;
    // Tells the open cursors on these tables that their rows changed
    // underneath them; `origin`, when given, is the one that changed them.
    void notifyTablesChanged(const QSet<QString> &tables, QObject *origin = nullptr);
    // Tells the other cursors on the table that one row was inserted,
    // updated or deleted.
    void notifyRowChanged(const QString &table, qint64 rowid, QObject *origin);
    // Makes every cursor let go of half-read results and finalizes the
    // statements kept for reuse, before a table or index is dropped or
    // created, the file is vacuumed or restored.
    void releaseStatements();

signals:
    void tablesChanged(const QSet<QString> &tables, QObject *origin);
    void rowChanged(const QString &table, qint64 rowid, QObject *origin);
    void indexesChanged(const QString &table);
    void statementsReleased();
    // The table is about to be dropped, the database to be closed: the
    // cursors on them close.
    void tableDropping(const QString &table);
    void closing();

private:
    // Notes tables written inside the open save point.
    void noteChanged(const QSet<QString> &tables);

    struct Private;
    std::unique_ptr<Private> d;
};

// Rolls back on destruction unless committed.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace dbengine
