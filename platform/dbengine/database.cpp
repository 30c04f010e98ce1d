/*
 * Opens one SQLite file and manages its tables, indexes and nested transactions. Table definitions
 * live in SQLite's own schema: createTable and alterIndexes express them as declared types,
 * collations and index names, and tableDef reads them back from there. Transactions nest through a
 * depth counter, with BEGIN outermost and savepoints inside. A parallel list of the tables written
 * at each level lets a rollback announce what has to be read again.
 */
#include "platform/dbengine/database.h"

#include "platform/dbengine/sqlite_access.h"
#include "platform/dbengine/statement_cache.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace dbengine {

namespace {

const QString primaryPrefix = QStringLiteral("pk$");
const QString secondaryPrefix = QStringLiteral("ix$");

// Index names carry meaning: tableDef tells the primary index by its name alone. For a table
// Orders the primary is pk$Orders and a secondary ByDate is ix$Orders$ByDate. A changed prefix
// would make the indexes of existing files read back under other names, with no primary among
// them.
QString sqliteIndexName(const QString &table, const IndexDef &index)
{
    if (index.primary)
        return primaryPrefix + table;
    return secondaryPrefix + table + QLatin1Char('$') + index.name;
}

void validateName(const QString &name, const QString &what)
{
    // SQLite reserves names starting with sqlite_ for itself, and tableNames() hides them.
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        throw EngineError(ErrorCode::InvalidDefinition, QStringLiteral("Invalid %1 name \"%2\"").arg(what, name));
}

// The indexes are passed apart from the definition because alterIndexes checks a new list against
// the fields of an existing table. A primary index needs no name, as its SQL name comes from the
// table; secondary names must differ by more than case.
void validateIndexes(const TableDef &def, const QList<IndexDef> &indexes)
{
    int primaries = 0;
    QStringList names;
    for (const IndexDef &index : indexes) {
        if (index.primary) {
            ++primaries;
        } else {
            validateName(index.name, QStringLiteral("index"));
            if (names.contains(index.name, Qt::CaseInsensitive))
                throw EngineError(ErrorCode::InvalidDefinition,
                                  QStringLiteral("Table %1 has two indexes named %2").arg(def.name, index.name));
            names << index.name;
        }
        if (index.fields.isEmpty())
            throw EngineError(ErrorCode::InvalidDefinition,
                              QStringLiteral("An index of table %1 has no fields").arg(def.name));
        for (const QString &field : index.fields) {
            if (def.fieldIndex(field.trimmed()) < 0)
                throw EngineError(ErrorCode::FieldNotFound,
                                  QStringLiteral("Index field %1 is not a field of table %2").arg(field, def.name));
        }
    }
    if (primaries > 1)
        throw EngineError(ErrorCode::InvalidDefinition,
                          QStringLiteral("Table %1 has more than one primary index").arg(def.name));
}

// Collation and direction go on every column alike, which is what lets tableDef sum them up as one
// flag per index. The primary index is an ordinary UNIQUE index, not an SQL primary key, so it can
// exist beside an auto-increment field and be replaced by alterIndexes.
QString createIndexSql(const TableDef &def, const IndexDef &index)
{
    QStringList columns;
    for (const QString &field : index.fields) {
        QString column = QuoteIdentifier(def.fields[def.fieldIndex(field.trimmed())].name);
        if (index.caseInsensitive)
            column += QStringLiteral(" COLLATE ") + QLatin1String(CaseInsensitiveCollation);
        if (index.descending)
            column += QStringLiteral(" DESC");
        columns << column;
    }
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.primary || index.unique ? QStringLiteral("UNIQUE ") : QString(),
             QuoteIdentifier(sqliteIndexName(def.name, index)), QuoteIdentifier(def.name),
             columns.join(QStringLiteral(", ")));
}

} // namespace

struct Database::Private
{
    QString folder;
    QString name;
    Connection connection;
    // Declared after the connection: its statements are finalized first.
    StatementCache statements{connection};
    // The number of open levels, 0 outside a transaction. Between calls changedAtLevel holds
    // exactly one set per level, the innermost last, so both must change together.
    int depth = 0;
    // The tables written at each transaction level, announced again when
    // that level is rolled back.
    QList<QSet<QString>> changedAtLevel;

    void requireOpen() const
    {
        if (!connection.isOpen())
            throw EngineError(ErrorCode::NotOpen, QStringLiteral("The database %1 is not open").arg(name));
    }
};

Database::Database()
    : d(std::make_unique<Private>())
{
}

Database::Database(const QString &folder, const QString &databaseName)
    : Database()
{
    d->folder = folder;
    d->name = databaseName;
}

Database::~Database()
{
    close();
}

void Database::setFolder(const QString &folder)
{
    d->folder = folder;
}

QString Database::folder() const
{
    return d->folder;
}

