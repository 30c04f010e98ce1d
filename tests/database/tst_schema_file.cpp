/*
 * Tests the XML schema file in both directions: a database is exported to it, and whole databases
 * or single tables are built from it. The fixture is set up anew around each test and supplies the
 * data folder, the schema file path, the recorded messages and the log lines. The round trip and
 * import tests first create the database and then export it, in that order, because an export from
 * a folder without tables is refused. The results are then read through the DOM helpers or by
 * opening the new database. A refused call is judged by its return value, its messages and what is
 * left on disk.
 */
#include "tests/shared/db_fixture.h"

#include "database/schema_export.h"
#include "database/schema_import.h"
#include "database/table_definitions.h"
#include "platform/dbengine/database.h"
#include "tests/shared/file_bytes.h"

#include <QDomDocument>
#include <QtTest>

using namespace zul;

namespace {

// Gathers the direct child elements in document order and skips text and comments, so a list
// position is a position in the schema layout. A QDomElement shares its node with the document:
// badSchemaFile edits elements taken from this list, and the changes show up in the document it
// writes. A null parent gives an empty list.
QList<QDomElement> childElements(const QDomElement &parent)
{
    QList<QDomElement> children;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e;
    return children;
}

QStringList tagNames(const QDomElement &parent)
{
    QStringList names;
    for (const QDomElement &e : childElements(parent))
        names << e.tagName();
    return names;
}

// text() joins the text of everything below an element, so a child with children of its own gives
// one run of characters: the FieldAttributes of Location would read 001000. Callers cut that last
// child off with mid and look at it separately. An element without content gives an empty string
// and so keeps its place.
QStringList texts(const QDomElement &parent)
{
    QStringList values;
    for (const QDomElement &e : childElements(parent))
        values << e.text();
    return values;
}

// A table is recognised by the text of its first child element, which is Name in the exported
// layout, in exact letter case. With no match the result is a null element, whose child list is
// empty, so at() on that list would be out of range.
QDomElement tableElement(const QDomDocument &doc, const QString &name)
{
    for (const QDomElement &table : childElements(doc.documentElement()))
        if (table.firstChildElement().text() == name)
            return table;
    return {};
}

// A file that cannot be opened gives an empty document rather than a failure here. The callers
// notice it through their own checks on the root tag or on the number of children.
QDomDocument readDocument(const QString &file)
{
    QFile f(file);
    QDomDocument doc;
    if (f.open(QIODevice::ReadOnly))
        doc.setContent(&f);
    return doc;
}

using test::writeFile;

} // namespace

class TestSchemaFile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and each data row, and cleanup afterwards even
    // when a check failed.
    void init() { m_fx.setUp(); }
    void cleanup() { m_fx.tearDown(); }
    void exportThenCreateGivesTheDataModel();
    void exportedDocumentLayout();
    void exportReportsEveryStep();
    void exportErrors_data();
    void exportErrors();
    void tableListAndName();
    void schemaVersion_data();
    void schemaVersion();
    void createOneTable_data();
    void createOneTable();
    void badSchemaFile_data();
    void badSchemaFile();

private:
    bool tableExists(const QString &folder, const QString &table) const;
    test::DbFixture m_fx;
};

bool TestSchemaFile::tableExists(const QString &folder, const QString &table) const
{
    dbengine::Database db(folder, QStringLiteral("ZUL"));
    // The file is looked for before opening, so a folder without a database simply counts as one
    // without the table.
    if (!db.fileExists())
        return false;
    db.open();
    return db.tableExists(table);
}

void TestSchemaFile::exportThenCreateGivesTheDataModel()
{
    m_fx.createDatabase();
    m_fx.exportSchema();

    // Declared ahead of the Database below and therefore destroyed after it, so the folder is
    // removed only once the database object is gone.
    QTemporaryDir other;
    const QString folder = other.path() + u'/';
    QString databaseName;
    QVERIFY(CreateDatabaseFromSchema(folder, m_fx.schemaFile(), databaseName));
    QCOMPARE(databaseName, "ZUL");
    QVERIFY(m_fx.messages.isEmpty());

    dbengine::Database db(folder, databaseName);
    db.open();
    QStringList expectedNames = TableDefinitionNames();
    expectedNames.sort();
    QCOMPARE(db.tableNames(), expectedNames);
    // Fields and indexes are compared as whole lists, so their order has to survive the trip
    // through XML as well as their contents.
    for (const dbengine::TableDef &expected : TableDefinitions()) {
        const dbengine::TableDef created = db.tableDef(expected.name);
        QCOMPARE(created.name, expected.name);
        QCOMPARE(created.fields, expected.fields);
        QCOMPARE(created.indexes, expected.indexes);
    }

    const QStringList log = m_fx.logLines();
    QVERIFY(log.contains("Entering CreateDatabaseFromSchema Procedure"));
    QVERIFY(log.contains("Located zul_games table"));
    QVERIFY(log.contains("Processed zul_games table node"));
    QCOMPARE(log.back(), "Leaving CreateDatabaseFromSchema Procedure");
}

