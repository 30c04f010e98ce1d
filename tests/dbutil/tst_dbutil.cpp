// The database utility's window, driven as a user drives it: real database
// files in a scratch data folder, messages answered by a script, its dialogs
// filled in as soon as they show.

#include "tests/shared/db_fixture.h"

#include "dbutil/backup_dialog.h"
#include "dbui/restore_dialog.h"
#include "database/schema_export.h"
#include "database/schema_import.h"
#include "database/table_definitions.h"
#include "dbutil/db_util_main.h"
#include "foundation/common_vars.h"
#include "foundation/single_instance.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/maintenance.h"
#include "platform/dbengine/query.h"
#include "tests/shared/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QFileDialog>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace zul;

namespace {

// Fifty asterisks, the line the utility prints above and below the title of an operation.
const QString kFrame(50, u'*');

// Builds the expected banner of an operation, for example the asterisks, " Verify Database
// Initialized" and the asterisks again. It returns a list by value, so a test can append the lines
// that follow with << and compare the result with outputLines(). The leading space belongs to the
// printed text.
QStringList frame(const QString &operation)
{
    return {kFrame, " " + operation + " Initialized", kFrame};
}

} // namespace

// Most tests have the same shape: prepare tables through the fixture, open the window, trigger an
// action by its object name, then compare the window's output lines and the messages the fixture
// collected. What happened to the data is checked through a separate Database object on the same
// folder, not through the window.
class TestDbUtil : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls init() before and cleanup() after every test function and every data row, so no
    // row sees the tables, answers or messages of the one before.
    void init();
    void cleanup();

    void forceBackupExtension_data();
    void forceBackupExtension();
    void adminMenu_data();
    void adminMenu();
    void windowAsCreated();
    void mainProgramRunning();

    void verifyWorksOnTheDatabasesTables();
    void verifyAllTables();
    void optimizeChecksTablesFirst();
    void createDatabaseAnsweredNo();
    void createDatabaseReplacesExisting();
    void exportSchema();
    void deleteDatabase_data();
    void deleteDatabase();
    void backupDialog();
    void backupBrowse();
    void backupFailure();
    void restoreMissingFile();
    void restoreFailure();
    void backupThenRestore_data();
    void backupThenRestore();
    void importLinksTravelWithTheDatabase();
    void noTablesYet();
    void restoreIntoDeletedDatabase();

private:
    // The default argument makes the Admin menu available. Tests that need none of its actions
    // pass an empty list.
    std::unique_ptr<TfrmDBUtil> openWindow(const QStringList &arguments = {"/Admin"});
    void trigger(TfrmDBUtil &window, const QString &action) const;
    // Runs act on the dialog of type T as soon as it shows as the modal window.
    template<typename T>
    void whenShown(std::function<void(T *)> act);
    void createTables(const QStringList &names) const;
    void addDivisions(const QStringList &names) const;
    QStringList divisions() const;
    QStringList tables() const;

    test::DbFixture m_fx;
    // Context object for the dialog handlers and signal connections of one test. It is replaced
    // for each test, because those handlers capture local variables of the test by reference.
    std::unique_ptr<QObject> m_drivers;
};

void TestDbUtil::initTestCase()
{
    // The test takes the utility's own instance name. If another process already holds it, the
    // check below fails and QtTest runs none of the test functions.
    CreateInstanceLock("zul_dbutil");
    QVERIFY(IsFirstInstance());
}

void TestDbUtil::init()
{
    m_fx.setUp();
    m_drivers = std::make_unique<QObject>();
}

void TestDbUtil::cleanup()
{
    // The handlers go before the fixture is torn down, so one whose dialog did not show cannot run
    // against a later test. This runs after a failed test as well.
    m_drivers.reset();
    m_fx.tearDown();
}

// Shows the window and keeps the event loop running until the version line is in the log, which is
// taken as the sign that the work of the first showing is done. On a timeout it only warns and
// still returns the window, so the caller's own comparisons decide the result.
std::unique_ptr<TfrmDBUtil> TestDbUtil::openWindow(const QStringList &arguments)
{
    auto window = std::make_unique<TfrmDBUtil>(arguments);
    window->show();
    if (!QTest::qWaitFor([this] { return m_fx.logged("Program version: 1.0.0.0"); }))
        qWarning("the window did not finish its first showing");
    return window;
}

// Finds an action by object name and triggers it as a menu click would. The tests rely on the
// operation having ended when this returns, so a handler for a dialog it opens must be registered
// beforehand. A failed check leaves only this helper: the failure is recorded, but the calling
// test goes on.
void TestDbUtil::trigger(TfrmDBUtil &window, const QString &action) const
{
    auto *command = window.findChild<QAction *>(action);
    QVERIFY2(command, qPrintable(action));
    // Triggering a disabled action does nothing, without any error. The check turns that into a
    // failure here instead of a puzzling difference in the output later.
    QVERIFY2(command->isEnabled(), qPrintable(action));
    command->trigger();
}

