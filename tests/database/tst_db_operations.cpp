// The operations on the database run without any window: every notice,
// question, backup-file choice and busy spell reaches the caller's prompts,
// and the answers steer the operation. The test has no widgets at all.
#include "tests/shared/db_fixture.h"

#include "database/db_utils.h"
#include "database/schema_export.h"
#include "database/schema_import.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/query.h"

#include <QtTest>

using namespace zul;

namespace {

// Prompts that record what they are told and answer from a queue.
struct RecordedPrompts
{
    QStringList said;               // "kind: text" in order
    QList<bool> answers;            // answers to questions; No once empty
    // No value stands for a cancelled choice, which is different from a chosen file with an empty
    // name.
    std::optional<QString> backupFile;
    QString offeredBackupFile;

    // The functions hold a pointer to this object, so it has to stay alive and in place for as
    // long as the prompts are installed. Assigning new contents to it is fine, as init() does,
    // because its address stays the same.
    OperationPrompts prompts()
    {
        OperationPrompts p;
        p.notify = [this](Notice kind, const QString &text) {
            const char *name = kind == Notice::Error ? "error" : kind == Notice::Warning ? "warning" : "information";
            said << QString::fromLatin1(name) + QStringLiteral(": ") + text;
        };
        // The question is noted before the answer is looked up, so it is recorded even when the
        // queue is empty. An answer is used up by its question, so two questions need two entries.
        p.ask = [this](const QString &question, bool defaultNo) {
            said << (defaultNo ? QStringLiteral("ask, No default: ") : QStringLiteral("ask: ")) + question;
            return !answers.isEmpty() && answers.takeFirst();
        };
        p.chooseBackupFile = [this](const QString &initial) {
            offeredBackupFile = initial;
            said << QStringLiteral("choose backup");
            return backupFile;
        };
        // Both ends of a busy spell go into the same list as the notices, which lets a test
        // compare where the spell begins and ends.
        p.busy = [this](bool busy) { said << (busy ? QStringLiteral("busy") : QStringLiteral("not busy")); };
        return p;
    }
};

// Records what writing the schema file reports.
class RecordedExport : public SchemaExportReport
{
public:
    // The steps share one list so that their order can be compared; log lines and table counts are
    // kept apart, as they would drown the steps.
    void started() override { events << QStringLiteral("started"); }
    void line(const QString &text) override { lines << text; }
    void setTableCount(int count) override { events << QStringLiteral("tables %1").arg(count); }
    void setTablesDone(int done) override { doneCounts << done; }
    void tablesWritten() override { events << QStringLiteral("tables written"); }
    void finished() override { events << QStringLiteral("finished"); }

    QStringList events;
    QStringList lines;
    QList<int> doneCounts;
};

// The prefix comes from RecordedPrompts and not from the program. Comparing the whole text
// therefore also shows that the question was put with No as its default, and that no other
// question was asked.
const QString kHoldsRecords = QStringLiteral(
    "ask, No default: The ZUL database (%1) holds 1 records. Creating the database deletes every one of them.\n\n"
    "Do you want to delete them and create an empty database?");

} // namespace

class TestDbOperations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void replacingRecordsIsAsked_data();
    void replacingRecordsIsAsked();
    void restoreChoosesThroughThePrompts_data();
    void restoreChoosesThroughThePrompts();
    void noticesReachThePrompts();
    void schemaExportReportsEachStep();
    void schemaExportFailsBeforeItStarts();
    void scopedPromptsGiveWayToTheEarlierOnes();

private:
    void addSport(const QString &name) const;
    int sportCount() const;

    test::DbFixture m_fx;
    // The installed prompts point into this member, so it is emptied in place between tests.
    RecordedPrompts m_recorded;
    QStringList m_status;
};

