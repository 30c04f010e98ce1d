/*
 * Exercises table verification, repair, optimisation, backup, restore and the engine lock file
 * against a real database file in a temporary folder. Helpers fill two tables with predictable
 * rows, read them back in key order, and locate and patch single pages of the file, so a test can
 * compare exact rows before and after an operation. Page patches are made while the engine's
 * database is closed; the test then reopens it and looks at what the engine reports. Tests start
 * from a fresh database with both tables empty, and many finish by appending a row to see which
 * key is handed out next.
 */
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/maintenance.h"
#include "platform/dbengine/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace dbengine;

namespace {

using Rows = QList<QVariantList>;

// The main test table, with a wide mix of field types so that row comparisons cover text,
// currency, dates, times, booleans and memos. ByName ignores case and is unique, so Name00025 and
// name00025 collide.
TableDef ItemsDef()
{
    TableDef def;
    def.name = QStringLiteral("items");
    def.fields = {{QStringLiteral("Key"), FieldType::AutoInc, 0, false},
                  {QStringLiteral("Name"), FieldType::Text, 30, true},
                  {QStringLiteral("Code"), FieldType::Text, 10, false},
                  {QStringLiteral("Amount"), FieldType::Currency, 0, false},
                  {QStringLiteral("Day"), FieldType::Date, 0, false},
                  {QStringLiteral("At"), FieldType::Time, 0, false},
                  {QStringLiteral("Stamp"), FieldType::DateTime, 0, false},
                  {QStringLiteral("Flag"), FieldType::Boolean, 0, false},
                  {QStringLiteral("Note"), FieldType::Memo, 0, false}};
    IndexDef primary;
    primary.primary = true;
    primary.fields = {QStringLiteral("Key")};
    primary.unique = true; // a primary index is always unique
    IndexDef byName;
    byName.name = QStringLiteral("ByName");
    byName.fields = {QStringLiteral("Name")};
    byName.unique = true;
    byName.caseInsensitive = true;
    // The primary index stays first: the restore test passes indexes[0] alone to alterIndexes in
    // order to drop ByName.
    def.indexes = {primary, byName};
    return def;
}

TableDef OthersDef()
{
    TableDef def;
    def.name = QStringLiteral("others");
    def.fields = {{QStringLiteral("OtherKey"), FieldType::AutoInc, 0, false},
                  {QStringLiteral("Label"), FieldType::Text, 20, false}};
    IndexDef primary;
    primary.primary = true;
    primary.fields = {QStringLiteral("OtherKey")};
    primary.unique = true;
    def.indexes = {primary};
    return def;
}

// Row contents depend only on i and noteLength, so damage code can search for known bytes. For i =
// 3 the row has Name00003, a null Code, 3.75, the day 2007-03-04, a false Flag and a Note of
// repeated d. Key is not set here; it equals i only if the table's key counter stands at first -
// 1.
void AddItems(Database &db, int count, int noteLength = 20, int first = 1)
{
    Transaction transaction(db);
    Query insert(db);
    insert.setSql(QStringLiteral("INSERT INTO items (Name, Code, Amount, Day, At, Stamp, Flag, Note) "
                                 "VALUES (:Name, :Code, :Amount, :Day, :At, :Stamp, :Flag, :Note)"));
    for (int i = first; i < first + count; ++i) {
        // Padding to five digits gives names of nine bytes, which lets a test swap one name for
        // another in a page without moving other bytes. It also makes name order equal number
        // order.
        insert.bindValue(QStringLiteral("Name"), QStringLiteral("Name%1").arg(i, 5, 10, QLatin1Char('0')));
        // Multiples of three get a null so that nulls go through backup and repair too. Row 1000
        // is not one of them, which is why its name is followed directly by 007 in the stored
        // record.
        insert.bindValue(QStringLiteral("Code"), i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("007")));
        insert.bindValue(QStringLiteral("Amount"), i * 1.25);
        insert.bindValue(QStringLiteral("Day"), QDate(2007, 3, 1).addDays(i));
        insert.bindValue(QStringLiteral("At"), QTime(10, 15, 30, 125));
        insert.bindValue(QStringLiteral("Stamp"), QDateTime(QDate(2007, 3, 1), QTime(23, 59, 59, 999)));
        insert.bindValue(QStringLiteral("Flag"), i % 2 == 0);
        insert.bindValue(QStringLiteral("Note"), QString(noteLength, QLatin1Char('a' + i % 26)));
        insert.execute();
    }
    transaction.commit();
}

void AddOther(Database &db, const QString &label)
{
    Query insert(db);
    insert.setSql(QStringLiteral("INSERT INTO others (Label) VALUES (:Label)"));
    insert.bindValue(QStringLiteral("Label"), label);
    insert.execute();
}

void Execute(Database &db, const QString &sql)
{
    Query query(db);
    query.setSql(sql);
    query.execute();
}

// Ordering by the first column, the key in both tables, makes two results comparable with a plain
// equality. The table name is pasted into the statement, so it has to be a valid SQL name.
Rows ReadRows(Database &db, const QString &table)
{
    Query query(db);
    query.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    query.open();
    Rows rows;
    for (; !query.eof(); query.next()) {
        QVariantList row;
        for (int field = 0; field < query.fieldNames().size(); ++field)
            row << query.value(field);
        rows << row;
    }
    return rows;
}