void TestSchemaFile::exportedDocumentLayout()
{
    m_fx.createDatabase();
    m_fx.exportSchema();
    QFile file(m_fx.schemaFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Checked on the raw bytes because a parsed document no longer shows how the declaration and
    // the line break after it were written.
    QVERIFY2(bytes.startsWith("<?xml version=\"1.0\"?>\n<Database"), bytes.left(60).constData());

    const QDomDocument doc = readDocument(m_fx.schemaFile());
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.tagName(), "Database");
    QCOMPARE(root.attribute("DatabaseName"), "ZUL");
    QCOMPARE(root.attribute("SchemaVersion"), "2");
    QCOMPARE(root.attribute("SchemaDate"), "12/14/26");
    QCOMPARE(root.attributes().count(), 3);
    QStringList sorted = TableDefinitionNames();
    sorted.sort();
    QCOMPARE(texts(root).size(), sorted.size());
    QCOMPARE(tagNames(root), QStringList(sorted.size(), "Table"));

    const QDomElement games = tableElement(doc, "zul_games");
    const QList<QDomElement> children = childElements(games);
    // One Name, 33 fields and 2 indexes make 36 children. Fields therefore sit at 1 to 33 and
    // indexes at 34 and 35, which the fixed positions below rely on.
    QCOMPARE(children.size(), 1 + 33 + 2);
    QCOMPARE(children.at(0).tagName(), "Name");
    const QDomElement location = children.at(6);
    // MinValue appears twice on purpose of the layout: the first holds the minimum, the second
    // whether the field is required. A lookup by tag name would find only the first, so the second
    // has to be read by its position, 8.
    QCOMPARE(tagNames(location), (QStringList{"Name", "CharCase", "Compression", "DataType", "DefaultValue",
                                             "Description", "MaxValue", "MinValue", "MinValue", "Size",
                                             "FieldAttributes"}));
    QCOMPARE(texts(location).mid(0, 10),
             (QStringList{"Location", "0", "0", "1", "", "", "", "", "1", "50"}));
    QCOMPARE(tagNames(location.lastChildElement()),
             (QStringList{"faHiddenCol", "faReadOnly", "faRequired", "faLink", "faUnnamed", "faFixed"}));
    // The third flag, faRequired, repeats the 1 that the second MinValue holds at position 8.
    QCOMPARE(texts(location.lastChildElement()), (QStringList{"0", "0", "1", "0", "0", "0"}));
    QCOMPARE(texts(children.at(7)).at(8), "0"); // LocationMiles is not required

    // The first position after the 33 fields. The primary index is the one with an empty name, and
    // its key fields are joined by semicolons in key order.
    const QDomElement primary = children.at(34);
    QCOMPARE(tagNames(primary), (QStringList{"Name", "Compression", "DescFields", "Fields", "IndexOptions"}));
    QCOMPARE(texts(primary).mid(0, 4), (QStringList{"", "0", "", "GameDate;GameTime;GameKey"}));
    QCOMPARE(tagNames(primary.lastChildElement()),
             (QStringList{"ixPrimary", "ixUnique", "ixDescending", "ixCaseInsensitive", "ixExpression",
                          "ixNonMaintained"}));
    QCOMPARE(texts(children.at(35)).mid(0, 4), (QStringList{"ByKey", "0", "", "GameKey"}));

    // Position 4 follows the Name and three fields. The set flags are ixPrimary and
    // ixCaseInsensitive, so sport names differing only in case share one key.
    const QDomElement sportsPrimary = childElements(tableElement(doc, "zul_sports")).at(4);
    QCOMPARE(texts(sportsPrimary.lastChildElement()), (QStringList{"1", "0", "0", "1", "0", "0"}));
}

