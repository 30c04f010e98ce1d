/*
 * Runs imports and exports against a real database in a temporary folder and compares the records,
 * the bytes written and the messages raised. init() builds a fresh table for each test row and
 * installs prompts that record their text, so a test can read m_errors and m_questions and steer
 * the key-violation answer through m_answer. Tests fill the table by hand or from a written file,
 * wrap the open cursor in an EngineTableCursor, run the transfer and then read back through the
 * same cursor. An event filter on the application counts the progress windows. Locale and display
 * formats are global, so they are set again before each row.
 */
#include "foundation/display_formats.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "foundation/messages.h"
#include "tablexfer/engine_table_cursor.h"
#include "tablexfer/message_prompts.h"
#include "tablexfer/tablexfer.h"

#include <QtTest>

#include <memory>

using namespace dbengine;
using tablexfer::EngineTableCursor;

namespace {

// A table with a field of every type and a name unique without regard to case.
TableDef itemsTable()
{
    return TableDef{"xfer_items",
                    {{"Key", FieldType::AutoInc, 0, true},
                     {"Name", FieldType::Text, 40, true},
                     {"Count", FieldType::Integer, 0, false},
                     {"Price", FieldType::Currency, 0, false},
                     {"Ratio", FieldType::Float, 0, false},
                     {"Active", FieldType::Boolean, 0, false},
                     {"Day", FieldType::Date, 0, false},
                     {"At", FieldType::Time, 0, false},
                     {"Stamp", FieldType::DateTime, 0, false},
                     {"Notes", FieldType::Memo, 0, false}},
                    {{QString(), {"Name"}, true, true, true, false}}};
}

// All fields but Key, which is AutoInc and is left to the table. The round trip uses this list for
// the export, the import and both comparisons, so the column order agrees throughout.
const QStringList kAllFields{"Name", "Count", "Price", "Ratio", "Active", "Day", "At", "Stamp", "Notes"};

// Counts the progress windows that show.
class ShowCounter : public QObject
{
public:
    int shown = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window is recognised by its class name at run time, so renaming that class would
        // leave the count at zero without a compile error.
        if (event->type() == QEvent::Show
            && qstrcmp(watched->metaObject()->className(), "progress::ProgressWindow") == 0)
            ++shown;
        // False lets the event go on to its receiver; returning true would keep the window from
        // handling its own show event.
        return false;
    }
};

} // namespace

class TestTableXfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exportThenImportTwoFields();
    void importLeavesTheLastRecordCurrent();
    void numberTexts_data();
    void numberTexts();
    void exportedNumbersTakeTheRegionalForm_data();
    void exportedNumbersTakeTheRegionalForm();
    void roundTripKeepsEveryValue_data();
    void roundTripKeepsEveryValue();
    void keyViolation_data();
    void keyViolation();
    void promptsThroughTheMessageService();
    void firstLine_data();
    void firstLine();
    void emptyFileShowsNothing();
    void unreadableInput_data();
    void unreadableInput();
    void callerErrorsLeaveNothingHalfPosted_data();
    void callerErrorsLeaveNothingHalfPosted();
    void engineErrorOnPostStops();
    void exportFailures();
    void exportKeepsLinks();

private:
    void addItem(const QString &name, int count);
    QString writeFile(const QByteArray &content);
    QStringList names();

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    // Declared after m_db so that it is destroyed first, as the cursor is built on that database.
    std::unique_ptr<Cursor> m_items;
    QStringList m_errors;
    QStringList m_questions;
    // The reply to a key-violation question: true skips the record and goes on, false stops the
    // import.
    bool m_answer = true;
    ShowCounter m_shows;
};

void TestTableXfer::initTestCase()
{
    // A filter on the application object sees the events of other objects too, so the progress
    // windows need not be known here. It is installed once; init() only resets the count.
    qApp->installEventFilter(&m_shows);
}