template<typename T>
void TestDbUtil::whenShown(std::function<void(T *)> act)
{
    // The handler is tied to m_drivers, so its life ends in cleanup() at the latest.
    test::whenShown<T>(std::move(act), m_drivers.get());
}

// Creates just the named tables, for tests that need a partial database. Each name has to be one
// TableDefinition() knows, since its result is dereferenced directly.
void TestDbUtil::createTables(const QStringList &names) const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    for (const QString &name : names)
        CreateDefinedTable(db, *TableDefinition(name));
}

// Adds one row per name to zul_divisions, which has to exist already. The statement is set once
// and run again with a new value for each name.
void TestDbUtil::addDivisions(const QStringList &names) const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Query insert(db);
    insert.setSql("INSERT INTO zul_divisions (Division) VALUES (:name)");
    for (const QString &name : names) {
        insert.bindValue("name", name);
        insert.execute();
    }
}

// Reads the names back sorted, so expected lists are written in sorted order whatever the order of
// insertion: "Masters" added after "U14" still comes first.
QStringList TestDbUtil::divisions() const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    dbengine::Query select(db);
    select.setSql("SELECT Division FROM zul_divisions ORDER BY Division");
    select.open();
    QStringList names;
    for (; !select.eof(); select.next())
        names << select.value("Division").toString();
    return names;
}

// Asks the engine which tables are there now. TableList(), in contrast, can name tables that are
// gone or not created yet.
QStringList TestDbUtil::tables() const
{
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    return db.tableNames();
}

void TestDbUtil::forceBackupExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("forced");
    QTest::newRow("windows path") << "C:\\Save\\db.zip" << "C:\\Save\\db.bkp";
    QTest::newRow("posix path") << "/home/ref/save/db.zip" << "/home/ref/save/db.bkp";
    QTest::newRow("no extension") << "/home/ref/save/db" << "/home/ref/save/db.bkp";
    // A dot before the last path separator starts no extension, so .bkp is appended to the whole
    // name. Cutting at the last dot without regard to the folder would give C:\My.bkp.
    QTest::newRow("dot in folder only") << "C:\\My.Backups\\db" << "C:\\My.Backups\\db.bkp";
    // Only the part after the last dot is replaced: "db.2026.zip" keeps ".2026".
    QTest::newRow("last dot only") << "/save/db.2026.zip" << "/save/db.2026.bkp";
    QTest::newRow("already bkp") << "/save/db.bkp" << "/save/db.bkp";
    // An empty name stays empty and does not become ".bkp", which would look like a file name.
    QTest::newRow("empty") << "" << "";
}

void TestDbUtil::forceBackupExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, forced);
    QCOMPARE(ForceBackupExtension(name), forced);
}

// The rows fix the rule for the switch: it starts with / or -, ignores case, may stand at any
// position and has to match as a whole word. A bare "admin", a backslash or "/administrator"
// leaves the menu hidden.
void TestDbUtil::adminMenu_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("admin");
    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("/admin") << QStringList{"/admin"} << true;
    QTest::newRow("-ADMIN") << QStringList{"-ADMIN"} << true;
    QTest::newRow("after another switch") << QStringList{"/AltData", "/Admin"} << true;
    QTest::newRow("without a switch sign") << QStringList{"admin"} << false;
    QTest::newRow("backslash") << QStringList{"\\admin"} << false;
    QTest::newRow("longer word") << QStringList{"/administrator"} << false;
}

void TestDbUtil::adminMenu()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, admin);
    TfrmDBUtil window(arguments);
    auto *menu = window.findChild<QMenu *>("mnuAdmin");
    QVERIFY(menu);
    QCOMPARE(menu->title(), "&Admin");
    // The visibility of the menu's action is its own property, so it can be read although the
    // window is not shown here.
    QCOMPARE(menu->menuAction()->isVisible(), admin);
    QStringList entries;
    for (QAction *entry : menu->actions()) {
        entries << entry->text();
        // Hiding the menu is not enough: its entries have to be disabled too. The separator is
        // left out of this check, but it adds the empty text in the expected list below.
        if (!entry->isSeparator())
            QCOMPARE(entry->isEnabled(), admin);
    }
    QCOMPARE(entries, (QStringList{"Create Database", "Export Schema", "", "&Delete Database"}));
}

