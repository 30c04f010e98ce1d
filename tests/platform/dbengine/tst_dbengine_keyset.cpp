// The keyset alone: rows in index order (nulls, letter case, descending),
// read on after letting go of its statement, and kept current through
// inserts, moves and deletes exactly as reading the table afresh gives.

#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/keyset.h"
#include "platform/dbengine/sqlite_access.h"
#include "tests/shared/scratch_database.h"

#include <QRandomGenerator>
#include <QTest>

using namespace dbengine;

namespace {

// Name and Num take nulls, which the random rows rely on. The position of a field here, counted
// from 0, is the number order() uses for it: Id 0, Name 1, Num 2.
TableDef table()
{
    return TableDef{QStringLiteral("k"),
                    {FieldDef{QStringLiteral("Id"), FieldType::AutoInc, 0, true},
                     FieldDef{QStringLiteral("Name"), FieldType::Text, 10, false},
                     FieldDef{QStringLiteral("Num"), FieldType::Integer, 0, false}},
                    {IndexDef{QString(), {QStringLiteral("Id")}, true, true, false, false}}};
}

// The two lists of a RowOrder run in step: a field number and the SQL expression that sorts by
// that field. Name sorts under the case-insensitive collation, so "alpha" and "Alpha" tie. A name
// that matches neither test falls through to Name and then Num, both ascending.
RowOrder order(const QString &which)
{
    const QString folded = QStringLiteral("\"Name\" COLLATE ") + QLatin1String(CaseInsensitiveCollation);
    if (which == QLatin1String("name"))
        return RowOrder{{1}, {folded}, false};
    if (which == QLatin1String("num descending"))
        return RowOrder{{2}, {QStringLiteral("\"Num\"")}, true};
    return RowOrder{{1, 2}, {folded, QStringLiteral("\"Num\"")}, false};
}

QVariant randomName(QRandomGenerator &random)
{
    static const QStringList names{QStringLiteral("alpha"), QStringLiteral("Alpha"), QStringLiteral("beta"),
                                   QStringLiteral("Ärger"), QStringLiteral("zulu"), QStringLiteral("")};
    // One more than the number of names, so the pick runs from 0 to 6 and 6 stands for null. The
    // empty string stays a value of its own, apart from null.
    const int pick = random.bounded(int(names.size()) + 1);
    return pick == names.size() ? QVariant() : QVariant(names[pick]);
}

QVariant randomNumber(QRandomGenerator &random)
{
    // Picks 0 to 7, with 0 turned into null, so numbers run from 1 to 7. Against a :Most of 5 the
    // filter drops 6 and 7.
    const int pick = random.bounded(8);
    return pick == 0 ? QVariant() : QVariant(pick);
}

} // namespace

// Compares a keyset that is told of changes with one built anew from the same table. Each test
// function starts with an empty table k, made in init().
class TestKeyset : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zul::test::ScratchDatabase> m_scratch;
    Database *m_db = nullptr;

    Connection &connection() { return m_db->connection(); }

    // The name arrives with its colon. Any other name throws, so a misspelt parameter in a
    // condition fails the test instead of passing as null.
    ParameterSource parameters() const
    {
        return [](const QString &name) -> QVariant {
            if (name == QLatin1String(":Most"))
                return 5;
            throw EngineError(ErrorCode::ParameterMissing, name);
        };
    }

    void setUp(Keyset &keyset, const QString &which, const QString &condition)
    {
        keyset.setSource(m_db->tableDef(QStringLiteral("k")), order(which), condition, parameters());
    }

    QList<qint64> allRows(Keyset &keyset)
    {
        QList<qint64> rows;
        // An empty optional ends the walk, not the number in it, so a rowid of 0 would not stop it
        // early.
        for (int i = 0; const std::optional<qint64> rowid = keyset.rowidAt(i); ++i)
            rows << *rowid;
        return rows;
    }

    // Builds a new keyset on each call. It is never told of a change, so its order comes from the
    // table alone and serves as the expected result.
    QList<qint64> freshRows(const QString &which, const QString &condition)
    {
        Keyset fresh(connection());
        setUp(fresh, which, condition);
        return allRows(fresh);
    }

