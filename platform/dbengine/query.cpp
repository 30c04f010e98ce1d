/*
 * Runs SQL text with named parameters and holds the whole result in memory. The text is first put
 * into SQLite's form, then prepared through the database's statement cache and bound; open()
 * copies every row, so moving about the result only changes an index and two end flags. A result
 * whose columns all come from one table remembers that table, which lets the current row be
 * deleted there. After a statement has run, the tables it changed are taken from the connection
 * and reported to the database.
 */
#include "platform/dbengine/query.h"

#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/sqlite_access.h"
#include "platform/dbengine/statement_cache.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace dbengine {

using namespace Qt::StringLiterals;

namespace {

using Values = QList<QVariant>;

// The pattern spans the whole statement, so BEGIN IMMEDIATE does not count as a plain start:
// ToSqliteStatement leaves it as it is, and executeScript refuses it.
bool isTransactionStart(const QString &statement)
{
    static const QRegularExpression start(QStringLiteral("^(START\\s+TRANSACTION|BEGIN(\\s+TRANSACTION)?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return start.match(statement.trimmed()).hasMatch();
}

bool isCommit(const QString &statement)
{
    static const QRegularExpression commit(QStringLiteral("^(COMMIT|END)(\\s+TRANSACTION|\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return commit.match(statement.trimmed()).hasMatch();
}

// A statement that starts, ends or marks a transaction.
bool isTransactionControl(const QString &statement)
{
    // Only the leading word counts, so ROLLBACK TO a matches as well, while \b keeps out a longer
    // word that merely begins like one of these.
    static const QRegularExpression control(
        QStringLiteral("^(BEGIN|START\\s+TRANSACTION|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return control.match(statement.trimmed()).hasMatch();
}

} // namespace

QString ToSqliteStatement(const QString &statement)
{
    const QString text = statement.trimmed();
    // Only these statements are ever rewritten; the others, most of all the
    // queries run again and again, skip the patterns below.
    const auto startsWith = [&text](QLatin1StringView word) { return text.startsWith(word, Qt::CaseInsensitive); };
    if (!startsWith("START"_L1) && !startsWith("BEGIN"_L1) && !startsWith("DELETE"_L1) && !startsWith("UPDATE"_L1))
        return text;
    if (isTransactionStart(text))
        return QStringLiteral("BEGIN");
    // The lookahead lists the keywords that may follow the table name, so that WHERE is not taken
    // for an alias. DELETE FROM Sport s WHERE s.Id = 1 becomes DELETE FROM Sport AS s WHERE s.Id =
    // 1, and DELETE FROM Sport WHERE Id = 1 stays as it is.
    static const QRegularExpression deleteAlias(
        QStringLiteral("^(DELETE\\s+FROM\\s+(?:\"[^\"]+\"|\\w+))\\s+(?!(?:AS|WHERE|INDEXED|NOT|RETURNING|ORDER|LIMIT)\\b)(\\w+)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // An alias counts here only when SET follows it. The optional OR part keeps UPDATE OR IGNORE
    // Sport s SET together, with Sport as the table and s as the alias.
    static const QRegularExpression updateAlias(
        QStringLiteral("^(UPDATE\\s+(?:OR\\s+\\w+\\s+)?(?:\"[^\"]+\"|\\w+))\\s+(?!(?:AS|SET|INDEXED|NOT)\\b)(\\w+)\\s+SET\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    if (const QRegularExpressionMatch match = deleteAlias.match(result); match.hasMatch()) {
        result.replace(0, match.capturedLength(0), match.captured(1) + QStringLiteral(" AS ") + match.captured(2));
    } else if (const QRegularExpressionMatch update = updateAlias.match(result); update.hasMatch()) {
        result.replace(0, update.capturedLength(0),
                       update.captured(1) + QStringLiteral(" AS ") + update.captured(2) + QStringLiteral(" SET"));
    }
    return result;
}

// Walks the text once, with quote holding the character that ends the current quoted part, or null
// outside quotes. Comments are left out of the statements, so a semicolon or quote inside one has
// no effect.
QStringList SplitScript(const QString &script)
{
    QStringList statements;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        const QChar following = i + 1 < script.size() ? script.at(i + 1) : QChar();
        if (!quote.isNull()) {
            current += c;
            // A doubled quote needs no case of its own: in 'it''s' the second quote ends the part
            // and the third starts a new one at once, so no semicolon can be seen in between.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
            current += c;
        } else if (c == QLatin1Char('-') && following == QLatin1Char('-')) {
            // Stops on the line break, which the loop's own step then passes over; the break added
            // below replaces it and keeps the words on both sides apart.
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
        } else if (c == QLatin1Char('/') && following == QLatin1Char('*')) {
            // The search starts behind the opening mark, so its star cannot also close the
            // comment. An unclosed comment runs to the end of the script.
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? script.size() : end + 1;
            current += QLatin1Char(' ');
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last statement needs no semicolon.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

struct Query::Private
{
    explicit Private(Database &database)
        : db(database)
    {
    }

    // Held by reference, so the database must outlive the query.
    Database &db;
    QString sql;
    // Keys carry no colon. The values survive close() and setSql(), so a query can be run again
    // with only some of them replaced.
    QVariantMap bindings;
    StatementLogger logger;

    bool open = false;
    QStringList fieldNames;
    QList<Values> rows;
    // Index into rows, -1 without a current row. The flags are kept apart from it because eof can
    // be set while the last row is still current.
    int position = -1;
    bool bof = true;
    bool eof = true;
    // Where the rows come from, when that is one table.
    QString sourceTable;
    QStringList sourceColumns;
    // Index of the auto-increment field among the result columns, -1 when the result lacks it.
    int keyColumn = -1;

    void requireOpen() const
    {
        if (!open)
            throw EngineError(ErrorCode::NotOpen, QStringLiteral("The query is not open"));
    }

    // The value bound to a parameter's name, letter case ignored.
    QVariantMap::const_iterator binding(const QString &name) const
    {
        // An exact match goes first, since the map can hold two names that differ only in case.
        if (const auto exact = bindings.constFind(name); exact != bindings.cend())
            return exact;
        auto it = bindings.cbegin();
        while (it != bindings.cend() && it.key().compare(name, Qt::CaseInsensitive) != 0)
            ++it;
        return it;
    }

    // The statement of the text with every parameter bound, from the
    // statements the database keeps for reuse.
    StatementCache::Lease prepare(const QString &text)
    {
        // Logged before preparing, so a statement that SQLite rejects shows up in the log too.
        if (logger)
            logger(text);
        StatementCache::Lease statement = db.statementCache().take(text);
        // A trailing semicolon, blanks or a comment split into nothing and pass; only a further
        // statement is refused.
        if (!SplitScript(statement->rest()).isEmpty())
            throw EngineError(ErrorCode::SqlError,
                              QStringLiteral("\"%1\" holds more than one statement; run it as a script").arg(text));
        for (int i = 1; i <= statement->parameterCount(); ++i) {
            const QString name = statement->parameterName(i);
            // Drops the leading mark, so :SportKey is looked up as SportKey. A bare ? has no name
            // and ends in the error below. A bound null value is still found and counts as a
            // value.
            const auto value = name.size() > 1 && !name.at(0).isDigit() ? binding(name.mid(1)) : bindings.cend();
            if (value != bindings.cend())
                statement->bind(i, value.value());
            else
                throw EngineError(ErrorCode::ParameterMissing,
                                  QStringLiteral("The parameter %1 of \"%2\" has no value")
                                      .arg(name.isEmpty() ? QStringLiteral("?") : name, text));
        }
        return statement;
    }

    // Sets sourceTable only when every column is a plain column of the same table; one computed
    // column, such as count(*), leaves it empty, and deleteCurrentRow then refuses. sourceColumns
    // may be partly filled in that case, so sourceTable is the one to test.
    void noteSource(const Statement &statement)
    {
        sourceTable.clear();
        sourceColumns.clear();
        keyColumn = -1;
        QString table;
        for (int i = 0; i < statement.columnCount(); ++i) {
            // Both functions exist only in an SQLite built with SQLITE_ENABLE_COLUMN_METADATA.
            // They give the names in the table, not the aliases of the query, which is what a
            // DELETE needs.
            const char *tableName = sqlite3_column_table_name(statement.handle(), i);
            const char *origin = sqlite3_column_origin_name(statement.handle(), i);
            if (!tableName || !origin)
                return;
            const QString name = QString::fromUtf8(tableName);
            if (!table.isEmpty() && table.compare(name, Qt::CaseInsensitive) != 0)
                return;
            table = name;
            sourceColumns << QString::fromUtf8(origin);
        }
        if (table.isEmpty())
            return;
        sourceTable = table;
        const TableDef def = db.tableDef(table);
        for (qsizetype i = 0; i < sourceColumns.size(); ++i) {
            const int field = def.fieldIndex(sourceColumns[i]);
            if (field >= 0 && def.fields[field].type == FieldType::AutoInc)
                keyColumn = int(i);
        }
    }

    void settle()
    {
        if (rows.isEmpty()) {
            position = -1;
            bof = eof = true;
        }
    }
};

Query::Query(Database &db)
    : d(std::make_unique<Private>(db))
{
}

Query::~Query() = default;

void Query::setSql(const QString &sql)
{
    close();
    d->sql = sql;
}

QString Query::sql() const
{
    return d->sql;
}

// Removes one leading colon, so :SportKey and SportKey set the same entry; a later call with the
// same spelling replaces the value.
void Query::bindValue(const QString &name, const QVariant &value)
{
    d->bindings.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void Query::clearBindings()
{
    d->bindings.clear();
}

void Query::setLogger(StatementLogger logger)
{
    d->logger = std::move(logger);
}

void Query::open()
{
    // The old result goes first and open is set last, so a statement that fails leaves the query
    // closed.
    close();
    {
        StatementCache::Lease statement = d->prepare(ToSqliteStatement(d->sql));
        // The columns are read once the statement has run: a statement kept
        // from before a change of the table's definition is prepared again
        // by SQLite when it first steps.
        bool row = statement->step();
        const int columns = statement->columnCount();
        for (; row; row = statement->step()) {
            Values values(columns);
            for (int i = 0; i < columns; ++i)
                values[i] = statement->value(i);
            d->rows << values;
        }
        for (int i = 0; i < columns; ++i)
            d->fieldNames << statement->columnName(i);
        // Must come before the block ends, because it reads the column origins from the statement,
        // which is given up there.
        d->noteSource(*statement);
    }
    // Needed here as well, because a statement that returns rows can also change them, as INSERT
    // with RETURNING does.
    d->db.notifyTablesChanged(d->db.connection().takeChangedTables());
    d->open = true;
    d->position = d->rows.isEmpty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.isEmpty();
}

void Query::close()
{
    d->open = false;
    d->fieldNames.clear();
    d->rows.clear();
    d->sourceTable.clear();
    d->sourceColumns.clear();
    d->keyColumn = -1;
    d->position = -1;
    d->bof = d->eof = true;
}

bool Query::isOpen() const
{
    return d->open;
}

// Steps to the end and drops any rows. The count is read before the change is reported, since a
// statement run in response on the same connection would overwrite it.
int Query::execute()
{
    close();
    int changed = 0;
    {
        StatementCache::Lease statement = d->prepare(ToSqliteStatement(d->sql));
        while (statement->step()) {
        }
        changed = sqlite3_changes(d->db.connection().handle());
    }
    d->db.notifyTablesChanged(d->db.connection().takeChangedTables());
    return changed;
}

void Query::executeScript()
{
    close();
    QStringList statements;
    for (const QString &statement : SplitScript(d->sql))
        statements << ToSqliteStatement(statement);
    // The Transaction below opens the transaction, and SQLite refuses a BEGIN inside another. The
    // script's own start is therefore only logged and taken out, as is a closing COMMIT.
    if (!statements.isEmpty() && isTransactionStart(statements.first())) {
        if (d->logger)
            d->logger(statements.first());
        statements.removeFirst();
    }
    const bool endsWithCommit = !statements.isEmpty() && isCommit(statements.last());
    if (endsWithCommit)
        statements.removeLast();
    // The script runs as one transaction: one that ends or marks its own
    // inside it could not be undone as a whole.
    for (const QString &text : std::as_const(statements)) {
        // Checked for the whole list before the first statement runs, so a refused script has
        // changed nothing.
        if (isTransactionControl(text))
            throw EngineError(ErrorCode::SqlError,
                              QStringLiteral("The script cannot run as one transaction: \"%1\" ends or marks "
                                             "a transaction of its own inside it")
                                  .arg(text));
    }
    Transaction transaction(d->db);
    for (const QString &text : std::as_const(statements)) {
        // Each statement is prepared only after the one before it has run, because it may use a
        // table that one created. All share the same bindings.
        StatementCache::Lease statement = d->prepare(text);
        while (statement->step()) {
        }
    }
    if (d->logger && endsWithCommit)
        d->logger(QStringLiteral("COMMIT"));
    // Reached only when every statement has succeeded; the changed tables are reported after it,
    // so that what is reported is already committed.
    transaction.commit();
    d->db.notifyTablesChanged(d->db.connection().takeChangedTables());
}

QStringList Query::fieldNames() const
{
    return d->fieldNames;
}

int Query::recordCount() const
{
    return int(d->rows.size());
}

bool Query::isEmpty() const
{
    return d->rows.isEmpty();
}

void Query::first()
{
    d->requireOpen();
    d->position = d->rows.isEmpty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.isEmpty();
}

// On the last row the position stays and only eof is set, so that row remains readable. With three
// rows the index goes 0, 1, 2, and a third call leaves it at 2 with eof; prior() then moves to 1.
void Query::next()
{
    d->requireOpen();
    if (d->position + 1 < d->rows.size()) {
        ++d->position;
        d->bof = d->eof = false;
    } else {
        d->eof = true;
    }
}

void Query::prior()
{
    d->requireOpen();
    if (d->position > 0) {
        --d->position;
        d->bof = d->eof = false;
    } else {
        d->bof = true;
    }
}

// Sets eof at once although the last row is current, as first() does with bof, so a backward loop
// has to test bof().
void Query::last()
{
    d->requireOpen();
    d->position = int(d->rows.size()) - 1;
    d->eof = true;
    d->bof = d->rows.isEmpty();
}

bool Query::bof() const
{
    return d->bof;
}

bool Query::eof() const
{
    return d->eof;
}

// Counts from 0 and is -1 without a current row.
int Query::recNo() const
{
    return d->position;
}

// When two columns share a name the first one wins; the other can be reached by position only. A
// closed query has no field names, so every name raises FieldNotFound.
QVariant Query::value(const QString &field) const
{
    for (qsizetype i = 0; i < d->fieldNames.size(); ++i) {
        if (d->fieldNames[i].compare(field, Qt::CaseInsensitive) == 0)
            return value(int(i));
    }
    throw EngineError(ErrorCode::FieldNotFound, QStringLiteral("Field %1 not found in the query result").arg(field));
}

QVariant Query::value(int field) const
{
    // Without a current row, or for a position outside the row, the value is invalid rather than
    // an error, so isNull() is true there as well.
    if (d->position < 0 || d->position >= d->rows.size())
        return QVariant();
    return d->rows[d->position].value(field);
}

bool Query::isNull(const QString &field) const
{
    return !value(field).isValid();
}

void Query::deleteCurrentRow()
{
    d->requireOpen();
    if (d->position < 0 || d->position >= d->rows.size())
        throw EngineError(ErrorCode::NoCurrentRecord, QStringLiteral("The query result has no current row"));
    if (d->sourceTable.isEmpty())
        throw EngineError(ErrorCode::NotLive,
                          QStringLiteral("The rows of \"%1\" do not come from one table and cannot be deleted")
                              .arg(d->sql));
    const Values &row = d->rows[d->position];
    const QString table = QuoteIdentifier(d->sourceTable);
    QString text;
    if (d->keyColumn >= 0) {
        text = QStringLiteral("DELETE FROM %1 WHERE %2 = ?1")
                   .arg(table, QuoteIdentifier(d->sourceColumns[d->keyColumn]));
    } else {
        QStringList terms;
        // IS treats two NULLs as equal; with = a row holding a NULL would never be found.
        for (qsizetype i = 0; i < d->sourceColumns.size(); ++i)
            terms << QStringLiteral("%1 IS ?%2").arg(QuoteIdentifier(d->sourceColumns[i])).arg(i + 1);
        // LIMIT 1 keeps the delete to one row when several hold the same values. For the columns
        // Name and Code the inner condition reads Name IS ?1 AND Code IS ?2.
        text = QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)")
                   .arg(table, terms.join(QStringLiteral(" AND ")));
    }
    if (d->logger)
        d->logger(text);
    Statement statement(d->db.connection(), text);
    if (d->keyColumn >= 0) {
        statement.bind(1, row[d->keyColumn]);
    } else {
        for (qsizetype i = 0; i < row.size(); ++i)
            statement.bind(int(i + 1), row[i]);
    }
    statement.step(QStringLiteral("Deleting from table %1").arg(d->sourceTable));
    d->db.notifyTablesChanged(d->db.connection().takeChangedTables());
    // Comes after the step, so a failed delete leaves the result as it was; row refers into this
    // list and must not be used from here on.
    d->rows.removeAt(d->position);
    // The following row moves up into the freed place and becomes current. Of three rows, deleting
    // index 1 leaves the position at 1 on the former third row, and deleting index 2 moves it back
    // to 1.
    if (d->position >= d->rows.size())
        d->position = int(d->rows.size()) - 1;
    d->eof = d->rows.isEmpty();
    d->settle();
}

} // namespace dbengine