// Looks at a window that is constructed but not shown, so everything checked here has to be set up
// by the constructor.
void TestDbUtil::windowAsCreated()
{
    TfrmDBUtil window({});
    QCOMPARE(window.windowTitle(), "Whistlebook Database Utilities");
    QCOMPARE(window.minimumSize(), QSize(500, 300));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Three quarters of the screen each way, in integer arithmetic: a screen of 1920 by 1080 gives
    // 1440 by 810.
    QCOMPARE(window.size(), QSize(screen.width() * 3 / 4, screen.height() * 3 / 4));
    QCOMPARE(window.geometry().center(), screen.center());
    QCOMPARE(window.findChild<QLabel *>("lblVersion")->text(), "V1.0.0.0");

    QStringList menus;
    for (QAction *menu : window.menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, (QStringList{"&File", "&Admin", "&Help"}));
    QStringList file;
    for (QAction *entry : window.findChild<QMenu *>("mnuFile")->actions())
        file << entry->text();
    QCOMPARE(file, (QStringList{"&Verify Database", "", "&Backup Database", "&Restore Database", "", "&Import Data",
                                "&Export Database", "", "E&xit"}));
    QCOMPARE(window.findChild<QAction *>("ActionAbout")->shortcut(), QKeySequence(Qt::Key_F1));

    // The group bar: four entries in view, import and export hidden.
    QStringList shown;
    QStringList hidden;
    // isHidden() tells the entries hidden on purpose from the rest. isVisible() would be false for
    // every button while the window itself is not shown.
    for (QPushButton *entry : window.findChildren<QPushButton *>()) {
        if (entry->objectName().startsWith("grp"))
            (entry->isHidden() ? hidden : shown) << entry->text();
    }
    QCOMPARE(shown, (QStringList{"Verify Database", "Optimize Tables", "Backup Database", "Restore Database"}));
    QCOMPARE(hidden, (QStringList{"Import Table", "Export Table"}));

    QVERIFY(window.findChild<QWidget *>("pnlProgress")->isHidden());

    // The button in the group bar has to start the same operation as the menu. Only the banner is
    // compared, since the lines after it depend on the tables present.
    window.findChild<QPushButton *>("grpActionOptimize")->click();
    QCOMPARE(window.outputLines().mid(0, 3), frame("Database Optimize"));

    // The messages are cleared in each round, so the second action has to give its own message and
    // cannot pass on that of the first.
    for (const QString action : {"ActionImport", "ActionExport"}) {
        m_fx.messages.clear();
        trigger(window, action);
        QCOMPARE(m_fx.messages, QStringList{"I am sorry, but that feature has not been implemented yet."});
    }
}

// The main program is played by a helper process that holds the instance name "zul_main". The
// window has to give one message and then close by itself.
void TestDbUtil::mainProgramRunning()
{
    QProcess mainProgram;
    mainProgram.start(qEnvironmentVariable("INSTANCE_HOLDER"), {"zul_main"});
    QVERIFY(mainProgram.waitForReadyRead(10000));
    // Waits until the helper reports that it is the first instance. Without this the window could
    // look for the main program before the name is taken.
    QCOMPARE(mainProgram.readLine().trimmed(), QByteArray("first"));

    // openWindow() is not used here, because it waits for a first showing that runs to its end,
    // while this window is expected to close instead.
    TfrmDBUtil window({});
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    QCOMPARE(m_fx.messages, QStringList{"The Whistlebook program is already running, You must close the program "
                                        "before you can run the database utility."});

    // Closing its standard input is the signal for the helper to end. Waiting for its exit frees
    // the name before the next test opens a window.
    mainProgram.closeWriteChannel();
    QVERIFY(mainProgram.waitForFinished(10000));
}

void TestDbUtil::verifyWorksOnTheDatabasesTables()
{
    // The tables are created out of order on purpose: the list and the output below have to be
    // sorted by name.
    createTables({"zul_sports", "zul_divisions", "zul_categories"});
    auto window = openWindow({});
    QCOMPARE(TableList(), (QStringList{"zul_categories", "zul_divisions", "zul_sports"}));

    trigger(*window, "ActionVerify");
    QStringList expected = frame("Verify Database");
    // Each table gives three lines: the start, the result and an empty line. Three tables thus
    // make nine lines between the banner and the closing line.
    for (const QString table : {"zul_categories", "zul_divisions", "zul_sports"})
        expected << " Verifying " + table << " " + table + " successfully verified" << "";
    expected << " Verify complete";
    QCOMPARE(window->outputLines(), expected);
    QVERIFY(m_fx.logged("zul_sports successfully verified"));
    QVERIFY(window->findChild<QWidget *>("pnlProgress")->isHidden());

    // A table that goes missing while the window is open.
    {
        // The table is deleted behind the window's back. The window goes on with the list it has,
        // so it reports the table as not existing rather than passing over it.
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        db.deleteTable("zul_divisions");
    }
    trigger(*window, "ActionVerify");
    QVERIFY(window->outputLines().contains(" Table zul_divisions does not exist"));
}

