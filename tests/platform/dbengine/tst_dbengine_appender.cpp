/*
 * Checks appending many records through a RecordAppender on an open cursor. Each record goes
 * through start(), setValue() by field number and post(), and finish() ends the batch. A post that
 * fails costs only its own record, while leaving out finish() gives up the whole batch. The cursor
 * hears of the new records once, at finish(), and then stands on the last one that went in. The
 * tests share two small tables, rebuilt for each test, and look at the results through ordinary
 * cursors.
 */
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/record_appender.h"
#include "tests/shared/scratch_database.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace dbengine;

namespace {

FieldDef f(const char *name, FieldType type, int size = 0, bool required = false)
{
    return FieldDef{QString::fromLatin1(name), type, size, required};
}

// Names unique without regard to case; a count that must be a whole number.
TableDef itemsTable()
{
    // The index on Name refuses "B" once "b" is in and sets the order in which cursors read the
    // table, which the expected lists depend on. The size of 10 is what cuts long names in
    // convertsAndChecksValues().
    return TableDef{QStringLiteral("items"),
                    {f("ItemKey", FieldType::AutoInc, 0, true), f("Name", FieldType::Text, 10, true),
                     f("Count", FieldType::Integer)},
                    {IndexDef{QString(), {QStringLiteral("Name")}, true, true, true, false}}};
}

TableDef partsTable()
{
    // The index covers item and part name together, so two items may each have a part of the same
    // name.
    return TableDef{QStringLiteral("parts"),
                    {f("PartKey", FieldType::AutoInc, 0, true), f("ItemKey", FieldType::Integer, 0, true),
                     f("PartName", FieldType::Text, 10, true)},
                    {IndexDef{QString(), {QStringLiteral("ItemKey"), QStringLiteral("PartName")}, true, true, true,
                              false}}};
}

} // namespace

class TestRecordAppender : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zul::test::ScratchDatabase> m_scratch;
    // Points into `m_scratch`, which owns the database, and is valid only between init() and
    // cleanup().
    Database *m_db = nullptr;

    std::unique_ptr<Cursor> openCursor(const QString &table)
    {
        return m_scratch->openCursor(table);
    }

    // Walks the cursor from the first record to the end, so its earlier position is lost. Checks
    // on the current record have to come before this call.
    static QStringList column(Cursor &cursor, const QString &field)
    {
        QStringList result;
        for (cursor.first(); !cursor.eof(); cursor.next())
            result << cursor.value(field).toString();
        return result;
    }

    // Appends one record per name ("" leaves the required name empty) and
    // gives the error code of each post, 0 for one that went in.
    static QList<int> appendNames(RecordAppender &appender, const QStringList &names)
    {
        // Field 1 is Name and field 2 is Count. A failed post is noted and the loop goes on, as
        // the next start() begins a new record: "a", "", "c" gives 0, the required-field code, 0.
        // Calling finish() is left to the caller.
        QList<int> codes;
        for (qsizetype i = 0; i < names.size(); ++i) {
            appender.start();
            if (!names[i].isEmpty())
                appender.setValue(1, names[i]);
            // Count takes the position in the list, failed names included.
            appender.setValue(2, int(i));
            try {
                appender.post();
                codes << 0;
            } catch (const EngineError &error) {
                codes << error.code();
            }
        }
        return codes;
    }