void Database::setDatabaseName(const QString &name)
{
    d->name = name;
}

QString Database::databaseName() const
{
    return d->name;
}

QString Database::filePathFor(const QString &folder, const QString &databaseName)
{
    return QDir(folder).filePath(databaseName + fileExtension());
}

QString Database::fileExtension()
{
    return QStringLiteral(".db");
}

// Reports the SQLite library in use at run time, which can differ from the header compiled
// against.
QString Database::engineVersion()
{
    return QString::fromLatin1(sqlite3_libversion());
}

QString Database::filePath() const
{
    return filePathFor(d->folder, d->name);
}

bool Database::fileExists() const
{
    return QFileInfo(filePath()).isFile();
}

// Does nothing when already open, so a new folder or name takes effect only after close() and
// another open(), although filePath() reports it at once.
void Database::open()
{
    if (d->connection.isOpen())
        return;
    if (d->name.trimmed().isEmpty() || d->folder.trimmed().isEmpty())
        throw EngineError(ErrorCode::CannotOpen, QStringLiteral("No database folder or name is set"));
    d->connection.open(filePath());
}

void Database::close()
{
    // Emitted first, while the connection still works, and also when nothing was open. Levels
    // still open are then forgotten without a COMMIT or a tablesChanged signal.
    emit closing();
    d->depth = 0;
    d->changedAtLevel.clear();
    // SQLite keeps the file open until the last statement is finalized.
    d->statements.flush();
    d->connection.close();
}

bool Database::isOpen() const
{
    return d->connection.isOpen();
}

QStringList Database::tableNames() const
{
    d->requireOpen();
    // An underscore is a wildcard in LIKE. Without the escape, a table named sqliteX would be
    // hidden as well.
    Statement list(d->connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                 "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList names;
    while (list.step())
        names << list.value(0, FieldType::Text).toString();
    return names;
}

bool Database::tableExists(const QString &table) const
{
    d->requireOpen();
    Statement find(d->connection, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' "
                                                 "AND name = ?1 COLLATE NOCASE"));
    find.bind(1, table);
    return find.step();
}

// The whole definition is checked before the first write. The table and its indexes are then
// created in one transaction, so an index that fails leaves no table behind.
void Database::createTable(const TableDef &def)
{
    d->requireOpen();
    validateName(def.name, QStringLiteral("table"));
    if (tableExists(def.name))
        throw EngineError(ErrorCode::TableExists, QStringLiteral("The table %1 already exists").arg(def.name));
    if (def.fields.isEmpty())
        throw EngineError(ErrorCode::InvalidDefinition, QStringLiteral("The table %1 has no fields").arg(def.name));
    QStringList columns;
    QStringList names;
    int autoIncs = 0;
    for (const FieldDef &field : def.fields) {
        validateName(field.name, QStringLiteral("field"));
        if (names.contains(field.name, Qt::CaseInsensitive))
            throw EngineError(ErrorCode::InvalidDefinition,
                              QStringLiteral("Table %1 has two fields named %2").arg(def.name, field.name));
        names << field.name;
        if (field.type == FieldType::Text && field.size <= 0)
            throw EngineError(ErrorCode::InvalidDefinition,
                              QStringLiteral("Text field %1 of table %2 has no size").arg(field.name, def.name));
        QString column = QuoteIdentifier(field.name) + QLatin1Char(' ') + DeclaredType(field);
        // SQLite makes such a field another name for the rowid. That is why a table can have just
        // one, and why a cursor can fill it from the rowid of the inserted record.
        if (field.type == FieldType::AutoInc) {
            if (++autoIncs > 1)
                throw EngineError(ErrorCode::InvalidDefinition,
                                  QStringLiteral("Table %1 has more than one auto-increment field").arg(def.name));
            column += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        }
        if (field.required)
            column += QStringLiteral(" NOT NULL");
        columns << column;
    }
    validateIndexes(def, def.indexes);

    releaseStatements();
    Transaction transaction(*this);
    d->connection.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(QuoteIdentifier(def.name), columns.join(QStringLiteral(", "))));
    for (const IndexDef &index : def.indexes)
        d->connection.execute(createIndexSql(def, index));
    transaction.commit();
}

void Database::deleteTable(const QString &table)
{
    d->requireOpen();
    if (!tableExists(table))
        throw EngineError(ErrorCode::TableNotFound,
                          QStringLiteral("The table %1 does not exist in %2").arg(table, filePath()));
    // Emitted once the table is known to exist but before it goes, so that listeners can still
    // close what they have open on it.
    emit tableDropping(table);
    releaseStatements();
    d->connection.execute(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(table)));
}