// Follows the progress bar through a run over all 14 tables and takes one picture in the middle of
// the run and one after it.
void TestDbUtil::verifyAllTables()
{
    m_fx.createDatabase();
    auto window = openWindow({});
    QCOMPARE(TableList().size(), 14);

    auto *progress = window->findChild<QProgressBar *>("prgProgress");
    QList<int> steps;
    QImage running;
    connect(progress, &QProgressBar::valueChanged, m_drivers.get(), [&, progress](int value) {
        // Values set while the bar is not in view, such as a reset, are not counted. What remains
        // has to be exactly one step per table, from 1 to 14.
        if (progress->isVisible())
            steps << value;
        // Step 7 of 14 is half way. The window has to be grabbed inside the signal, because the
        // whole run is over before trigger() returns. Should the step not come, the image stays
        // null and saving it fails the test.
        if (value == 7)
            running = window->grab().toImage();
    });
    trigger(*window, "ActionVerify");
    QCOMPARE(steps, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    QCOMPARE(window->outputLines().filter("successfully verified").size(), 14);
    QCOMPARE(window->outputLines().constLast(), " Verify complete");

    QVERIFY(running.save(QDir::tempPath() + "/dbutil_verify_running.png"));
    // Lets pending layout and paint events run, so the second picture shows the window in its
    // final state.
    QCoreApplication::processEvents();
    QVERIFY(window->grab().toImage().save("/tmp/dbutil_verify.png"));
}

// Optimizing has two passes: first a check that every table exists, then the work itself. A single
// missing table stops the second pass for the others too.
void TestDbUtil::optimizeChecksTablesFirst()
{
    m_fx.createDatabase();
    auto window = openWindow({});
    trigger(*window, "ActionOptimize");
    QStringList lines = window->outputLines();
    QCOMPARE(lines.mid(0, 4), frame("Database Optimize") << " Checking databases");
    QCOMPARE(lines.at(4), " zul_associations table exists");
    QCOMPARE(lines.filter(QRegularExpression("^ Optimizing zul_")).size(), 14);
    QCOMPARE(lines.filter(" Table optimized").size(), 14);
    QCOMPARE(lines.constLast(), " Optimize complete");

    {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        db.deleteTable("zul_sports");
    }
    trigger(*window, "ActionOptimize");
    lines = window->outputLines();
    // The tail of the output is the check of the last table, two empty lines, the count of missing
    // tables and the closing line, which is printed although nothing was optimized.
    QCOMPARE(lines.mid(lines.size() - 5), (QStringList{" zul_sports table does not exist", "", "",
                                                      " Unable to perform operation, 1 database tables missing.",
                                                      " Optimize complete"}));
    QVERIFY(lines.filter("Optimizing").isEmpty());
}

// A No to the question has to leave everything as it was: the single table, its row, and no schema
// file, which shows that the question comes before the export.
void TestDbUtil::createDatabaseAnsweredNo()
{
    createTables({"zul_divisions"});
    addDivisions({"U12"});
    auto window = openWindow();
    // The scripted reply to the next question, which has to be in place before the action asks it.
    m_fx.answers = {false};
    trigger(*window, "ActionCreateDatabase");
    QCOMPARE(window->outputLines(), QStringList{" Cancelled by user"});
    QCOMPARE(m_fx.messages, QStringList{"Are you sure you want to create the database? This will delete any "
                                        "previous database you have on this system."});
    QCOMPARE(tables(), QStringList{"zul_divisions"});
    QCOMPARE(divisions(), QStringList{"U12"});
    QVERIFY(!QFileInfo::exists(m_fx.schemaFile()));
}

// Starts from a database with leftovers of three kinds: rows, a table outside the data model and a
// schema file of version 1. After the action none of them may remain.
void TestDbUtil::createDatabaseReplacesExisting()
{
    m_fx.createDatabase();
    addDivisions({"U12", "Varsity"});
    {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        db.createTable(dbengine::TableDef{"zul_notes", {{"Key", dbengine::FieldType::AutoInc, 0, true}},
                                          {{QString(), {"Key"}, true, true, false, false}}});
    }
    // Written with version 1 so that the check for version 2 further down proves the file was
    // written anew.
    QVERIFY(ExportSchema("ZUL", m_fx.dataFolder(), "1", m_fx.schemaFile()));
    QCOMPARE(GetSchemaVersion(m_fx.schemaFile()), 1);

    auto window = openWindow();
    m_fx.answers = {true};
    m_fx.messages.clear();
    trigger(*window, "ActionCreateDatabase");

    QStringList expected = frame("Create Database");
    // The expected start and finish texts in order of creation. They are not uniform: two finish
    // lines name their table, and the thirteenth table has no start line, which the empty string
    // stands for.
    const QList<QPair<QString, QString>> lines{
        {"Creating Association table", "Finished creating table"},
        {"Creating Categories table", "Finished creating table"},
        {"Creating Divisions table", "Finished creating table"},
        {"Creating Expenses table", "Finished creating table"},
        {"Creating games table", "Finished creating Games table"},
        {"Creating Locations table", "Finished creating Locations table"},
        {"Creating Organizations table", "Finished creating table"},
        {"Creating Positions table", "Finished creating table"},
        {"Creating Sanctions table", "Finished creating table"},
        {"Creating Sanction List table", "Finished creating table"},
        {"Creating Sets table", "Finished creating table"},
        {"Creating Sport-Association Link table", "Finished creating table"},
        {"", "Finished creating table"},
        {"Creating Sports table", "Finished creating table"},
    };
    // A pair normally gives a start line, a finish line and an empty line. With an empty start
    // text the first of these is left out, so 14 tables give 13 start lines.
    for (const auto &[creating, finished] : lines) {
        if (!creating.isEmpty())
            expected << " " + creating;
        expected << " " + finished << "";
    }
    expected << " Database creation completed";
    QCOMPARE(window->outputLines(), expected);
    QCOMPARE(m_fx.messages.size(), 1);  // the question only

    QStringList defined = TableDefinitionNames();
    defined.sort();
    // Equality with the defined names shows both that no table is missing and that zul_notes is
    // gone.
    QCOMPARE(tables(), defined);
    QCOMPARE(divisions(), QStringList());
    dbengine::Database db(m_fx.dataFolder(), "ZUL");
    db.open();
    // The names alone would not show a wrong field or index, so each table's definition is read
    // back from the files and compared as a whole.
    for (const dbengine::TableDef &table : TableDefinitions())
        QCOMPARE(db.tableDef(table.name), table);
    db.close();

    QCOMPARE(GetSchemaVersion(m_fx.schemaFile()), 2);
    QString name;
    QStringList schemaTables;
    PopulateTableList(m_fx.schemaFile(), name, schemaTables);
    QCOMPARE(name, "ZUL");
    QCOMPARE(schemaTables, defined);
    QCOMPARE(TableList(), defined);
    QVERIFY(window->findChild<QWidget *>("pnlProgress")->isHidden());
}

// The same window exports twice: without tables it fails with a message, and once the tables exist
// it succeeds. The state of the folder is therefore looked at on each run, not just when the
// window opens.
void TestDbUtil::exportSchema()
{
    auto window = openWindow();
    trigger(*window, "ActionExportSchema");
    QCOMPARE(window->outputLines(), frame("Schema Export") << " Schema export failed");
    QCOMPARE(m_fx.messages,
             QStringList{"Unable to export schema, specified database folder does not contain any tables."});

    m_fx.createDatabase();
    trigger(*window, "ActionExportSchema");
    QCOMPARE(window->outputLines(), frame("Schema Export") << " Schema Exported");
    QCOMPARE(GetSchemaVersion(m_fx.schemaFile()), 2);
}

void TestDbUtil::deleteDatabase_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("result");
    QTest::newRow("yes") << true << "Successfully deleted database";
    QTest::newRow("no") << false << "Unable to delete database";
}