void TestSchemaFile::exportReportsEveryStep()
{
    m_fx.createDatabase();
    // An older file has to be in place before the export, otherwise the log would not begin with
    // the lines about deleting it.
    QVERIFY(writeFile(m_fx.schemaFile(), "old"));
    m_fx.exportSchema();
    const QStringList log = m_fx.logLines();
    const QString file = m_fx.schemaFile();
    // The list is compared from the first log line on, so creating the database must not have
    // logged anything before it. The line after Size is already the next fieldDef: the single
    // flags in FieldAttributes leave no line of their own.
    const QStringList expectedStart{
        "Checking for previous instance of " + file, "Deleting " + file, "Deleted " + file,
        "Creating database element", "Processing zul_associations", "Creating table element",
        "Creating Name, value \"zul_associations\"", "Table zul_associations, field count 14",
        "Creating fieldDef element", "Creating Name, value \"AssocKey\"", "Creating CharCase, value \"0\"",
        "Creating Compression, value \"0\"", "Creating DataType, value \"14\"",
        "Creating DefaultValue, value \"\"", "Creating Description, value \"\"",
        "Creating MaxValue, value \"\"", "Creating MinValue, value \"\"", "Creating MinValue, value TRUE",
        "Creating Size, value \"0\"", "Creating fieldDef element"};
    QCOMPARE(log.mid(0, expectedStart.size()), expectedStart);
    QVERIFY(log.contains("Creating MinValue, value FALSE"));
    QVERIFY(log.contains("Table zul_associations, index count 1"));
    QVERIFY(log.contains("Creating indexDef element"));
    QVERIFY(log.contains("Creating Fields, value \"GameDate;GameTime;GameKey\""));
    // Fields is the last value logged for an index, as the flags of IndexOptions are not logged
    // either. The line belongs to zul_sports, the last table.
    QCOMPARE(log.back(), "Creating Fields, value \"SportName\"");
}

// The folder column is relative to the parent of the data folder, and FOLDER and FILE in the
// messages are replaced by real paths, which are known only once the fixture is set up.
void TestSchemaFile::exportErrors_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("withTables");
    QTest::addColumn<bool>("outputIsFolder");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank folder") << "" << false << false
                                  << "Unable to export schema, blank database folder name passed to export function.";
    QTest::newRow("missing folder") << "missing/" << false << false
                                    << "Unable to export schema, specified folder (FOLDER) does not exist.";
    QTest::newRow("no tables") << "data/" << false << false
                               << "Unable to export schema, specified database folder does not contain any tables.";
    QTest::newRow("output cannot be deleted") << "data/" << true << true << "Unable to delete FILE";
}

void TestSchemaFile::exportErrors()
{
    QFETCH(QString, folder);
    QFETCH(bool, withTables);
    QFETCH(bool, outputIsFolder);
    QFETCH(QString, message);
    // A blank name must stay blank, so it gets no path. Otherwise "missing/" becomes a sibling of
    // the data folder. cleanPath resolves the ".." and drops the final slash, which is why one is
    // added again.
    const QString databaseFolder =
        folder.isEmpty() ? QString() : QDir::cleanPath(m_fx.dataFolder() + "../" + folder) + u'/';
    if (withTables)
        m_fx.createDatabase();
    // A folder with another folder inside it takes the place of the output file, so deleting it as
    // a file or as an empty folder fails.
    if (outputIsFolder)
        QVERIFY(QDir().mkpath(m_fx.schemaFile() + "/held"));
    QVERIFY(!ExportSchema("ZUL", databaseFolder, "2", m_fx.schemaFile()));
    message.replace("FOLDER", databaseFolder).replace("FILE", m_fx.schemaFile());
    QCOMPARE(m_fx.messages, QStringList{message});
    // isFile() is false for a missing path and for a folder alike, so the check also fits the row
    // where the folder stays in place.
    QVERIFY(!QFileInfo(m_fx.schemaFile()).isFile());
}

// The input is chosen to show where each result comes from: OTHER can only be read from the file,
// zul_b before zul_a shows that file order is kept, and the "left over" entry must be gone because
// the list is replaced, not extended.
void TestSchemaFile::tableListAndName()
{
    QVERIFY(writeFile(m_fx.schemaFile(),
                      "<?xml version=\"1.0\"?>\n<Database DatabaseName=\"OTHER\" SchemaVersion=\"3\">"
                      "<Table><Name>zul_b</Name></Table><Table><Name>zul_a</Name></Table></Database>"));
    QString databaseName;
    QStringList tables{"left over"};
    QVERIFY(PopulateTableList(m_fx.schemaFile(), databaseName, tables));
    QCOMPARE(databaseName, "OTHER");
    QCOMPARE(tables, (QStringList{"zul_b", "zul_a"}));

    // A failed read must empty the list too, so that the tables of the previous file are not taken
    // for those of this one. The single message also proves that the successful call above showed
    // none.
    QVERIFY(!PopulateTableList(m_fx.programFolder() + "none.xml", databaseName, tables));
    QVERIFY(tables.isEmpty());
    QCOMPARE(m_fx.messages.size(), 1);
    QVERIFY(m_fx.messages.front().startsWith("Unable to read the schema file " + m_fx.programFolder() + "none.xml"));
}

