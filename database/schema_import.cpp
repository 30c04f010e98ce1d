/*
 * Turns an XML schema file into database tables. loadSchema reads the document, TableParser turns
 * one child element of the root into a table definition or an error, and processTable hands the
 * definition to the engine. CreateDatabaseFromSchema keeps a fixed order: list the tables, parse
 * them all, ask about existing records, delete the old database, then create the tables one by
 * one. The document is not shared between these steps; each loads the file again.
 */
#include "database/schema_import.h"

#include "database/database_files.h"
#include "database/operation_prompts.h"
#include "foundation/db_log.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

#include <optional>

namespace zul {

namespace {

// A field element must have exactly this many children. readField takes values from positions 0 to
// 3, 9 and 10; the others only have to be present.
constexpr int kFieldDefChildren = 11;
// An index element is read at positions 0, 1, 3 and 4; position 2 only has to be present.
constexpr int kIndexDefChildren = 5;
// Both flag groups, the attributes of a field and the options of an index, must have this size.
// The positions below index into such a group, so each must stay under 6.
constexpr int kFlagCount = 6;
// Positions of the flags that matter here, counted from 0.
constexpr int kFaRequired = 2;
// The kIx positions count within the options of an index, kFaRequired within the attributes of a
// field.
constexpr int kIxPrimary = 0;
constexpr int kIxUnique = 1;
constexpr int kIxDescending = 2;
constexpr int kIxCaseInsensitive = 3;

// Direct children in document order. Text and comments between them are skipped, so positions used
// by the parser count elements only. A null parent gives an empty list.
QList<QDomElement> childElements(const QDomElement &parent)
{
    QList<QDomElement> children;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e;
    return children;
}

// The document element of the file, or the reason it cannot be read.
struct LoadedSchema
{
    QDomDocument doc;
    // Empty when the file was loaded; callers test it before they use root().
    QString error;
    QDomElement root() const { return doc.documentElement(); }
};

LoadedSchema loadSchema(const QString &schemaFile)
{
    LoadedSchema loaded;
    QFile file(schemaFile);
    if (!file.open(QIODevice::ReadOnly)) {
        // Both values go in through one arg call, so a "%2" inside the path is not replaced by the
        // error text.
        loaded.error = QStringLiteral("Unable to read the schema file %1.\n\n%2")
                           .arg(schemaFile, file.errorString());
        return loaded;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!loaded.doc.setContent(&file, &message, &line, &column))
        loaded.error = QStringLiteral("Unable to read the schema file %1.\n\n%2 (line %3, column %4)")
                           .arg(schemaFile, message)
                           .arg(line)
                           .arg(column);
    return loaded;
}

// The name is the text of the first child, whatever its tag, and it is not trimmed.
// PopulateTableList and CreateTableFromSchema both take it from here, so a listed name matches its
// element again.
QString tableNameOf(const QDomElement &table)
{
    return table.firstChildElement().text();
}

// One table element read into a definition, or what is wrong with it.
struct ParsedTable
{
    // May be only partly filled when error is set; the name is set in either case, which lets
    // processTable log it.
    dbengine::TableDef def;
    QString error;
};

// Reads one table element. The first error ends the parse and is never cleared, so each table
// needs a new parser.
class TableParser
{
public:
    TableParser(const QString &schemaFile, const QDomElement &table)
        : m_file(schemaFile)
        , m_table(table)
    {
    }

    // Children are read in order into fields and indexes. The checking pass sends logNodes as
    // false, so only the creating pass writes a log line for each node.
    ParsedTable parse(bool logNodes)
    {
        ParsedTable result;
        result.def.name = tableNameOf(m_table);
        m_tableName = result.def.name;
        if (logNodes)
            WriteLog(QStringLiteral("Processing %1 table").arg(result.def.name));
        const QList<QDomElement> nodes = childElements(m_table);
        // Starts at 1 because child 0 holds the table name.
        for (qsizetype i = 1; i < nodes.size() && m_error.isEmpty(); ++i) {
            const QDomElement &node = nodes.at(i);
            if (logNodes)
                WriteLog(QStringLiteral("Processing %1 node").arg(node.tagName()));
            // Any element that is not a FieldDef is read as an index. The position handed on is
            // one more than the definitions accepted so far: after two fields, the next is
            // reported as "field definition 3".
            if (node.tagName().compare(u"FieldDef", Qt::CaseInsensitive) == 0) {
                if (auto field = readField(node, int(result.def.fields.size()) + 1))
                    result.def.fields << *field;
            } else if (auto index = readIndex(node, int(result.def.indexes.size()) + 1)) {
                result.def.indexes << *index;
            }
        }
        // A table needs at least one field and one index. Four fields without an index give
        // "FieldDefs (4) or IndexDefs (0)". After an earlier error the lists are incomplete, so
        // the counts are not judged.
        if (m_error.isEmpty() && (result.def.fields.isEmpty() || result.def.indexes.isEmpty()))
            m_error = QStringLiteral("Error processing file missing FieldDefs (%1) or IndexDefs (%2)")
                          .arg(result.def.fields.size())
                          .arg(result.def.indexes.size());
        result.error = m_error;
        return result;
    }

private:
    // Keeps the first error only. readField reads several numbers before it looks at the results,
    // so a later bad value must not hide the earlier one.
    void setError(const QString &what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Error in the schema file %1, table %2: %3")
                          .arg(m_file, m_tableName, what);
    }