private slots:
    void init()
    {
        m_scratch = std::make_unique<zul::test::ScratchDatabase>(QList<TableDef>{}, QStringLiteral("ZUL"));
        m_db = &m_scratch->db();
        m_db->createTable(table());
    }

    void cleanup()
    {
        // m_db points into the scratch database, so it is cleared before its owner goes.
        m_db = nullptr;
        m_scratch.reset();
    }

    void keptCurrentAsReadAfresh_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("condition");
        QTest::newRow("name, letter case folded") << "name" << "";
        QTest::newRow("number descending") << "num descending" << "";
        // Num <= :Most is null for a null Num and would drop the row, so the null case is asked
        // for by itself.
        QTest::newRow("name and number, filtered") << "name and number" << "Num IS NULL OR Num <= :Most";
    }

    void keptCurrentAsReadAfresh()
    {
        QFETCH(QString, which);
        QFETCH(QString, condition);
        // A fixed seed gives the same rows and changes on each run, so a failure can be repeated.
        QRandomGenerator random(17);
        Statement insert(connection(), QStringLiteral("INSERT INTO k (Name, Num) VALUES (?1, ?2)"));
        // Sixty inserts into an empty table give rowids 1 to 60, the range the rounds below pick
        // from.
        for (int i = 0; i < 60; ++i) {
            insert.bind(1, randomName(random));
            insert.bind(2, randomNumber(random));
            insert.step();
            // SQLite refuses to bind to a statement that has been stepped and not reset.
            insert.reset();
        }
        Keyset keyset(connection());
        setUp(keyset, which, condition);
        QCOMPARE(allRows(keyset), freshRows(which, condition));

        Statement update(connection(), QStringLiteral("UPDATE k SET Name = ?1, Num = ?2 WHERE rowid = ?3"));
        Statement remove(connection(), QStringLiteral("DELETE FROM k WHERE rowid = ?1"));
        for (int round = 0; round < 150; ++round) {
            // Start from a partly read keyset now and then.
            if (round % 10 == 0) {
                keyset.reset();
                keyset.rowidAt(random.bounded(40));
            }
            // Deleted rows are not added again, so later rounds also pick rowids that are gone.
            // The delete or update then touches nothing, and the keyset must stay as it was.
            const qint64 rowid = 1 + random.bounded(60);
            const int kind = random.bounded(4);
            // Asked before the table changes, since afterwards the row would be judged by its new
            // values.
            const bool wasShown = keyset.shows(rowid);
            if (kind == 0) {
                remove.bindInt64(1, rowid);
                remove.step();
                remove.reset();
                keyset.removed(rowid, -1, wasShown);
            } else {
                update.bind(1, randomName(random));
                update.bind(2, randomNumber(random));
                update.bindInt64(3, rowid);
                update.step();
                update.reset();
                // An update is passed on as a removal followed by an insertion. With the filter,
                // Num going from 3 to 7 only removes the row, 7 to 3 only inserts it, and 3 to 4
                // does both.
                if (wasShown)
                    keyset.removed(rowid, -1, true);
                Values record;
                if (keyset.fetch(rowid, record) && keyset.shows(rowid)) {
                    const int position = keyset.inserted(rowid, record);
                    // A negative position is let through here; the comparison of all rows at the
                    // end of the round still covers that case.
                    if (position >= 0)
                        QCOMPARE(position, int(freshRows(which, condition).indexOf(rowid)));
                }
            }
            if (round % 3 == 0)
                keyset.release();
            const QList<qint64> expected = freshRows(which, condition);
            // The count is asked for before allRows() walks to the end, so it also has to be right
            // for a keyset that is still partly read.
            QCOMPARE(keyset.count(), int(expected.size()));
            QCOMPARE(allRows(keyset), expected);
        }
    }

    void readsOnAfterLettingGo()
    {
        Statement insert(connection(), QStringLiteral("INSERT INTO k (Name, Num) VALUES (?1, ?2)"));
        for (int i = 0; i < 50; ++i) {
            // Rows 0, 7, 14 and so on have no name and the rest share n0 to n4, so names repeat
            // often. Num is different in each row and settles the ties, which gives every row one
            // fixed place.
            insert.bind(1, i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("n%1").arg(i % 5)));
            insert.bind(2, i);
            insert.step();
            insert.reset();
        }
        Keyset keyset(connection());
        setUp(keyset, QStringLiteral("name and number"), QString());
        QList<qint64> rows;
        for (int i = 0; const std::optional<qint64> rowid = keyset.rowidAt(i); ++i) {
            rows << *rowid;
            // Letting go after each row makes every following rowidAt() find its place again, also
            // in the middle of equal or null names.
            keyset.release();
        }
        QCOMPARE(rows, freshRows(QStringLiteral("name and number"), QString()));
        for (int i = 0; i < rows.size(); ++i) {
            Values record;
            QVERIFY(keyset.fetch(rows[i], record));
            // The way back: from a row's values alone to its index. Rows 1, 6 and 11 are all named
            // n1, so Num has to decide between them.
            QCOMPARE(keyset.positionOf(rows[i], record), i);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeyset)
#include "tst_dbengine_keyset.moc"
