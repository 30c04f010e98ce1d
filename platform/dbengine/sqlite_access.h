#pragma once

// The engine's access to SQLite, for the engine's own files and for the
// maintenance operations (verify, repair, optimise, backup, restore) that
// work on the file below the cursors. Program code never includes this.

#include "platform/dbengine/definitions.h"
#include "platform/dbengine/engine_error.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace dbengine {

// The collation of case-insensitive indexes: ASCII letters fold directly,
// any other text compares case-insensitively by Unicode case folding.
inline constexpr const char *CaseInsensitiveCollation = "ZUL_NOCASE";

// One open SQLite file. Registers the case-insensitive collation, turns on
// extended result codes and records which tables each change touches.
// A connection and its statements are used by one thread at a time (another
// thread opens a connection of its own): SQLite's lock of the connection,
// which every call would take, is left out.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens (and creates when missing) the file and checks that it reads as a
    // database that can be written; raises an EngineError naming the file
    // otherwise (ReadOnly for a file or folder that cannot be written).
    void open(const QString &filePath);
    // Opens an existing file for reading only.
    void openReadOnly(const QString &filePath);
    void close();
    bool isOpen() const;
    sqlite3 *handle() const;
    QString filePath() const;

    // Runs statements without parameters.
    void execute(const QString &sql);
    // The EngineError for a failed SQLite call, naming the file; `context`
    // says what was being done ("posting to table zul_games").
    EngineError error(int resultCode, const QString &context) const;
    // The tables written by statements run since the last call.
    QSet<QString> takeChangedTables();
    // The same, left to be taken.
    const QSet<QString> &changedTables() const;
    // How often the changed tables were taken (or forgotten on close).
    quint64 changesTaken() const;
    void markChanged(const QSet<QString> &tables);
    // The tables that the statement being prepared writes (set while preparing).
    QSet<QString> takePreparedWrites();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A prepared statement; finalized on destruction.
class Statement
{
public:
    // How long the statement is meant to live: run once (or for one walk),
    // or kept to be run again and again, which SQLite prepares for.
    enum class Use { Once, Kept };

    Statement(Connection &connection, const QString &sql, Use use = Use::Once);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *handle() const { return m_stmt; }
    QString sql() const;
    // The text after the first statement of the SQL given, which SQLite
    // does not prepare ("" when there is none).
    QString rest() const { return m_rest; }

    // Parameters are numbered from 1.
    int parameterCount() const;
    QString parameterName(int index) const;  // with its colon
    void bind(int index, const QVariant &value);
    void bindInt64(int index, qint64 value);
    void clearBindings();

    // True while a row is current; raises an EngineError on failure, whose
    // message starts with the context (by default the statement).
    bool step(const QString &context = {});
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    // The stored value read as a field of the given type.
    QVariant value(int column, FieldType type) const;
    // The stored value by its declared type, or by its storage class.
    QVariant value(int column) const;

private:
    EngineError unstorable(const QVariant &value, int index) const;

    Connection *m_connection;
    sqlite3_stmt *m_stmt;
    QSet<QString> m_writes;
    // changesTaken() when the statement last marked its writes as changes.
    quint64 m_markedUntil = ~quint64(0);
    // Bound texts stay here until they are bound again, so that SQLite reads
    // them in place instead of copying each one.
    QList<QByteArray> m_bytes;
    QString m_rest;
};

// A value converted to the type of a field (see definitions.h), text cut to
// the field's size; an invalid QVariant for null (and for empty text given to
// a field that is not text). Raises InvalidValue when it cannot be converted.
// Statement::bind stores dates as ISO text with milliseconds and booleans
// as 0 and 1, so stored values sort in their natural order.
QVariant ToFieldValue(const QVariant &value, const FieldDef &field);

// SQL declared type of a field type (TEXT affinity for text and memo).
QString DeclaredType(const FieldDef &field);
// The field definition of a column from its declared type; nothing when the
// type is not one the engine writes.
std::optional<FieldDef> FieldFromDeclaredType(const QString &name, const QString &declaredType,
                                              bool notNull, bool isKey);

} // namespace dbengine
