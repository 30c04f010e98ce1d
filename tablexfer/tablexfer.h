#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <stdexcept>

#if defined(_WIN32)
#  if defined(TABLEXFER_LIBRARY)
#    define TABLEXFER_EXPORT __declspec(dllexport)
#  else
#    define TABLEXFER_EXPORT __declspec(dllimport)
#  endif
#else
#  define TABLEXFER_EXPORT __attribute__((visibility("default")))
#endif

// Import of comma-delimited text files into a table and export of a table to
// one. The library works on the caller's own table cursor through the
// TableCursor interface below and opens no database itself.
namespace tablexfer {

// A failure of the database engine behind a cursor: its code and message.
class TABLEXFER_EXPORT EngineError : public std::runtime_error
{
public:
    EngineError(int code, const QString &message);
    int code() const { return m_code; }
    QString message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

// The engine's code for a second record with the same unique key.
inline constexpr int KeyViolation = 9729;

// What the operations need of a table cursor. Fields are addressed by the
// positions that fieldPosition gives for their names. Engine failures are
// raised as EngineError; any other failure (a text that a field cannot take)
// as another std::exception.
class TABLEXFER_EXPORT TableCursor
{
public:
    virtual ~TableCursor();

    // The position of a field, -1 when the table has no field of that name.
    virtual int fieldPosition(const QString &field) const = 0;

    // A run of appends: between the two calls the cursor may write the
    // records together and tell its views once, at the end. What was posted
    // in the run stays posted; endAppends raises an EngineError when that
    // cannot be done.
    virtual void beginAppends() = 0;
    virtual void endAppends() = 0;
    // A new empty record becomes current; post() writes it, cancel() drops it.
    virtual void append() = 0;
    // Gives a field the value a text stands for, converted by the field's
    // type (empty text: no value).
    virtual void setFieldText(int field, QStringView text) = 0;
    virtual void post() = 0;
    virtual void cancel() = 0;

    // The records the cursor shows, in its order.
    virtual int recordCount() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // A field of the current record in its default text form.
    virtual QString fieldText(int field) const = 0;

    // The cursor's master source, master fields, filter flag and filter
    // text, noted as a whole and assigned back later.
    class Links
    {
    public:
        virtual ~Links();
    };
    virtual std::unique_ptr<Links> links() const = 0;
    virtual void setLinks(const Links &links) = 0;
};

// Reads a comma-delimited file line by line, from line firstLine (from 0;
// its absolute value is used), and appends one record per line: position j
// of a line goes to fieldNames[j] (an empty name skips the position), and
// every record also gets extraValues[k] in extraFieldNames[k]. A value that
// holds commas, quotes or line breaks may be quoted ("a ""b"", c").
// True when no error stopped the import (also for an empty file).
TABLEXFER_EXPORT bool ImportFile(const QString &caption, TableCursor &table,
                                 const QString &fileName, const QStringList &fieldNames,
                                 const QStringList &extraFieldNames,
                                 const QStringList &extraValues, int firstLine);

// Writes the records the cursor shows to a comma-delimited file: a header
// line of the field names, then one line per record; values holding commas,
// quotes or line breaks are quoted. With keepLinks the cursor's links are
// assigned back afterwards. True when the file was written.
TABLEXFER_EXPORT bool ExportData(const QString &caption, const QString &fileName,
                                 TableCursor &table, const QStringList &fieldNames,
                                 bool keepLinks);

// How the operations show their messages: the caller's message service (the
// library builds no message boxes of its own). Without prompts, errors go to
// the Qt log and a question is answered No.
struct Prompts
{
    std::function<void(const QString &text)> error;
    std::function<bool(const QString &question)> askYesNo;
};
TABLEXFER_EXPORT void SetPrompts(Prompts prompts);

} // namespace tablexfer
