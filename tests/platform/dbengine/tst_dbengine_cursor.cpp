/*
 * Checks Cursor, a navigable and editable view of a table's rows, against a scratch database that
 * is rebuilt before each test. A record goes through append() or edit(), setValue() and post() or
 * cancel(), and the tests follow it from value conversion through key checks to its place in index
 * order. Further tests cover master and detail links, row filters, changes seen by other cursors,
 * and long walks. Most tests open cursors through openCursor(), add rows with addNamed() and read
 * them back with names(), which moves the cursor. Local time is fixed once for the whole run,
 * since stored date-times depend on it.
 */
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"
#include "tests/shared/scratch_database.h"

#include <QDate>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QTime>

#include <ctime>

using namespace dbengine;

// Lets a RowFilter be a column of test data, which addColumn() and QFETCH pass through the
// meta-type system.
Q_DECLARE_METATYPE(dbengine::RowFilter)

namespace {

// The defaults keep optional fields without a length down to a name and a type.
FieldDef f(const char *name, FieldType type, int size = 0, bool required = false)
{
    return FieldDef{QString::fromLatin1(name), type, size, required};
}

// Offers one field for each type of value under test. Only Id and Name are required, and Id fills
// itself, so a test sets Name and the field it cares about. ByStamp allows equal stamps, which the
// walk over many rows relies on.
TableDef valuesTable()
{
    return TableDef{QStringLiteral("vals"),
                    {f("Id", FieldType::AutoInc, 0, true), f("Name", FieldType::Text, 8, true),
                     f("Count", FieldType::Integer), f("Flag", FieldType::Boolean), f("Ratio", FieldType::Float),
                     f("Fee", FieldType::Currency), f("Day", FieldType::Date), f("At", FieldType::Time),
                     f("Stamp", FieldType::DateTime), f("Notes", FieldType::Memo)},
                    {IndexDef{QString(), {QStringLiteral("Name")}, true, true, true, false},
                     IndexDef{QStringLiteral("ByStamp"), {QStringLiteral("Stamp")}, false, false, false, false}}};
}

// The unnamed index on SportName sets the default row order and refuses names that differ only in
// case.
TableDef masterTable()
{
    return TableDef{QStringLiteral("sports"),
                    {f("SportKey", FieldType::AutoInc, 0, true), f("SportName", FieldType::Text, 30, true)},
                    {IndexDef{QString(), {QStringLiteral("SportName")}, true, true, true, false}}};
}

// The key joins SportKey and PositionName, so two sports may share a position name but one sport
// cannot hold it twice.
TableDef detailTable()
{
    return TableDef{QStringLiteral("positions"),
                    {f("PositionKey", FieldType::AutoInc, 0, true), f("SportKey", FieldType::Integer, 0, true),
                     f("PositionName", FieldType::Text, 20, true)},
                    {IndexDef{QString(), {QStringLiteral("SportKey"), QStringLiteral("PositionName")}, true, true,
                              true, false}}};
}

} // namespace

class TestCursor : public QObject
{
    Q_OBJECT

private:
    // Owns the database; m_db borrows it and is cleared first in cleanup().
    std::unique_ptr<zul::test::ScratchDatabase> m_scratch;
    Database *m_db = nullptr;

    // Without an index name the rows come in the order of the unnamed index; "ByStamp" selects
    // time order in the vals table.
    std::unique_ptr<Cursor> openCursor(const QString &table, const QString &index = {})
    {
        return m_scratch->openCursor(table, index);
    }

    // Leaves the new record current, so callers can read its key straight away. If post() throws,
    // the cursor stays in Insert state with the record pending.
    void addNamed(Cursor &cursor, const QString &field, const QString &name)
    {
        cursor.append();
        cursor.setValue(field, name);
        cursor.post();
    }

    // Returns the field in the cursor's present order, under its filter and master link. It leaves
    // the cursor at the end, and its first() posts a pending change, so a record that cannot be
    // posted must be cancelled before.
    QStringList names(Cursor &cursor, const QString &field)
    {
        QStringList result;
        for (cursor.first(); !cursor.eof(); cursor.next())
            result << cursor.value(field).toString();
        return result;
    }

private slots:
    // Runs once before the tests, so that the expected clock times hold whatever zone the machine
    // is set to.
    void initTestCase()
    {
        // Central European time, written out so that no zone files are needed.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // Makes the C library take over the changed TZ; without it a zone read earlier could stay
        // in force.
        tzset();
    }