void TestTableXfer::init()
{
    // Some tests switch to German and do not switch back. Without this reset, a later "2.500"
    // could still be read as 2500.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    zul::DisplayFormats::install(zul::LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    // Emptying the folder removes the table of the previous row, so createTable() starts from
    // nothing. cleanup() has closed the cursor and database by then.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    m_db = std::make_unique<Database>(m_dir.path(), "XFER");
    m_db->open();
    m_db->createTable(itemsTable());
    m_items = std::make_unique<Cursor>(*m_db);
    m_items->setTableName("xfer_items");
    m_items->open();
    m_errors.clear();
    m_questions.clear();
    m_answer = true;
    m_shows.shown = 0;
    // Set again for each row because promptsThroughTheMessageService() replaces them. The texts
    // are only recorded, so no dialog waits for a user.
    tablexfer::SetPrompts({[this](const QString &text) { m_errors << text; },
                           [this](const QString &question) {
                               m_questions << question;
                               return m_answer;
                           }});
}

void TestTableXfer::cleanup()
{
    // The cursor goes before the database it refers to.
    m_items.reset();
    m_db.reset();
}

void TestTableXfer::addItem(const QString &name, int count)
{
    m_items->append();
    m_items->setValue("Name", name);
    m_items->setValue("Count", count);
    m_items->post();
}

QString TestTableXfer::writeFile(const QByteArray &content)
{
    // The counter runs on across tests, so two files written within one test never share a name.
    static int counter = 0;
    const QString path = m_dir.filePath(QString("input%1.txt").arg(++counter));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QStringList TestTableXfer::names()
{
    // Walks the cursor from first to end and so loses its position; check the current record
    // before calling this. The list follows the order of the cursor, which is by name and not by
    // import, and a Count without a value gives "Alpha:".
    QStringList list;
    for (m_items->first(); !m_items->eof(); m_items->next())
        list << m_items->value("Name").toString() + ":" + m_items->value("Count").toString();
    return list;
}

void TestTableXfer::exportThenImportTwoFields()
{
    addItem("Alpha", 1);
    addItem("Beta", 2);
    addItem("Gamma", 3);
    EngineTableCursor table(*m_items);
    const QString file = m_dir.filePath("items.csv");
    QVERIFY(tablexfer::ExportData("Exporting", file, table, {"Name", "Count"}, false));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("Name,Count\r\nAlpha,1\r\nBeta,2\r\nGamma,3\r\n"));

    // The names must go before the import, or each line would meet its own record in the unique
    // index. Deleting leaves another record current while there is one, so the loop needs no move.
    m_items->first();
    while (!m_items->isEmpty())
        m_items->deleteRecord();
    // The last argument, 1, passes over the header line that the export wrote.
    QVERIFY(tablexfer::ImportFile("Importing", table, file, {"Name", "Count"}, {}, {}, 1));
    QCOMPARE(names(), (QStringList{"Alpha:1", "Beta:2", "Gamma:3"}));
    QVERIFY(m_errors.isEmpty());
    // One window for the export and one for the import.
    QCOMPARE(m_shows.shown, 2);
}

void TestTableXfer::importLeavesTheLastRecordCurrent()
{
    addItem("Zulu", 26);
    m_items->first();
    EngineTableCursor table(*m_items);
    QVERIFY(tablexfer::ImportFile("Importing", table, writeFile("Beta,2\nAlpha,1\n"), {"Name", "Count"}, {}, {}, 0));
    QCOMPARE(m_items->state(), Cursor::State::Browse);
    QCOMPARE(m_items->value("Name").toString(), "Alpha");
    // By name the table now reads Alpha, Beta, Zulu. The last line imported is therefore at
    // position 0, which tells it apart from the last record in the table.
    QCOMPARE(m_items->recNo(), 0);
}