// Both answers end with " Deletion complete". The line before it and the number of tables left, 0
// or 14, tell them apart.
void TestDbUtil::deleteDatabase()
{
    QFETCH(bool, answer);
    QFETCH(QString, result);
    m_fx.createDatabase();
    auto window = openWindow();
    m_fx.answers = {answer};
    trigger(*window, "mnuDeleteDatabase");
    QCOMPARE(window->outputLines(), frame("Deleting Database") << " " + result << " Deletion complete");
    QCOMPARE(m_fx.messages, QStringList{"Are you sure you want to delete the ZUL database?"});
    QCOMPARE(tables().size(), answer ? 0 : 14);
    QVERIFY(window->findChild<QWidget *>("pnlProgress")->isHidden());
}

void TestDbUtil::backupDialog()
{
    m_fx.createDatabase();
    addDivisions({"U12"});
    auto window = openWindow({});
    const QString folder = m_fx.dataFolder() + "save/";
    QVERIFY(QDir().mkpath(folder));

    // Registered before the trigger, because the dialog is modal and trigger() returns only after
    // it has closed.
    whenShown<TfrmBackup>([&](TfrmBackup *dialog) {
        QCOMPARE(dialog->windowTitle(), "Database Backup");
        auto *name = dialog->findChild<QLineEdit *>("edtFileName");
        auto *backup = dialog->findChild<QPushButton *>("btnBackup");
        QCOMPARE(name->text(), QDir::toNativeSeparators(m_fx.dataFolder() + "ZUL_Backup_20261214.bkp"));
        QCOMPARE(dialog->compressionLevel(), 6);
        QVERIFY(backup->isEnabled());
        // The Backup button follows the name field: empty disables it, and typing enables it
        // again.
        name->clear();
        QVERIFY(!backup->isEnabled());
        QTest::keyClicks(name, folder + "db.zip");
        QVERIFY(backup->isEnabled());
        dialog->findChild<QSpinBox *>("spnCompression")->setValue(9);
        QTest::keyClicks(dialog->findChild<QLineEdit *>("edtDescription"), "Before the season");
        backup->click();
    });
    trigger(*window, "ActionBackup");

    QVERIFY(QFileInfo::exists(folder + "db.bkp"));
    QVERIFY(!QFileInfo::exists(folder + "db.zip"));
    // The file is written with the forced extension, db.bkp, while the message repeats the name as
    // it was typed, db.zip.
    QCOMPARE(m_fx.messages, QStringList{"Successfully performed database backup to " + folder + "db.zip"});
    QCOMPARE(window->outputLines().mid(window->outputLines().size() - 2),
             (QStringList{" Starting Backup", " Backup completed"}));
    // Reads the backup's own information back, to show that the description and level entered in
    // the dialog reached the file.
    const dbengine::BackupInfo info = dbengine::ReadBackupInfo(folder + "db.bkp");
    QCOMPARE(info.description, "Before the season");
    QCOMPARE(info.compressionLevel, 9);
    QCOMPARE(info.tableNames(), TableList());

    // Shown again: a new default name, the description and level of the last time.
    whenShown<TfrmBackup>([&](TfrmBackup *dialog) {
        QCOMPARE(dialog->fileName(), QDir::toNativeSeparators(m_fx.dataFolder() + "ZUL_Backup_20261214.bkp"));
        QCOMPARE(dialog->compressionLevel(), 9);
        QCOMPARE(dialog->description(), "Before the season");
        dialog->reject();
    });
    trigger(*window, "ActionBackup");
    // A cancelled backup leaves the output empty, without even the lines of the previous run, and
    // writes no file.
    QCOMPARE(window->outputLines(), QStringList());
    QVERIFY(!QFileInfo::exists(m_fx.dataFolder() + "ZUL_Backup_20261214.bkp"));
}