// The recorder and the status list are emptied after the database and the schema file are made, so
// a test starts with nothing recorded from the preparation or from the test before it.
void TestDbOperations::init()
{
    m_fx.setUp();
    m_fx.createDatabase();
    m_fx.exportSchema();
    m_recorded = RecordedPrompts();
    SetOperationPrompts(m_recorded.prompts());
    m_status.clear();
    SetStatusHandler([this](const QString &text) { m_status << text; });
    Config().AutomaticBackupNumFiles = 3;
    Config().AutomaticBackupFrequency = 7;
    // Exactly one period back makes the backup due, so the restore test gets a real backup file
    // from BackupDatabase().
    Config().AutomaticBackupLast = test::DbFixture::now().addDays(-7);
}

// The status handler points to this object; it is taken away first, so the tear-down reports
// nothing to it.
void TestDbOperations::cleanup()
{
    SetStatusHandler({});
    m_fx.tearDown();
}

void TestDbOperations::addSport(const QString &name) const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Query insert(db);
    insert.setSql("INSERT INTO zul_sports (SportName) VALUES (:name)");
    insert.bindValue("name", name);
    insert.execute();
}

// A connection of its own makes the count come from the file as the operation left it, even after
// the database was replaced.
int TestDbOperations::sportCount() const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Query count(db);
    count.setSql("SELECT COUNT(*) AS n FROM zul_sports");
    count.open();
    return count.value("n").toInt();
}

void TestDbOperations::replacingRecordsIsAsked_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("created");
    QTest::newRow("Yes replaces") << true << QList<bool>{true} << true;
    QTest::newRow("No keeps the records") << true << QList<bool>{false} << false;
    // Without prompts the question is logged and answered No.
    QTest::newRow("no prompts keep the records") << false << QList<bool>{} << false;
}

// One sport is the single record in the new database, hence "holds 1 records" in the expected
// question. The refusal and the missing prompts must end alike: false is returned and the sport is
// still there.
void TestDbOperations::replacingRecordsIsAsked()
{
    QFETCH(bool, installed);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, created);
    addSport("Soccer");
    m_recorded.answers = answers;
    // Empty prompts replace the ones of init(), so m_recorded has to stay empty while the question
    // goes to the log.
    if (!installed)
        SetOperationPrompts({});
    QString name;
    QCOMPARE(CreateDatabaseFromSchema(m_fx.dataFolder(), m_fx.schemaFile(), name), created);
    QCOMPARE(sportCount(), created ? 0 : 1);
    const QString question =
        kHoldsRecords.arg(QDir::toNativeSeparators(dbengine::Database::filePathFor(m_fx.dataFolder(), "ZUL")));
    QCOMPARE(m_recorded.said, installed ? QStringList{question} : QStringList());
    // The first colon ends the recorder's own prefix, and 2 more characters skip it and the blank,
    // so the text starts at "The ZUL database". Cutting at the first line break leaves the
    // sentence that ends in "every one of them.", since the log is searched for a single line.
    const QString firstLine = question.mid(question.indexOf(u':') + 2).section(u'\n', 0, 0);
    QCOMPARE(m_fx.logged(firstLine), !installed);
}

void TestDbOperations::restoreChoosesThroughThePrompts_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("backup chosen") << true;
    QTest::newRow("cancelled") << false;
}

// Hockey is added after the backup, so the count tells the outcomes apart: 1 when the backup with
// Soccer alone is back, 2 when the cancelled restore has left the database as it was.
void TestDbOperations::restoreChoosesThroughThePrompts()
{
    QFETCH(bool, chosen);
    addSport("Soccer");
    QVERIFY(BackupDatabase());
    addSport("Hockey");
    // The backup has reported its own progress by now, and the comparisons below are about the
    // restore alone.
    m_status.clear();
    m_recorded.said.clear();
    // Left unset, backupFile stays without a value, and that is the cancelled case.
    if (chosen)
        m_recorded.backupFile = BackupFileName(0);

    QCOMPARE(RestoreDatabase(), chosen);
    QCOMPARE(m_recorded.offeredBackupFile, BackupFileName(0));
    QCOMPARE(sportCount(), chosen ? 1 : 2);
    if (chosen) {
        // The busy spell starts after the file is chosen, so the user does not face a waiting
        // program while still deciding. A cancelled restore does not become busy at all.
        QCOMPARE(m_recorded.said, (QStringList{"choose backup", "busy", "not busy"}));
        QCOMPARE(m_status, (QStringList{"Restoring database files", "Database restore completed"}));
    } else {
        QCOMPARE(m_recorded.said, QStringList{"choose backup"});
        QCOMPARE(m_status, QStringList{"Restoring database files"});
        QVERIFY(m_fx.logged("Restore cancelled by user"));
    }
}