void TestTableXfer::numberTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("price");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("plain") << us << QByteArray("7,2.5") << 7 << 2.5;
    QTest::newRow("leading zeros and blanks") << us << QByteArray(" 007 ,0010.250") << 7 << 10.25;
    QTest::newRow("signs") << us << QByteArray("-3,-0.5") << -3 << -0.5;
    QTest::newRow("no whole part") << us << QByteArray("0,.75") << 0 << 0.75;
    QTest::newRow("exponent") << us << QByteArray("12,1.5e2") << 12 << 150.0;
    // The decimal comma is also the delimiter, so the value has to be quoted; bare, 4,2,5 would be
    // three fields for two names.
    QTest::newRow("decimal comma") << german << QByteArray("4,\"2,5\"") << 4 << 2.5;
    // The same digits mean 2.5 under the US locale, where the point is the decimal sign.
    QTest::newRow("point is a group separator") << german << QByteArray("5,2.500") << 5 << 2500.0;
}

void TestTableXfer::numberTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, line);
    QFETCH(int, count);
    QFETCH(double, price);
    QLocale::setDefault(locale);
    EngineTableCursor table(*m_items);
    // Name is required but absent from the line, so it is supplied as an extra field. The imported
    // record stays current, which lets the next lines read it directly.
    QVERIFY(tablexfer::ImportFile("Importing", table, writeFile(line), {"Count", "Price"}, {"Name"}, {"x"}, 0));
    QCOMPARE(m_items->value("Count").toInt(), count);
    QCOMPARE(m_items->value("Price").toDouble(), price);
}

void TestTableXfer::roundTripKeepsEveryValue_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("de_DE, decimal comma") << QLocale(QLocale::German, QLocale::Germany);
}

void TestTableXfer::roundTripKeepsEveryValue()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    // The display formats are installed separately from the default locale, so both must be
    // switched for the export and import to run under one region.
    zul::DisplayFormats::install(zul::LocaleFormat::fromLocale(locale));

    m_items->append();
    // The comma and the quotes force the writer to quote the name and double its inner quotes.
    m_items->setValue("Name", "Smith, \"Doc\" J");
    m_items->setValue("Count", -42);
    m_items->setValue("Price", 1234.5);
    m_items->setValue("Ratio", 0.125);
    m_items->setValue("Active", true);
    m_items->setValue("Day", QDate(2024, 2, 29));
    m_items->setValue("At", QTime(19, 30, 15));
    m_items->setValue("Stamp", QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    // Both CR LF and a bare LF occur inside the value, and each must come back as it was rather
    // than end the record or be changed to the other.
    m_items->setValue("Notes", "Line one,\r\nline \"two\"\nand three");
    m_items->post();
    m_items->append();
    // This record leaves the number, day, time and memo fields unset, so empty columns must come
    // back as they were. Its stamp is at midnight, where the time part is all zero.
    m_items->setValue("Name", "Nulls");
    m_items->setValue("Active", false);
    m_items->setValue("Stamp", QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    m_items->post();

    QList<QVariantList> before;
    for (m_items->first(); !m_items->eof(); m_items->next()) {
        QVariantList row;
        for (const QString &f : kAllFields)
            row << m_items->value(f);
        before << row;
    }

    EngineTableCursor table(*m_items);
    const QString file = m_dir.filePath("all.csv");
    QVERIFY(tablexfer::ExportData("Exporting", file, table, kAllFields, false));
    m_items->first();
    while (!m_items->isEmpty())
        m_items->deleteRecord();
    QVERIFY(tablexfer::ImportFile("Importing", table, file, kAllFields, {}, {}, 1));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));

    QList<QVariantList> after;
    for (m_items->first(); !m_items->eof(); m_items->next()) {
        QVariantList row;
        for (const QString &f : kAllFields)
            row << m_items->value(f);
        after << row;
    }
    // Both walks run in name order, so the rows line up whatever order the import posted them in.
    QCOMPARE(after, before);
}

void TestTableXfer::keyViolation_data()
{
    QTest::addColumn<bool>("skip");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("imported");
    QTest::newRow("Yes skips the line") << true << true << 9;
    QTest::newRow("No stops the import") << false << false << 4;
}