void TestDbUtil::backupBrowse()
{
    const QString folder = m_fx.dataFolder() + "save/";
    QVERIFY(QDir().mkpath(folder));
    TfrmBackup dialog;
    // Two modal dialogs are nested here. The handler for the chooser has to be registered first,
    // because the click on Browse in the second handler does not return until the chooser has
    // closed.
    whenShown<QFileDialog>([&](QFileDialog *chooser) {
        QCOMPARE(QDir(chooser->directory()), QDir(m_fx.dataFolder()));
        QCOMPARE(chooser->defaultSuffix(), "bkp");
        // Typed as a user would: selectFile() leaves the name field alone
        // once that field has the focus, which depends on when the chooser
        // became active.
        auto *name = chooser->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(name);
        name->setText(folder + "db.zip");
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(chooser, "accept");
    });
    whenShown<TfrmBackup>([&](TfrmBackup *shown) {
        shown->findChild<QToolButton *>("btnBrowse")->click();
        // The name chosen was db.zip: the extension is already forced when the chooser hands it to
        // the name field.
        QCOMPARE(shown->fileName(), QDir::toNativeSeparators(folder + "db.bkp"));
        shown->reject();
    });
    QVERIFY(!dialog.execute());
}

void TestDbUtil::backupFailure()
{
    m_fx.createDatabase();
    auto window = openWindow({});
    whenShown<TfrmBackup>([&](TfrmBackup *dialog) {
        // A folder that does not exist makes the engine fail after the dialog has accepted the
        // name.
        dialog->findChild<QLineEdit *>("edtFileName")->setText(m_fx.dataFolder() + "no/such/folder/db.bkp");
        dialog->accept();
    });
    trigger(*window, "ActionBackup");
    QCOMPARE(m_fx.messages.size(), 1);
    // Only the fixed start of the message is compared. The text after the empty line is the detail
    // of the error and may vary.
    QVERIFY2(m_fx.messages.first().startsWith("Unable to complete database backup\n\n"),
             qPrintable(m_fx.messages.first()));
    QCOMPARE(window->outputLines().mid(window->outputLines().size() - 2),
             (QStringList{" Starting Backup", " Unable to complete database backup"}));
    QVERIFY(window->findChild<QWidget *>("pnlProgress")->isHidden());
}

