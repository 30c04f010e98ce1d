// Prepared statements kept for reuse: right values every run, a statement of
// one text for each of its users at a time, nothing held on the file while a
// statement waits, nothing left when the database closes.

#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"
#include "platform/dbengine/sqlite_access.h"
#include "platform/dbengine/statement_cache.h"
#include "tests/shared/scratch_database.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>

using namespace dbengine;

namespace {

// The files this process has open (Linux), by their canonical paths.
QStringList openFiles()
{
    QStringList files;
    // Each entry here is a symbolic link for one open descriptor. Pipes and sockets have no path
    // that exists, so they come out as empty strings and match no file.
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &descriptor :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        files << QFileInfo(QFile::symLinkTarget(descriptors.filePath(descriptor))).canonicalFilePath();
    return files;
}

// Starts from the first row wherever the query stood, and leaves it at the end.
QStringList column(Query &query, int field)
{
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values << query.value(field).toString();
    return values;
}

} // namespace

// Checks the statement cache from both sides: through Query, which uses it unseen, and by taking
// leases directly. Where the cache's own count is not enough, SQLite is asked which statements or
// files are still open.
class TestStatements : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zul::test::ScratchDatabase> m_scratch;
    Database *m_db = nullptr;

    void run(const QString &sql)
    {
        Query query(*m_db);
        query.setSql(sql);
        query.execute();
    }

    // Gives the first field of the first row as text. The Query is new on each call, so when one
    // text is run repeatedly, any reuse comes from the database's cache and not from the Query
    // object.
    QString scalar(const QString &sql, const QVariantMap &values = {})
    {
        Query query(*m_db);
        query.setSql(sql);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            query.bindValue(it.key(), it.value());
        query.open();
        return query.value(0).toString();
    }