void TestTableXfer::keyViolation()
{
    QFETCH(bool, skip);
    QFETCH(bool, result);
    QFETCH(int, imported);
    QByteArray content;
    // "ITEM 1" differs from "Item 1" only in case, which the unique index ignores, so exactly one
    // of the ten lines is refused.
    for (int i = 0; i < 10; ++i)
        content += (i == 4 ? QByteArray("ITEM 1") : "Item " + QByteArray::number(i)) + ","
                   + QByteArray::number(i) + "\r\n";
    m_answer = skip;
    EngineTableCursor table(*m_items);
    QCOMPARE(tablexfer::ImportFile("Importing", table, writeFile(content), {"Name", "Count"}, {}, {}, 0),
             result);
    QCOMPARE(m_items->recordCount(), imported);
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(m_questions[0].startsWith("Key Violation: Unable to import this record"));
    // The refused record must not stay pending in the cursor, whichever answer was given.
    QCOMPARE(m_items->state(), Cursor::State::Browse);
    QVERIFY(m_errors.isEmpty());
}

// A caller of the system hands the library its message service: the
// key-violation question is an error asking Yes or No, a missing file an error.
void TestTableXfer::promptsThroughTheMessageService()
{
    QList<std::pair<zul::MessageKind, QString>> shown;
    zul::Messages::setAnswerer([&shown](zul::MessageKind kind, const QString &text) {
        shown.append({kind, text});
        return true;
    });
    tablexfer::SetPrompts(tablexfer::MessageServicePrompts());
    EngineTableCursor table(*m_items);
    const QString file = writeFile("One,1\r\nONE,2\r\nTwo,3\r\n");
    const bool imported = tablexfer::ImportFile("Importing", table, file, {"Name", "Count"}, {}, {}, 0);
    const bool missing = tablexfer::ImportFile("Importing", table, file + ".gone", {"Name"}, {}, {}, 0);
    // The answerer holds a reference to the local list. It is removed before the checks because a
    // failed QVERIFY returns at once and would leave the reference dangling.
    zul::Messages::setAnswerer({});

    QVERIFY(imported);
    QCOMPARE(names(), (QStringList{"One:1", "Two:3"}));
    QVERIFY(!missing);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].first, zul::MessageKind::Error);
    QVERIFY(shown[0].second.startsWith("Key Violation: Unable to import this record"));
    QCOMPARE(shown[1].first, zul::MessageKind::Error);
    QVERIFY(shown[1].second.startsWith("Specified import file ("));
}

void TestTableXfer::firstLine_data()
{
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("0 imports the header too") << 0 << QStringList{"Alpha:", "Beta:", "Name:"};
    QTest::newRow("1 skips the header") << 1 << QStringList{"Alpha:", "Beta:"};
    QTest::newRow("-1 acts as 1") << -1 << QStringList{"Alpha:", "Beta:"};
    // Running out of lines before the first one wanted still counts as a successful import.
    QTest::newRow("past the end imports nothing") << 5 << QStringList{};
}

void TestTableXfer::firstLine()
{
    QFETCH(int, firstLine);
    QFETCH(QStringList, expected);
    EngineTableCursor table(*m_items);
    // The header ends in a comma. That trailing empty field is dropped, so the line has two fields
    // for the two positions; a third would be one more than there are names.
    const QString file = writeFile("Name,Count,\nAlpha,1\nBeta,2\n");
    // The second position is skipped, so the header's "Count" goes nowhere.
    QVERIFY(tablexfer::ImportFile("Importing", table, file, {"Name", ""}, {}, {}, firstLine));
    QCOMPARE(names(), expected);
}