void TestDbUtil::restoreMissingFile()
{
    m_fx.createDatabase();
    addDivisions({"U12"});
    auto window = openWindow({});
    const QString gone = m_fx.dataFolder() + "gone.bkp";

    whenShown<RestoreDialog>([&](RestoreDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>();
        QCOMPARE(name->text(), QString());
        name->setText(gone);
        dialog->accept();
    });
    trigger(*window, "ActionRestore");
    // A missing file is reported as a line in the output and not as a message, so the list of
    // messages stays empty.
    QCOMPARE(window->outputLines(),
             frame("Database Restore") << " Specified backup file (" + gone + ") does not exist");
    QCOMPARE(m_fx.messages, QStringList());
    QCOMPARE(divisions(), QStringList{"U12"});

    // The name entered last is offered again.
    whenShown<RestoreDialog>([&](RestoreDialog *dialog) {
        QCOMPARE(dialog->fileName(), gone);
        dialog->reject();
    });
    trigger(*window, "ActionRestore");
    // Cancelling leaves the banner standing, unlike a cancelled backup, which leaves no output.
    QCOMPARE(window->outputLines(), frame("Database Restore"));
}

// The file exists but is no backup, so the failure comes from reading it. It is reported as a
// message, the output is cleared and the rows have to survive.
void TestDbUtil::restoreFailure()
{
    m_fx.createDatabase();
    addDivisions({"U12"});
    auto window = openWindow({});
    const QString junk = m_fx.dataFolder() + "junk.bkp";
    QFile file(junk);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a backup");
    // Closed before the restore, so the content is on disk when the utility opens the file.
    file.close();

    whenShown<RestoreDialog>([&](RestoreDialog *dialog) {
        dialog->findChild<QLineEdit *>()->setText(junk);
        dialog->accept();
    });
    trigger(*window, "ActionRestore");
    QCOMPARE(m_fx.messages.size(), 1);
    QVERIFY2(m_fx.messages.first().startsWith("Restore Failed\n\n"), qPrintable(m_fx.messages.first()));
    QCOMPARE(window->outputLines(), QStringList());
    QCOMPARE(divisions(), QStringList{"U12"});
}

void TestDbUtil::backupThenRestore_data()
{
    QTest::addColumn<QString>("entered");
    // QtTest builds the rows before init() runs, so the data folder is not known yet. An empty
    // text stands for the whole path, which the test fills in itself.
    QTest::newRow("whole path") << QString();
    // A name alone is one of the data folder, wherever the program runs.
    QTest::newRow("name alone") << "snapshot.bkp";
}

void TestDbUtil::backupThenRestore()
{
    QFETCH(QString, entered);
    m_fx.createDatabase();
    addDivisions({"U12", "U14", "Varsity"});
    auto window = openWindow({});
    const QString file = m_fx.dataFolder() + "snapshot.bkp";
    if (entered.isEmpty())
        entered = file;

    whenShown<TfrmBackup>([&](TfrmBackup *dialog) {
        dialog->findChild<QLineEdit *>("edtFileName")->setText(entered);
        dialog->accept();
    });
    m_fx.messages.clear();
    trigger(*window, "ActionBackup");
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(m_fx.messages, QStringList{"Successfully performed database backup to " + file});

    {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        dbengine::Query change(db);
        // Changes the data in both directions after the backup: U12 and Varsity are deleted here
        // and Masters is added below. A restore that only added rows would leave Masters, and one
        // that did nothing would leave two rows.
        change.setSql("DELETE FROM zul_divisions WHERE Division <> :kept");
        change.bindValue("kept", "U14");
        change.execute();
    }
    addDivisions({"Masters"});
    QCOMPARE(divisions(), (QStringList{"Masters", "U14"}));

    m_fx.messages.clear();
    whenShown<RestoreDialog>([&](RestoreDialog *dialog) {
        dialog->findChild<QLineEdit *>()->setText(entered);
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == "&Restore")
                button->click();
        }
    });
    trigger(*window, "ActionRestore");
    QCOMPARE(window->outputLines(), frame("Database Restore") << " Starting Restore" << " Restore completed");
    // The message gives the full path even when only the name was entered, which shows how the
    // name was resolved.
    QCOMPARE(m_fx.messages, QStringList{"Successfully restored " + file + " to " + m_fx.dataFolder()});
    QCOMPARE(divisions(), (QStringList{"U12", "U14", "Varsity"}));
}

