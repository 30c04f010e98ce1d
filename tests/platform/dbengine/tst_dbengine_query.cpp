/*
 * Runs SQL text through Query against a small scratch database and checks both what is sent to
 * SQLite and what becomes of the rows. Two tests need no table rows: they compare the rewritten
 * and split texts directly. The others start from the three orgs and four links that init() fills
 * in, and read row counts back through a separate query to see whether a statement, a refusal or a
 * rollback left the tables as expected. Tests may therefore empty tables freely, as the next one
 * gets a new database.
 */
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"
#include "tests/shared/scratch_database.h"

#include <QTest>

using namespace dbengine;

class TestQuery : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zul::test::ScratchDatabase> m_scratch;
    // Points into m_scratch, so it is valid only between init() and cleanup().
    Database *m_db = nullptr;

    // The table name is joined into the text because SQL takes no parameter in its place; callers
    // pass fixed names. open() already stands on the first row, so the value is read without a
    // call to first().
    int count(const QString &table)
    {
        Query query(*m_db);
        query.setSql(QStringLiteral("SELECT count(*) AS n FROM ") + table);
        query.open();
        return query.value(QStringLiteral("n")).toInt();
    }

private slots:
    void init()
    {
        m_scratch = std::make_unique<zul::test::ScratchDatabase>(QList<TableDef>{}, QStringLiteral("Q"));
        m_db = &m_scratch->db();
        // The index on OrgName takes "North" and "north" for the same key.
        // failingScriptIsRolledBackWhole() needs that to make its insert fail.
        m_db->createTable(TableDef{QStringLiteral("orgs"),
                                   {FieldDef{QStringLiteral("OrgKey"), FieldType::AutoInc, 0, true},
                                    FieldDef{QStringLiteral("OrgName"), FieldType::Text, 50, true}},
                                   {IndexDef{QString(), {QStringLiteral("OrgName")}, true, true, true, false}}});
        m_db->createTable(TableDef{QStringLiteral("links"),
                                   {FieldDef{QStringLiteral("Key"), FieldType::AutoInc, 0, true},
                                    FieldDef{QStringLiteral("SportKey"), FieldType::Integer, 0, true},
                                    FieldDef{QStringLiteral("OrgKey"), FieldType::Integer, 0, true}},
                                   {IndexDef{QString(), {QStringLiteral("SportKey"), QStringLiteral("OrgKey")}, true,
                                             true, false, false}}});
        // Filled as a script because execute() refuses a second statement. The orgs get keys 1
        // North, 2 South and 3 O'Brien League, the doubled quote being stored as one. Sport 1 is
        // linked to orgs 1 and 2, sport 2 to orgs 1 and 3; the counts and names expected below
        // follow from this.
        Query fill(*m_db);
        fill.setSql(QStringLiteral("INSERT INTO orgs (OrgName) VALUES ('North'), ('South'), ('O''Brien League');"
                                   "INSERT INTO links (SportKey, OrgKey) VALUES (1, 1), (1, 2), (2, 1), (2, 3)"));
        fill.executeScript();
    }

    void cleanup()
    {
        m_db = nullptr;
        m_scratch.reset();
    }

    void statementsAreSentInSqliteForm_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("sent");
        QTest::newRow("start transaction") << "START TRANSACTION" << "BEGIN";
        // SQLite accepts an alias after the table of a DELETE or UPDATE only with AS, while a
        // SELECT may leave it out.
        QTest::newRow("delete with alias") << "DELETE FROM zul_lnk_sa sa WHERE sa.SportKey=3"
                                           << "DELETE FROM zul_lnk_sa AS sa WHERE sa.SportKey=3";
        // Here the word after the table name is WHERE, which must not be taken for an alias; the
        // same goes for SET in the update below.
        QTest::newRow("delete without alias") << "DELETE FROM zul_lnk_sa WHERE SportKey=3"
                                              << "DELETE FROM zul_lnk_sa WHERE SportKey=3";
        QTest::newRow("delete with AS already") << "delete from t as x where x.a=1" << "delete from t as x where x.a=1";
        QTest::newRow("update with alias") << "UPDATE zul_games g SET g.Type=0" << "UPDATE zul_games AS g SET g.Type=0";
        QTest::newRow("update without alias") << "UPDATE zul_games SET Type=0" << "UPDATE zul_games SET Type=0";
        QTest::newRow("select untouched") << "SELECT o.orgName FROM zul_orgs o" << "SELECT o.orgName FROM zul_orgs o";
    }

    void statementsAreSentInSqliteForm()
    {
        QFETCH(QString, given);
        QFETCH(QString, sent);
        QCOMPARE(ToSqliteStatement(given), sent);
    }

    void scriptsSplitAtStatementEnds()
    {
        // Four semicolons here end no statement: those in the single quotes, the double quotes,
        // the line comment and the block comment. Comments outside a statement's text are dropped,
        // and the semicolon after COMMIT adds no empty fifth entry.
        QCOMPARE(SplitScript(QStringLiteral("START TRANSACTION; DELETE FROM t WHERE n = 'a;b'; -- c;\n"
                                            "UPDATE t SET n = \"x;\" /* ; */; COMMIT;")),
                 (QStringList{QStringLiteral("START TRANSACTION"), QStringLiteral("DELETE FROM t WHERE n = 'a;b'"),
                              QStringLiteral("UPDATE t SET n = \"x;\""), QStringLiteral("COMMIT")}));
    }

    void parametersAreBound()
    {
        Query query(*m_db);
        query.setSql(QStringLiteral("SELECT o.orgName\nFROM links so INNER JOIN orgs o ON o.OrgKey=so.OrgKey\n"
                                    "WHERE so.SportKey = :SportKey ORDER By o.orgName"));
        // The name is given without its colon here and with it further down; both forms reach the
        // parameter.
        query.bindValue(QStringLiteral("SportKey"), 2);
        query.open();
        QCOMPARE(query.fieldNames().size(), 1);
        // Compared in lower case, since the query writes orgName and the table OrgName, and either
        // spelling will do. The lookup by ORGNAME below shows that letter case does not matter for
        // finding a field.
        QCOMPARE(query.fieldNames().first().toLower(), QStringLiteral("orgname"));
        QStringList names;
        for (query.first(); !query.eof(); query.next())
            names << query.value(QStringLiteral("ORGNAME")).toString();
        QCOMPARE(names, (QStringList{QStringLiteral("North"), QStringLiteral("O'Brien League")}));

        // A value with quotes is only ever a value.
        Query byName(*m_db);
        byName.setSql(QStringLiteral("SELECT o.OrgKey FROM orgs o WHERE o.OrgName = :Name"));
        byName.bindValue(QStringLiteral(":Name"), QStringLiteral("O'Brien League"));
        byName.open();
        QCOMPARE(byName.recordCount(), 1);
        QCOMPARE(byName.value(0).toInt(), 3);
        // The same query is bound and opened again. Pasted between quotes, this text would read
        // 'x' OR '1'='1' and match all three orgs; bound, it is compared as one name and matches
        // none.
        byName.bindValue(QStringLiteral(":Name"), QStringLiteral("x' OR '1'='1"));
        byName.open();
        QCOMPARE(byName.recordCount(), 0);

        Query missing(*m_db);
        missing.setSql(QStringLiteral("SELECT * FROM orgs WHERE OrgKey = :Key"));
        // Caught by hand rather than with QVERIFY_THROWS_EXCEPTION, because the code and the
        // message of the error are checked too.
        try {
            missing.open();
            QFAIL("a statement ran without its parameter");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::ParameterMissing);
            QVERIFY(error.message().contains(QStringLiteral(":Key")));
        }
    }

    void liveRowsCanBeDeleted_data()
    {
        QTest::addColumn<QString>("sql");
        // The first query yields the table's own key field. The second leaves it out, so the row
        // has to be found by the two values it shows.
        QTest::newRow("by the key field") << "SELECT o.Key FROM links o WHERE o.SportKey=:S AND o.OrgKey=:O";
        QTest::newRow("by the values") << "SELECT o.SportKey, o.OrgKey FROM links o WHERE o.SportKey=:S AND o.OrgKey=:O";
    }

    void liveRowsCanBeDeleted()
    {
        QFETCH(QString, sql);
        // Opened before the delete, so that the checks at the end show whether a cursor already
        // reading the table follows a change made through a query.
        Cursor links(*m_db);
        links.setTableName(QStringLiteral("links"));
        links.open();
        Query query(*m_db);
        query.setSql(sql);
        query.bindValue(QStringLiteral("S"), 1);
        query.bindValue(QStringLiteral("O"), 2);
        query.open();
        QCOMPARE(query.recordCount(), 1);
        query.deleteCurrentRow();
        // The query drops the row from its own result as well: its count goes from 1 to 0 and,
        // with nothing left, it stands at the end.
        QCOMPARE(query.recordCount(), 0);
        QVERIFY(query.eof());
        QCOMPARE(count(QStringLiteral("links")), 3);
        QCOMPARE(links.recordCount(), 3);
        QVERIFY(!links.locate(QStringList{QStringLiteral("SportKey"), QStringLiteral("OrgKey")}, {1, 2}));
    }

    void joinedRowsAreNotLive()
    {
        Query query(*m_db);
        query.setSql(QStringLiteral("SELECT o.OrgName, l.SportKey FROM links l JOIN orgs o ON o.OrgKey = l.OrgKey"));
        query.open();
        // A joined row comes from two tables, so there is no single row to delete. The count
        // afterwards shows that the links were left alone.
        QVERIFY_THROWS_EXCEPTION(EngineError, query.deleteCurrentRow());
        QCOMPARE(count(QStringLiteral("links")), 4);
    }

    void secondStatementIsRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("two statements") << "DELETE FROM orgs; DELETE FROM links";
        QTest::newRow("a statement after a comment") << "DELETE FROM orgs; /* then */ DELETE FROM links;";
    }

    void secondStatementIsRefused()
    {
        QFETCH(QString, sql);
        Query query(*m_db);
        query.setSql(sql);
        // The refusal has to come before the first statement runs. Had DELETE FROM orgs been sent
        // first, the count of orgs below would be 0 instead of 3.
        QVERIFY_THROWS_EXCEPTION(EngineError, query.execute());
        QCOMPARE(count(QStringLiteral("orgs")), 3);
        QCOMPARE(count(QStringLiteral("links")), 4);
        // A trailing semicolon or comment is no second statement.
        query.setSql(QStringLiteral("DELETE FROM links WHERE SportKey = 2; -- the second sport"));
        // execute() returns the number of rows changed, here the two links of sport 2.
        QCOMPARE(query.execute(), 2);
    }

    void scriptWithATransactionInsideRunsNothing()
    {
        Query script(*m_db);
        script.setSql(QStringLiteral("START TRANSACTION; DELETE FROM links; COMMIT; "
                                     "DELETE FROM orgs; INSERT INTO orgs (OrgName) VALUES ('north'); COMMIT;"));
        // The exception alone would prove little, since the last COMMIT has no open transaction
        // and would fail anyway. The counts tell the difference: run as written, the first COMMIT
        // would have made the loss of all links final, beyond any rollback.
        QVERIFY_THROWS_EXCEPTION(EngineError, script.executeScript());
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(count(QStringLiteral("links")), 4);
        QCOMPARE(count(QStringLiteral("orgs")), 3);
    }

    void failingScriptIsRolledBackWhole()
    {
        QStringList sent;
        Query script(*m_db);
        // The logger gets each statement in the form sent to SQLite, so the list below shows AS
        // added and the parameter still under its name.
        script.setLogger([&sent](const QString &statement) { sent << statement; });
        script.setSql(QStringLiteral("START TRANSACTION; DELETE FROM links l WHERE l.SportKey=:Sport; "
                                     "DELETE FROM orgs o WHERE o.OrgKey=3; "
                                     "INSERT INTO orgs (OrgName) VALUES ('north'); COMMIT;"));
        // Bound once for the script, although only one of its statements uses it.
        script.bindValue(QStringLiteral("Sport"), 2);
        try {
            script.executeScript();
            QFAIL("the script ran past a key violation");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::KeyViolation);
        }
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(count(QStringLiteral("links")), 4);
        QCOMPARE(count(QStringLiteral("orgs")), 3);
        // The failing insert is in the list, so a statement is logged even if it does not succeed.
        // COMMIT is missing because the script stopped before it, and the rollback itself is not
        // logged.
        QCOMPARE(sent, (QStringList{QStringLiteral("BEGIN"), QStringLiteral("DELETE FROM links AS l WHERE l.SportKey=:Sport"),
                                    QStringLiteral("DELETE FROM orgs AS o WHERE o.OrgKey=3"),
                                    QStringLiteral("INSERT INTO orgs (OrgName) VALUES ('north')")}));

        // Without the failing statement every change takes effect.
        script.setSql(QStringLiteral("START TRANSACTION; DELETE FROM links l WHERE l.SportKey=:Sport; "
                                     "DELETE FROM orgs o WHERE o.OrgKey=3; COMMIT;"));
        // Sport is not bound again: its value 2 outlasts setSql(). Two of four links and one of
        // three orgs go, which leaves two of each.
        script.executeScript();
        QCOMPARE(count(QStringLiteral("links")), 2);
        QCOMPARE(count(QStringLiteral("orgs")), 2);
        QCOMPARE(sent.last(), QStringLiteral("COMMIT"));
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_dbengine_query.moc"