    // The children of a definition element, when it has exactly `count`.
    std::optional<QList<QDomElement>> children(const QDomElement &element, int count,
                                               const QString &what)
    {
        // The count must match exactly, since values are found by position: ten children in the
        // third field give "field definition 3 has 10 elements instead of 11."
        QList<QDomElement> list = childElements(element);
        if (list.size() == count)
            return list;
        setError(QStringLiteral("%1 has %2 elements instead of %3.").arg(what).arg(list.size()).arg(count));
        return std::nullopt;
    }

    // Surrounding blanks are allowed, so " 12 " gives 12. Empty text, "1.5" and a value outside
    // the range of int are errors, and the message quotes the text as it stands in the file.
    std::optional<int> number(const QDomElement &element, const QString &what)
    {
        bool ok = false;
        const int value = element.text().trimmed().toInt(&ok);
        if (ok)
            return value;
        setError(QStringLiteral("the %1 of %2 (\"%3\") is not a whole number.")
                     .arg(element.tagName(), what, element.text()));
        return std::nullopt;
    }

    std::optional<QList<bool>> flags(const QDomElement &element, const QString &what)
    {
        const auto list = children(element, kFlagCount, QStringLiteral("the %1 of %2").arg(element.tagName(), what));
        if (!list)
            return std::nullopt;
        QList<bool> set;
        // Only "1" sets a flag. Any other text, "true" included, counts as not set and raises no
        // error.
        for (const QDomElement &flag : *list)
            set << (flag.text().trimmed() == u"1");
        return set;
    }

    // Builds a field from its children by position. Nothing is returned unless every value that is
    // read is valid.
    std::optional<dbengine::FieldDef> readField(const QDomElement &element, int position)
    {
        const QString what = QStringLiteral("field definition %1").arg(position);
        const auto items = children(element, kFieldDefChildren, what);
        if (!items)
            return std::nullopt;
        dbengine::FieldDef field;
        field.name = items->at(0).text().trimmed();
        // Once the name is known, messages use it in place of the position.
        const QString named = QStringLiteral("field %1").arg(field.name);
        // charCase and compression must be whole numbers, but their values do not reach the
        // definition.
        const auto charCase = number(items->at(1), named);
        const auto compression = number(items->at(2), named);
        const auto typeCode = number(items->at(3), named);
        const auto size = number(items->at(9), named);
        const auto attributes = flags(items->at(10), named);
        if (!charCase || !compression || !typeCode || !size || !attributes)
            return std::nullopt;
        // A number without a matching engine type is refused here, so the checking pass finds it
        // before the old database is deleted.
        const auto type = dbengine::FieldTypeFromCode(*typeCode);
        if (!type) {
            setError(QStringLiteral("%1 has a data type (%2) that cannot be created.").arg(named).arg(*typeCode));
            return std::nullopt;
        }
        field.type = *type;
        // Only text fields keep their size. For other types the size must still be a whole number,
        // but 0 is stored.
        field.size = field.type == dbengine::FieldType::Text ? *size : 0;
        field.required = attributes->at(kFaRequired);
        return field;
    }

    std::optional<dbengine::IndexDef> readIndex(const QDomElement &element, int position)
    {
        const QString what = QStringLiteral("index definition %1").arg(position);
        const auto items = children(element, kIndexDefChildren, what);
        if (!items)
            return std::nullopt;
        dbengine::IndexDef index;
        index.name = items->at(0).text().trimmed();
        // Checked as a number only; the definition does not carry it.
        const auto compression = number(items->at(1), what);
        const auto options = flags(items->at(4), what);
        if (!compression || !options)
            return std::nullopt;
        // Field names are separated by semicolons, and empty parts are dropped: "GameDate;
        // GameTime;" gives GameDate and GameTime. Their order becomes the order of the index.
        for (const QString &field : items->at(3).text().split(u';', Qt::SkipEmptyParts))
            index.fields << field.trimmed();
        index.primary = options->at(kIxPrimary);
        // A primary index is unique even if its own unique flag is not set.
        index.unique = options->at(kIxUnique) || index.primary;
        index.descending = options->at(kIxDescending);
        index.caseInsensitive = options->at(kIxCaseInsensitive);
        return index;
    }