void TestTableXfer::exportedNumbersTakeTheRegionalForm_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("text");
    // Where digits alone do not do, the text is the locale's own.
    const auto regional = [](double value) {
        QLocale us(QLocale::English, QLocale::UnitedStates);
        // Without this option the locale would write 2,500 for 2500, and the comma would then need
        // quoting in the file.
        us.setNumberOptions(QLocale::OmitGroupSeparator);
        return us.toString(value, 'g', 15);
    };
    QTest::newRow("cents") << 10.25 << "10.25";
    QTest::newRow("whole") << 2500.0 << "2500";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("small") << 0.0001 << "0.0001";
    QTest::newRow("smaller, with exponent") << 0.00001 << regional(0.00001);
    QTest::newRow("15 digits") << 123456789012.345 << "123456789012.345";
    // The sum is stored as about 0.30000000000000004; at 15 significant digits the tail
    // disappears.
    QTest::newRow("17 digits rounded to 15") << 0.1 + 0.2 << "0.3";
    // Thirteen whole digits leave room for two decimals, and .125 lies exactly between .12 and
    // .13. The expected text comes from the locale, so the export must break the tie the same way.
    QTest::newRow("tie in the 15th digit") << 8734486247637.125 << regional(8734486247637.125);
    // Written out, this needs 16 digits, one more than the precision of 15, so the general format
    // turns to an exponent.
    QTest::newRow("large, with exponent") << 1e15 << regional(1e15);
}

void TestTableXfer::exportedNumbersTakeTheRegionalForm()
{
    QFETCH(double, price);
    QFETCH(QString, text);
    m_items->append();
    m_items->setValue("Name", "Priced");
    m_items->setValue("Price", price);
    m_items->post();
    EngineTableCursor table(*m_items);
    const QString file = m_dir.filePath("price.csv");
    QVERIFY(tablexfer::ExportData("Exporting", file, table, {"Price"}, false));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), "Price\r\n" + text + "\r\n");
}

void TestTableXfer::emptyFileShowsNothing()
{
    EngineTableCursor table(*m_items);
    QVERIFY(tablexfer::ImportFile("Importing", table, writeFile(""), {"Name"}, {}, {}, 0));
    // An empty file is a success, not an error, and it finishes without a progress window ever
    // showing.
    QCOMPARE(m_shows.shown, 0);
    QVERIFY(m_errors.isEmpty());
    QVERIFY(m_items->isEmpty());
}

void TestTableXfer::unreadableInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QByteArray() << false << "Specified import file (missing.csv) does not exist.";
    // The length is given because the content has zero bytes; taken as a plain C string it would
    // end after the fourth byte.
    QTest::newRow("binary file") << QByteArray("PK\x03\x04\0\0binary", 12) << true
                                 << "Specified import file (%1) is not a text file.";
    // The literal is split because a hex escape takes in any hex digits that follow, and the E
    // would become part of it. With no zero byte in the content, looking for zeros alone would not
    // detect it as binary.
    QTest::newRow("binary without zero bytes") << QByteArray("\x7f" "ELF\x02\x01\x01\x03\xfe\xff\x10", 11) << true
                                               << "Specified import file (%1) is not a text file.";
}

void TestTableXfer::unreadableInput()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, message);
    const QString file = exists ? writeFile(content) : m_dir.filePath("missing.csv");
    EngineTableCursor table(*m_items);
    QVERIFY(!tablexfer::ImportFile("Importing", table, file, {"Name"}, {}, {}, 0));
    // The name of the written file fills %1. The "missing file" text has no marker, so arg()
    // leaves it as it is.
    QCOMPARE(m_errors, QStringList{message.arg(QFileInfo(file).fileName())});
    QVERIFY(m_items->isEmpty());
}

void TestTableXfer::callerErrorsLeaveNothingHalfPosted_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("more fields than names") << QByteArray("Ok,1\nBad,2,3\n") << QStringList{"Name", "Count"};
    QTest::newRow("text a field cannot take") << QByteArray("Ok,1\nBad,many\n") << QStringList{"Name", "Count"};
    QTest::newRow("field the table lacks") << QByteArray("Ok,1\n") << QStringList{"Name", "Colour"};
}