private slots:
    void init()
    {
        m_scratch = std::make_unique<zul::test::ScratchDatabase>(
            QList<TableDef>{TableDef{QStringLiteral("orgs"),
                                     {FieldDef{QStringLiteral("OrgKey"), FieldType::AutoInc, 0, true},
                                      FieldDef{QStringLiteral("OrgName"), FieldType::Text, 50, true},
                                      FieldDef{QStringLiteral("Region"), FieldType::Integer, 0, false}},
                                     {IndexDef{QString(), {QStringLiteral("OrgName")}, true, true, true, false}}}},
            QStringLiteral("S"));
        m_db = &m_scratch->db();
        // The orgs get keys 1 to 4 in this order. Regions are 1 for North and East, 2 for South
        // and 3 for West.
        run(QStringLiteral("INSERT INTO orgs (OrgName, Region) VALUES ('North', 1), ('South', 2), ('East', 1), "
                           "('West', 3)"));
    }

    void cleanup()
    {
        m_db = nullptr;
        m_scratch.reset();
    }

    void oneTextRunsWithEachRunsValues()
    {
        // Count and names are packed into one string, so a single value shows which rows were
        // read. group_concat gives null when there are no rows, and null joined to text is null,
        // hence the coalesce: region 9 yields "0:".
        const QString sql = QStringLiteral("SELECT count(*) || ':' || coalesce(group_concat(OrgName, ','), '') FROM "
                                           "(SELECT OrgName FROM orgs WHERE Region = :Region ORDER BY OrgKey)");
        const QList<QPair<int, QString>> expected{{1, QStringLiteral("2:North,East")},
                                                  {2, QStringLiteral("1:South")},
                                                  {9, QStringLiteral("0:")},
                                                  {3, QStringLiteral("1:West")}};
        // The cache may already hold statements from init(), so the test looks at the growth and
        // not at the size.
        const int kept = m_db->statementCache().size();
        for (int round = 0; round < 3; ++round) {
            for (const auto &[region, result] : expected)
                QCOMPARE(scalar(sql, {{QStringLiteral("Region"), region}}), result);
        }
        // Twelve runs of one text, three rounds of four regions, leave a single statement behind.
        QCOMPARE(m_db->statementCache().size(), kept + 1);

        // A statement comes back with no value bound: a value left from its
        // last run never stands in for one missing.
        StatementCache &cache = m_db->statementCache();
        const QString echo = QStringLiteral("SELECT ?1");
        {
            StatementCache::Lease statement = cache.take(echo);
            statement->bind(1, QStringLiteral("last run"));
            QVERIFY(statement->step());
        }
        // The first lease ended with its block, so this take can get the same statement back.
        // Resetting a statement in SQLite keeps its bound values; they have to be cleared
        // separately for ?1 to read as null here.
        StatementCache::Lease again = cache.take(echo);
        QVERIFY(again->step());
        QVERIFY(again->isNull(0));
    }

    void eachUserOfATextHasItsOwnStatement()
    {
        StatementCache &cache = m_db->statementCache();
        const int kept = cache.size();
        const QString sql = QStringLiteral("SELECT OrgName FROM orgs ORDER BY OrgKey");
        QStringList outer;
        QStringList inner;
        {
            StatementCache::Lease first = cache.take(sql);
            QVERIFY(first->step());
            outer << first->value(0).toString();
            {
                // The first statement is still lent out and stands on its first row. Sharing it
                // would let the inner loop run it to the end, and the outer list would stop after
                // North.
                StatementCache::Lease second = cache.take(sql);
                QVERIFY(second->handle() != first->handle());
                while (second->step())
                    inner << second->value(0).toString();
            }
            while (first->step())
                outer << first->value(0).toString();
        }
        const QStringList all{QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("East"),
                              QStringLiteral("West")};
        QCOMPARE(outer, all);
        QCOMPARE(inner, all);
        // Two statements of this text existed at once, but the cache grew by one: of the two that
        // came back, one was kept.
        QCOMPARE(cache.size(), kept + 1);

        // Statements lent out when the kept ones are given up still run, and
        // are not kept when they come back.
        {
            StatementCache::Lease lent = cache.take(sql);
            // The cache is empty at once, while the lent statement stays usable until its lease
            // ends.
            m_db->releaseStatements();
            QCOMPARE(cache.size(), 0);
            QVERIFY(lent->step());
            QCOMPARE(lent->value(0).toString(), QStringLiteral("North"));
        }
        QCOMPARE(cache.size(), 0);
        // Given a null statement, sqlite3_next_stmt returns the first one prepared on the
        // connection. Null back means that none is left, so the lent one was finalized on its
        // return and not merely left out of the count.
        QCOMPARE(sqlite3_next_stmt(m_db->connection().handle(), nullptr), nullptr);
    }

    void theLeastRecentlyUsedGoesFirst()
    {
        // A cache of its own, with room for two, on the connection the database's cache uses as
        // well.
        StatementCache cache(m_db->connection(), 2);
        const QStringList texts{QStringLiteral("SELECT 'a'"), QStringLiteral("SELECT 'b'"), QStringLiteral("SELECT 'c'")};
        // Each lease is dropped at once. The order is a, b, a, c: when c needs room, b has waited
        // longest, because a was used again. Going by first use instead would throw out a.
        for (const int used : {0, 1, 0, 2})
            cache.take(texts[used]);
        // The statements of the connection that are still prepared.
        QStringList prepared;
        for (sqlite3_stmt *statement = sqlite3_next_stmt(m_db->connection().handle(), nullptr); statement;
             statement = sqlite3_next_stmt(m_db->connection().handle(), statement)) {
            // The connection also has statements from the database's own cache, so only the three
            // texts of this test are counted.
            if (const QString sql = QString::fromUtf8(sqlite3_sql(statement)); texts.contains(sql))
                prepared << sql;
        }
        // The order in which SQLite lists its statements is not relied on.
        prepared.sort();
        QCOMPARE(prepared, (QStringList{texts[0], texts[2]}));
    }

    void tableMadeAgainUnderAKeptStatement_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("by the engine") << 0;
        QTest::newRow("by SQL on the same connection") << 1;
        QTest::newRow("by another connection") << 2;
    }

    // A kept statement reads the table as it is now: its columns and rows
    // after the table was dropped and made again with another column, and
    // an error (no crash, no stale rows) while the table is missing.
    void tableMadeAgainUnderAKeptStatement()
    {
        QFETCH(int, how);
        // A second connection to the same database file, used for changes the first one is not
        // told about.
        Database other(m_scratch->folder(), m_scratch->name());
        other.open();
        // Only case 2 goes through the other connection. Case 0 comes here too, for the insert,
        // after the engine has dropped and made the table itself.
        const auto change = [&](const QString &sql) {
            Query query(how == 2 ? other : *m_db);
            query.setSql(sql);
            query.execute();
        };
        Query query(*m_db);
        query.setSql(QStringLiteral("SELECT * FROM orgs WHERE OrgKey = :Key"));
        query.bindValue(QStringLiteral("Key"), 2);
        // Gets the statement prepared while the table still has its three fields, before anything
        // changes.
        query.open();
        QCOMPARE(query.fieldNames().size(), 3);

        if (how == 0)
            m_db->deleteTable(QStringLiteral("orgs"));
        else
            change(QStringLiteral("DROP TABLE orgs"));
        // The query's text and its Key of 2 stay the same throughout, so the table alone decides
        // the outcome.
        QVERIFY_THROWS_EXCEPTION(EngineError, query.open());

        // Nickname comes second, which moves OrgName and Region one place on. Fields still read by
        // their old places would give wrong values.
        if (how == 0) {
            m_db->createTable(TableDef{QStringLiteral("orgs"),
                                       {FieldDef{QStringLiteral("OrgKey"), FieldType::Integer, 0, true},
                                        FieldDef{QStringLiteral("Nickname"), FieldType::Text, 20, false},
                                        FieldDef{QStringLiteral("OrgName"), FieldType::Text, 50, true},
                                        FieldDef{QStringLiteral("Region"), FieldType::Integer, 0, false}},
                                       {}});
        } else {
            change(QStringLiteral("CREATE TABLE orgs (OrgKey INT32, Nickname VARCHAR(20), OrgName VARCHAR(50), "
                                  "Region INT32)"));
        }
        // No column list, so the values go in by position. The row has key 2 like South before it,
        // so a stale row would show up as South.
        change(QStringLiteral("INSERT INTO orgs VALUES (2, 'Gulls', 'Harbour', 4)"));
        query.open();
        QCOMPARE(query.fieldNames(), (QStringList{QStringLiteral("OrgKey"), QStringLiteral("Nickname"),
                                                  QStringLiteral("OrgName"), QStringLiteral("Region")}));
        QCOMPARE(column(query, 1), QStringList{QStringLiteral("Gulls")});
        // column() has run the query to its end; the value expected here is still that of the last
        // row read.
        QCOMPARE(query.value(QStringLiteral("Region")).toInt(), 4);
    }

    // A statement that failed, or was let go of half-way through its rows,
    // waits without holding the file: the file can be vacuumed, and the
    // statement runs again.
    void keptStatementsHoldNothing()
    {
        Query insert(*m_db);
        insert.setSql(QStringLiteral("INSERT INTO orgs (OrgName, Region) VALUES (:Name, 5)"));
        {
            // The block ends the transaction before the VACUUM below, which SQLite refuses inside
            // one.
            Transaction transaction(*m_db);
            insert.bindValue(QStringLiteral("Name"), QStringLiteral("north"));
            try {
                // "north" collides with North under the index on OrgName. The failure must leave
                // the transaction usable, since Central is added with the same query and then
                // committed.
                insert.execute();
                QFAIL("a second North was added");
            } catch (const EngineError &error) {
                QCOMPARE(error.errorCode(), ErrorCode::KeyViolation);
            }
            insert.bindValue(QStringLiteral("Name"), QStringLiteral("Central"));
            QCOMPARE(insert.execute(), 1);
            transaction.commit();
        }
        {
            // The lease is given up after one of five rows, with the statement still under way.
            // Giving it back has to reset it, or the VACUUM would fail.
            StatementCache::Lease halfRead = m_db->statementCache().take(QStringLiteral("SELECT OrgName FROM orgs"));
            QVERIFY(halfRead->step());
        }
        // VACUUM refuses to run while any statement is under way.
        m_db->connection().execute(QStringLiteral("VACUUM"));
        insert.bindValue(QStringLiteral("Name"), QStringLiteral("Islands"));
        QCOMPARE(insert.execute(), 1);
        // Central went in before the VACUUM and Islands after it; the refused "north" is not among
        // them.
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(OrgName, ',') FROM orgs WHERE Region = 5")),
                 QStringLiteral("Central,Islands"));
    }

    void closingLeavesTheFileFree()
    {
        QCOMPARE(scalar(QStringLiteral("SELECT OrgName FROM orgs WHERE OrgKey = :Key"), {{QStringLiteral("Key"), 3}}),
                 QStringLiteral("East"));
        // Makes sure that a kept statement exists, as closing with an empty cache would show
        // nothing.
        QVERIFY(m_db->statementCache().size() > 0);
        const QString file = QFileInfo(m_scratch->filePath()).canonicalFilePath();
        // Checked before closing so that the test cannot pass merely because the two paths are
        // written differently.
        QVERIFY(openFiles().contains(file));

        // SQLite does not let go of a connection while statements are prepared on it, so the kept
        // ones have to be finalized before the file can be freed.
        m_db->close();
        QVERIFY2(!openFiles().contains(file), "the database file is still open after closing");

        // Opened again, the same text must be prepared anew on the new connection and give the
        // right row.
        m_db->open();
        QCOMPARE(scalar(QStringLiteral("SELECT OrgName FROM orgs WHERE OrgKey = :Key"), {{QStringLiteral("Key"), 4}}),
                 QStringLiteral("West"));
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_dbengine_statements.moc"