// With no tables listed, the backup and the optimisation stop with an error. The restore gets past
// that and stops because there is no backup file, which is a mere warning; the recorded kind tells
// the two apart.
void TestDbOperations::noticesReachThePrompts()
{
    TableList().clear();
    QVERIFY(!BackupDatabase());
    QVERIFY(!OptimizeTables());
    QVERIFY(!RestoreDatabase());
    QCOMPARE(m_recorded.said,
             (QStringList{"error: Unable to backup database, no tables defined",
                          "error: Unable to optimize tables, no tables defined",
                          "warning: There are no backup files in the application data folder, nothing to restore."}));
}

void TestDbOperations::schemaExportReportsEachStep()
{
    RecordedExport report;
    // The export made in init() has logged too. Its lines are counted here and skipped later, so
    // the comparison covers this export alone.
    const QStringList logBefore = m_fx.logLines();
    QVERIFY(ExportSchema("ZUL", m_fx.dataFolder(), "2", m_fx.schemaFile(), &report));
    QCOMPARE(report.events, (QStringList{"started", "tables 14", "tables written", "finished"}));
    // The count is reported ahead of the table it belongs to: it runs from 0 to 13 for 14 tables,
    // and the end is told by tablesWritten() instead of a last count of 14.
    QList<int> expected;
    for (int done = 0; done < 14; ++done)
        expected << done;
    QCOMPARE(report.doneCounts, expected);
    // Every line reported is the line logged, in the same order.
    QCOMPARE(m_fx.logLines().mid(logBefore.size()), report.lines);
    QCOMPARE(report.lines.first(), "Checking for previous instance of " + m_fx.schemaFile());
    QVERIFY(report.lines.contains("Processing zul_sports"));
    QVERIFY(m_recorded.said.isEmpty());
}

// The folder is checked before started() is called, so a failure here leaves the receiver with no
// step begun that would have to be ended.
void TestDbOperations::schemaExportFailsBeforeItStarts()
{
    RecordedExport report;
    const QString missing = m_fx.dataFolder() + "missing/";
    QVERIFY(!ExportSchema("ZUL", missing, "2", m_fx.schemaFile(), &report));
    QVERIFY(report.events.isEmpty());
    QCOMPARE(m_recorded.said,
             QStringList{"error: Unable to export schema, specified folder (" + missing + ") does not exist."});
}

void TestDbOperations::scopedPromptsGiveWayToTheEarlierOnes()
{
    // Declared outside the block because the scoped prompts point to it and because its record is
    // read after they are gone.
    RecordedPrompts inner;
    {
        const ScopedOperationPrompts scope(inner.prompts());
        // The list stays empty after the block, so both operations fail for the same reason and
        // differ just in whose prompts hear of it.
        TableList().clear();
        QVERIFY(!BackupDatabase());
    }
    QVERIFY(!OptimizeTables());
    QCOMPARE(inner.said, QStringList{"error: Unable to backup database, no tables defined"});
    QCOMPARE(m_recorded.said, QStringList{"error: Unable to optimize tables, no tables defined"});
}

// This main creates no QApplication, and Qt aborts when a widget is made without one. An operation
// that opened a window by itself would therefore end the whole run.
QTEST_GUILESS_MAIN(TestDbOperations)
#include "tst_db_operations.moc"