// The links of imported games are no table of the data model, but they live
// in the same file: the utility lists them, verifies them, backs them up and
// restores them, and still restores a backup made before they existed.
void TestDbUtil::importLinksTravelWithTheDatabase()
{
    m_fx.createDatabase();
    addDivisions({"U12"});
    const QString before = m_fx.dataFolder() + "before.bkp";
    const QString after = m_fx.dataFolder() + "after.bkp";
    {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        // This backup holds the tables of the data model alone, since the links table is created
        // only on the next line.
        dbengine::BackupTables(db, before, TableDefinitionNames(), "Before the first import", 6);
        CreateDefinedTable(db, ImportLinksDefinition());
        dbengine::Query insert(db);
        insert.setSql("INSERT INTO zul_import_links (Source, UID, GameKey, FieldsHash) VALUES ('League', 'a1', 7, '')");
        insert.execute();
    }
    // Opened after the links table exists, so its list has 14 tables of the model and one more, 15
    // in all.
    auto window = openWindow({});
    // The checks inside these helpers return from the lambda only. A failure is recorded, but the
    // steps after the call still run.
    const auto backup = [&](const QString &file) {
        whenShown<TfrmBackup>([&](TfrmBackup *dialog) {
            dialog->findChild<QLineEdit *>("edtFileName")->setText(file);
            dialog->accept();
        });
        trigger(*window, "ActionBackup");
        QVERIFY(QFileInfo::exists(file));
    };
    const auto restore = [&](const QString &file) {
        whenShown<RestoreDialog>([&](RestoreDialog *dialog) {
            dialog->findChild<QLineEdit *>()->setText(file);
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == "&Restore")
                    button->click();
            }
        });
        trigger(*window, "ActionRestore");
        QCOMPARE(window->outputLines().constLast(), " Restore completed");
    };
    const auto linkRows = [&] {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        dbengine::Query select(db);
        select.setSql("SELECT UID FROM zul_import_links");
        select.open();
        return select.recordCount();
    };
    QCOMPARE(TableList().size(), 15);
    QVERIFY(TableList().contains("zul_import_links"));

    trigger(*window, "ActionVerify");
    QCOMPARE(window->outputLines().filter("successfully verified").size(), 15);
    trigger(*window, "ActionOptimize");
    const QStringList optimized = window->outputLines();
    const qsizetype links = optimized.indexOf(" Optimizing zul_import_links");
    // indexOf() gives -1 when the line is missing. Without this check the next comparison would
    // look at the first line of the output.
    QVERIFY(links > 0);
    QCOMPARE(optimized.value(links + 1), " Table optimized");

    backup(after);
    QVERIFY(dbengine::ReadBackupInfo(after).tableNames().contains("zul_import_links"));
    {
        dbengine::Database db(m_fx.dataFolder(), "ZUL");
        db.open();
        dbengine::Query clear(db);
        // Emptied after the backup, so the one row counted after the restore can only come from
        // the file.
        clear.setSql("DELETE FROM zul_import_links");
        clear.execute();
    }
    restore(after);
    QCOMPARE(linkRows(), 1);

    addDivisions({"U14"});
    // The older backup knows nothing of the links table. The restore has to take U14 away again
    // and still end normally, without dropping or emptying the table it does not contain.
    restore(before);
    QCOMPARE(divisions(), QStringList{"U12"});
    QCOMPARE(linkRows(), 1); // left as it was: a link to a game gone counts as none
}

void TestDbUtil::noTablesYet()
{
    auto window = openWindow({});
    // With no table in the folder the list falls back to the defined names, so the check has
    // something to miss.
    QCOMPARE(TableList(), TableDefinitionNames());
    // This handler should not run. If the dialog does show, it is closed before the failure is
    // recorded, because a dialog left open would block the trigger.
    whenShown<TfrmBackup>([](TfrmBackup *dialog) {
        dialog->reject();
        QFAIL("a backup without tables is not offered");
    });
    trigger(*window, "ActionBackup");
    const QStringList lines = window->outputLines();
    QCOMPARE(lines.filter(QRegularExpression("^ zul_\\w+ table does not exist$")).size(), 14);
    QCOMPARE(lines.constLast(), " Unable to perform operation, 14 database tables missing.");
}

// Deletes the database and restores it in the same window, without opening it again. The restore
// has to create all 14 tables, not just refill existing ones.
void TestDbUtil::restoreIntoDeletedDatabase()
{
    m_fx.createDatabase();
    addDivisions({"U12", "Varsity"});
    auto window = openWindow();
    const QString file = m_fx.dataFolder() + "everything.bkp";
    whenShown<TfrmBackup>([&](TfrmBackup *dialog) {
        dialog->findChild<QLineEdit *>("edtFileName")->setText(file);
        dialog->accept();
    });
    trigger(*window, "ActionBackup");

    m_fx.answers = {true};
    trigger(*window, "mnuDeleteDatabase");
    QCOMPARE(tables(), QStringList());

    whenShown<RestoreDialog>([&](RestoreDialog *dialog) {
        dialog->findChild<QLineEdit *>()->setText(file);
        dialog->accept();
    });
    trigger(*window, "ActionRestore");
    QCOMPARE(window->outputLines().constLast(), " Restore completed");
    QCOMPARE(tables().size(), 14);
    QCOMPARE(divisions(), (QStringList{"U12", "Varsity"}));
}

// The tests show real widgets, so this main function creates a QApplication. The test class is
// declared in this source file, which is why its moc output is included after it.
QTEST_MAIN(TestDbUtil)
#include "tst_dbutil.moc"