// Builds the definition from the schema alone. Inside a caller's transaction the read becomes a
// savepoint. The statements are declared after the transaction object, so an exception destroys
// them before the rollback runs.
TableDef Database::tableDef(const QString &table) const
{
    d->requireOpen();
    // One read transaction for all the schema reads below: the file is
    // locked and checked once instead of once per statement.
    Transaction reading(const_cast<Database &>(*this));
    Statement name(d->connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                 "AND name = ?1 COLLATE NOCASE"));
    name.bind(1, table);
    if (!name.step())
        throw EngineError(ErrorCode::TableNotFound,
                          QStringLiteral("The table %1 does not exist in %2").arg(table, filePath()));
    TableDef def;
    // The caller may spell the name in another case; the stored spelling is used from here on,
    // also for the index prefix below.
    def.name = name.value(0, FieldType::Text).toString();

    // Ordering by cid keeps the fields in table order, which fixes the field numbers used
    // elsewhere. Both notnull and pk serve as yes or no: pk is a column's one-based place in the
    // key, 0 when it has none.
    Statement columns(d->connection, QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) "
                                                    "ORDER BY cid"));
    columns.bind(1, def.name);
    while (columns.step()) {
        const QString fieldName = columns.value(0, FieldType::Text).toString();
        const QString declared = columns.value(1, FieldType::Text).toString();
        const std::optional<FieldDef> field =
            FieldFromDeclaredType(fieldName, declared, columns.int64(2) != 0, columns.int64(3) != 0);
        if (!field)
            throw EngineError(ErrorCode::InvalidDefinition,
                              QStringLiteral("Field %1 of table %2 has the unknown type %3")
                                  .arg(fieldName, def.name, declared));
        def.fields << *field;
    }

    // Indexes that SQLite creates by itself for constraints have no SQL text and are left out.
    Statement indexes(d->connection,
                      QStringLiteral("SELECT m.name, l.\"unique\" FROM sqlite_master m "
                                     "JOIN pragma_index_list(?1) l ON l.name = m.name "
                                     "WHERE m.type = 'index' AND m.sql IS NOT NULL ORDER BY m.rowid"));
    indexes.bind(1, def.name);
    const QString ownPrefix = secondaryPrefix + def.name + QLatin1Char('$');
    while (indexes.step()) {
        const QString indexName = indexes.value(0, FieldType::Text).toString();
        IndexDef index;
        index.primary = indexName.compare(primaryPrefix + def.name, Qt::CaseInsensitive) == 0;
        index.unique = indexes.int64(1) != 0;
        // For Orders the prefix ix$Orders$ has 10 characters, so ix$Orders$ByDate yields ByDate.
        // An index named in any other way keeps its full name.
        if (!index.primary)
            index.name = indexName.startsWith(ownPrefix, Qt::CaseInsensitive) ? indexName.mid(ownPrefix.size())
                                                                              : indexName;
        Statement keys(d->connection, QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1) "
                                                     "WHERE key = 1 ORDER BY seqno"));
        keys.bind(1, indexName);
        // Both flags start true and survive only if every column agrees. An index with one
        // descending and one ascending column thus reads as not descending.
        bool allDescending = true;
        bool allFolded = true;
        while (keys.step()) {
            index.fields << keys.value(0, FieldType::Text).toString();
            allDescending = allDescending && keys.int64(1) != 0;
            allFolded = allFolded
                        && keys.value(2, FieldType::Text).toString() == QLatin1String(CaseInsensitiveCollation);
        }
        index.descending = allDescending && !index.fields.isEmpty();
        index.caseInsensitive = allFolded && !index.fields.isEmpty();
        // The primary index comes first whatever the order of creation.
        if (index.primary)
            def.indexes.prepend(index);
        else
            def.indexes << index;
    }
    reading.commit();
    return def;
}

// Replaces the whole set of indexes: one missing from the new list is dropped. The old ones go
// first so that their names can be used again, and the transaction brings them back when a new one
// cannot be built, as when a unique index meets duplicate rows.
void Database::alterIndexes(const QString &table, const QList<IndexDef> &indexes)
{
    TableDef def = tableDef(table);
    validateIndexes(def, indexes);
    releaseStatements();
    {
        Transaction transaction(*this);
        for (const IndexDef &old : std::as_const(def.indexes)) {
            d->connection.execute(
                QStringLiteral("DROP INDEX %1").arg(QuoteIdentifier(sqliteIndexName(def.name, old))));
        }
        for (const IndexDef &index : indexes)
            d->connection.execute(createIndexSql(def, index));
        transaction.commit();
    }
    // Emitted after the inner block has committed its level, so listeners that read the definition
    // again find the new indexes.
    emit indexesChanged(def.name);
}

void Database::beginTransaction()
{
    d->requireOpen();
    // A savepoint is named after the depth before the increment: the second level is zul_level_1,
    // the third zul_level_2. The counter rises only after the statement succeeded, so a failed
    // BEGIN leaves no level to undo.
    d->connection.execute(d->depth == 0 ? QStringLiteral("BEGIN")
                                        : QStringLiteral("SAVEPOINT zul_level_%1").arg(d->depth));
    ++d->depth;
    d->changedAtLevel.append(QSet<QString>());
}