    QString m_file;
    QDomElement m_table;
    // Set by parse before anything can fail, because setError puts it in every message.
    QString m_tableName;
    QString m_error;
};

// Returns false so that a caller can show the message and leave in one statement.
bool fail(const QString &text)
{
    prompt::error(text);
    return false;
}

// Reads one table element and creates the table; false after telling why.
bool processTable(dbengine::Database &db, const QString &schemaFile, const QDomElement &table)
{
    // The element is parsed again even after checkAllTables, because CreateTableFromSchema can
    // also be called on its own.
    const ParsedTable parsed = TableParser(schemaFile, table).parse(true);
    if (!parsed.error.isEmpty()) {
        WriteLog(QStringLiteral("The %1 table of the schema file %2 cannot be read").arg(parsed.def.name, schemaFile));
        return fail(parsed.error);
    }
    // An existing table is left as it is and counts as a failure.
    if (db.tableExists(parsed.def.name))
        return fail(QStringLiteral("Unable to create table, the %1 table already exists").arg(parsed.def.name));
    try {
        // Declared inside the try block, so when createTable raises an error the transaction goes
        // out of scope uncommitted before the message is shown.
        dbengine::Transaction transaction(db);
        db.createTable(parsed.def);
        transaction.commit();
    } catch (const dbengine::EngineError &error) {
        return fail(QStringLiteral("Unable to create the %1 table.\n\n%2").arg(parsed.def.name, error.message()));
    }
    return true;
}

// Every table element of the file reads as a definition; tells the first
// fault otherwise.
bool checkAllTables(const QString &schemaFile)
{
    // Works on the file alone and touches no database. A root without tables passes, which is why
    // CreateDatabaseFromSchema tests for an empty list first.
    const LoadedSchema loaded = loadSchema(schemaFile);
    if (!loaded.error.isEmpty())
        return fail(loaded.error);
    for (const QDomElement &table : childElements(loaded.root())) {
        const ParsedTable parsed = TableParser(schemaFile, table).parse(false);
        if (!parsed.error.isEmpty())
            return fail(parsed.error);
    }
    return true;
}

// Creating replaces the database: one that holds records is replaced only
// when the user says so.
bool mayReplaceDatabase(const QString &databaseName, const QString &databaseFolder)
{
    // Stays 0 when the file turns out to be no readable database, so that case goes on without a
    // question. Any other engine error stops the replacement.
    qint64 records = 0;
    try {
        records = DatabaseRecordCount(databaseName, databaseFolder);
    } catch (const dbengine::EngineError &error) {
        // A file that is no database is set aside, never deleted (DeleteDatabase).
        if (!IsUnreadableDatabase(error))
            return fail(OpenFailureMessage(databaseName, databaseFolder, error));
    }
    if (records == 0)
        return true;
    const QString file = QDir::toNativeSeparators(dbengine::Database::filePathFor(databaseFolder, databaseName));
    WriteLog(QStringLiteral("The %1 database holds %2 records").arg(databaseName).arg(records));
    if (prompt::confirmDefaultNo(QStringLiteral("The %1 database (%2) holds %3 records. Creating the database "
                                                  "deletes every one of them.\n\nDo you want to delete them and "
                                                  "create an empty database?")
                                       .arg(databaseName, file)
                                       .arg(records)))
        return true;
    WriteLog(QStringLiteral("Creating the database cancelled, its records are kept"));
    return false;
}

} // namespace

int GetSchemaVersion(const QString &schemaFile)
{
    const LoadedSchema loaded = loadSchema(schemaFile);
    if (!loaded.error.isEmpty()) {
        // Logged without a prompt. The message has line breaks, which simplified() folds into
        // single spaces to keep one log line.
        WriteLog(loaded.error.simplified());
        return 0;
    }
    bool ok = false;
    const int version = loaded.root().attribute(QStringLiteral("SchemaVersion")).trimmed().toInt(&ok);
    // "7" gives 7, while "1.2" or a missing attribute gives 0.
    return ok ? version : 0;
}

bool PopulateTableList(const QString &schemaFile, QString &databaseName, QStringList &tableList)
{
    // Emptied before loading, so a failed call leaves an empty list; databaseName then keeps its
    // old value.
    tableList.clear();
    const LoadedSchema loaded = loadSchema(schemaFile);
    if (!loaded.error.isEmpty())
        return fail(loaded.error);
    databaseName = loaded.root().attribute(QStringLiteral("DatabaseName"));
    for (const QDomElement &table : childElements(loaded.root()))
        tableList << tableNameOf(table);
    return true;
}

bool CreateDatabaseFromSchema(const QString &databaseFolder, const QString &schemaFile,
                              QString &databaseName)
{
    WriteLog(QStringLiteral("Entering CreateDatabaseFromSchema Procedure"));
    WriteLog(QStringLiteral("Creating temporary table list"));
    QStringList tables;
    WriteLog(QStringLiteral("Populating table list from schema"));
    if (!PopulateTableList(schemaFile, databaseName, tables))
        return false;
    // An unusable file must not cost the user the database it would replace.
    WriteLog(QStringLiteral("Checking table count"));
    // Without this test a file with no tables would pass the check below and the old database
    // would be deleted for nothing. It is logged, not prompted.
    if (tables.isEmpty()) {
        WriteLog(QStringLiteral("No tables found in schema"));
        return false;
    }
    // Must come before DeleteDatabase, as must the question that follows: after it the old records
    // cannot be kept.
    if (!checkAllTables(schemaFile))
        return false;
    if (!mayReplaceDatabase(databaseName, databaseFolder))
        return false;
    WriteLog(QStringLiteral("Calling DeleteDatabas function"));
    if (!DeleteDatabase(databaseName, databaseFolder))
        return false;
    WriteLog(QStringLiteral("Processing table list"));
    // Each round loads the file and opens the database again, so three tables mean five reads of
    // the file in all. The first failure ends the loop, and the tables created until then stay.
    for (const QString &table : std::as_const(tables)) {
        WriteLog(QStringLiteral("Launching CreateTable function"));
        if (!CreateTableFromSchema(databaseName, databaseFolder, schemaFile, table))
            return false;
    }
    WriteLog(QStringLiteral("Leaving CreateDatabaseFromSchema Procedure"));
    return true;
}

bool CreateTableFromSchema(const QString &databaseName, const QString &databaseFolder,
                           const QString &schemaFile, const QString &tableName)
{
    WriteLog(QStringLiteral("Entering CreateTableFromSchema Procedure"));
    WriteLog(QStringLiteral("Loading schema file"));
    const LoadedSchema loaded = loadSchema(schemaFile);
    if (!loaded.error.isEmpty())
        return fail(loaded.error);
    WriteLog(QStringLiteral("Getting root document element"));
    const QDomElement root = loaded.root();
    WriteLog(QStringLiteral("Getting node list"));
    const QList<QDomElement> tables = childElements(root);
    WriteLog(QStringLiteral("Checking table count"));
    if (tables.isEmpty()) {
        WriteLog(QStringLiteral("No tables found in schema file"));
        return fail(QStringLiteral(
                        "Unable to create %1 table, there are no tables defined in the specified schema file.")
                        .arg(tableName));
    }

    WriteLog(QStringLiteral("Setting up Database parameters"));
    dbengine::Database db(databaseFolder, databaseName);
    try {
        db.open();
    } catch (const dbengine::EngineError &error) {
        return fail(OpenFailureMessage(databaseName, databaseFolder, error));
    }
    WriteLog(QStringLiteral("Searching for %1 table").arg(tableName));
    for (int position = 0; position < tables.size(); ++position) {
        const QDomElement &table = tables.at(position);
        // Exact comparison, and the break below ends the search at the first match. If a name
        // occurs twice in the file, its first element is the one used.
        if (tableNameOf(table) != tableName)
            continue;
        WriteLog(QStringLiteral("Located %1 table").arg(tableName));
        // processTable has already shown the cause; this message adds where it happened. The
        // position counts from 0, so the second table is node 1.
        if (!processTable(db, schemaFile, table))
            return fail(QStringLiteral("Error processing table node %1 (the %2 table of the schema file %3)")
                            .arg(position)
                            .arg(tableName, QDir::toNativeSeparators(schemaFile)));
        WriteLog(QStringLiteral("Processed %1 table node").arg(tableName));
        break;
    }
    WriteLog(QStringLiteral("Disconnecting from database"));
    db.close();
    WriteLog(QStringLiteral("Leaving CreateTableFromSchema Procedure"));
    return true;
}

} // namespace zul