void TestTableXfer::callerErrorsLeaveNothingHalfPosted()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, fields);
    EngineTableCursor table(*m_items);
    // Mistakes in the call or the data are thrown to the caller here, unlike a missing file, which
    // is reported through the prompts and a false result.
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             tablexfer::ImportFile("Importing", table, writeFile(content), fields, {}, {}, 0));
    QCOMPARE(m_items->state(), Cursor::State::Browse);
    // An unknown field fails before any record is posted. In the other rows "Ok,1" is already
    // posted and stays, while the half-filled "Bad" record is dropped.
    const int expected = QTest::currentDataTag() == QByteArray("field the table lacks") ? 0 : 1;
    QCOMPARE(m_items->recordCount(), expected);
}

void TestTableXfer::engineErrorOnPostStops()
{
    // The second line has no name, and the name is required.
    EngineTableCursor table(*m_items);
    const QString file = writeFile("1,First\n2\n3,Third\n");
    QVERIFY(!tablexfer::ImportFile("Importing", table, file, {"Count", "Name"}, {}, {}, 0));
    // The record before the failure is kept and the line after it is never reached.
    QCOMPARE(names(), QStringList{"First:1"});
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].startsWith("Error updating table: 11032 - "), qPrintable(m_errors[0]));
    QCOMPARE(m_items->state(), Cursor::State::Browse);

    // Extra fields go to every record.
    m_errors.clear();
    // The extra names and values are parallel lists: "Count" takes "7" and "Notes" takes
    // "imported", while the file supplies only the name.
    QVERIFY(tablexfer::ImportFile("Importing", table, writeFile("Second\n"), {"Name"}, {"Count", "Notes"},
                                  {"7", "imported"}, 0));
    QVERIFY(m_items->locate("Name", "Second"));
    QCOMPARE(m_items->value("Count").toInt(), 7);
    QCOMPARE(m_items->value("Notes").toString(), "imported");
}

void TestTableXfer::exportFailures()
{
    addItem("Alpha", 1);
    EngineTableCursor table(*m_items);
    QVERIFY(!tablexfer::ExportData("Exporting", m_dir.filePath("no/such/folder/x.csv"), table, {"Name"}, false));
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors[0].startsWith("Unable to open x.csv for writing\n\nError Message: "));

    // Skipping here still leaves the unopenable path above checked. Root is not bound by folder
    // permissions, so the deletion below would succeed.
    if (geteuid() == 0)
        QSKIP("root may delete files in a read-only folder");
    const QString locked = m_dir.filePath("locked");
    QDir().mkpath(locked);
    const QString existing = locked + "/old.csv";
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older export\r\n");
    old.close();
    // Deleting a file takes write permission on its folder, not on the file itself, so withdrawing
    // it from the folder is what blocks the export.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    m_errors.clear();
    QVERIFY(!tablexfer::ExportData("Exporting", existing, table, {"Name"}, false));
    QCOMPARE(m_errors, QStringList{"Unable to delete existing export file: " + existing + "."});
    // Write permission is given back so that the folder can be emptied later. The older export
    // must also have survived the refused attempt unchanged.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("older export\r\n"));
}

void TestTableXfer::exportKeepsLinks()
{
    addItem("Alpha", 1);
    addItem("Beta", 2);
    addItem("Gamma", 3);
    const dbengine::RowFilter fromTwo("Count", dbengine::RowFilter::GreaterOrEqual, 2);
    m_items->setFilter(fromTwo);
    m_items->setFiltered(true);
    EngineTableCursor table(*m_items);
    const QString file = m_dir.filePath("filtered.csv");
    // The empty name makes an empty column in the header and the rows. The filter holds during the
    // export, so Alpha with Count 1 is left out.
    QVERIFY(tablexfer::ExportData("Exporting", file, table, {"Name", "", "Count"}, true));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("Name,,Count\r\nBeta,,2\r\nGamma,,3\r\n"));
    // The export must also leave the filter as it found it: still on, with the same condition, and
    // two records visible.
    QVERIFY(m_items->isFiltered());
    QVERIFY(m_items->filter() == fromTwo);
    QCOMPARE(m_items->recordCount(), 2);
}

QTEST_MAIN(TestTableXfer)
#include "tst_tablexfer.moc"