// Whatever gives no number counts as version 0, and no message is shown for it. Empty content
// stands for a file that is never written.
void TestSchemaFile::schemaVersion_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("version");
    QTest::newRow("2") << QByteArray("<Database SchemaVersion=\"2\"/>") << 2;
    QTest::newRow("abc") << QByteArray("<Database SchemaVersion=\"abc\"/>") << 0;
    QTest::newRow("missing") << QByteArray("<Database/>") << 0;
    QTest::newRow("not XML") << QByteArray("SchemaVersion=2") << 0;
    QTest::newRow("no file") << QByteArray() << 0;
}

void TestSchemaFile::schemaVersion()
{
    QFETCH(QByteArray, content);
    QFETCH(int, version);
    if (!content.isEmpty())
        QVERIFY(writeFile(m_fx.schemaFile(), content));
    QCOMPARE(GetSchemaVersion(m_fx.schemaFile()), version);
    QVERIFY(m_fx.messages.isEmpty());
}

// Names are matched in exact letter case, and a name that is not in the file is no error:
// zul_Games and zul_nothing both return true and create no table. In the last message %1 is the
// position of the table node and %2 the schema file.
void TestSchemaFile::createOneTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("created") << "zul_games" << false << true << QStringList();
    QTest::newRow("other letter case") << "zul_Games" << false << true << QStringList();
    QTest::newRow("not in the file") << "zul_nothing" << false << true << QStringList();
    QTest::newRow("already there") << "zul_games" << true << false
                                   << QStringList{"Unable to create table, the zul_games table already exists",
                                                  "Error processing table node %1 (the zul_games table of "
                                                  "the schema file %2)"};
}

void TestSchemaFile::createOneTable()
{
    QFETCH(QString, table);
    QFETCH(bool, existing);
    QFETCH(bool, result);
    QFETCH(QStringList, messages);
    m_fx.createDatabase();
    m_fx.exportSchema();
    QTemporaryDir other;
    // The data folder already holds all defined tables from createDatabase, which brings about the
    // clash; the other rows start in an empty folder.
    const QString folder = existing ? m_fx.dataFolder() : other.path() + u'/';
    QCOMPARE(CreateTableFromSchema("ZUL", folder, m_fx.schemaFile(), table), result);
    QStringList sorted = TableDefinitionNames();
    sorted.sort();
    // Table nodes are numbered from zero in the sorted order of the export, so the index in the
    // sorted names is the number expected in the message.
    if (!messages.isEmpty())
        messages.back() = messages.back().arg(sorted.indexOf("zul_games")).arg(m_fx.schemaFile());
    QCOMPARE(m_fx.messages, messages);

    dbengine::Database db(folder, "ZUL");
    db.open();
    const QStringList expectedTables = existing ? sorted
                                       : table == "zul_games" ? QStringList{"zul_games"}
                                                              : QStringList();
    QCOMPARE(db.tableNames(), expectedTables);
    // A refused table must end the log with the message itself, not with the leaving line.
    QCOMPARE(m_fx.logLines().back(), result ? "Leaving CreateTableFromSchema Procedure" : messages.back());
}

