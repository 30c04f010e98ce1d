/*
 * Writes the structure of a database, its tables with their fields and indexes, to an XML file.
 * ExportSchema checks the folder and the tables, removes the earlier output file, builds the whole
 * document in memory through SchemaWriter and saves it only when the last table is in. Reporter
 * passes the steps to the log and to the caller's report along the way. Failures end in fail(),
 * which tells the official and gives the false that ExportSchema returns; engine errors are caught
 * there and take the same path.
 */
#include "database/schema_export.h"

#include "database/operation_prompts.h"
#include "foundation/clock.h"
#include "foundation/display_formats.h"
#include "foundation/db_log.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace zul {

namespace {

QString flag(bool set)
{
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

// Logs a line and hands it to the report.
class Reporter
{
public:
    explicit Reporter(SchemaExportReport &report)
        : m_report(report)
    {
    }

    void showMessage(const QString &text) const
    {
        WriteLog(text);
        m_report.line(text);
    }

    // Reaches the report's progress calls, such as started() and setTableCount(), directly,
    // without going through showMessage. It works on a const Reporter because the report is held
    // by reference.
    SchemaExportReport *operator->() const { return &m_report; }

private:
    // Not owned; ExportSchema keeps the report alive for as long as the Reporter is used.
    SchemaExportReport &m_report;
};

// Builds the document, reporting every element it adds.
class SchemaWriter
{
public:
    SchemaWriter(const Reporter &progress, QDomDocument &doc)
        : m_progress(progress)
        , m_doc(doc)
    {
    }

    // The returned QDomElement is a handle to the node in the tree, not a separate copy, so what
    // callers add to it afterwards ends up in the document.
    QDomElement addElement(QDomElement &parent, const QString &name)
    {
        QDomElement element = m_doc.createElement(name);
        parent.appendChild(element);
        return element;
    }

    void addText(QDomElement &parent, const QString &name, const QString &text)
    {
        QDomElement element = addElement(parent, name);
        element.appendChild(m_doc.createTextNode(text));
    }

    void addReported(QDomElement &parent, const QString &name, const QString &text)
    {
        // Both values go into a single arg call, so a percent sign with a digit inside the name or
        // the text is not taken for a placeholder.
        m_progress.showMessage(QStringLiteral("Creating %1, value \"%2\"").arg(name, text));
        addText(parent, name, text);
    }

    // Names and values are paired by position, so values needs an entry for each name, in the same
    // order. In addField the third name, faRequired, takes the third value, field.required.
    void addFlags(QDomElement &parent, const QString &name, const QStringList &flagNames,
                  const QList<bool> &values)
    {
        QDomElement set = addElement(parent, name);
        for (qsizetype i = 0; i < flagNames.size(); ++i)
            addText(set, flagNames.at(i), flag(values.at(i)));
    }

    void addField(QDomElement &table, const dbengine::FieldDef &field)
    {
        m_progress.showMessage(QStringLiteral("Creating fieldDef element"));
        QDomElement def = addElement(table, QStringLiteral("FieldDef"));
        addReported(def, QStringLiteral("Name"), field.name);
        addReported(def, QStringLiteral("CharCase"), QStringLiteral("0"));
        addReported(def, QStringLiteral("Compression"), QStringLiteral("0"));
        // The type is written as the number FieldTypeCode gives for it, not as a name.
        addReported(def, QStringLiteral("DataType"), QString::number(dbengine::FieldTypeCode(field.type)));
        addReported(def, QStringLiteral("DefaultValue"), QString());
        addReported(def, QStringLiteral("Description"), QString());
        addReported(def, QStringLiteral("MaxValue"), QString());
        addReported(def, QStringLiteral("MinValue"), QString());
        m_progress.showMessage(QStringLiteral("Creating %1, value %2")
                                   .arg(QStringLiteral("MinValue"),
                                        field.required ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
        addText(def, QStringLiteral("MinValue"), flag(field.required));
        addReported(def, QStringLiteral("Size"), QString::number(field.size));
        addFlags(def, QStringLiteral("FieldAttributes"),
                 {QStringLiteral("faHiddenCol"), QStringLiteral("faReadOnly"), QStringLiteral("faRequired"),
                  QStringLiteral("faLink"), QStringLiteral("faUnnamed"), QStringLiteral("faFixed")},
                 {false, false, field.required, false, false, false});
    }

    // A primary index is unique by being primary; ixUnique marks a unique
    // secondary index.
    void addIndex(QDomElement &table, const dbengine::IndexDef &index)
    {
        m_progress.showMessage(QStringLiteral("Creating indexDef element"));
        QDomElement def = addElement(table, QStringLiteral("IndexDef"));
        addReported(def, QStringLiteral("Name"), index.name);
        addReported(def, QStringLiteral("Compression"), QStringLiteral("0"));
        addReported(def, QStringLiteral("DescFields"), QString());
        // The field names become one text in index order: the fields A and B are written as A;B.
        addReported(def, QStringLiteral("Fields"), index.fields.join(u';'));
        // A primary index gives ixPrimary 1 and ixUnique 0 even when its unique flag is set; a
        // unique secondary index gives 0 and 1, and a plain one 0 and 0. The last two options are
        // written as 0 for every index.
        addFlags(def, QStringLiteral("IndexOptions"),
                 {QStringLiteral("ixPrimary"), QStringLiteral("ixUnique"), QStringLiteral("ixDescending"),
                  QStringLiteral("ixCaseInsensitive"), QStringLiteral("ixExpression"),
                  QStringLiteral("ixNonMaintained")},
                 {index.primary, index.unique && !index.primary, index.descending, index.caseInsensitive,
                  false, false});
    }

    // Name, FieldDef and IndexDef elements all become direct children of Table, fields before
    // indexes. The two counts go to the report only and are not part of the document.
    void addTable(QDomElement &root, const dbengine::TableDef &def)
    {
        m_progress.showMessage(QStringLiteral("Creating table element"));
        QDomElement table = addElement(root, QStringLiteral("Table"));
        addReported(table, QStringLiteral("Name"), def.name);
        m_progress.showMessage(
            QStringLiteral("Table %1, field count %2").arg(def.name).arg(def.fields.size()));
        for (const dbengine::FieldDef &field : def.fields)
            addField(table, field);
        m_progress.showMessage(
            QStringLiteral("Table %1, index count %2").arg(def.name).arg(def.indexes.size()));
        for (const dbengine::IndexDef &index : def.indexes)
            addIndex(table, index);
    }

private:
    // Both references must outlive the writer; ExportSchema declares the reporter and the document
    // before it.
    const Reporter &m_progress;
    QDomDocument &m_doc;
};

// Gives false in every case, so a caller can tell the error and leave in one return statement.
bool fail(const QString &text)
{
    prompt::error(text);
    return false;
}

// Removes an earlier schema file; false (with its message) when it stays.
bool removePrevious(const Reporter &progress, const QString &outputFile)
{
    progress.showMessage(QStringLiteral("Checking for previous instance of %1").arg(outputFile));
    if (!QFileInfo::exists(outputFile))
        return true;
    progress.showMessage(QStringLiteral("Deleting %1").arg(outputFile));
    if (!QFile::remove(outputFile)) {
        const QString text = QStringLiteral("Unable to delete %1").arg(outputFile);
        // This puts the text in the log and the report; fail() then shows the same text to the
        // official.
        progress.showMessage(text);
        return fail(text);
    }
    progress.showMessage(QStringLiteral("Deleted %1").arg(outputFile));
    return true;
}

// Writes an element and everything inside it, one element per line. The
// root's attributes keep the order in which the format lists them.
void writeElement(QXmlStreamWriter &xml, const QDomElement &element)
{
    // Calls itself for each child element, so the depth of the calls follows the nesting of the
    // document.
    xml.writeStartElement(element.tagName());
    // Only these three names are written. An attribute set on any element under another name would
    // be left out of the file until it is added to this list.
    for (const QString &name : {QStringLiteral("DatabaseName"), QStringLiteral("SchemaVersion"),
                                QStringLiteral("SchemaDate")}) {
        if (element.hasAttribute(name))
            xml.writeAttribute(name, element.attribute(name));
    }
    // Text is written for elements without child elements only. For a parent, text() would also
    // gather the text of everything below it, which would then appear twice.
    if (element.firstChildElement().isNull())
        xml.writeCharacters(element.text());
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        writeElement(xml, child);
    xml.writeEndElement();
}

bool saveDocument(const QDomDocument &doc, const QString &outputFile)
{
    // QSaveFile writes to a temporary file and puts it under the final name on commit, so a write
    // that breaks off leaves no half-written schema file.
    QSaveFile file(outputFile);
    // The declaration names the version only; the document is UTF-8.
    if (file.open(QIODevice::WriteOnly) && file.write("<?xml version=\"1.0\"?>") > 0) {
        // The declaration is already in the file, so writeStartDocument is not called; it would
        // add a second one.
        QXmlStreamWriter xml(&file);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(2);
        writeElement(xml, doc.documentElement());
        xml.writeEndDocument();
        // The writer's state is tested first: after a write error commit is not reached, and the
        // temporary file is discarded when file goes out of scope.
        if (!xml.hasError() && file.commit())
            return true;
    }
    return fail(QStringLiteral("Unable to write the schema file %1.\n\n%2")
                    .arg(outputFile, file.errorString()));
}

} // namespace

bool ExportSchema(const QString &databaseName, const QString &databaseFolder,
                  const QString &schemaVersion, const QString &outputFile, SchemaExportReport *report)
{
    if (databaseFolder.isEmpty())
        return fail(QStringLiteral(
            "Unable to export schema, blank database folder name passed to export function."));
    if (!QFileInfo(databaseFolder).isDir())
        return fail(QStringLiteral("Unable to export schema, specified folder (%1) does not exist.")
                        .arg(databaseFolder));

    dbengine::Database db(databaseFolder, databaseName);
    try {
        QStringList tables;
        // A missing database file is not opened. The list then stays empty, and the official gets
        // the message about no tables.
        if (db.fileExists()) {
            db.open();
            tables = db.tableNames();
        }
        // Tested before removePrevious runs, so a database without tables leaves an earlier schema
        // file in place.
        if (tables.isEmpty())
            return fail(QStringLiteral(
                            "Unable to export schema, specified database folder does not contain any tables."));

        // Takes the place of a null report, so the code below needs no null checks. It is declared
        // before progress, which refers to it.
        SchemaExportReport unseen;
        const Reporter progress(report ? *report : unseen);
        progress->started();
        if (!removePrevious(progress, outputFile))
            return false;

        QDomDocument doc;
        progress.showMessage(QStringLiteral("Creating database element"));
        QDomElement root = doc.createElement(QStringLiteral("Database"));
        doc.appendChild(root);
        root.setAttribute(QStringLiteral("DatabaseName"), databaseName);
        root.setAttribute(QStringLiteral("SchemaVersion"), schemaVersion);
        // Today is paired with midnight to make the date and time that FormatDateTime is given;
        // how the date looks follows the display formats.
        root.setAttribute(QStringLiteral("SchemaDate"),
                          FormatDateTime(DisplayFormats::locale().shortDateFormat,
                                         QDateTime(Clock::today(), QTime(0, 0)), DisplayFormats::locale()));

        SchemaWriter writer(progress, doc);
        progress->setTableCount(int(tables.size()));
        for (int number = 0; number < tables.size(); ++number) {
            const QString &table = tables.at(number);
            // Counts the tables completed so far, before the next one starts: with three tables
            // the report gets 0, 1 and 2, and tablesWritten() follows the third.
            progress->setTablesDone(number);
            progress.showMessage(QStringLiteral("Processing %1").arg(table));
            writer.addTable(root, db.tableDef(table));
        }
        progress->tablesWritten();
        if (!saveDocument(doc, outputFile))
            return false;
        // Reached only after the file is committed, so a failed export calls started() at most,
        // never finished().
        progress->finished();
        db.close();
        return true;
    } catch (const dbengine::EngineError &error) {
        // An engine error while the tables are being read skips saveDocument, so a partly built
        // document is never written.
        return fail(QStringLiteral("Unable to export schema from the %1 database.\n\n%2")
                        .arg(databaseName, error.message()));
    }
}

} // namespace zul
