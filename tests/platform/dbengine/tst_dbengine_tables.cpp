/*
 * Runs the table layer of the engine against real SQLite files in a temporary folder, covering
 * definitions, indexes, damaged or unwritable files and nested transactions. A Database object is
 * made before each test but not opened, so a test can first put a file of its own at the
 * database's path. Rows are written through a Cursor bound to that Database, and table definitions
 * are compared whole with what was passed in. The refusal tests share one shape: the call must
 * throw an EngineError, its code is compared, and then the state left behind is checked.
 */
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/sqlite_access.h"

#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <unistd.h>

using namespace dbengine;

// The data-driven test stores TableDef values in Qt's test table, and addColumn and QFETCH pass
// them by metatype.
Q_DECLARE_METATYPE(dbengine::TableDef)

namespace {

// Positions matter here: the refusal rows change fields[1] (Name) and indexes[1] (ByDay) and copy
// the first index as the primary one. The index test also removes indexes[1]. Reordering the lists
// changes what those tests check.
TableDef sampleTable()
{
    return TableDef{QStringLiteral("things"),
                    {FieldDef{QStringLiteral("Id"), FieldType::AutoInc, 0, true},
                     FieldDef{QStringLiteral("Name"), FieldType::Text, 5, true},
                     FieldDef{QStringLiteral("Count"), FieldType::Integer, 0, false},
                     FieldDef{QStringLiteral("Flag"), FieldType::Boolean, 0, false},
                     FieldDef{QStringLiteral("Ratio"), FieldType::Float, 0, false},
                     FieldDef{QStringLiteral("Fee"), FieldType::Currency, 0, false},
                     FieldDef{QStringLiteral("Day"), FieldType::Date, 0, false},
                     FieldDef{QStringLiteral("At"), FieldType::Time, 0, false},
                     FieldDef{QStringLiteral("Stamp"), FieldType::DateTime, 0, false},
                     FieldDef{QStringLiteral("Notes"), FieldType::Memo, 0, false}},
                    {IndexDef{QString(), {QStringLiteral("Name")}, true, true, true, false},
                     IndexDef{QStringLiteral("ByDay"), {QStringLiteral("Day"), QStringLiteral("At")}, false, false,
                              false, false},
                     IndexDef{QStringLiteral("Backwards"), {QStringLiteral("Count")}, false, false, false, true}}};
}

} // namespace