// Returns the key given to the new row, which shows where the table's key counter stands. A name
// already in the unique index, in any letter case, makes it throw EngineError.
int AppendItem(Database &db, const QString &name)
{
    Cursor cursor(db);
    cursor.setTableName(QStringLiteral("items"));
    cursor.open();
    cursor.append();
    cursor.setValue(QStringLiteral("Name"), name);
    cursor.post();
    return cursor.value(QStringLiteral("Key")).toInt();
}

// Page numbers of a table or index, read with SQLite's page statistics.
QList<int> Pages(const QString &file, const QString &object, const QString &pageType)
{
    // Uses a read-only connection of its own and the dbstat table, which SQLite offers only when
    // built with it. If the statement cannot be prepared the step returns no row, so the list is
    // empty and the callers' checks on it fail.
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(raw, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY pageno", -1,
                       &statement, nullptr);
    const QByteArray name = object.toUtf8();
    const QByteArray type = pageType.toUtf8();
    // SQLite numbers parameters from 1, but result columns from 0.
    sqlite3_bind_text(statement, 1, name.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, type.constData(), -1, SQLITE_TRANSIENT);
    QList<int> pages;
    while (sqlite3_step(statement) == SQLITE_ROW)
        pages << sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    return pages;
}

// Reads the page size from the SQLite header, a big-endian number in bytes 16 and 17. Bytes 10 00
// (hex) give 4096; 65536 does not fit in two bytes and is stored as 1. The file must already hold
// a header.
int PageSize(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray header = f.read(18);
    const int size = (uchar(header[16]) << 8) | uchar(header[17]);
    return size == 1 ? 65536 : size;
}

// SQLite counts pages from 1, so with pages of 4096 bytes page 3 starts at offset 8192.
QByteArray ReadPage(const QString &file, int page)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const int size = PageSize(file);
    f.seek(qint64(page - 1) * size);
    return f.read(size);
}

