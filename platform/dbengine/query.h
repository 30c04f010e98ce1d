#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace dbengine {

class Database;

// Receives each statement exactly as it is sent to SQLite.
using StatementLogger = std::function<void(const QString &statement)>;

// The SQLite form of a statement written in the original engine's dialect:
// "START TRANSACTION" becomes "BEGIN", and a table alias in DELETE and
// UPDATE gets its "AS". Statements are otherwise left as they are.
QString ToSqliteStatement(const QString &statement);
// Splits a script at the semicolons that end its statements (not at those
// inside quotes or comments); empty statements are dropped.
QStringList SplitScript(const QString &script);

// An SQL statement with named parameters (":SportKey"). Values are always
// bound; nothing is spliced into the text.
class Query
{
public:
    explicit Query(Database &db);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setSql(const QString &sql);
    QString sql() const;
    // A parameter by name, with or without its colon. Values keep their
    // types: QDate, QTime and QDateTime are stored as the cursors store them.
    void bindValue(const QString &name, const QVariant &value);
    void clearBindings();
    void setLogger(StatementLogger logger);

    // Runs a SELECT and holds its rows; the first row is current.
    void open();
    void close();
    bool isOpen() const;
    // Runs one statement that returns no rows; gives the number of rows changed.
    int execute();
    // Runs every statement of the text in one transaction: all of them take
    // effect, or, when one fails, none (the EngineError names the failing one).
    // The script's own START TRANSACTION and COMMIT mark that transaction.
    void executeScript();

    QStringList fieldNames() const;
    int recordCount() const;
    bool isEmpty() const;
    void first();
    void next();
    void prior();
    void last();
    bool bof() const;
    bool eof() const;
    int recNo() const;
    // Fields of the current row by name (letter case ignored) or position.
    QVariant value(const QString &field) const;
    QVariant value(int field) const;
    bool isNull(const QString &field) const;

    // Deletes the table row behind the current result row and removes it
    // from the result. Needs a result whose fields all come from one table;
    // the row is found by that table's key field when the result has it,
    // otherwise by the values of all result fields.
    void deleteCurrentRow();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace dbengine
