#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Field and index definitions of a table: what a table is created from and
// what reading a table's structure back gives, field for field.
namespace dbengine {

// The field types with the numeric codes under which schema files store them.
enum class FieldType : int {
    Text = 1,       // up to `size` characters
    Integer = 3,    // 32-bit signed integer
    Boolean = 5,    // true, false or null
    Float = 6,      // 64-bit floating point
    Currency = 7,   // money, held as a 64-bit floating-point number
    Date = 9,       // calendar date
    Time = 10,      // time of day to the millisecond
    DateTime = 11,  // date and time of day to the millisecond
    AutoInc = 14,   // 32-bit key assigned on first post, never reused
    Memo = 16,      // text of any length
};

// The type of a schema code; nothing for an unknown code.
std::optional<FieldType> FieldTypeFromCode(int code);
int FieldTypeCode(FieldType type);
// A short English name ("text", "auto-increment") for messages.
QString FieldTypeName(FieldType type);

// A table, field or index name as an SQL identifier: double-quoted, embedded
// quotes doubled. Every name that enters SQL text goes through here.
QString QuoteIdentifier(const QString &name);

// How a value of each type travels in a QVariant:
//   Text, Memo -> QString; Integer, AutoInc -> int; Boolean -> bool;
//   Float, Currency -> double; Date -> QDate; Time -> QTime;
//   DateTime -> QDateTime (local time). Null is an invalid QVariant.

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;           // characters of a text field; 0 for every other type
    bool required = false;  // a record with this field null is refused on post

    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

struct IndexDef
{
    QString name;               // empty for the primary index
    QStringList fields;         // in index order
    bool primary = false;       // the table's natural order; always unique
    bool unique = false;
    bool caseInsensitive = false;  // text fields compare without regard to letter case
    bool descending = false;

    friend bool operator==(const IndexDef &, const IndexDef &) = default;
};

struct TableDef
{
    QString name;
    QList<FieldDef> fields;   // in field order
    QList<IndexDef> indexes;  // the primary index first

    // Index of the field of that name (letter case ignored), -1 if none.
    int fieldIndex(const QString &fieldName) const;
    // The primary index, or nothing when the table has none.
    std::optional<IndexDef> primaryIndex() const;
    // The index of that name ("" for the primary), letter case ignored.
    std::optional<IndexDef> index(const QString &indexName) const;

    friend bool operator==(const TableDef &, const TableDef &) = default;
};

} // namespace dbengine