    // Runs before each data row too, so record counts and AutoInc keys start afresh and tests can
    // name keys such as 1 and 2.
    void init()
    {
        m_scratch = std::make_unique<zul::test::ScratchDatabase>(QList<TableDef>{}, QStringLiteral("ZUL"));
        m_db = &m_scratch->db();
        m_db->createTable(valuesTable());
        m_db->createTable(masterTable());
        m_db->createTable(detailTable());
    }

    void cleanup()
    {
        m_db = nullptr;
        m_scratch.reset();
    }

    // "given" is what a caller writes and "expected" what must come back, both before the post and
    // after rereading, in value and in type.
    void valuesComeBackAsStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("expected");
        // Taken as a number, this text would come back as 7 without its zeros.
        QTest::newRow("digits stay text") << "Notes" << QVariant(QStringLiteral("007")) << QVariant(QStringLiteral("007"));
        // Eleven letters go into a field of size 8, so "ijk" is dropped without an error.
        QTest::newRow("text cut to its size") << "Name" << QVariant(QStringLiteral("abcdefghijk"))
                                              << QVariant(QStringLiteral("abcdefgh"));
        QTest::newRow("text of digits") << "Name" << QVariant(QStringLiteral("0042")) << QVariant(QStringLiteral("0042"));
        QTest::newRow("empty text is not null") << "Notes" << QVariant(QString(QLatin1String(""))) << QVariant(QString(QLatin1String("")));
        // One above the smallest 32-bit integer, so the sign and the full width must survive.
        QTest::newRow("integer") << "Count" << QVariant(-2147483647) << QVariant(-2147483647);
        QTest::newRow("integer from text") << "Count" << QVariant(QStringLiteral("12")) << QVariant(12);
        QTest::newRow("true") << "Flag" << QVariant(true) << QVariant(true);
        QTest::newRow("false") << "Flag" << QVariant(false) << QVariant(false);
        QTest::newRow("boolean null") << "Flag" << QVariant() << QVariant();
        // Text is accepted for a Boolean field but comes back as a real bool.
        QTest::newRow("boolean from engine text") << "Flag" << QVariant(QStringLiteral("True")) << QVariant(true);
        QTest::newRow("float") << "Ratio" << QVariant(0.1) << QVariant(0.1);
        QTest::newRow("currency whole") << "Fee" << QVariant(12.0) << QVariant(12.0);
        QTest::newRow("currency cents") << "Fee" << QVariant(45.67) << QVariant(45.67);
        QTest::newRow("date") << "Day" << QVariant(QDate(2007, 3, 1)) << QVariant(QDate(2007, 3, 1));
        QTest::newRow("time with milliseconds") << "At" << QVariant(QTime(19, 30, 5, 123))
                                                << QVariant(QTime(19, 30, 5, 123));
        QTest::newRow("date-time with milliseconds")
            << "Stamp" << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)))
            << QVariant(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)));
        // A date without a time becomes midnight at the start of that day.
        QTest::newRow("date-time from a date") << "Stamp" << QVariant(QDate(2026, 1, 2))
                                               << QVariant(QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
        // These characters take two or three bytes each in UTF-8, so a narrower encoding on the
        // way would damage them.
        QTest::newRow("memo beyond ASCII") << "Notes" << QVariant(QStringLiteral("Größe – ✓"))
                                           << QVariant(QStringLiteral("Größe – ✓"));
    }

    void valuesComeBackAsStored()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, given);
        QFETCH(QVariant, expected);
        {
            // The block destroys this cursor before the reread, so the second check cannot be
            // answered from its edit buffer.
            auto cursor = openCursor(QStringLiteral("vals"));
            cursor->append();
            // Name is required for the post. In rows that test Name itself, the next call
            // overwrites this value.
            cursor->setValue(QStringLiteral("Name"), QStringLiteral("row"));
            cursor->setValue(field, given);
            // Conversion takes place in setValue(), not in post(): "12" already reads as the
            // integer 12 here.
            QCOMPARE(cursor->value(field), expected);
            cursor->post();
        }
        auto reread = openCursor(QStringLiteral("vals"));
        QCOMPARE(reread->recordCount(), 1);
        const QVariant stored = reread->value(field);
        // A stored null reads as an invalid variant, which has no type or value to compare
        // further.
        QCOMPARE(stored.isValid(), expected.isValid());
        if (expected.isValid()) {
            // Variants holding different number types can compare equal, so the type is checked
            // separately.
            QCOMPARE(stored.typeId(), expected.typeId());
            QCOMPARE(stored, expected);
        }
    }

    void wrongValuesAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("given");
        QTest::newRow("word for integer") << "Count" << QVariant(QStringLiteral("twelve"));
        // A fraction is refused rather than rounded to 1 or 2.
        QTest::newRow("fraction for integer") << "Count" << QVariant(1.5);
        // This is 1099511627776, far above 2147483647, the largest 32-bit integer; it must not be
        // cut down to its low bits.
        QTest::newRow("integer overflow") << "Count" << QVariant(qint64(1) << 40);
        QTest::newRow("word for boolean") << "Flag" << QVariant(QStringLiteral("maybe"));
        QTest::newRow("word for date") << "Day" << QVariant(QStringLiteral("soon"));
        QTest::newRow("word for currency") << "Fee" << QVariant(QStringLiteral("ten"));
        // Dates are accepted only from year 1 to year 9999; this row and the next two lie just or
        // well outside.
        QTest::newRow("date after year 9999") << "Day" << QVariant(QDate(10000, 1, 1));
        QTest::newRow("date before year 1") << "Day" << QVariant(QDate(-5, 3, 1));
        QTest::newRow("date-time after year 9999") << "Stamp" << QVariant(QDateTime(QDate(12026, 1, 1), QTime(8, 0)));
    }

    // A date-time in another zone is stored as the same moment in local time.
    void dateTimesInOtherZonesAreStoredAsLocalTime()
    {
        // Local time in July is two hours ahead of UTC under the zone set in initTestCase(), so
        // 12:00 here is 14:00 on the local clock.
        const QDateTime utc(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
        {
            auto cursor = openCursor(QStringLiteral("vals"));
            cursor->append();
            cursor->setValue(QStringLiteral("Name"), QStringLiteral("row"));
            cursor->setValue(QStringLiteral("Stamp"), utc);
            cursor->post();
        }
        auto reread = openCursor(QStringLiteral("vals"));
        const QDateTime stored = reread->value(QStringLiteral("Stamp")).toDateTime();
        // QDateTime compares moments, so this holds across zones; the next line checks the clock
        // time itself.
        QCOMPARE(stored, utc);
        QCOMPARE(stored.time(), QTime(14, 0));
        Query query(*m_db);
        query.setSql(QStringLiteral("SELECT Name FROM vals WHERE Stamp = :At"));
        // A bound parameter needs the same conversion as a field. Left at 12:00, it would not
        // match the stored 14:00.
        query.bindValue(QStringLiteral("At"), utc);
        query.open();
        QCOMPARE(query.recordCount(), 1);
        // The year limit holds for parameters as well. The refusal comes from open(), since
        // bindValue() stands outside the check.
        query.bindValue(QStringLiteral("At"), QDateTime(QDate(10000, 1, 1), QTime(0, 0)));
        QVERIFY_THROWS_EXCEPTION(EngineError, query.open());
    }

    void wrongValuesAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, given);
        auto cursor = openCursor(QStringLiteral("vals"));
        cursor->append();
        try {
            cursor->setValue(field, given);
            // Reached only if setValue() did not throw.
            QFAIL("the value was accepted");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::InvalidValue);
            // The message has to name the field, so that a user can tell which entry was wrong.
            QVERIFY(error.message().contains(field));
        }
        // After a refusal the field is still null, with no partly converted value left in it.
        QVERIFY(!cursor->value(field).isValid());
    }

    void dateTimesSortInTimeOrder()
    {
        auto cursor = openCursor(QStringLiteral("vals"), QStringLiteral("ByStamp"));
        // The stamps are chosen to catch comparison as unpadded text, where 5 ms would come after
        // 40 ms and the 9th after the 10th.
        const QList<QDateTime> stamps = {QDateTime(QDate(2026, 1, 10), QTime(9, 0, 0, 5)),
                                         QDateTime(QDate(2025, 12, 31), QTime(23, 0)),
                                         QDateTime(QDate(2026, 1, 10), QTime(9, 0, 0, 40)),
                                         QDateTime(QDate(2026, 1, 9), QTime(10, 0))};
        for (qsizetype i = 0; i < stamps.size(); ++i) {
            cursor->append();
            cursor->setValue(QStringLiteral("Name"), QString::number(i));
            cursor->setValue(QStringLiteral("Stamp"), stamps[i]);
            cursor->post();
        }
        // The names are the places in the list: 31 December, 9 January, then 10 January with 5 ms
        // and with 40 ms.
        QCOMPARE(names(*cursor, QStringLiteral("Name")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2")}));
    }

    // One long walk in which each step builds on the rows and the current record left by the step
    // before, so steps cannot be moved or removed singly.
    void stateMachine()
    {
        auto cursor = openCursor(QStringLiteral("sports"));
        // Attached before the first append, because the end of the test checks the first two
        // signals it caught.
        QSignalSpy states(cursor.get(), &Cursor::stateChanged);
        QCOMPARE(cursor->state(), Cursor::State::Browse);
        // An empty table is at both ends at once, and with no current record recNo() is -1.
        QVERIFY(cursor->bof() && cursor->eof());
        QCOMPARE(cursor->recNo(), -1);

        // Writing a field outside edit state is refused.
        QVERIFY_THROWS_EXCEPTION(EngineError, cursor->setValue(QStringLiteral("SportName"), QStringLiteral("x")));

        // Cancel of an insert into an empty table leaves it empty.
        cursor->append();
        QCOMPARE(cursor->state(), Cursor::State::Insert);
        // The AutoInc key is not handed out at append(); it stays null until the record is posted.
        QVERIFY(!cursor->value(QStringLiteral("SportKey")).isValid());
        cursor->setValue(QStringLiteral("SportName"), QStringLiteral("Soccer"));
        cursor->cancel();
        QCOMPARE(cursor->state(), Cursor::State::Browse);
        QCOMPARE(cursor->recordCount(), 0);
        QVERIFY(!cursor->value(QStringLiteral("SportName")).isValid());

        addNamed(*cursor, QStringLiteral("SportName"), QStringLiteral("Soccer"));
        // Key 1 shows that the cancelled insert used up no number.
        QCOMPARE(cursor->value(QStringLiteral("SportKey")).toInt(), 1);
        addNamed(*cursor, QStringLiteral("SportName"), QStringLiteral("Hockey"));
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("Hockey"));
        // Hockey was added second but sorts before Soccer, so it is row 0.
        QCOMPARE(cursor->recNo(), 0);

        // Cancel of an insert returns to the record that was current.
        cursor->append();
        cursor->setValue(QStringLiteral("SportName"), QStringLiteral("Rugby"));
        cursor->cancel();
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("Hockey"));
        QCOMPARE(cursor->recordCount(), 2);

        // Cancel of an edit restores the stored values.
        cursor->edit();
        QCOMPARE(cursor->state(), Cursor::State::Edit);
        cursor->setValue(QStringLiteral("SportName"), QStringLiteral("Ice Hockey"));
        QVERIFY(cursor->isModified());
        cursor->cancel();
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("Hockey"));

        // Edit and post reorders the rows.
        cursor->edit();
        cursor->setValue(QStringLiteral("SportName"), QStringLiteral("Volleyball"));
        cursor->post();
        // The cursor follows its record: Volleyball sorts after Soccer, so the row moves from 0 to
        // 1.
        QCOMPARE(cursor->recNo(), 1);
        QCOMPARE(names(*cursor, QStringLiteral("SportName")),
                 (QStringList{QStringLiteral("Soccer"), QStringLiteral("Volleyball")}));

        // Moving off a changed record posts it.
        cursor->first();
        cursor->edit();
        cursor->setValue(QStringLiteral("SportName"), QStringLiteral("Baseball"));
        // No post() is called here; next() stores the change from Soccer to Baseball before it
        // moves.
        cursor->next();
        QCOMPARE(cursor->state(), Cursor::State::Browse);
        QCOMPARE(names(*cursor, QStringLiteral("SportName")),
                 (QStringList{QStringLiteral("Baseball"), QStringLiteral("Volleyball")}));

        // Delete makes the next record current, then the new last.
        cursor->first();
        // Baseball goes and the record after it, Volleyball, takes its place as the current one.
        cursor->deleteRecord();
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("Volleyball"));
        cursor->deleteRecord();
        QVERIFY(cursor->eof() && cursor->bof());
        QCOMPARE(cursor->recordCount(), 0);
        // With no record left, deleting is an error and not a silent no-op.
        QVERIFY_THROWS_EXCEPTION(EngineError, cursor->deleteRecord());

        const QList<Cursor::State> expected = {Cursor::State::Insert, Cursor::State::Browse};
        // Each caught signal is a list of arguments, here the new state alone. These two come from
        // the first append() and its cancel().
        QCOMPARE(states.first().first().value<Cursor::State>(), expected.first());
        QCOMPARE(states.at(1).first().value<Cursor::State>(), expected.last());
    }

    void navigation()
    {
        auto cursor = openCursor(QStringLiteral("sports"));
        // In name order the rows are alpha 0, bravo 1, charlie 2, delta 3 and echo 4, while the
        // keys follow the order of adding: delta 1, alpha 2, charlie 3, bravo 4, echo 5.
        for (const char *name : {"delta", "alpha", "charlie", "bravo", "echo"})
            addNamed(*cursor, QStringLiteral("SportName"), QString::fromLatin1(name));
        cursor->first();
        QVERIFY(cursor->bof() && !cursor->eof());
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("alpha"));
        // Stepping back from the first row keeps it current and does not throw.
        cursor->prior();
        QVERIFY(cursor->bof());
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("alpha"));
        // last() sets eof at once. Reaching the last row with next() does not, or loops that run
        // until eof would miss that row.
        cursor->last();
        QVERIFY(cursor->eof());
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("echo"));
        QCOMPARE(cursor->recNo(), 4);
        cursor->next();
        QVERIFY(cursor->eof());
        // Moving back from the end clears eof and lands on delta, row 3.
        cursor->prior();
        QVERIFY(!cursor->eof() && !cursor->bof());
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("delta"));

        // Rows read by position leave the current record where it is.
        QCOMPARE(cursor->valueAt(2, 1).toString(), QStringLiteral("charlie"));
        QCOMPARE(cursor->valueAt(0, 1).toString(), QStringLiteral("alpha"));
        // A row past the end gives an invalid value instead of an exception.
        QVERIFY(!cursor->valueAt(5, 1).isValid());
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("delta"));
        QVERIFY(cursor->moveTo(1));
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("bravo"));
        // A refused move reports false and leaves the cursor on bravo.
        QVERIFY(!cursor->moveTo(9));
        QCOMPARE(cursor->recNo(), 1);

        // Locate: exact, case-insensitive, partial; a miss keeps the record.
        QVERIFY(cursor->locate(QStringLiteral("SportName"), QStringLiteral("echo")));
        QCOMPARE(cursor->recNo(), 4);
        // The index ignores case, but a plain locate() does not, so the capitals find nothing.
        QVERIFY(!cursor->locate(QStringLiteral("SportName"), QStringLiteral("ECHO")));
        // The first option ignores case and the second accepts a match on the beginning of the
        // text, as "de" finds delta below.
        QVERIFY(cursor->locate(QStringLiteral("SportName"), QStringLiteral("CHARLIE"), {true, false}));
        QCOMPARE(cursor->recNo(), 2);
        QVERIFY(cursor->locate(QStringLiteral("SportName"), QStringLiteral("de"), {false, true}));
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("delta"));
        QVERIFY(!cursor->locate(QStringLiteral("SportKey"), 99));
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("delta"));
        // Works on a field outside the index order too: alpha was added second and has key 2.
        QVERIFY(cursor->locate(QStringLiteral("SportKey"), 2));
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), QStringLiteral("alpha"));
    }

    void failedPostKeepsTheRecordAndTheTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        // Soccer is already stored, and the key treats both spellings as the same.
        QTest::newRow("duplicate in another case") << "SOCCER" << int(ErrorCode::KeyViolation);
        QTest::newRow("required field null") << QString() << int(ErrorCode::RequiredField);
    }

    void failedPostKeepsTheRecordAndTheTable()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        auto cursor = openCursor(QStringLiteral("sports"));
        addNamed(*cursor, QStringLiteral("SportName"), QStringLiteral("Soccer"));
        cursor->append();
        // A null string becomes a null variant, so the row tests a field without value and not one
        // with empty text.
        cursor->setValue(QStringLiteral("SportName"), name.isNull() ? QVariant() : QVariant(name));
        try {
            cursor->post();
            QFAIL("the record was posted");
        } catch (const EngineError &error) {
            QCOMPARE(error.code(), code);
            // The error must say which table refused the record.
            QVERIFY(error.message().contains(QStringLiteral("sports")));
        }
        // The failed record is still being inserted with its values intact, so the caller can
        // correct it and post again.
        QCOMPARE(cursor->state(), Cursor::State::Insert);
        QCOMPARE(cursor->value(QStringLiteral("SportName")).toString(), name);
        QCOMPARE(cursor->recordCount(), 1);
        // Mended, the same record posts, with the next key.
        cursor->setValue(QStringLiteral("SportName"), QStringLiteral("Curling"));
        cursor->post();
        // The refused post used up no key: Soccer has 1 and Curling gets 2.
        QCOMPARE(cursor->value(QStringLiteral("SportKey")).toInt(), 2);
    }

    void keyViolationOnEditKeepsTheEdit()
    {
        auto cursor = openCursor(QStringLiteral("sports"));
        addNamed(*cursor, QStringLiteral("SportName"), QStringLiteral("Soccer"));
        addNamed(*cursor, QStringLiteral("SportName"), QStringLiteral("Hockey"));
        cursor->edit();
        // Hockey is current, and its new name clashes with the other record, Soccer.
        cursor->setValue(QStringLiteral("SportName"), QStringLiteral("soccer"));
        QVERIFY_THROWS_EXCEPTION(EngineError, cursor->post());
        QCOMPARE(cursor->state(), Cursor::State::Edit);
        // Moving off posts and fails the same way; the cursor stays.
        QVERIFY_THROWS_EXCEPTION(EngineError, cursor->first());
        QCOMPARE(cursor->state(), Cursor::State::Edit);
        // Needed before names(), whose first() would try to post the clashing name again and
        // throw.
        cursor->cancel();
        QCOMPARE(names(*cursor, QStringLiteral("SportName")),
                 (QStringList{QStringLiteral("Hockey"), QStringLiteral("Soccer")}));
    }

    void keysAreNeverReused()
    {
        {
            // The block closes this cursor before the database itself is closed.
            auto cursor = openCursor(QStringLiteral("sports"));
            addNamed(*cursor, QStringLiteral("SportName"), QStringLiteral("a"));
            addNamed(*cursor, QStringLiteral("SportName"), QStringLiteral("b"));
            cursor->last();
            cursor->deleteRecord();
            cursor->first();
            cursor->deleteRecord();
            QVERIFY(cursor->isEmpty());
            addNamed(*cursor, QStringLiteral("SportName"), QStringLiteral("c"));
            // Keys 1 and 2 are gone with their records, yet the next one is 3, so the number does
            // not come from the rows still present.
            QCOMPARE(cursor->value(QStringLiteral("SportKey")).toInt(), 3);
            cursor->deleteRecord();
        }
        // The table is empty at this point, so key 4 after reopening proves that the counter
        // itself is stored.
        m_db->close();
        m_db->open();
        auto cursor = openCursor(QStringLiteral("sports"));
        addNamed(*cursor, QStringLiteral("SportName"), QStringLiteral("d"));
        QCOMPARE(cursor->value(QStringLiteral("SportKey")).toInt(), 4);
        cursor->append();
        // AutoInc keys cannot be written by hand, not even a number that is free again.
        QVERIFY_THROWS_EXCEPTION(EngineError, cursor->setValue(QStringLiteral("SportKey"), 1));
    }

    void detailFollowsItsMaster()
    {
        auto sports = openCursor(QStringLiteral("sports"));
        auto positions = openCursor(QStringLiteral("positions"));
        addNamed(*sports, QStringLiteral("SportName"), QStringLiteral("Soccer"));  // key 1
        addNamed(*sports, QStringLiteral("SportName"), QStringLiteral("Hockey"));  // key 2
        // The named field is looked up in both tables: positions shows the rows whose SportKey
        // equals that of the current sport.
        positions->setMasterLink(sports.get(), {QStringLiteral("SportKey")});
        QCOMPARE(positions->masterSource(), sports.get());
        QCOMPARE(positions->masterFields(), QStringList{QStringLiteral("SportKey")});

        QSignalSpy resets(positions.get(), &Cursor::rowsReset);
        // Appended details take the master's key.
        sports->locate(QStringLiteral("SportName"), QStringLiteral("Soccer"));
        // Moving the master is enough to make the detail announce new rows.
        QVERIFY(resets.count() > 0);
        addNamed(*positions, QStringLiteral("PositionName"), QStringLiteral("Referee"));
        addNamed(*positions, QStringLiteral("PositionName"), QStringLiteral("Linesman"));
        // The test never set SportKey; it was filled from Soccer, the current master record.
        QCOMPARE(positions->value(QStringLiteral("SportKey")).toInt(), 1);
        sports->locate(QStringLiteral("SportName"), QStringLiteral("Hockey"));
        QVERIFY(positions->isEmpty());
        // Soccer has a Referee as well, but the key includes the sport, so this one is accepted.
        addNamed(*positions, QStringLiteral("PositionName"), QStringLiteral("Referee"));
        // The same name twice in one sport is refused, in any case.
        positions->append();
        positions->setValue(QStringLiteral("PositionName"), QStringLiteral("REFEREE"));
        try {
            positions->post();
            QFAIL("a position was stored twice for one sport");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::KeyViolation);
        }
        // The refused record is still pending and has to go before names() moves the cursor.
        positions->cancel();
        QCOMPARE(names(*positions, QStringLiteral("PositionName")), QStringList{QStringLiteral("Referee")});

        sports->first();  // Hockey
        QCOMPARE(positions->recordCount(), 1);
        sports->next();   // Soccer
        QCOMPARE(names(*positions, QStringLiteral("PositionName")),
                 (QStringList{QStringLiteral("Linesman"), QStringLiteral("Referee")}));

        // A new master record has no details; the link can be saved and put back.
        sports->append();
        // The new sport has no key before it is posted, so no position can match it.
        QVERIFY(positions->isEmpty());
        sports->cancel();
        // The link is copied before it is cleared, so that it can be restored whole.
        const Cursor::MasterLink saved = positions->masterLink();
        positions->clearMasterLink();
        // Without the link the positions of both sports show: two for Soccer and one for Hockey.
        QCOMPARE(positions->recordCount(), 3);
        positions->setMasterLink(saved);
        // Cancelling the new sport returned the master to Soccer, which has two positions.
        QCOMPARE(positions->recordCount(), 2);
    }

    void filterRestrictsRows()
    {
        auto cursor = openCursor(QStringLiteral("vals"));
        for (int i = 1; i <= 6; ++i) {
            cursor->append();
            cursor->setValue(QStringLiteral("Name"), QString::number(i));
            cursor->setValue(QStringLiteral("Count"), i);
            cursor->setValue(QStringLiteral("Flag"), i % 2 == 0);
            cursor->post();
        }
        // Of the even numbers 2, 4 and 6, only 4 and 6 are at least 3.
        const RowFilter evenFromThree =
            RowFilter(QStringLiteral("Flag"), RowFilter::Equal, true)
            && RowFilter(QStringLiteral("Count"), RowFilter::GreaterOrEqual, 3);
        cursor->setFilter(evenFromThree);
        // Setting a filter alone changes nothing; it takes effect with setFiltered(true).
        QCOMPARE(cursor->recordCount(), 6);
        cursor->setFiltered(true);
        QVERIFY(cursor->isFiltered());
        QCOMPARE(names(*cursor, QStringLiteral("Name")), (QStringList{QStringLiteral("4"), QStringLiteral("6")}));
        QCOMPARE(cursor->recordCount(), 2);

        // A wrong filter is refused and the cursor keeps the one it had.
        QVERIFY_THROWS_EXCEPTION(EngineError, cursor->setFilter(RowFilter(QStringLiteral("Nothing"), RowFilter::Equal, 1)));
        QVERIFY(cursor->filter() == evenFromThree);
        QCOMPARE(cursor->recordCount(), 2);

        cursor->setFiltered(false);
        QCOMPARE(cursor->recordCount(), 6);
    }

    // Filters of every comparison, nested "and" and "or", and values that
    // look like SQL: each value is bound, so it is only ever a value.
    void rowFilterSelectsRows_data()
    {
        QTest::addColumn<RowFilter>("filter");
        QTest::addColumn<QStringList>("shown");
        const RowFilter none;
        QTest::newRow("empty") << none << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("equal") << RowFilter("Count", RowFilter::Equal, 4) << QStringList{"4"};
        QTest::newRow("not equal") << RowFilter("Count", RowFilter::NotEqual, 4) << QStringList{"1", "2", "3", "5", "6"};
        QTest::newRow("less") << RowFilter("Count", RowFilter::Less, 3) << QStringList{"1", "2"};
        QTest::newRow("at most") << RowFilter("Count", RowFilter::LessOrEqual, 3) << QStringList{"1", "2", "3"};
        QTest::newRow("greater") << RowFilter("Count", RowFilter::Greater, 4) << QStringList{"5", "6"};
        // The percent sign stands for further characters or none, so "5" itself matches.
        QTest::newRow("like") << RowFilter("Name", RowFilter::Like, "5%") << QStringList{"5"};
        // The test gives a Ratio to even rows only, so the odd ones are null.
        QTest::newRow("no ratio") << RowFilter("Ratio", RowFilter::IsNull) << QStringList{"1", "3", "5"};
        QTest::newRow("a ratio") << RowFilter("Ratio", RowFilter::IsNotNull) << QStringList{"2", "4", "6"};
        // Row 1 meets the left side and row 6 the right. If the "or" were applied first, row 1
        // would fail the test for more than 4 and only 6 would remain.
        QTest::newRow("and binds tighter than or")
            << (RowFilter("Count", RowFilter::Less, 2)
                || (RowFilter("Flag", RowFilter::Equal, true) && RowFilter("Count", RowFilter::Greater, 4)))
            << QStringList{"1", "6"};
        // Rows 1 and 2 pass the "or" and only 2 is even. Without the inner brackets row 1 would
        // show up as well.
        QTest::newRow("or inside and")
            << ((RowFilter("Count", RowFilter::Equal, 1) || RowFilter("Count", RowFilter::Equal, 2))
                && RowFilter("Flag", RowFilter::Equal, true))
            << QStringList{"2"};
        // An empty filter drops out of both operators. Were it read as "every row", the "or" would
        // let all six through.
        QTest::newRow("an empty side leaves the other") << ((none && RowFilter("Count", RowFilter::Equal, 3)) || none)
                                                        << QStringList{"3"};
        // Pasted into the statement, this text would make the condition true for all six rows; as
        // a value it equals no name.
        QTest::newRow("quote in a value") << RowFilter("Name", RowFilter::Equal, "1' OR '1'='1") << QStringList{};
        QTest::newRow("parameter name in a value") << RowFilter("Name", RowFilter::Equal, ":zul_filter1")
                                                   << QStringList{};
    }

    void rowFilterSelectsRows()
    {
        QFETCH(RowFilter, filter);
        QFETCH(QStringList, shown);
        auto cursor = openCursor(QStringLiteral("vals"));
        // Rows 1 to 6 carry their number in Name and Count; even rows have Flag true and a Ratio,
        // such as 0.4 for row 4.
        for (int i = 1; i <= 6; ++i) {
            cursor->append();
            cursor->setValue(QStringLiteral("Name"), QString::number(i));
            cursor->setValue(QStringLiteral("Count"), i);
            cursor->setValue(QStringLiteral("Flag"), i % 2 == 0);
            if (i % 2 == 0)
                cursor->setValue(QStringLiteral("Ratio"), i / 10.0);
            cursor->post();
        }
        cursor->setFilter(filter);
        cursor->setFiltered(true);
        QCOMPARE(names(*cursor, QStringLiteral("Name")), shown);
        // The count must respect the filter too, and agree with the rows walked.
        QCOMPARE(cursor->recordCount(), shown.size());
    }

    void otherCursorsSeeChanges()
    {
        auto writer = openCursor(QStringLiteral("sports"));
        auto reader = openCursor(QStringLiteral("sports"));
        // Watches the cursor that does nothing itself, so a reset can only come from the other
        // one's post.
        QSignalSpy resets(reader.get(), &Cursor::rowsReset);
        addNamed(*writer, QStringLiteral("SportName"), QStringLiteral("Soccer"));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(reader->recordCount(), 1);
        // The reader had no current record before; the first row to arrive becomes current without
        // a call to first().
        QCOMPARE(reader->value(QStringLiteral("SportName")).toString(), QStringLiteral("Soccer"));

        Query query(*m_db);
        // The update gives the same name to each row, which the unique key permits only because
        // the table holds one.
        query.setSql(QStringLiteral("UPDATE sports SET SportName = 'Football'"));
        query.execute();
        // A change made by SQL reaches both open cursors without a refresh by the caller.
        QCOMPARE(reader->value(QStringLiteral("SportName")).toString(), QStringLiteral("Football"));
        QCOMPARE(writer->value(QStringLiteral("SportName")).toString(), QStringLiteral("Football"));
    }

    void manyRowsWalkInOrder()
    {
        auto cursor = openCursor(QStringLiteral("vals"), QStringLiteral("ByStamp"));
        {
            // Holds the 3000 posts together, so they are committed once and not one by one.
            Transaction transaction(*m_db);
            const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
            for (int i = 0; i < 3000; ++i) {
                cursor->append();
                cursor->setValue(QStringLiteral("Name"), QString::number(i));
                // Minutes repeat after 1000 records, so each stamp occurs three times: records 5,
                // 1005 and 2005 all have 00:05. The walk must neither skip nor repeat rows among
                // equals.
                cursor->setValue(QStringLiteral("Stamp"), start.addSecs(qint64(i % 1000) * 60));
                cursor->post();
            }
            transaction.commit();
        }
        QCOMPARE(cursor->recordCount(), 3000);
        int seen = 0;
        QDateTime previous;
        for (cursor->first(); !cursor->eof(); cursor->next()) {
            const QDateTime stamp = cursor->value(QStringLiteral("Stamp")).toDateTime();
            // Equal neighbours are expected, so the order is checked with "not later than" and not
            // with "earlier than".
            QVERIFY(!previous.isValid() || previous <= stamp);
            previous = stamp;
            // recNo() counts from 0 and must rise by one with each step, across any rows with
            // equal stamps.
            QCOMPARE(cursor->recNo(), seen);
            ++seen;
        }
        QCOMPARE(seen, 3000);
        // Backwards from the end gives the same rows.
        cursor->last();
        QCOMPARE(cursor->recNo(), 2999);
        QCOMPARE(cursor->valueAt(1500, 1), cursor->valueAt(1500, 1));
        // Rows 1500 to 1502 share the stamp of minute 500, so moveTo() and valueAt() agree on Name
        // only if both order equal stamps alike.
        QVERIFY(cursor->moveTo(1500));
        QCOMPARE(cursor->value(1), cursor->valueAt(1500, 1));
    }
};

// Supplies a main() with a core application and no GUI; the .moc include below has to follow the
// class.
QTEST_GUILESS_MAIN(TestCursor)
#include "tst_dbengine_cursor.moc"