void Database::commit()
{
    if (d->depth == 0)
        throw EngineError(ErrorCode::General, QStringLiteral("No transaction is active"));
    if (d->depth > 1) {
        // At depth 3 the innermost savepoint is zul_level_2, hence the minus one.
        d->connection.execute(QStringLiteral("RELEASE zul_level_%1").arg(d->depth - 1));
        --d->depth;
        // What the released level wrote is undone with the level around it.
        const QSet<QString> released = d->changedAtLevel.takeLast();
        d->changedAtLevel.last().unite(released);
        return;
    }
    try {
        d->connection.execute(QStringLiteral("COMMIT"));
    } catch (const EngineError &) {
        // A COMMIT can fail, for instance on a busy file, and leave the transaction open. Rolling
        // back here closes it and has cursors read again before the caller gets the original
        // error.
        rollback();
        throw;
    }
    d->depth = 0;
    d->changedAtLevel.clear();
}

void Database::rollback()
{
    // Unlike commit(), a call without a transaction is no error. A Transaction that outlives a
    // close() can therefore still be destroyed.
    if (d->depth == 0)
        return;
    // Lowered first, so that the depth is now the number in the savepoint's name.
    --d->depth;
    // Undoing cannot fail in a way a caller could mend: when SQLite cannot go
    // on with a transaction it has already rolled it back by itself, which
    // the checks below see.
    sqlite3 *db = d->connection.handle();
    // Picks up tables written but not yet announced, which are missing from the sets kept per
    // level.
    QSet<QString> undone = d->connection.takeChangedTables();
    if (d->depth > 0) {
        const QByteArray level = QByteArray::number(d->depth);
        // ROLLBACK TO undoes the work but leaves the savepoint in place; the RELEASE removes it.
        const QByteArray undo = QByteArray("ROLLBACK TO zul_level_") + level + "; RELEASE zul_level_" + level;
        sqlite3_exec(db, undo.constData(), nullptr, nullptr, nullptr);
        undone.unite(d->changedAtLevel.takeLast());
    } else {
        releaseStatements();
        // Autocommit is on when SQLite has already ended the transaction by itself, and a ROLLBACK
        // would then only fail.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        for (const QSet<QString> &tables : std::as_const(d->changedAtLevel))
            undone.unite(tables);
        d->changedAtLevel.clear();
    }
    // Every cursor on a table written in the undone level re-reads its rows.
    undone.unite(d->connection.takeChangedTables());
    // The null origin matters: a cursor skips changes it caused itself, but after a rollback the
    // writing cursor has to read again too.
    if (!undone.isEmpty())
        emit tablesChanged(undone, nullptr);
}

bool Database::inTransaction() const
{
    return d->depth > 0;
}

Connection &Database::connection() const
{
    return d->connection;
}

StatementCache &Database::statementCache() const
{
    return d->statements;
}

// Adds to the innermost level only; commit() passes the set outwards. Outside a transaction
// nothing is kept, because SQLite commits each statement at once and no rollback could follow.
void Database::noteChanged(const QSet<QString> &tables)
{
    if (!d->changedAtLevel.isEmpty())
        d->changedAtLevel.last().unite(tables);
}

void Database::notifyTablesChanged(const QSet<QString> &tables, QObject *origin)
{
    if (tables.isEmpty())
        return;
    noteChanged(tables);
    emit tablesChanged(tables, origin);
}

void Database::notifyRowChanged(const QString &table, qint64 rowid, QObject *origin)
{
    // Only the table is remembered, not the row, so a rollback makes cursors read the whole table
    // again, while the signal below lets them adjust a single row.
    if (!d->changedAtLevel.isEmpty() && !d->changedAtLevel.last().contains(table))
        d->changedAtLevel.last().insert(table);
    emit rowChanged(table, rowid, origin);
}

// SQLite refuses to drop a table or index while a statement is still reading. The signal reaches
// holders outside the cache and the flush deals with the cached ones; both must be done before the
// schema changes.
void Database::releaseStatements()
{
    emit statementsReleased();
    d->statements.flush();
}

// When the transaction cannot begin, the exception leaves no object behind, so no destructor
// undoes a level that was never opened.
Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.beginTransaction();
}

Transaction::~Transaction()
{
    // Leaving the scope without commit(), also through an exception, undoes the innermost level.
    // Nested objects must therefore end in the reverse order of their creation, as local variables
    // do.
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    // Set before the call: when the outermost COMMIT fails, Database::commit() has already rolled
    // back, and the destructor has nothing left to undo.
    m_done = true;
    m_db.commit();
}

} // namespace dbengine