// Overwrites from the start of a page; the callers pass exactly one page of bytes, since a longer
// array would run into the next page. A failed check returns from this helper only and the calling
// test carries on, though Qt Test has recorded the failure.
void WritePage(const QString &file, int page, const QByteArray &bytes)
{
    QFile f(file);
    // Read-write mode keeps the rest of the file; opening it write-only would truncate it first.
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(qint64(page - 1) * PageSize(file));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray FileBytes(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Ways of damaging one page of the items table or its name index, as a
// crash, a torn write or a failing disk leave a file.
enum class Damage {
    None,
    TablePage,        // a leaf page of the table overwritten
    TableInterior,    // the table's interior page overwritten
    IndexPage,        // a leaf page of the index overwritten
    OverflowChain,    // a long memo's overflow page points past the end of the file
    RecordHeader,     // one row's record claims more bytes than it holds
    IndexEntryKey,    // one index entry changed, its page still well formed
    IndexEntryLost,   // a row that the index does not hold
};

// Runs statements on a file through SQLite itself, outside the engine.
void RawExecute(const QString &file, const char *sql)
{
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
    QCOMPARE(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

// Adds a row behind the back of the name index: the index is taken out of
// the schema, the row added, the index put back as it was.
void AddRowBehindIndex(const QString &file)
{
    // Deleting the schema row does not free the index's pages, so the root page number and the SQL
    // text read here are enough to attach the same index again. Both must be fetched before the
    // schema row is deleted.
    sqlite3 *raw = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &raw);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(raw, "SELECT rootpage, sql FROM sqlite_schema WHERE name = 'ix$items$ByName'", -1, &statement,
                       nullptr);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    const int rootPage = sqlite3_column_int(statement, 0);
    const QByteArray sql(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    // Both statements go through one connection because writable_schema is a setting of the
    // connection, not of the file.
    RawExecute(file, "PRAGMA writable_schema = ON; DELETE FROM sqlite_schema WHERE name = 'ix$items$ByName'");
    // This runs on a new connection, which reads the schema without the index, so the insert
    // changes the table alone.
    RawExecute(file, "INSERT INTO items (Name) VALUES ('Hidden')");

    sqlite3_open(QFile::encodeName(file).constData(), &raw);
    // Another new connection, so the setting has to be switched on again before the schema table
    // accepts an insert.
    sqlite3_exec(raw, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(raw, "INSERT INTO sqlite_schema VALUES ('index', 'ix$items$ByName', 'items', ?1, ?2)", -1,
                       &statement, nullptr);
    sqlite3_bind_int(statement, 1, rootPage);
    // The original SQL text goes back unchanged, so the index definition still matches the pages
    // it points to. The index now lacks just the row named Hidden.
    sqlite3_bind_text(statement, 2, sql.constData(), -1, SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(raw);
}

// The first page of `object` of the given kind whose bytes hold `text`.
int PageHolding(const QString &file, const QString &object, const QString &pageType, const QByteArray &text)
{
    for (const int page : Pages(file, object, pageType)) {
        if (ReadPage(file, page).contains(text))
            return page;
    }
    // Zero is not a valid page number, so callers test for a result above 0. SQLite index entries
    // can also sit in interior pages, so a name that exists may still be missing from the leaves.
    return 0;
}

// Expects the rows verifyFindsDamage adds: names up to Name02000 with memos of 50 characters, then
// a few rows with memos longer than a page. The database must be closed, since the pages are
// changed underneath the engine.
void Inflict(const QString &file, Damage damage)
{
    // A page full of 0xff bytes cannot pass for a b-tree page, because its first byte is none of
    // SQLite's page types.
    const QByteArray garbage(PageSize(file), '\xff');
    switch (damage) {
    case Damage::None:
        return;
    case Damage::TablePage:
    case Damage::IndexPage: {
        const QList<int> leaves =
            Pages(file, damage == Damage::TablePage ? QStringLiteral("items") : QStringLiteral("ix$items$ByName"),
                  QStringLiteral("leaf"));
        // With at least three leaves the one in the middle of the list has others on both sides,
        // so damage hits part of the tree and not the whole of it.
        QVERIFY(leaves.size() > 2);
        WritePage(file, leaves[leaves.size() / 2], garbage);
        return;
    }
    case Damage::TableInterior: {
        // The statistics call such a page internal. Pages are listed by number, so first() is the
        // lowest-numbered one.
        const QList<int> interior = Pages(file, QStringLiteral("items"), QStringLiteral("internal"));
        QVERIFY(!interior.isEmpty());
        WritePage(file, interior.first(), garbage);
        return;
    }
    case Damage::OverflowChain: {
        const QList<int> overflow = Pages(file, QStringLiteral("items"), QStringLiteral("overflow"));
        QVERIFY(!overflow.isEmpty());
        // An overflow page starts with the number of the next page in four big-endian bytes, zero
        // on the last one. 0x7fffffff is page 2147483647, far past the end, so the damage works
        // wherever in its chain this page stands.
        QByteArray bytes = ReadPage(file, overflow.first());
        bytes.replace(0, 4, QByteArray("\x7f\xff\xff\xff", 4));  // the next page of the chain
        WritePage(file, overflow.first(), bytes);
        return;
    }
    case Damage::RecordHeader: {
        // The record of row 1000: a header of one serial type per field, the
        // memo's last; its text is the row's last value. Claiming a longer
        // text makes the record larger than the cell that holds it.
        const QByteArray row("Name01000007");  // the name, then the code
        const int page = PageHolding(file, QStringLiteral("items"), QStringLiteral("leaf"), row);
        QVERIFY(page > 0);
        QByteArray bytes = ReadPage(file, page);
        const qsizetype at = bytes.indexOf(row);
        // SQLite codes a text of n bytes as 13 + 2n, so 50 bytes give 113. The name is the first
        // value with bytes in the record body, so the byte before it is the last of the header.
        // Checking it first makes sure the right byte gets changed.
        QCOMPARE(uchar(bytes[at - 1]), uchar(13 + 2 * 50));  // the memo: a text of 50 bytes
        // 57 gives 127, the largest value that fits in one byte of SQLite's variable-length
        // numbers. The header keeps its size, and the record claims seven bytes more than its cell
        // has.
        bytes[at - 1] = char(13 + 2 * 57);
        WritePage(file, page, bytes);
        return;
    }
    case Damage::IndexEntryLost:
        AddRowBehindIndex(file);
        return;
    case Damage::IndexEntryKey: {
        const int page = PageHolding(file, QStringLiteral("ix$items$ByName"), QStringLiteral("leaf"), "Name01000");
        QVERIFY(page > 0);
        QByteArray bytes = ReadPage(file, page);
        // Old and new key are both nine bytes, so cell sizes and offsets on the page still hold.
        // Only the match between index and row is broken.
        bytes.replace(bytes.indexOf("Name01000"), 9, "Name91000");
        WritePage(file, page, bytes);
        return;
    }
    }
}

} // namespace

// Lets Damage values travel through the test data columns. The macro has to stand outside any
// namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(Damage)

class TestMaintenance : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and again for each data row of
    // one, so no row sees the changes of another.
    void init();
    void cleanup();

    // A slot ending in _data is not run as a test; it fills the rows for the slot of the same name
    // without the ending.
    void verifyFindsDamage_data();
    void verifyFindsDamage();
    void repairRebuildsDamagedIndex();
    void repairSalvagesRowsOfDamagedPages();
    void optimizeShrinksFile();
    void optimizingEveryTableRewritesTheFileOnce();
    void restoreGivesBackExactRows_data();
    void restoreGivesBackExactRows();
    void compressionLevels_data();
    void compressionLevels();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void unusableBackupRefused_data();
    void unusableBackupRefused();
    void restoreNeedsEveryListedTable();
    void keysNeverReusedAfterRestore();
    void backupRefusesMissingTableAndBadLevel_data();
    void backupRefusesMissingTableAndBadLevel();
    void lockFile();

private:
    // Declared before m_db so that it is destroyed after it: the database lets go of its file
    // before the folder is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    TableDef m_itemsDef;  // as the engine reads it back after creating it
    // The backup lies in the database's own folder, so the cancel test can list that folder and
    // see both the files it expects and any left over.
    QString backupPath() const { return m_dir->filePath(QStringLiteral("save.bkp")); }
};

void TestMaintenance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<Database>(m_dir->path(), QStringLiteral("T"));
    m_db->open();
    m_db->createTable(ItemsDef());
    m_db->createTable(OthersDef());
    // Read back from the engine because later tests compare it with another definition read back,
    // not with the one written by hand.
    m_itemsDef = m_db->tableDef(QStringLiteral("items"));
}

// The database goes first, since the folder cannot be removed on every platform while a file in it
// is open.
void TestMaintenance::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

void TestMaintenance::verifyFindsDamage_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("foundByPageCheck");
    // The intact and index entry key rows both pass the page check. They differ in the thorough
    // check, which only the intact table passes.
    QTest::newRow("intact") << Damage::None << false;
    QTest::newRow("table page") << Damage::TablePage << true;
    QTest::newRow("table interior page") << Damage::TableInterior << true;
    QTest::newRow("index page") << Damage::IndexPage << true;
    QTest::newRow("overflow chain") << Damage::OverflowChain << true;
    QTest::newRow("record header") << Damage::RecordHeader << true;
    QTest::newRow("index entry lost") << Damage::IndexEntryLost << true;
    // Every page stays well formed: only the thorough check compares the
    // index with the rows.
    QTest::newRow("index entry key") << Damage::IndexEntryKey << false;
}

// Checks one kind of damage at both depths, thorough by default and then pages only, and makes
// sure that damage to items is not blamed on others.
void TestMaintenance::verifyFindsDamage()
{
    QFETCH(Damage, damage);
    QFETCH(bool, foundByPageCheck);
    // The amount matters: 2000 rows spread table and index over several leaves with an interior
    // page above them, and include row 1000, which some kinds of damage look for. RecordHeader
    // relies on the memo length of 50.
    AddItems(*m_db, 2000, 50);
    AddItems(*m_db, 3, 20000, 2001);  // memos longer than a page
    const QString file = m_db->filePath();
    m_db->close();
    Inflict(file, damage);
    m_db->open();

    const bool intact = damage == Damage::None;
    QStringList problems;
    // The upper-case name checks that tables are found regardless of letter case.
    QCOMPARE(VerifyTable(*m_db, QStringLiteral("ITEMS"), &problems), intact);
    QCOMPARE(problems.isEmpty(), intact);
    // The same list is passed again without clearing it. For a changed index key the thorough call
    // fills it and this call must leave it empty, so VerifyTable has to reset the list itself.
    QCOMPARE(VerifyTable(*m_db, QStringLiteral("items"), &problems, VerifyDepth::Pages), !foundByPageCheck);
    QCOMPARE(problems.isEmpty(), !foundByPageCheck);
    for (const VerifyDepth depth : {VerifyDepth::Pages, VerifyDepth::Thorough}) {
        QVERIFY(VerifyTable(*m_db, QStringLiteral("others"), nullptr, depth));
        // An unknown table is an error, not a failed verification, so it throws instead of
        // returning false.
        QVERIFY_THROWS_EXCEPTION(EngineError, VerifyTable(*m_db, QStringLiteral("missing"), nullptr, depth));
    }
}

void TestMaintenance::repairRebuildsDamagedIndex()
{
    AddItems(*m_db, 50);
    const Rows before = ReadRows(*m_db, QStringLiteral("items"));
    const QString file = m_db->filePath();
    m_db->close();
    // Change one key inside the index only: the index no longer matches the rows.
    const int page = Pages(file, QStringLiteral("ix$items$ByName"), QStringLiteral("leaf")).value(0);
    // value(0) gives 0 for an empty list, so a missing index stops the test here and not in a read
    // of page 0.
    QVERIFY(page > 0);
    QByteArray bytes = ReadPage(file, page);
    const qsizetype at = bytes.indexOf("Name00025");
    QVERIFY(at > 0);
    bytes.replace(at, 9, "Name99925");
    WritePage(file, page, bytes);

    m_db->open();
    QVERIFY(!VerifyTable(*m_db, QStringLiteral("items")));
    const RepairReport report = RepairTable(*m_db, QStringLiteral("items"));
    QVERIFY(report.repaired);
    QVERIFY(report.indexesRebuilt);
    // The rows themselves are sound, so the repair is expected to rebuild the indexes in place and
    // leave the file as it is.
    QVERIFY(!report.fileRebuilt);
    QVERIFY(VerifyTable(*m_db, QStringLiteral("items")));
    QCOMPARE(ReadRows(*m_db, QStringLiteral("items")), before);
    // The rebuilt unique index works again.
    QVERIFY_THROWS_EXCEPTION(EngineError, AppendItem(*m_db, QStringLiteral("name00025")));
    // Fifty rows were added, so 51 shows that the rejected append above used up no key and that
    // the repair kept the counter.
    QCOMPARE(AppendItem(*m_db, QStringLiteral("Fresh")), 51);
}

void TestMaintenance::repairSalvagesRowsOfDamagedPages()
{
    AddItems(*m_db, 600, 200);
    AddOther(*m_db, QStringLiteral("kept"));
    // Leaves 590 as the highest key in the table while 600 was the last one handed out. A repair
    // that set the counter from the surviving rows would give 591 at most, so the final check can
    // tell the two apart.
    Execute(*m_db, QStringLiteral("DELETE FROM items WHERE Key > 590"));
    const Rows before = ReadRows(*m_db, QStringLiteral("items"));
    const Rows othersBefore = ReadRows(*m_db, QStringLiteral("others"));
    const QString file = m_db->filePath();
    m_db->close();
    const QList<int> leaves = Pages(file, QStringLiteral("items"), QStringLiteral("leaf"));
    QVERIFY(leaves.size() > 10);
    // Overwrites one middle leaf of the table. The rows on it cannot be recovered, while those on
    // the other leaves can.
    WritePage(file, leaves[leaves.size() / 2], QByteArray(PageSize(file), '\xff'));

    m_db->open();
    const RepairReport report = RepairTable(*m_db, QStringLiteral("items"));
    QVERIFY(report.repaired);
    QVERIFY(report.fileRebuilt);
    QVERIFY(report.rowsLost > 0);
    // Kept and lost rows must add up to the 590 that were there, so the report may not hide a
    // loss.
    QCOMPARE(report.rowsKept + report.rowsLost, qint64(before.size()));
    QVERIFY(QFileInfo::exists(report.damagedCopy));
    // The file was replaced during the repair, yet the caller's Database object has to be open and
    // usable afterwards.
    QVERIFY(m_db->isOpen());
    QVERIFY(VerifyTable(*m_db, QStringLiteral("items")));
    QCOMPARE(m_db->tableDef(QStringLiteral("items")), m_itemsDef);

    // Every row that survived is exactly as it was; the other table is whole.
    const Rows after = ReadRows(*m_db, QStringLiteral("items"));
    QCOMPARE(after.size(), int(report.rowsKept));
    for (const QVariantList &row : after)
        QVERIFY(before.contains(row));
    QCOMPARE(ReadRows(*m_db, QStringLiteral("others")), othersBefore);
    // Keys handed out before the damage (up to 600) are not handed out again.
    QCOMPARE(AppendItem(*m_db, QStringLiteral("Fresh")), 601);
}

void TestMaintenance::optimizeShrinksFile()
{
    AddItems(*m_db, 1500, 400);
    // Deleting rows only marks their pages as free; the file keeps its size until it is rewritten.
    Execute(*m_db, QStringLiteral("DELETE FROM items WHERE Key > 20"));
    const Rows before = ReadRows(*m_db, QStringLiteral("items"));
    const qint64 sizeBefore = QFileInfo(m_db->filePath()).size();
    // A cursor left open on the table half-way through its rows does not stand in the way.
    Cursor open(*m_db);
    open.setTableName(QStringLiteral("items"));
    open.open();
    // Positions count from 0, so position 10 is the row with key 11. The reads after the
    // optimisation show that the cursor kept its place and can still move on.
    open.moveTo(10);
    OptimizeTable(*m_db, QStringLiteral("items"));
    QCOMPARE(open.value(QStringLiteral("Key")), QVariant(11));
    open.next();
    QCOMPARE(open.value(QStringLiteral("Key")), QVariant(12));
    const qint64 sizeAfter = QFileInfo(m_db->filePath()).size();
    // About 600000 characters of notes shrink to 8000, so a file less than a tenth of its old size
    // is a modest demand.
    QVERIFY2(sizeAfter * 10 < sizeBefore, qPrintable(QStringLiteral("%1 -> %2").arg(sizeBefore).arg(sizeAfter)));
    QCOMPARE(ReadRows(*m_db, QStringLiteral("items")), before);
    // Key 20 is the highest left, but 1500 were handed out; the rewrite must carry the counter
    // over.
    QCOMPARE(AppendItem(*m_db, QStringLiteral("Fresh")), 1501);
    QVERIFY_THROWS_EXCEPTION(EngineError, OptimizeTable(*m_db, QStringLiteral("missing")));
}

// The tables share one file: the start and the utility optimise them one
// after another, each on a connection of its own, and the file is rewritten
// for the first only, and again only once something has changed it.
void TestMaintenance::optimizingEveryTableRewritesTheFileOnce()
{
    const QString file = m_db->filePath();
    const auto freePages = [](Database &db) {
        Query free(db);
        free.setSql(QStringLiteral("PRAGMA freelist_count"));
        free.open();
        return free.value(0).toInt();
    };
    // Bytes 24 to 27 of the SQLite header are the file change counter. Comparing them shows
    // whether the file was written to without comparing its contents.
    const auto changeCounter = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.seek(24) ? f.read(4) : QByteArray();
    };
    // Opens a new Database for each call, so knowledge that the file is already compact cannot
    // come from the memory of an earlier one. The count of free pages is read before that
    // connection closes.
    const auto optimizeOnItsOwn = [&](const QString &table) {
        Database db(m_dir->path(), QStringLiteral("T"));
        db.open();
        OptimizeTable(db, table);
        return freePages(db);
    };
    AddItems(*m_db, 300, 2000);
    Execute(*m_db, QStringLiteral("DELETE FROM items WHERE Key > 20"));
    QVERIFY(freePages(*m_db) > 0);
    m_db->close();

    QCOMPARE(optimizeOnItsOwn(QStringLiteral("items")), 0);
    const QByteArray rewritten = changeCounter();
    QCOMPARE(optimizeOnItsOwn(QStringLiteral("others")), 0);
    // An unchanged counter means the second table's optimisation wrote nothing.
    QCOMPARE(changeCounter(), rewritten);

    m_db->open();
    AddOther(*m_db, QStringLiteral("after"));
    // The key counter stands at 300, so these rows get keys 301 to 400 and the delete below
    // removes exactly them, leaving free pages behind.
    AddItems(*m_db, 100, 2000, 301);
    Execute(*m_db, QStringLiteral("DELETE FROM items WHERE Key > 300"));
    QVERIFY(freePages(*m_db) > 0);
    m_db->close();
    // The free pages came from items, but optimising others has to remove them as well because
    // both tables live in the same file.
    QCOMPARE(optimizeOnItsOwn(QStringLiteral("others")), 0);
    QVERIFY(changeCounter() != rewritten);
}

void TestMaintenance::restoreGivesBackExactRows_data()
{
    QTest::addColumn<bool>("freePages");  // the copy is then rewritten compactly
    QTest::newRow("compact file") << false;
    QTest::newRow("file with free pages") << true;
}

void TestMaintenance::restoreGivesBackExactRows()
{
    QFETCH(bool, freePages);
    AddItems(*m_db, 120);
    AddOther(*m_db, QStringLiteral("before"));
    if (freePages) {
        // Adds keys 121 to 220 with long notes and deletes them again. Both variants then hold the
        // same 120 rows and differ in free pages and in the key counter.
        AddItems(*m_db, 100, 3000, 121);
        Execute(*m_db, QStringLiteral("DELETE FROM items WHERE Key > 120"));
        Query free(*m_db);
        free.setSql(QStringLiteral("PRAGMA freelist_count"));
        free.open();
        QVERIFY(free.value(0).toInt() > 0);
    }
    const Rows items = ReadRows(*m_db, QStringLiteral("items"));
    const Rows others = ReadRows(*m_db, QStringLiteral("others"));
    QList<int> backupSteps;
    QCOMPARE(BackupTables(*m_db, backupPath(), {QStringLiteral("items"), QStringLiteral("others")},
                          QStringLiteral("Nightly save"), 6,
                          [&](int percent) {
                              backupSteps << percent;
                              return true;
                          }),
             Completion::Finished);

    const BackupInfo info = ReadBackupInfo(backupPath());
    QCOMPARE(info.formatVersion, BackupFormatVersion);
    QCOMPARE(info.description, QStringLiteral("Nightly save"));
    QCOMPARE(info.compressionLevel, 6);
    QCOMPARE(info.databaseName, QStringLiteral("T"));
    QCOMPARE(info.tableNames(), QStringList({QStringLiteral("items"), QStringLiteral("others")}));
    QCOMPARE(info.tables[0].rows, 120);
    QVERIFY(qAbs(info.created.secsTo(QDateTime::currentDateTimeUtc())) < 60);

    // Change rows and the structure of both tables, then restore one of them.
    Execute(*m_db, QStringLiteral("DELETE FROM items WHERE Key < 50"));
    // Appending the key keeps the new names distinct, as the unique index, still present at this
    // point, demands.
    Execute(*m_db, QStringLiteral("UPDATE items SET Name = 'Changed' || Key, Note = NULL"));
    // Drops ByName. The later comparison with m_itemsDef shows that the restore brings back the
    // structure as well as the rows.
    m_db->alterIndexes(QStringLiteral("items"), {ItemsDef().indexes[0]});
    AddOther(*m_db, QStringLiteral("after"));
    // A cursor left open on the table must not block the restore.
    Cursor open(*m_db);
    open.setTableName(QStringLiteral("items"));
    open.open();

    QList<int> restoreSteps;
    QCOMPARE(RestoreTables(*m_db, backupPath(), {ItemsDef()},
                           [&](int percent) {
                               restoreSteps << percent;
                               return true;
                           }),
             Completion::Finished);
    QCOMPARE(ReadRows(*m_db, QStringLiteral("items")), items);
    QCOMPARE(m_db->tableDef(QStringLiteral("items")), m_itemsDef);
    // Only items was listed for the restore, so others keeps the row added after the backup.
    QCOMPARE(ReadRows(*m_db, QStringLiteral("others")).size(), others.size() + 1);
    QVERIFY(VerifyTable(*m_db, QStringLiteral("items")));

    for (const QList<int> &steps : {backupSteps, restoreSteps}) {
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.last(), 100);
        // Progress may repeat a value but never go back, and it has to end at 100 for backup and
        // restore alike.
        QVERIFY(std::is_sorted(steps.begin(), steps.end()));
    }
}