class TestTables : public QObject
{
    Q_OBJECT

private slots:
    // The folder serves the whole run while the Database is new for each test. It stays closed
    // here because the bad-file test must write to its path before open() is called.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<Database>(m_dir.path(), QStringLiteral("ZUL"));
    }

    // The object goes first, then its file. As the folder is shared, a file left behind would be
    // opened by the next test, which expects to create its tables afresh.
    void cleanup()
    {
        m_db.reset();
        QFile::remove(Database::filePathFor(m_dir.path(), QStringLiteral("ZUL")));
    }

    void definitionsReadBackExactly()
    {
        m_db->open();
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("ZUL.db"))));
        m_db->createTable(sampleTable());
        QVERIFY(m_db->tableExists(QStringLiteral("things")));
        // Table names are matched without regard to case, so the table created as "things" is also
        // found as "THINGS".
        QVERIFY(m_db->tableExists(QStringLiteral("THINGS")));
        QCOMPARE(m_db->tableDef(QStringLiteral("things")), sampleTable());

        // Read back again through a fresh connection.
        m_db->close();
        // The first connection is closed and a second object reads the definition, so the match
        // must come from the file and not from anything the first object holds in memory.
        Database again(m_dir.path(), QStringLiteral("ZUL"));
        again.open();
        QCOMPARE(again.tableDef(QStringLiteral("things")), sampleTable());
    }

    void tablesAreListedCreatedAndDeleted()
    {
        m_db->open();
        TableDef other = sampleTable();
        other.name = QStringLiteral("alpha");
        m_db->createTable(sampleTable());
        m_db->createTable(other);
        // "things" was created before "alpha", so this expects the names in alphabetical order and
        // not in order of creation.
        QCOMPARE(m_db->tableNames(), (QStringList{QStringLiteral("alpha"), QStringLiteral("things")}));

        // QFAIL is reached only if the call returns normally. An exception other than EngineError
        // is not caught here and fails the test by itself.
        try {
            m_db->createTable(other);
            QFAIL("a second table of the same name was created");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::TableExists);
        }
        m_db->deleteTable(QStringLiteral("alpha"));
        QCOMPARE(m_db->tableNames(), QStringList{QStringLiteral("things")});
        try {
            m_db->deleteTable(QStringLiteral("alpha"));
            QFAIL("deleting a missing table succeeded");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::TableNotFound);
            // The code alone does not say which table was meant, so the message has to carry its
            // name.
            QVERIFY(error.message().contains(QStringLiteral("alpha")));
        }
    }

    // Apart from the table with no fields, each row breaks the sample definition in a single
    // respect, so the expected code can be traced to that one change.
    void invalidDefinitionsAreRefused_data()
    {
        QTest::addColumn<TableDef>("def");
        QTest::addColumn<int>("code");
        TableDef noFields{QStringLiteral("t"), {}, {}};
        TableDef noSize = sampleTable();
        // fields[1] is the text field Name, which had size 5.
        noSize.fields[1].size = 0;
        TableDef twoKeys = sampleTable();
        twoKeys.fields << FieldDef{QStringLiteral("Id2"), FieldType::AutoInc, 0, true};
        TableDef badIndex = sampleTable();
        // ByDay now covers Day, At and Nothing. The unknown field is reported as FieldNotFound,
        // unlike the other rows, which expect InvalidDefinition.
        badIndex.indexes[1].fields << QStringLiteral("Nothing");
        TableDef twoPrimaries = sampleTable();
        // The copied index is identical to the first, so this definition holds two primary indexes
        // over the same field.
        twoPrimaries.indexes << twoPrimaries.indexes.first();
        TableDef sameField = sampleTable();
        // "name" differs from the existing "Name" only in case, so the check for duplicates must
        // ignore case to refuse it.
        sameField.fields << FieldDef{QStringLiteral("name"), FieldType::Memo, 0, false};
        QTest::newRow("no fields") << noFields << int(ErrorCode::InvalidDefinition);
        QTest::newRow("text without size") << noSize << int(ErrorCode::InvalidDefinition);
        QTest::newRow("two auto-increment fields") << twoKeys << int(ErrorCode::InvalidDefinition);
        QTest::newRow("index on a missing field") << badIndex << int(ErrorCode::FieldNotFound);
        QTest::newRow("two primary indexes") << twoPrimaries << int(ErrorCode::InvalidDefinition);
        QTest::newRow("field name twice") << sameField << int(ErrorCode::InvalidDefinition);
    }

    // Runs once for each row of the data function. The database is valid and open, so the
    // definition is the sole reason for a refusal.
    void invalidDefinitionsAreRefused()
    {
        QFETCH(TableDef, def);
        QFETCH(int, code);
        m_db->open();
        try {
            m_db->createTable(def);
            QFAIL("the definition was accepted");
        } catch (const EngineError &error) {
            QCOMPARE(error.code(), code);
        }
        // A refusal must also leave nothing half-created under that name.
        QVERIFY(!m_db->tableExists(def.name));
    }

    // The cursor is opened before the indexes change and used again afterwards, so it must keep
    // working across both the successful and the refused alteration.
    void alterIndexesRebuildsAndRefusesDuplicates()
    {
        m_db->open();
        m_db->createTable(sampleTable());
        Cursor cursor(*m_db);
        cursor.setTableName(QStringLiteral("things"));
        cursor.open();
        // The rows go in as b/2, a/2, c/1. The shared count of 2 is what later breaks the unique
        // index.
        for (const auto &[name, count] : {std::pair{"b", 2}, std::pair{"a", 2}, std::pair{"c", 1}}) {
            cursor.append();
            cursor.setValue(QStringLiteral("Name"), QString::fromLatin1(name));
            cursor.setValue(QStringLiteral("Count"), count);
            cursor.post();
        }
        QList<IndexDef> indexes = sampleTable().indexes;
        // Drops ByDay and adds ByCount, so one call both removes and creates an index while the
        // primary one and Backwards stay.
        indexes.removeAt(1);
        indexes << IndexDef{QStringLiteral("ByCount"), {QStringLiteral("Count"), QStringLiteral("Name")}, false,
                            false, false, false};
        m_db->alterIndexes(QStringLiteral("things"), indexes);
        QCOMPARE(m_db->tableDef(QStringLiteral("things")).indexes, indexes);

        cursor.setIndexName(QStringLiteral("ByCount"));
        cursor.first();
        // By Count and then Name the order is c/1, a/2, b/2. Insertion order would give b first
        // and the primary index on Name would give a, so "c" shows that ByCount is in use.
        QCOMPARE(cursor.value(QStringLiteral("Name")).toString(), QStringLiteral("c"));

        // A unique index that the rows break is refused and the old ones stay.
        QList<IndexDef> breaking = indexes;
        breaking << IndexDef{QStringLiteral("UniqueCount"), {QStringLiteral("Count")}, false, true, false, false};
        try {
            m_db->alterIndexes(QStringLiteral("things"), breaking);
            QFAIL("a unique index over duplicates was created");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::KeyViolation);
        }
        // The list is the one from before the failed call, so the refusal must not have dropped or
        // replaced any index on its way.
        QCOMPARE(m_db->tableDef(QStringLiteral("things")).indexes, indexes);
        QCOMPARE(cursor.recordCount(), 3);
    }

    // Both contents are longer than a 4096-byte page (9200 and 8192 bytes). An empty file would
    // not do, because SQLite takes a zero-length file for a new database.
    void badFilesGiveErrorsNamingTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("code");
        QTest::newRow("text file") << QByteArray("this is not a database at all, just some text\n").repeated(200)
                                   << int(ErrorCode::NotADatabase);
        QTest::newRow("zeros") << QByteArray(8192, '\0') << int(ErrorCode::NotADatabase);
    }

    void badFilesGiveErrorsNamingTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        // The database has not been opened yet, so filePath() must give the path without the file
        // being there.
        QFile file(m_db->filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        try {
            m_db->open();
            QFAIL("a file that is not a database was opened");
        } catch (const EngineError &error) {
            QCOMPARE(error.code(), code);
            QVERIFY2(error.message().contains(QStringLiteral("ZUL.db")), qPrintable(error.message()));
        }
        // After a failed open the object must count as closed, not as half open.
        QVERIFY(!m_db->isOpen());
    }

    void truncatedFileGivesAnError()
    {
        m_db->open();
        m_db->createTable(sampleTable());
        Cursor cursor(*m_db);
        cursor.setTableName(QStringLiteral("things"));
        cursor.open();
        // One transaction spans the 300 posts. It has to be committed before the database is
        // closed, as an uncommitted guard rolls its rows back.
        Transaction transaction(*m_db);
        for (int i = 0; i < 300; ++i) {
            cursor.append();
            cursor.setValue(QStringLiteral("Name"), QString::number(i));
            cursor.setValue(QStringLiteral("Notes"), QString(500, QLatin1Char('x')));
            cursor.post();
        }
        transaction.commit();
        cursor.close();
        m_db->close();
        QFile file(m_db->filePath());
        // The notes alone hold 300 × 500 = 150000 characters, so this only guards against cutting
        // a file that never received the rows. A third of it then remains, with later pages
        // missing.
        QVERIFY(file.size() > 40000);
        QVERIFY(file.resize(file.size() / 3));

        // The damage may show at open, when the cursor opens or when it moves to the last row, so
        // all three calls sit in one try block and either of two codes is accepted. The cursor
        // keeps its table name from before it was closed.
        try {
            m_db->open();
            cursor.open();
            cursor.last();
            QFAIL("the truncated file read without an error");
        } catch (const EngineError &error) {
            QVERIFY2(error.errorCode() == ErrorCode::Corrupt || error.errorCode() == ErrorCode::NotADatabase,
                     qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("ZUL.db")), qPrintable(error.message()));
        }
    }

    void missingFolderGivesAnError()
    {
        Database db(m_dir.filePath(QStringLiteral("no/such/folder")), QStringLiteral("ZUL"));
        try {
            db.open();
            QFAIL("a database was opened in a folder that does not exist");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::CannotOpen);
            QVERIFY2(error.message().contains(QStringLiteral("ZUL.db")), qPrintable(error.message()));
        }
        // The failed open must not create the missing folders or the file.
        QVERIFY(!QFile::exists(db.filePath()));
    }

    void readOnlyFolderGivesAnError()
    {
        // The superuser may write to a folder whatever its permission bits say, so the refusal
        // would not occur.
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        QTemporaryDir locked;
        // Read and execute without write lets the folder be entered and listed, but no file can be
        // created in it.
        QVERIFY(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner));
        Database db(locked.path(), QStringLiteral("ZUL"));
        try {
            db.open();
            QFAIL("a database was created in a read-only folder");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::CannotOpen);
            QVERIFY2(error.message().contains(QStringLiteral("ZUL.db")), qPrintable(error.message()));
        }
        QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A file that cannot be written is told at open, not at the first post.
    void readOnlyFileIsRefusedAtOpen()
    {
        // The file is created and closed while it is still writable, so the later refusal comes
        // from the protection and not from a missing or invalid database.
        m_db->open();
        m_db->createTable(TableDef{QStringLiteral("t"), {FieldDef{QStringLiteral("A"), FieldType::Integer}}, {}});
        const QString path = m_db->filePath();
        m_db->close();
        // The superuser writes any file whatever its permissions, but not an
        // immutable one.
        const bool superuser = geteuid() == 0;
        if (superuser) {
            if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) != 0)
                QSKIP("the file system cannot make a file immutable");
        } else {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        }
        // Runs on every way out from here on, including a failed check, which returns early. An
        // immutable file could not be deleted by cleanup() and would stay for the tests that
        // follow. The guard is made after the skip above, so it never undoes a protection that was
        // not set.
        const auto restore = qScopeGuard([&] {
            if (superuser)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
            else
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        });
        try {
            m_db->open();
            QFAIL("a read-only database was opened for editing");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::ReadOnly);
            QVERIFY2(error.message().contains(QStringLiteral("ZUL.db")), qPrintable(error.message()));
        }
        QVERIFY(!m_db->isOpen());
    }

    void fullDiskLeavesTheTableUnchanged()
    {
        m_db->open();
        m_db->createTable(sampleTable());
        Cursor cursor(*m_db);
        cursor.setTableName(QStringLiteral("things"));
        cursor.open();
        cursor.append();
        cursor.setValue(QStringLiteral("Name"), QStringLiteral("first"));
        cursor.post();
        // The file may not grow beyond its present pages: the next large
        // record meets a full disk.
        m_db->connection().execute(QStringLiteral("PRAGMA max_page_count = %1")
                                       .arg(QFile(m_db->filePath()).size() / 4096));
        cursor.append();
        cursor.setValue(QStringLiteral("Name"), QStringLiteral("big"));
        // 100000 characters need about 25 pages of 4096 bytes, far more than free space within
        // existing pages could take.
        cursor.setValue(QStringLiteral("Notes"), QString(100000, QLatin1Char('y')));
        try {
            cursor.post();
            QFAIL("a record was written beyond the full disk");
        } catch (const EngineError &error) {
            QCOMPARE(error.errorCode(), ErrorCode::DiskFull);
            QVERIFY2(error.message().contains(QStringLiteral("ZUL.db")), qPrintable(error.message()));
        }
        // The failed post leaves the record being edited in place, with its values, so the user's
        // input is not lost. cancel() then drops it and only "first" remains.
        QCOMPARE(cursor.state(), Cursor::State::Insert);
        QCOMPARE(cursor.value(QStringLiteral("Name")).toString(), QStringLiteral("big"));
        cursor.cancel();
        QCOMPARE(cursor.recordCount(), 1);
    }

    void transactionGuardRollsBackUnlessCommitted()
    {
        m_db->open();
        m_db->createTable(sampleTable());
        Cursor cursor(*m_db);
        cursor.setTableName(QStringLiteral("things"));
        cursor.open();
        {
            Transaction transaction(*m_db);
            cursor.append();
            cursor.setValue(QStringLiteral("Name"), QStringLiteral("gone"));
            cursor.post();
            // Inside the transaction the cursor already counts its own uncommitted row.
            QCOMPARE(cursor.recordCount(), 1);
        }
        QVERIFY(!m_db->inTransaction());
        // The guard left its scope without commit(), so the row is gone, and the cursor that
        // stayed open must notice that.
        QCOMPARE(cursor.recordCount(), 0);
        QVERIFY(cursor.eof());
        {
            Transaction outer(*m_db);
            cursor.append();
            cursor.setValue(QStringLiteral("Name"), QStringLiteral("kept"));
            cursor.post();
            {
                // The inner guard ends uncommitted while the outer one is still active. Only
                // "inner" may be undone: a count of 0 below would mean the whole transaction was
                // lost, and 2 that the inner rollback did nothing.
                Transaction inner(*m_db);
                cursor.append();
                cursor.setValue(QStringLiteral("Name"), QStringLiteral("inner"));
                cursor.post();
            }
            outer.commit();
        }
        QCOMPARE(cursor.recordCount(), 1);
        cursor.first();
        QCOMPARE(cursor.value(QStringLiteral("Name")).toString(), QStringLiteral("kept"));
    }

private:
    QTemporaryDir m_dir;
    // Declared after the folder so that it is destroyed before it.
    std::unique_ptr<Database> m_db;
};

QTEST_GUILESS_MAIN(TestTables)
#include "tst_dbengine_tables.moc"