// The fault column selects the damage that badSchemaFile does to a good export. Each message is
// only the start of what must be shown, with %1 replaced by the schema file path.
void TestSchemaFile::badSchemaFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << "missing" << "Unable to read the schema file %1.";
    QTest::newRow("not XML") << "not xml" << "Unable to read the schema file %1.";
    QTest::newRow("truncated") << "truncated" << "Unable to read the schema file %1.";
    QTest::newRow("field child missing")
        << "drop Compression"
        << "Error in the schema file %1, table zul_games: field definition 1 has 10 elements instead of 11.";
    QTest::newRow("size not a number")
        << "size ten" << "Error in the schema file %1, table zul_games: the Size of field Location (\"ten\") is not a whole number.";
    QTest::newRow("type not a number")
        << "type x" << "Error in the schema file %1, table zul_games: the DataType of field GameKey (\"x\") is not a whole number.";
    // 99 passes the whole number check that "x" fails, so this row reaches the later check for a
    // type that can be created.
    QTest::newRow("unknown type") << "type 99"
                                  << "Error in the schema file %1, table zul_games: field GameKey has a data type (99) that cannot be created.";
    QTest::newRow("flag missing")
        << "drop flag" << "Error in the schema file %1, table zul_games: the FieldAttributes of field GameKey has 5 elements instead of 6.";
    QTest::newRow("no indexes") << "no indexes" << "Error processing file missing FieldDefs (33) or IndexDefs (0)";
}

void TestSchemaFile::badSchemaFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    m_fx.createDatabase();
    m_fx.exportSchema();
    QDomDocument doc = readDocument(m_fx.schemaFile());
    QDomElement games = tableElement(doc, "zul_games");
    const QList<QDomElement> gameChildren = childElements(games);
    // The edits below use positions 1 and 6, so a shorter list has to stop the test here.
    QVERIFY(gameChildren.size() > 6);
    QFile file(m_fx.schemaFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();

    if (fault == "missing") {
        QVERIFY(QFile::remove(m_fx.schemaFile()));
        bytes.clear();
    } else if (fault == "not xml") {
        bytes = "This is no schema.\n";
    } else if (fault == "truncated") {
        bytes.truncate(bytes.size() / 2);
    } else {
        // Position 0 is the table's Name, so 1 is its first field, GameKey, and 6 is Location.
        QDomElement gameKey = gameChildren.at(1);
        QDomElement attributes = gameKey.lastChildElement();
        // Within a field, position 2 is Compression, 3 DataType and 9 Size. setNodeValue changes
        // the text node inside the element, which exists only because these values are not empty.
        // The index loop searches from the start after each removal, since a removed element no
        // longer leads to its siblings.
        if (fault == "drop Compression")
            gameKey.removeChild(childElements(gameKey).at(2));
        else if (fault == "size ten")
            childElements(gameChildren.at(6)).at(9).firstChild().setNodeValue("ten");
        else if (fault == "type x")
            childElements(gameKey).at(3).firstChild().setNodeValue("x");
        else if (fault == "type 99")
            childElements(gameKey).at(3).firstChild().setNodeValue("99");
        else if (fault == "drop flag")
            attributes.removeChild(attributes.lastChildElement());
        else if (fault == "no indexes")
            for (QDomElement index = games.firstChildElement("IndexDef"); !index.isNull();
                 index = games.firstChildElement("IndexDef"))
                games.removeChild(index);
        bytes = doc.toByteArray(2);
    }
    // Empty bytes mean the missing file row, where writing would bring the file back.
    if (!bytes.isEmpty())
        QVERIFY(writeFile(m_fx.schemaFile(), bytes));

    // One table: nothing half made, the fault named.
    QTemporaryDir other;
    const QString folder = other.path() + u'/';
    QVERIFY(!CreateTableFromSchema("ZUL", folder, m_fx.schemaFile(), "zul_games"));
    QVERIFY(!m_fx.messages.isEmpty());
    message.replace("%1", m_fx.schemaFile());
    QVERIFY2(m_fx.messages.front().startsWith(message), qPrintable(m_fx.messages.front()));
    QVERIFY(!tableExists(folder, "zul_games"));
    // The log has to name the schema file for each fault, including missing indexes, whose
    // expected message has no path in it.
    QVERIFY(m_fx.logLines().join(u'\n').contains(m_fx.schemaFile()));

    // The whole database: the one it would replace stays as it was.
    m_fx.messages.clear();
    QString databaseName;
    // This time the target folder holds a complete database, so an import that cleared it before
    // checking the whole file would lose tables.
    QVERIFY(!CreateDatabaseFromSchema(m_fx.dataFolder(), m_fx.schemaFile(), databaseName));
    QVERIFY(!m_fx.messages.isEmpty());
    // In the export zul_games, with the damaged part, comes before zul_sports. If the import had
    // replaced tables until it met the fault, zul_sports would be gone.
    QVERIFY(tableExists(m_fx.dataFolder(), "zul_games"));
    QVERIFY(tableExists(m_fx.dataFolder(), "zul_sports"));
}

QTEST_MAIN(TestSchemaFile)
#include "tst_schema_file.moc"