void TestMaintenance::compressionLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("stored") << 0;
    QTest::newRow("fast") << 1;
    QTest::newRow("best") << 9;
}

void TestMaintenance::compressionLevels()
{
    QFETCH(int, level);
    AddItems(*m_db, 300, 300);
    const Rows items = ReadRows(*m_db, QStringLiteral("items"));
    QCOMPARE(BackupTables(*m_db, backupPath(), {QStringLiteral("items")}, QString(), level), Completion::Finished);
    const BackupInfo info = ReadBackupInfo(backupPath());
    QCOMPARE(info.compressionLevel, level);
    const qint64 fileSize = QFileInfo(backupPath()).size();
    // At level 0 the file holds the uncompressed image plus its header, so it is larger than the
    // image. The other levels must reach less than a quarter, which the notes of one repeated
    // letter make easy.
    if (level == 0)
        QVERIFY(fileSize > info.imageSize);
    else
        QVERIFY(fileSize * 4 < info.imageSize);
    Execute(*m_db, QStringLiteral("DELETE FROM items"));
    QCOMPARE(RestoreTables(*m_db, backupPath(), {ItemsDef()}), Completion::Finished);
    QCOMPARE(ReadRows(*m_db, QStringLiteral("items")), items);
}

void TestMaintenance::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<int>("cancelAt");
    // A threshold of 0 cancels at the first progress report. The others aim at the phase named in
    // the row, and 99 cancels a restore just before its end.
    QTest::newRow("backup, at once") << false << 0;
    QTest::newRow("backup, copying") << false << 20;
    QTest::newRow("backup, compressing") << false << 60;
    QTest::newRow("restore, unpacking") << true << 10;
    QTest::newRow("restore, replacing") << true << 60;
    QTest::newRow("restore, last table") << true << 99;
}

