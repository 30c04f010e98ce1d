/*
 * Checks the table definitions by creating them in a real database and storing records, so that
 * keys, letter case rules, sort orders and required fields are proved by the engine's behaviour. A
 * new database file is made before each test and deleted after it, which lets tests count on
 * automatic keys starting at 1. Tests open a cursor on a table, append, set values and post; a
 * refused post appears as an EngineError. The cursors refer to the shared database object and are
 * local to their test, so they are gone before cleanup releases it.
 */
#include "database/table_definitions.h"

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace dbengine;

namespace {

// A value for every required field that a test does not set itself.
void fillRequired(Cursor &cursor, const QStringList &except)
{
    // Works on the record being edited, so append() has to come first. Automatic keys are left to
    // the engine, and fields in the exception list stay unset: the caller must fill them or wants
    // to see the record refused. Names in that list must match in exact letter case.
    for (const FieldDef &field : cursor.tableDef().fields) {
        if (!field.required || field.type == FieldType::AutoInc || except.contains(field.name))
            continue;
        switch (field.type) {
        case FieldType::Text:
        case FieldType::Memo:
            cursor.setValue(field.name, QStringLiteral("x"));
            break;
        case FieldType::Date:
            cursor.setValue(field.name, QDate(2026, 5, 1));
            break;
        case FieldType::Time:
            cursor.setValue(field.name, QTime(10, 0));
            break;
        case FieldType::DateTime:
            cursor.setValue(field.name, QDateTime(QDate(2026, 5, 1), QTime(10, 0)));
            break;
        // The remaining types all take 1, so a required field of a new type that cannot hold 1
        // needs a case of its own.
        default:
            cursor.setValue(field.name, 1);
            break;
        }
    }
}

} // namespace

class TestTableDefinitions : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run, which is why cleanup deletes the database file itself.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;

    // Without an index name the cursor follows the primary index, whose name is empty. Table and
    // index are chosen before the cursor is opened.
    std::unique_ptr<Cursor> openCursor(const QString &table, const QString &index = {})
    {
        auto cursor = std::make_unique<Cursor>(*m_db);
        cursor->setTableName(table);
        cursor->setIndexName(index);
        cursor->open();
        return cursor;
    }

    // Date and time are kept out of the filled values because the order tests depend on them.
    // GameKey is given by the engine in the order of the calls.
    void addGame(Cursor &games, QDate date, QTime time)
    {
        games.append();
        fillRequired(games, {QStringLiteral("GameDate"), QStringLiteral("GameTime")});
        games.setValue(QStringLiteral("GameDate"), date);
        games.setValue(QStringLiteral("GameTime"), time);
        games.post();
    }

