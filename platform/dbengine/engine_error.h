#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace dbengine {

// Codes of the engine's errors. A key violation keeps the number the
// programs test for; every other failure has a code of its own.
enum class ErrorCode : int {
    KeyViolation = 9729,       // a second record with the same unique key values
    General = 11000,
    CannotOpen = 11010,        // the database file cannot be opened or created
    NotADatabase = 11011,      // the file is not a database
    Corrupt = 11012,           // the file is damaged
    ReadOnly = 11013,          // the file or its folder cannot be written
    DiskFull = 11014,
    IoError = 11015,
    Busy = 11016,              // another connection holds the file
    TableNotFound = 11020,
    TableExists = 11021,
    InvalidDefinition = 11022, // a table or index definition that cannot be created
    FieldNotFound = 11030,
    InvalidValue = 11031,      // a value that the field's type cannot hold
    RequiredField = 11032,     // a required field is null on post
    ReadOnlyField = 11033,     // the auto-increment field cannot be written
    NotOpen = 11040,           // the database, cursor or query is not open
    NotEditing = 11041,        // a field was written outside edit or insert state
    NoCurrentRecord = 11042,
    SqlError = 11050,          // a statement that the engine refuses
    ParameterMissing = 11051,  // a parameter of a statement has no value
    NotLive = 11052,           // a query row that cannot be traced to one table row
    Constraint = 11060,        // any other constraint of the file
};

// The one exception type of the engine layer.
class EngineError : public std::exception
{
public:
    EngineError(ErrorCode code, const QString &message, int nativeCode = 0);

    ErrorCode errorCode() const { return m_code; }
    int code() const { return static_cast<int>(m_code); }
    QString message() const { return m_message; }
    // The extended result code of SQLite, 0 when the error is the layer's own.
    int nativeCode() const { return m_nativeCode; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    ErrorCode m_code;
    QString m_message;
    int m_nativeCode;
    QByteArray m_what;
};

} // namespace dbengine