void TestMaintenance::cancelChangesNothing()
{
    QFETCH(bool, restore);
    QFETCH(int, cancelAt);
    AddItems(*m_db, 2000, 300);
    AddOther(*m_db, QStringLiteral("one"));
    const QStringList tables{QStringLiteral("items"), QStringLiteral("others")};
    QCOMPARE(BackupTables(*m_db, backupPath(), tables, QStringLiteral("first"), 6), Completion::Finished);
    const QByteArray backupBefore = FileBytes(backupPath());
    // Makes the live tables differ from the backup, so a restore that wrote anything before it was
    // cancelled would show up in the row comparisons.
    Execute(*m_db, QStringLiteral("DELETE FROM items WHERE Key > 10"));
    AddOther(*m_db, QStringLiteral("two"));
    const Rows items = ReadRows(*m_db, QStringLiteral("items"));
    const Rows others = ReadRows(*m_db, QStringLiteral("others"));

    bool cancelled = false;
    const ProgressCallback cancel = [&](int percent) {
        // Once the threshold is reached the answer stays false, whatever percentage is reported
        // later.
        cancelled = cancelled || percent >= cancelAt;
        return !cancelled;
    };
    // The second backup uses another description and level, so replacing the first file, even in
    // part, would change its bytes.
    const Completion done = restore ? RestoreTables(*m_db, backupPath(), {ItemsDef(), OthersDef()}, cancel)
                                    : BackupTables(*m_db, backupPath(), tables, QStringLiteral("second"), 9, cancel);
    QCOMPARE(done, Completion::Cancelled);
    QVERIFY(cancelled);
    QCOMPARE(FileBytes(backupPath()), backupBefore);
    QCOMPARE(ReadRows(*m_db, QStringLiteral("items")), items);
    QCOMPARE(ReadRows(*m_db, QStringLiteral("others")), others);
    QVERIFY(!m_db->inTransaction());
    // No scratch file is left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("T.db"), QStringLiteral("save.bkp")}));
}