private slots:
    void init()
    {
        m_db = std::make_unique<Database>(m_dir.path(), QStringLiteral("ZUL"));
        m_db->open();
        zul::CreateDefinedTables(*m_db);
    }

    void cleanup()
    {
        // The database object is released before its file is removed. The next init then creates
        // the tables from nothing, and automatic keys begin at 1 again.
        m_db.reset();
        QFile::remove(Database::filePathFor(m_dir.path(), QStringLiteral("ZUL")));
    }

    void everyTableIsCreatedAsDefined()
    {
        const QStringList order = zul::TableDefinitionNames();
        QCOMPARE(order.first(), QStringLiteral("zul_associations"));
        QCOMPARE(order.last(), QStringLiteral("zul_sports"));
        QStringList sorted = order;
        sorted.sort();
        QCOMPARE(m_db->tableNames(), sorted);
        // Whole definitions are compared as the engine gives them back, so a property lost on
        // creation is noticed even if no other test uses it.
        for (const TableDef &def : zul::TableDefinitions())
            QCOMPARE(m_db->tableDef(def.name), def);

        const TableDef games = *zul::TableDefinition(QStringLiteral("zul_games"));
        QCOMPARE(games.fields.size(), 33);
        QCOMPARE(games.fields.at(30).name, QStringLiteral("Description"));
        QCOMPARE(games.fields.at(30).size, 50);
        QCOMPARE(games.indexes.at(1).name, QStringLiteral("ByKey"));
        // Looking up a definition depends on letter case, so the same name in capitals finds
        // nothing.
        QVERIFY(!zul::TableDefinition(QStringLiteral("ZUL_GAMES")));

        // Creating again keeps what exists.
        auto sports = openCursor(QStringLiteral("zul_sports"));
        sports->append();
        sports->setValue(QStringLiteral("SportName"), QStringLiteral("Soccer"));
        sports->post();
        // Runs while the cursor is open and a record is stored; the count of 1 afterwards shows
        // that the table was neither emptied nor made again.
        zul::CreateDefinedTables(*m_db);
        QCOMPARE(sports->recordCount(), 1);
    }

    void namesAreUniqueWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::newRow("sports") << "zul_sports" << "SportName";
        QTest::newRow("associations") << "zul_associations" << "AssocName";
        QTest::newRow("categories") << "zul_categories" << "Category";
        QTest::newRow("divisions") << "zul_divisions" << "Division";
        QTest::newRow("locations") << "zul_locations" << "Location";
        QTest::newRow("organizations") << "zul_orgs" << "OrgName";
        QTest::newRow("game sets") << "zul_game_sets" << "SetName";
    }

    void namesAreUniqueWithoutRegardToCase()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        auto cursor = openCursor(table);
        // The second name starts with a letter outside ASCII, so ignoring case has to work for Ä
        // and ä and not just for A to Z.
        for (const QString &name : {QStringLiteral("Soccer"), QStringLiteral("Ärzte Cup")}) {
            cursor->append();
            fillRequired(*cursor, {field});
            cursor->setValue(field, name);
            cursor->post();
        }
        for (const QString &name : {QStringLiteral("soccer"), QStringLiteral("SOCCER"), QStringLiteral("ärzte cup")}) {
            cursor->append();
            fillRequired(*cursor, {field});
            cursor->setValue(field, name);
            try {
                cursor->post();
                QFAIL(qPrintable(QStringLiteral("%1 was stored beside its other case").arg(name)));
            } catch (const EngineError &error) {
                // A duplicate key is recognised by this code, so a refusal for another reason,
                // such as an unset required field, does not pass.
                QCOMPARE(error.code(), 9729);
            }
            // The refused record is still being edited. It is dropped before the next append, and
            // only the two stored names are counted at the end.
            cursor->cancel();
        }
        QCOMPARE(cursor->recordCount(), 2);
    }

    // The key is the sport together with the name: Referee is accepted for sports 1 and 2, while
    // referee for sport 1 is refused as the same name in another case.
    void positionNamesAreUniquePerSport()
    {
        auto positions = openCursor(QStringLiteral("zul_positions"));
        auto add = [&](int sport, const QString &name) {
            positions->append();
            positions->setValue(QStringLiteral("SportKey"), sport);
            positions->setValue(QStringLiteral("PositionName"), name);
            positions->post();
        };
        add(1, QStringLiteral("Referee"));
        add(2, QStringLiteral("Referee"));
        try {
            add(1, QStringLiteral("referee"));
            QFAIL("a position name was stored twice in one sport");
        } catch (const EngineError &error) {
            QCOMPARE(error.code(), 9729);
        }
        positions->cancel();
        QCOMPARE(positions->recordCount(), 2);
    }

    // The three accepted pairs each share one half with another, 3 with 5 and 6, and 5 with 3 and
    // 4, so neither column is unique alone. Only the repeated pair 3 and 5 is refused.
    void linkPairIsStoredOnce()
    {
        auto links = openCursor(QStringLiteral("zul_lnk_sa"));
        auto add = [&](int sport, int assoc) {
            links->append();
            links->setValue(QStringLiteral("SportKey"), sport);
            links->setValue(QStringLiteral("AssocKey"), assoc);
            links->post();
        };
        add(3, 5);
        add(3, 6);
        add(4, 5);
        QVERIFY_THROWS_EXCEPTION(EngineError, add(3, 5));
        links->cancel();
        QCOMPARE(links->recordCount(), 3);
    }

    void gamesAtTheSameTimeAreOrderedByKey()
    {
        auto games = openCursor(QStringLiteral("zul_games"));
        addGame(*games, QDate(2026, 5, 2), QTime(18, 0));  // key 1
        addGame(*games, QDate(2026, 5, 1), QTime(18, 0));  // key 2
        addGame(*games, QDate(2026, 5, 2), QTime(18, 0));  // key 3
        addGame(*games, QDate(2026, 5, 2), QTime(9, 30));  // key 4
        // Key 2 is on the earlier day and key 4 is the morning game of the later day. Keys 1 and 3
        // have the same date and time, so GameKey decides between them.
        QList<int> keys;
        for (games->first(); !games->eof(); games->next())
            keys << games->value(QStringLiteral("GameKey")).toInt();
        QCOMPARE(keys, (QList<int>{2, 4, 1, 3}));
        QVERIFY(games->locate(QStringLiteral("GameKey"), 3));
        // Record numbers count from zero: key 3 is last of four and has number 3.
        QCOMPARE(games->recNo(), 3);

        // Changing the index keeps the current record and moves only its position: in key order 1,
        // 2, 3, 4 the same game has number 2.
        games->setIndexName(QStringLiteral("ByKey"));
        QCOMPARE(games->value(QStringLiteral("GameKey")).toInt(), 3);
        QCOMPARE(games->recNo(), 2);
    }

    void expensesOfNoGameComeFirstByGameKey()
    {
        auto expenses = openCursor(QStringLiteral("zul_expenses"), QStringLiteral("GameKey"));
        // Keys 1 to 4 are given in this order. By date alone the result would be 3, 1, 4, 2; the
        // index sorts by game first, so the two rows with game 0 lead, and by date within a game,
        // so key 4 comes before key 2.
        const QList<std::pair<QVariant, QDate>> rows = {{7, QDate(2025, 1, 1)},
                                                         {0, QDate(2026, 3, 1)},
                                                         {2, QDate(2024, 1, 1)},
                                                         {0, QDate(2026, 1, 1)}};
        for (const auto &[game, date] : rows) {
            expenses->append();
            fillRequired(*expenses, {QStringLiteral("ExpDate"), QStringLiteral("ExpYear")});
            expenses->setValue(QStringLiteral("GameKey"), game);
            expenses->setValue(QStringLiteral("ExpDate"), date);
            expenses->setValue(QStringLiteral("ExpYear"), date.year());
            expenses->post();
        }
        QList<int> keys;
        for (expenses->first(); !expenses->eof(); expenses->next())
            keys << expenses->value(QStringLiteral("Key")).toInt();
        QCOMPARE(keys, (QList<int>{4, 2, 3, 1}));
    }

    void gameWithoutCalendarFieldsIsRefused_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *field : {"Description", "StartTime", "EndTime", "Type", "Options"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }

    void gameWithoutCalendarFieldsIsRefused()
    {
        QFETCH(QString, field);
        auto games = openCursor(QStringLiteral("zul_games"));
        games->append();
        // Leaves exactly one required field unset, so the refusal can be due to that field alone,
        // and the message has to name it.
        fillRequired(*games, {field});
        try {
            games->post();
            QFAIL("a game without a calendar field was stored");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::RequiredField);
            QVERIFY(error.message().contains(field));
        }
        // The refused record has not been cancelled here, so the count of 0 also shows that a
        // pending record is not counted.
        QCOMPARE(games->recordCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTableDefinitions)
#include "tst_table_definitions.moc"