private slots:
    void init()
    {
        m_scratch = std::make_unique<zul::test::ScratchDatabase>(QList<TableDef>{}, QStringLiteral("ZUL"));
        m_db = &m_scratch->db();
        m_db->createTable(itemsTable());
        m_db->createTable(partsTable());
    }

    void cleanup()
    {
        m_db = nullptr;
        m_scratch.reset();
    }

    void postsEachRecordWholeOrNothing_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("current");
        const int key = int(ErrorCode::KeyViolation);
        const int required = int(ErrorCode::RequiredField);
        // The last name posted is "a", so that record is current although it sorts first.
        QTest::newRow("all go in") << QStringList{"b", "c", "a"} << QList<int>{0, 0, 0}
                                   << QStringList{"a", "b", "c"} << "a";
        // "B" clashes with the "b" of the same batch, which shows that records not yet finished
        // already count for the index.
        QTest::newRow("key violation in the middle")
            << QStringList{"b", "a", "B", "c"} << QList<int>{0, 0, key, 0} << QStringList{"a", "b", "c"} << "c";
        QTest::newRow("key violation at the end")
            << QStringList{"a", "b", "A"} << QList<int>{0, 0, key} << QStringList{"a", "b"} << "b";
        QTest::newRow("required field without value")
            << QStringList{"a", "", "c"} << QList<int>{0, required, 0} << QStringList{"a", "c"} << "c";
        // A "z" among the stored names tells the test to add that record beforehand. With nothing
        // appended, the cursor must still stand on it.
        QTest::newRow("nothing goes in") << QStringList{"", ""} << QList<int>{required, required}
                                         << QStringList{"z"} << "z";
    }

    void postsEachRecordWholeOrNothing()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, stored);
        QFETCH(QString, current);
        auto items = openCursor(QStringLiteral("items"));
        auto other = openCursor(QStringLiteral("items"));
        if (stored.contains(QStringLiteral("z"))) {
            items->append();
            items->setValue(QStringLiteral("Name"), QStringLiteral("z"));
            items->post();
        }
        // Places the second cursor before the batch starts, so its later reading shows that it
        // also learns of the new records.
        other->first();
        // The spies are attached after "z" is posted, so only the appender's signals are counted.
        QSignalSpy resets(items.get(), &Cursor::rowsReset);
        QSignalSpy states(items.get(), &Cursor::stateChanged);
        {
            RecordAppender appender(*items);
            QCOMPARE(appendNames(appender, names), codes);
            QCOMPARE(resets.count(), 0);
            appender.finish();
        }
        // Exactly one reset, even when no record went in.
        QCOMPARE(resets.count(), 1);
        // The cursor never leaves Browse, unlike with its own append() and post().
        QCOMPARE(states.count(), 0);
        QCOMPARE(items->state(), Cursor::State::Browse);
        // Has to come before column(), which moves the cursor.
        QCOMPARE(items->value(QStringLiteral("Name")).toString(), current);
        QCOMPARE(column(*items, QStringLiteral("Name")), stored);
        QCOMPARE(column(*other, QStringLiteral("Name")), stored);
        QVERIFY(!m_db->inTransaction());
    }

    void convertsAndChecksValues()
    {
        auto items = openCursor(QStringLiteral("items"));
        RecordAppender appender(*items);
        appender.start();
        appender.setValue(1, QStringLiteral("a name longer than ten"));
        appender.setValue(2, QStringLiteral("42"));
        // A refused value leaves the earlier one in place: 42 is still there below.
        QVERIFY_THROWS_EXCEPTION(EngineError, appender.setValue(2, QStringLiteral("many")));
        // Field 0 numbers itself and takes no value, and 3 lies past the last field, 2.
        QVERIFY_THROWS_EXCEPTION(EngineError, appender.setValue(0, 7));
        QVERIFY_THROWS_EXCEPTION(EngineError, appender.setValue(3, 7));
        // The 22 characters are cut to the field's 10, and this already shows before the post.
        QCOMPARE(appender.value(1), QVariant(QStringLiteral("a name lon")));
        QCOMPARE(appender.value(2), QVariant(42));
        // post() returns the key the record was given, here 1 and then 2.
        QCOMPARE(appender.post(), 1);
        appender.start();
        appender.setValue(1, QStringLiteral("second"));
        // start() empties the fields, so the 42 of the first record is not carried over.
        QVERIFY(!appender.value(2).isValid());
        QCOMPARE(appender.post(), 2);
        appender.finish();
        QVERIFY(items->locate(QStringLiteral("ItemKey"), 1));
        QCOMPARE(items->value(QStringLiteral("Name")).toString(), QStringLiteral("a name lon"));
        QCOMPARE(items->value(QStringLiteral("Count")).toInt(), 42);
    }

    void unfinishedOrUndoneLeavesNothing_data()
    {
        QTest::addColumn<bool>("callerTransaction");
        QTest::addColumn<bool>("finish");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<int>("kept");
        QTest::newRow("not finished") << false << false << false << 0;
        // Committing the outer transaction does not rescue a batch that was never finished.
        QTest::newRow("not finished in a committed transaction") << true << false << true << 0;
        QTest::newRow("finished in a committed transaction") << true << true << true << 2;
        QTest::newRow("finished in a transaction rolled back") << true << true << false << 0;
    }

    void unfinishedOrUndoneLeavesNothing()
    {
        QFETCH(bool, callerTransaction);
        QFETCH(bool, finish);
        QFETCH(bool, commit);
        QFETCH(int, kept);
        auto items = openCursor(QStringLiteral("items"));
        // Optional, so that the test can choose whether there is an outer transaction and when it
        // ends.
        std::optional<Transaction> transaction;
        if (callerTransaction)
            transaction.emplace(*m_db);
        {
            // The block ends the appender's life before the checks; without finish() its
            // destruction takes both records back.
            RecordAppender appender(*items);
            appendNames(appender, {QStringLiteral("a"), QStringLiteral("b")});
            if (finish)
                appender.finish();
        }
        // The appender may undo its own work but must leave the caller's transaction open.
        QCOMPARE(m_db->inTransaction(), callerTransaction);
        if (commit)
            transaction->commit();
        // Ends an uncommitted transaction by rolling it back and does nothing when there was none.
        // The cursor must then show the right count without being reopened.
        transaction.reset();
        QCOMPARE(items->recordCount(), kept);
        QCOMPARE(items->isEmpty(), kept == 0);
    }

    void detailRecordsTakeTheMastersValues()
    {
        auto items = openCursor(QStringLiteral("items"));
        auto parts = openCursor(QStringLiteral("parts"));
        for (const char *name : {"first", "second"}) {
            items->append();
            items->setValue(QStringLiteral("Name"), QString::fromLatin1(name));
            items->post();
        }
        parts->setMasterLink(items.get(), {QStringLiteral("ItemKey")});
        // Puts the master on the item with key 2 before the appender is created.
        QVERIFY(items->locate(QStringLiteral("Name"), QStringLiteral("second")));
        {
            RecordAppender appender(*parts);
            for (const char *name : {"bolt", "nut"}) {
                appender.start();
                // ItemKey is required but never set here; its value has to come from the master
                // link, or the post would fail.
                appender.setValue(2, QString::fromLatin1(name));
                appender.post();
            }
            appender.finish();
        }
        QCOMPARE(column(*parts, QStringLiteral("PartName")), (QStringList{"bolt", "nut"}));
        QCOMPARE(parts->value(QStringLiteral("ItemKey")).toInt(), 2);
        // Moves the master to key 1, which has no parts, so the detail cursor must turn empty.
        items->first();
        QVERIFY(parts->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRecordAppender)
#include "tst_dbengine_appender.moc"