void TestMaintenance::unusableBackupRefused_data()
{
    QTest::addColumn<QByteArray>("content");  // "" = a good backup, cut short
    QTest::addColumn<int>("code");
    QByteArray newer("ZULBKUP\n");
    // The last four bytes before the text give its length: 2 for {} here, and 5 for the five
    // braces in the damaged header below.
    newer += QByteArray::fromHex("00000002") + QByteArray::fromHex("00000002") + "{}";
    QTest::newRow("text file") << QByteArray("Name,Code\nA,B\n") << int(ErrorCode::NotADatabase);
    // Holds one space because truly empty content is the mark for the backup cut short.
    QTest::newRow("empty file") << QByteArray(" ") << int(ErrorCode::NotADatabase);
    QTest::newRow("newer format") << newer << int(ErrorCode::General);
    // The explicit length of 21, made up of 8 + 4 + 4 + 5, is needed because the zero bytes would
    // otherwise end the string early.
    QTest::newRow("damaged header") << QByteArray("ZULBKUP\n\x00\x00\x00\x01\x00\x00\x00\x05{{{{{", 21)
                                    << int(ErrorCode::Corrupt);
    QTest::newRow("cut short") << QByteArray() << int(ErrorCode::Corrupt);
}

void TestMaintenance::unusableBackupRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    AddItems(*m_db, 200, 100);
    QFile file(backupPath());
    if (content.isEmpty()) {
        QCOMPARE(BackupTables(*m_db, backupPath(), {QStringLiteral("items")}, QString(), 6), Completion::Finished);
        // Keeps the first half, so the start of the backup is intact and the restore has to notice
        // the missing rest.
        QVERIFY(file.resize(file.size() / 2));
    } else {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
    }
    Execute(*m_db, QStringLiteral("DELETE FROM items WHERE Key > 5"));
    const Rows items = ReadRows(*m_db, QStringLiteral("items"));
    try {
        RestoreTables(*m_db, backupPath(), {ItemsDef()});
        QFAIL("restore accepted an unusable file");
    } catch (const EngineError &error) {
        QCOMPARE(error.code(), code);
        // The message must name the file, so a user can tell which backup was refused.
        QVERIFY2(error.message().contains(QStringLiteral("save.bkp")), qPrintable(error.message()));
    }
    // The cut backup is left out because its beginning is still there, and this test makes no
    // demand on reading its details.
    if (!content.isEmpty())
        QVERIFY_THROWS_EXCEPTION(EngineError, ReadBackupInfo(backupPath()));
    QCOMPARE(ReadRows(*m_db, QStringLiteral("items")), items);
    QCOMPARE(m_db->tableDef(QStringLiteral("items")), m_itemsDef);
}

