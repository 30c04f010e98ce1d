// Cursors under the editing that record editors do: batches of edits over a
// filter, records leaving the view, masters and details, save points, and a
// second process writing while a cursor is open.

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/sqlite_access.h"
#include "tests/shared/scratch_database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace dbengine;

namespace {

// Shared by the scratch database and the child process, which must open the same database in the
// same folder.
const QString databaseName = QStringLiteral("ZUL");

// Shortens the table definitions below. A field is optional and has size 0 unless told otherwise,
// so "Count" may stay empty while the names and keys may not.
FieldDef f(const char *name, FieldType type, int size = 0, bool required = false)
{
    return FieldDef{QString::fromLatin1(name), type, size, required};
}

// Works on a database that is already open and has none of these tables yet. The child process
// doesn't call it, as it finds the tables its parent made.
void createTables(Database &db)
{
    // The tests count on items being walked in order of Name: a changed name moves the record, a
    // changed Count leaves it in place.
    db.createTable(TableDef{QStringLiteral("items"),
                            {f("Id", FieldType::AutoInc, 0, true), f("Name", FieldType::Text, 20, true),
                             f("Count", FieldType::Integer)},
                            {IndexDef{QString(), {QStringLiteral("Name")}, true, true, true, false}}});
    db.createTable(TableDef{QStringLiteral("sports"),
                            {f("SportKey", FieldType::AutoInc, 0, true), f("SportName", FieldType::Text, 30, true)},
                            {IndexDef{QString(), {QStringLiteral("SportName")}, true, true, true, false}}});
    // The index starts with SportKey, the field that links a position to its sport, and then
    // orders the positions of one sport by name.
    db.createTable(TableDef{QStringLiteral("positions"),
                            {f("PositionKey", FieldType::AutoInc, 0, true), f("SportKey", FieldType::Integer, 0, true),
                             f("PositionName", FieldType::Text, 20, true)},
                            {IndexDef{QString(), {QStringLiteral("SportKey"), QStringLiteral("PositionName")}, true,
                                      true, true, false}}});
}

// The child process of the two-process test: edits and posts the first item.
int postFromAnotherProcess(const QString &folder)
{
    // An engine failure becomes exit code 1 with its text on standard error, which the parent test
    // prints when the check on the exit code fails.
    try {
        Database db(folder, databaseName);
        db.open();
        Cursor items(db);
        items.setTableName(QStringLiteral("items"));
        items.open();
        // No first() is needed: a freshly opened cursor stands on the first record, and the parent
        // later looks for the 99 there.
        items.edit();
        items.setValue(QStringLiteral("Count"), 99);
        items.post();
        return 0;
    } catch (const EngineError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

} // namespace

// Qt Test runs init() before each private slot and cleanup() after it, so every test starts with
// empty tables. Cursors are locals of the tests and are gone before cleanup() drops the database
// they use.
class TestEditing : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zul::test::ScratchDatabase> m_scratch;
    // Borrowed from m_scratch, and valid only between init() and cleanup().
    Database *m_db = nullptr;

    std::unique_ptr<Cursor> openCursor(const QString &table)
    {
        return m_scratch->openCursor(table);
    }

    // Appends records with Count from 0 to count - 1 and names such as "n0007" for 7. The padding
    // to four digits makes the order by name equal the order by number, so up to 10000 records the
    // record at position i has Count i. The tests derive their expected positions from this.
    void addItems(Cursor &items, int count, const QString &prefix = QStringLiteral("n"))
    {
        // One transaction spans the whole batch, up to 4000 posts in these tests, and the records
        // are kept by the commit() at the end.
        Transaction transaction(*m_db);
        for (int i = 0; i < count; ++i) {
            items.append();
            items.setValue(QStringLiteral("Name"), QString(prefix + QString::number(i).rightJustified(4, QLatin1Char('0'))));
            items.setValue(QStringLiteral("Count"), i);
            items.post();
        }
        transaction.commit();
    }

    // Fills two sports with the same two positions each, four detail records in all. Both cursors
    // must be open, and positions not yet linked to a master.
    void addSports(Cursor &sports, Cursor &positions)
    {
        for (const QString &sport : {QStringLiteral("Baseball"), QStringLiteral("Soccer")}) {
            sports.append();
            sports.setValue(QStringLiteral("SportName"), sport);
            sports.post();
            for (const QString &position : {QStringLiteral("Referee"), QStringLiteral("Umpire")}) {
                positions.append();
                // The key is filled in by the engine, so it is read back from sports after its
                // post(), while that cursor still stands on the new sport.
                positions.setValue(QStringLiteral("SportKey"), sports.value(QStringLiteral("SportKey")));
                positions.setValue(QStringLiteral("PositionName"), position);
                positions.post();
            }
        }
    }

    // Reads through a cursor of its own that has no filter, so records that have left the view of
    // a test's cursor are still counted. The values come in order of Name.
    QList<int> counts()
    {
        auto items = openCursor(QStringLiteral("items"));
        QList<int> result;
        for (items->first(); !items->eof(); items->next())
            result << items->value(QStringLiteral("Count")).toInt();
        return result;
    }

    // The engine's work for a stretch of an edit/post/next batch, in SQLite
    // virtual-machine steps: the same for each record however far the batch
    // has come when nothing is walked again.
    static quint64 stepsOf(Database &db, const std::function<void()> &work)
    {
        quint64 steps = 0;
        // SQLite calls the lambda about once every 16 virtual-machine instructions, so the result
        // is in units of roughly 16 and only good for comparing two stretches.
        sqlite3_progress_handler(
            db.connection().handle(), 16,
            [](void *counter) {
                ++*static_cast<quint64 *>(counter);
                // Zero lets the statement go on; any other value would make SQLite interrupt it.
                return 0;
            },
            &steps);
        work();
        // The handler holds the address of the local counter, so it has to be removed before this
        // function returns.
        sqlite3_progress_handler(db.connection().handle(), 0, nullptr, nullptr);
        return steps;
    }

private slots:
    void init()
    {
        // The scratch database starts with an empty list of tables; createTables() then adds them
        // through the engine.
        m_scratch = std::make_unique<zul::test::ScratchDatabase>(QList<TableDef>{}, databaseName);
        m_db = &m_scratch->db();
        createTables(*m_db);
    }

    void cleanup()
    {
        m_db = nullptr;
        m_scratch.reset();
    }

    // A record that no longer meets the filter leaves the rows on post; the
    // record now at its place becomes current, as in a desktop engine, and
    // navigation goes on from there.
    void postedRecordLeavingTheFilterLandsOnTheNext()
    {
        auto items = openCursor(QStringLiteral("items"));
        addItems(*items, 10);
        items->setFilter(RowFilter(QStringLiteral("Count"), RowFilter::Less, 10));
        items->setFiltered(true);

        // Position 2 holds n0002. Once it leaves, n0003 takes position 2 and the count drops from
        // 10 to 9.
        items->moveTo(2);
        items->edit();
        items->setValue(QStringLiteral("Count"), 50);
        items->post();
        QCOMPARE(items->recordCount(), 9);
        QCOMPARE(items->value(QStringLiteral("Name")).toString(), QStringLiteral("n0003"));
        QCOMPARE(items->recNo(), 2);
        QVERIFY(!items->eof() && !items->bof());
        items->next();
        QCOMPARE(items->value(QStringLiteral("Name")).toString(), QStringLiteral("n0004"));
        // From n0004 the first prior() gives n0003 and the second n0001, as n0002 is no longer
        // among the rows.
        items->prior();
        items->prior();
        QCOMPARE(items->value(QStringLiteral("Name")).toString(), QStringLiteral("n0001"));

        // The last record leaving: the one before it becomes current.
        items->last();
        items->edit();
        items->setValue(QStringLiteral("Count"), 60);
        items->post();
        QCOMPARE(items->value(QStringLiteral("Name")).toString(), QStringLiteral("n0008"));
        items->next();
        QVERIFY(items->eof());
    }

    void batchOverAFilterEndsAndVisitsEachRecordOnce()
    {
        auto items = openCursor(QStringLiteral("items"));
        addItems(*items, 10);
        items->setFilter(RowFilter(QStringLiteral("Count"), RowFilter::Less, 10));
        items->setFiltered(true);
        // Records 5 to 9 leave the filter when posted; the record after each
        // becomes current and the batch's next() passes over it.
        int rounds = 0;
        // The limit of 100 rounds turns a batch that never reaches its end into a failed
        // comparison instead of a hanging test.
        for (items->first(); !items->eof() && rounds < 100; items->next(), ++rounds) {
            items->edit();
            items->setValue(QStringLiteral("Count"), items->value(QStringLiteral("Count")).toInt() + 5);
            items->post();
        }
        // Counts 0 to 4 become 5 to 9 and stay. Record 5 becomes 10 and leaves, so 6 is current
        // and next() skips to 7; 7 leaves and 8 is skipped; 9 leaves as the last. Edited are 0, 1,
        // 2, 3, 4, 5, 7 and 9: eight rounds, with 6 and 8 keeping their old counts.
        QCOMPARE(rounds, 8);
        QCOMPARE(counts(), (QList<int>{5, 6, 7, 8, 9, 10, 6, 12, 8, 14}));

        // Without next() the batch takes every record in turn until none is left.
        items->setFilter(RowFilter(QStringLiteral("Count"), RowFilter::Less, 10));
        rounds = 0;
        // Every post takes the current record out of the filter and brings the next one to its
        // place, so the loop ends on isEmpty() and not on eof(). Without the limit, a record that
        // stayed in view would keep it running forever.
        for (items->first(); !items->isEmpty() && rounds < 100; ++rounds) {
            items->edit();
            items->setValue(QStringLiteral("Count"), 100);
            items->post();
        }
        // Seven of the ten counts were still below 10 after the first batch: 5, 6, 7, 8, 9, 6 and
        // 8.
        QCOMPARE(rounds, 7);
        QVERIFY(items->eof());
        QCOMPARE(items->recordCount(), 0);
    }

    void detailRecordMovedToAnotherMasterLeavesItsRows()
    {
        auto sports = openCursor(QStringLiteral("sports"));
        auto positions = openCursor(QStringLiteral("positions"));
        addSports(*sports, *positions);
        // The detail keeps a plain pointer to the master here. As sports is declared first, it is
        // destroyed last and outlives the linked cursor.
        positions->setMasterLink(sports.get(), {QStringLiteral("SportKey")});
        sports->first();
        // Keys are handed out from 1 in a new table, and Soccer is the second sport added.
        const int soccer = 2;
        QCOMPARE(positions->recordCount(), 2);
        positions->edit();
        positions->setValue(QStringLiteral("SportKey"), soccer);
        // Soccer already has a Referee, so the moved record also takes a name that is new there.
        positions->setValue(QStringLiteral("PositionName"), QStringLiteral("Linesman"));
        positions->post();
        QCOMPARE(positions->recordCount(), 1);
        QCOMPARE(positions->value(QStringLiteral("PositionName")).toString(), QStringLiteral("Umpire"));
        positions->next();
        QVERIFY(positions->eof());
        sports->next();
        // Moving the master makes the detail show Soccer's rows: its own Referee and Umpire plus
        // the Linesman.
        QCOMPARE(positions->recordCount(), 3);
    }

    // Keeping the keyset current: moving records keep every position right,
    // and a batch costs the same per record at its end as at its start.
    void keysetFollowsEdits()
    {
        auto items = openCursor(QStringLiteral("items"));
        auto other = openCursor(QStringLiteral("items"));
        addItems(*items, 100);
        // The second cursor was opened before the records were added and still sees them. It
        // stands on n0050 while the first cursor moves records around it.
        other->moveTo(50);
        items->moveTo(10);
        items->edit();
        items->setValue(QStringLiteral("Name"), QStringLiteral("z"));
        items->post();
        // Renamed to "z", n0010 goes from position 10 to the end, and the cursor goes with it.
        QCOMPARE(items->recNo(), 99);
        QCOMPARE(items->recordCount(), 100);
        items->next();
        QVERIFY(items->eof());
        items->prior();
        QCOMPARE(items->value(QStringLiteral("Name")).toString(), QStringLiteral("n0099"));
        QCOMPARE(other->value(QStringLiteral("Name")).toString(), QStringLiteral("n0050"));
        // One record before n0050 has moved behind it, so its position drops from 50 to 49 while
        // the record itself stays current.
        QCOMPARE(other->recNo(), 49);

        items->edit();  // n0099 moves to the front
        items->setValue(QStringLiteral("Name"), QStringLiteral("a"));
        items->post();
        QCOMPARE(items->recNo(), 0);
        // The order is now a, n0000, n0001 and so on, so position 5 holds n0004. After the delete
        // its successor n0005 stands at position 5.
        items->moveTo(5);
        items->deleteRecord();
        QCOMPARE(items->recordCount(), 99);
        QCOMPARE(items->recNo(), 5);
        QCOMPARE(other->recordCount(), 99);
        QStringList walked;
        for (other->first(); !other->eof(); other->next())
            walked << other->value(QStringLiteral("Name")).toString();
        QCOMPARE(walked.size(), 99);
        QCOMPARE(walked.first(), QStringLiteral("a"));
        // The walk through the second cursor shows that its rows took in both moves and the
        // delete, though all of them were made through the first.
        QVERIFY(std::is_sorted(walked.begin(), walked.end()));
    }

    void batchEditCostsNoMoreAtItsEnd()
    {
        auto items = openCursor(QStringLiteral("items"));
        addItems(*items, 4000);
        const auto stretch = [&items] {
            for (int i = 0; i < 200; ++i) {
                items->edit();
                // Count is not part of the order, so no record moves and next() always reaches the
                // neighbour.
                items->setValue(QStringLiteral("Count"), -1);
                items->post();
                items->next();
            }
        };
        items->first();
        const quint64 early = stepsOf(*m_db, stretch);
        items->moveTo(3700);
        const quint64 late = stepsOf(*m_db, stretch);
        // Walking the rows again from the start for each record would make the stretch at 3700 far
        // dearer than the one at 0. The factor of two leaves room for small differences.
        QVERIFY2(late < early * 2, qPrintable(QStringLiteral("%1 steps early, %2 late").arg(early).arg(late)));
        // 3700 plus 200 calls of next().
        QCOMPARE(items->recNo(), 3900);
    }

    // Parameters of the link, the filter and locate each have names of their own.
    void locateStaysInsideTheFilter()
    {
        auto items = openCursor(QStringLiteral("items"));
        addItems(*items, 6);
        items->setFilter(RowFilter(QStringLiteral("Count"), RowFilter::GreaterOrEqual, 3));
        items->setFiltered(true);
        // n0001 exists but has Count 1, so the filter hides it from locate().
        QVERIFY(!items->locate(QStringLiteral("Name"), QStringLiteral("n0001")));
        QVERIFY(items->locate(QStringLiteral("Name"), QStringLiteral("n0004")));
        // The filter leaves n0003, n0004 and n0005, which puts n0004 at position 1.
        QCOMPARE(items->recNo(), 1);
    }

    void filterOnALinkedDetail()
    {
        auto sports = openCursor(QStringLiteral("sports"));
        auto positions = openCursor(QStringLiteral("positions"));
        addSports(*sports, *positions);
        positions->setMasterLink(sports.get(), {QStringLiteral("SportKey")});
        sports->first();
        positions->setFilter(RowFilter(QStringLiteral("PositionName"), RowFilter::NotEqual, QStringLiteral("Referee")));
        positions->setFiltered(true);
        // The link narrows four positions to Baseball's two, and the filter takes away the
        // Referee.
        QCOMPARE(positions->recordCount(), 1);
        QCOMPARE(positions->value(QStringLiteral("PositionName")).toString(), QStringLiteral("Umpire"));
        QVERIFY(positions->locate(QStringLiteral("PositionName"), QStringLiteral("Umpire")));
        QVERIFY(!positions->locate(QStringLiteral("PositionName"), QStringLiteral("Referee")));
    }

    // A detail record that cannot be posted stops its master where it is.
    void failedDetailPostKeepsTheMaster()
    {
        auto sports = openCursor(QStringLiteral("sports"));
        auto positions = openCursor(QStringLiteral("positions"));
        addSports(*sports, *positions);
        positions->setMasterLink(sports.get(), {QStringLiteral("SportKey")});
        sports->first();
        positions->edit();
        // PositionName is a required field, so this edit cannot be posted.
        positions->setNull(QStringLiteral("PositionName"));
        // Leaving the master record first posts the pending edit of its detail. The post throws,
        // and next() must pass that on before it has moved.
        QVERIFY_THROWS_EXCEPTION(EngineError, sports->next());
        QCOMPARE(sports->value(QStringLiteral("SportName")).toString(), QStringLiteral("Baseball"));
        QVERIFY(positions->isEditing());
        const QVariant baseball = sports->value(QStringLiteral("SportKey"));
        // Dropping the edit frees the master to move, which the next() further down relies on.
        positions->cancel();
        // The detail rows must still be those of Baseball, not of the sport the master failed to
        // reach.
        for (positions->first(); !positions->eof(); positions->next())
            QCOMPARE(positions->value(QStringLiteral("SportKey")), baseball);
        sports->next();
        QCOMPARE(sports->value(QStringLiteral("SportName")).toString(), QStringLiteral("Soccer"));
        QCOMPARE(positions->value(QStringLiteral("SportKey")), sports->value(QStringLiteral("SportKey")));
    }

    void rolledBackSavePointRereadsCursors()
    {
        auto items = openCursor(QStringLiteral("items"));
        auto other = openCursor(QStringLiteral("items"));
        addItems(*items, 3);
        items->first();
        m_db->beginTransaction();
        // The second call nests inside the first. The rollback() below undoes only this inner
        // level, and the outer one stays open until commit().
        m_db->beginTransaction();
        items->append();
        items->setValue(QStringLiteral("Name"), QStringLiteral("zz"));
        items->post();
        items->first();
        items->edit();
        items->setValue(QStringLiteral("Count"), 77);
        items->post();
        // The other cursor sees the new record before anything is committed, so the rollback has
        // to take it out of both cursors.
        QCOMPARE(other->recordCount(), 4);
        m_db->rollback();
        QCOMPARE(items->recordCount(), 3);
        QCOMPARE(other->recordCount(), 3);
        // The first item was set to 77 inside the save point; its current value must be read again
        // and not kept from before the rollback.
        QCOMPARE(items->value(QStringLiteral("Count")).toInt(), 0);
        QVERIFY(!other->locate(QStringLiteral("Name"), QStringLiteral("zz")));
        m_db->commit();
        QCOMPARE(counts(), (QList<int>{0, 1, 2}));
    }

    // Between events an open cursor holds no lock: another process can post.
    void anotherProcessPostsWhileACursorIsOpen()
    {
        auto items = openCursor(QStringLiteral("items"));
        addItems(*items, 300);
        items->first();
        items->next();
        // Lets the cursor give up its hold on the database in the middle of its walk. The child
        // could otherwise find the database locked.
        QCoreApplication::processEvents();
        QProcess child;
        // Starts this same program again; main() sees the two arguments and edits the first item
        // instead of running tests.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--post"), m_scratch->folder()});
        QVERIFY(child.waitForFinished(30000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        items->refresh();
        // Rereading the rows keeps the cursor on the record it stood on before the child ran.
        QCOMPARE(items->recNo(), 1);
        items->first();
        QCOMPARE(items->value(QStringLiteral("Count")).toInt(), 99);
        // The walk goes on where it was let go of.
        int walked = 0;
        for (items->first(); !items->eof(); items->next()) {
            ++walked;
            // Six times in 300 records the walk is interrupted as by an event loop; a skipped or
            // repeated record would change the count.
            if (walked % 50 == 0)
                QCoreApplication::processEvents();
        }
        QCOMPARE(walked, 300);
    }
};

int main(int argc, char **argv)
{
    // Must come before the tests run, as the child would otherwise run the whole suite. The exact
    // count of three keeps ordinary test arguments away from this branch.
    if (argc == 3 && qstrcmp(argv[1], "--post") == 0)
        return postFromAnotherProcess(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestEditing test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dbengine_editing.moc"