void TestMaintenance::restoreNeedsEveryListedTable()
{
    AddItems(*m_db, 10);
    QCOMPARE(BackupTables(*m_db, backupPath(), {QStringLiteral("items")}, QString(), 6), Completion::Finished);
    Execute(*m_db, QStringLiteral("DELETE FROM items"));
    try {
        RestoreTables(*m_db, backupPath(), {ItemsDef(), OthersDef()});
        QFAIL("restore accepted a backup without a listed table");
    } catch (const EngineError &error) {
        QCOMPARE(error.errorCode(), ErrorCode::TableNotFound);
    }
    // The backup does contain items, yet the table stays empty: one missing table makes the
    // restore refuse the whole list.
    QVERIFY(ReadRows(*m_db, QStringLiteral("items")).isEmpty());
}

// After a restore the counter must continue from the higher of two values, the live table's and
// the backup's. The two halves of the test make each of them the higher one in turn.
void TestMaintenance::keysNeverReusedAfterRestore()
{
    AddItems(*m_db, 3);
    QCOMPARE(BackupTables(*m_db, backupPath(), {QStringLiteral("items")}, QString(), 6), Completion::Finished);
    QCOMPARE(AppendItem(*m_db, QStringLiteral("Four")), 4);
    QCOMPARE(AppendItem(*m_db, QStringLiteral("Five")), 5);
    QCOMPARE(RestoreTables(*m_db, backupPath(), {ItemsDef()}), Completion::Finished);
    QCOMPARE(ReadRows(*m_db, QStringLiteral("items")).size(), 3);
    // The backup knows keys up to 3, the live table up to 5. The next key is 6 and not 4, although
    // only three rows are left.
    QCOMPARE(AppendItem(*m_db, QStringLiteral("Six")), 6);

    // A backup taken after keys were handed out keeps them used too.
    Execute(*m_db, QStringLiteral("DELETE FROM items WHERE Key > 3"));
    QCOMPARE(BackupTables(*m_db, backupPath(), {QStringLiteral("items")}, QString(), 6), Completion::Finished);
    // The new table starts with a fresh counter, so the 7 expected below can only come from the
    // backup, taken when 6 was the last key handed out.
    m_db->deleteTable(QStringLiteral("items"));
    m_db->createTable(ItemsDef());
    QCOMPARE(RestoreTables(*m_db, backupPath(), {ItemsDef()}), Completion::Finished);
    QCOMPARE(AppendItem(*m_db, QStringLiteral("Seven")), 7);
}

void TestMaintenance::backupRefusesMissingTableAndBadLevel_data()
{
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("code");
    QTest::newRow("missing table") << QStringList{QStringLiteral("items"), QStringLiteral("nothere")} << 6
                                   << int(ErrorCode::TableNotFound);
    // 10 and -1 lie just outside the levels 0 to 9, whose two ends the compression test accepts.
    QTest::newRow("level 10") << QStringList{QStringLiteral("items")} << 10 << int(ErrorCode::InvalidValue);
    QTest::newRow("level -1") << QStringList{QStringLiteral("items")} << -1 << int(ErrorCode::InvalidValue);
}

void TestMaintenance::backupRefusesMissingTableAndBadLevel()
{
    QFETCH(QStringList, tables);
    QFETCH(int, level);
    QFETCH(int, code);
    try {
        BackupTables(*m_db, backupPath(), tables, QString(), level);
        QFAIL("backup accepted");
    } catch (const EngineError &error) {
        QCOMPARE(error.code(), code);
    }
    // A refused backup leaves no file, even when the first table of the list exists and only the
    // second is missing.
    QVERIFY(!QFileInfo::exists(backupPath()));
}

void TestMaintenance::lockFile()
{
    const QString folder = m_dir->path();
    const QString lock = EngineLockFilePath(folder);
    QCOMPARE(QFileInfo(lock).fileName(), QStringLiteral("dbisam.lck"));
    // Deleting counts as successful when there is no lock file, so callers need not check for one
    // first.
    QVERIFY(DeleteEngineLockFile(folder));  // nothing to delete

    EngineLockFile holder(folder);
    QVERIFY(holder.tryAcquire());
    QVERIFY(holder.isHeld());
    QVERIFY(QFileInfo::exists(lock));
    EngineLockFile second(folder);
    // The second object is refused although it belongs to the same process: the lock goes by
    // holder, not by program.
    QVERIFY(!second.tryAcquire());
    holder.release();
    // Releasing removes the file, which is what lets the second holder in.
    QVERIFY(!QFileInfo::exists(lock));
    QVERIFY(second.tryAcquire());
    second.release();

    // Deleting the lock file leaves SQLite's own files alone.
    const QString db = m_db->filePath();
    // Closed first so that the empty side files made next are not taken up by an open connection.
    m_db->close();
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile side(db + suffix);
        QVERIFY(side.open(QIODevice::WriteOnly));
    }
    QFile stale(lock);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // Stands for a lock file left behind with no holder object in this test; it must be deletable.
    stale.write("12345\nzul_main\nelsewhere\n");
    stale.close();
    QVERIFY(DeleteEngineLockFile(folder));
    QVERIFY(!QFileInfo::exists(lock));
    // The empty suffix stands for the database file itself, which has to survive as well.
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QVERIFY(QFileInfo::exists(db + suffix));
}

// Runs the tests with a core application and no GUI. The moc file is included because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
