/*
 * Runs the database utility's main window, whose menu and side-bar commands work on the database
 * in the application data folder and report to the output panel. The constructor builds the
 * widgets and installs the status handler; the first showing queues FormShow, which checks for
 * other running programs, opens the log and fills the shared TableList(). Commands that work on
 * the database hold an Operation object, which disables the actions and blocks closing until it
 * goes out of scope. A successful restore and the create and delete commands refresh the list
 * through readTableList(), because checks, progress counts and backups are driven by it.
 */
#include "dbutil/db_util_main.h"

#include "database/db_utils.h"
#include "database/schema_export.h"
#include "database/table_definitions.h"
#include "dbui/message_prompts.h"
#include "dbui/restore_dialog.h"
#include "dbutil/backup_dialog.h"
#include "dbutil/group_bar.h"
#include "dbutil/output_panel.h"
#include "dbutil/schema_export_window.h"
#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "foundation/path_ops.h"
#include "foundation/single_instance.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/maintenance.h"

#include <QAction>
#include <QHash>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace zul {

namespace {

const QString kDatabaseName = QStringLiteral("ZUL");
const QString kSchemaVersion = QStringLiteral("2");
const QString kProductName = QStringLiteral("Whistlebook");
constexpr int kSmallScreenWidth = 640;
// Step count for backup and restore, whose callbacks report a percentage: a reported 40 puts the
// bar at 40 of 100.
constexpr int kPercentDone = 100;

// What Create Database says about each table of the data model.
struct CreationLines
{
    QString creating;  // empty: the table is created without a line
    QString finished;
};

CreationLines creationLinesOf(const QString &table)
{
    // Built on the first call and kept; later calls only look up the name.
    static const QHash<QString, CreationLines> lines = [] {
        const QString finished = QStringLiteral("Finished creating table");
        return QHash<QString, CreationLines>{
            {QStringLiteral("zul_associations"), {QStringLiteral("Creating Association table"), finished}},
            {QStringLiteral("zul_categories"), {QStringLiteral("Creating Categories table"), finished}},
            {QStringLiteral("zul_divisions"), {QStringLiteral("Creating Divisions table"), finished}},
            {QStringLiteral("zul_expenses"), {QStringLiteral("Creating Expenses table"), finished}},
            {QStringLiteral("zul_games"),
             {QStringLiteral("Creating games table"), QStringLiteral("Finished creating Games table")}},
            {QStringLiteral("zul_locations"),
             {QStringLiteral("Creating Locations table"), QStringLiteral("Finished creating Locations table")}},
            {QStringLiteral("zul_orgs"), {QStringLiteral("Creating Organizations table"), finished}},
            {QStringLiteral("zul_positions"), {QStringLiteral("Creating Positions table"), finished}},
            {QStringLiteral("zul_sanctions"), {QStringLiteral("Creating Sanctions table"), finished}},
            {QStringLiteral("zul_sanctionlist"), {QStringLiteral("Creating Sanction List table"), finished}},
            {QStringLiteral("zul_game_sets"), {QStringLiteral("Creating Sets table"), finished}},
            {QStringLiteral("zul_lnk_sa"), {QStringLiteral("Creating Sport-Association Link table"), finished}},
            {QStringLiteral("zul_lnk_so"), {QString(), finished}},
            {QStringLiteral("zul_sports"), {QStringLiteral("Creating Sports table"), finished}},
        };
    }();
    // value() yields two empty strings for a table that has no entry, so createTables still
    // creates such a table but prints no text that names it.
    return lines.value(table);
}

QString executableFileName()
{
    return FileNameOf(QCoreApplication::applicationFilePath());
}

// The parent owns the action. The object name makes it reachable through findChild, independent of
// the translated caption.
QAction *newAction(QObject *parent, const QString &name, const QString &text, const QString &iconText = {})
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    // Without an explicit icon text Qt derives one from the caption with its '&' removed.
    // ActionImport shows why both exist: "&Import Data" in menus, "Import Table" where the icon
    // text is used.
    if (!iconText.isEmpty())
        action->setIconText(iconText);
    return action;
}

} // namespace

bool IsAdminSwitch(const QString &argument)
{
    // Six characters are the prefix plus the five letters of "Admin", so "-admin" and "/ADMIN"
    // match while "Admin" and "--admin" do not. The size test must come first, because front()
    // requires a non-empty string.
    return argument.size() == 6 && (argument.front() == u'-' || argument.front() == u'/')
           && argument.mid(1).compare(QStringLiteral("Admin"), Qt::CaseInsensitive) == 0;
}

bool HasAdminSwitch(const QStringList &arguments)
{
    // An empty argument list gives false.
    return std::any_of(arguments.cbegin(), arguments.cend(), IsAdminSwitch);
}

// One operation of the window from its beginning to its end: the output
// area framed with its name and the progress bar shown, every command
// disabled and the window kept from closing until it ends.
class TfrmDBUtil::Operation
{
public:
    // Raises m_running before anything else, so a close request is refused from the first moment
    // of the operation.
    Operation(TfrmDBUtil &window, const QString &name)
        : m_window(window)
        , m_running(window.m_running, true)
    {
        // The states are recorded before anything is disabled. Simply enabling everything at the
        // end would switch on the administrator commands in a window started without the switch.
        for (QAction *action : m_window.actions())
            m_enabled << qMakePair(action, action->isEnabled());
        for (const auto &[action, enabled] : std::as_const(m_enabled))
            action->setEnabled(false);
        m_window.m_output->beginOperation(name);
    }

    // Runs on every way out of a handler, including early returns and exceptions, so handlers need
    // no cleanup of their own for the progress bar or the actions.
    ~Operation()
    {
        m_window.m_output->endOperation();
        for (const auto &[action, enabled] : std::as_const(m_enabled))
            action->setEnabled(enabled);
    }

    // A copy would end the operation a second time when it is destroyed.
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

private:
    TfrmDBUtil &m_window;
    // Puts back the earlier value on destruction. Members are destroyed after the destructor's
    // body, so closing is allowed again only after the progress bar is hidden and the actions are
    // restored.
    const QScopedValueRollback<bool> m_running;
    QList<QPair<QAction *, bool>> m_enabled;
};

// The order of the steps matters: m_admin is set before createActions() reads it, the actions
// exist before the menus and the group bar use them, and m_output exists before the layout and the
// status handler refer to it.
TfrmDBUtil::TfrmDBUtil(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent)
    , m_prompts(MessageServiceOperationPrompts())
    , m_admin(HasAdminSwitch(arguments))
    , m_output(new OutputPanel(this))
{
    setObjectName(QStringLiteral("frmDBUtil"));
    setWindowTitle(kProductName + QStringLiteral(" Database Utilities"));
    setMinimumSize(500, 300);

    createActions();
    createMenus();

    auto *central = new QWidget(this);
    // Constructing the layout with the widget installs it there, which createGroupBar() relies on
    // when it calls parent->layout().
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    createGroupBar(central);
    // Added after the group bar, so it stands beside it; the stretch of 1 gives the output area
    // the width that the fixed bar leaves over.
    layout->addWidget(m_output, 1);
    setCentralWidget(central);

    auto *version = new QLabel(QStringLiteral("V") + ProgramVersion(), statusBar());
    version->setObjectName(QStringLiteral("lblVersion"));
    statusBar()->addWidget(version);

    placeWindow();
    // Status texts from other code now appear as output lines. The handler captures this, so it
    // must not outlive the window; the destructor removes it.
    SetStatusHandler([this](const QString &text) { m_output->output(text); });
}

TfrmDBUtil::~TfrmDBUtil()
{
    // Replaces the handler that holds a pointer to this window with an empty one before the
    // members go away.
    SetStatusHandler({});
}

QStringList TfrmDBUtil::outputLines() const
{
    return m_output->lines();
}

void TfrmDBUtil::createActions()
{
    QStyle *style = this->style();
    ActionVerify = newAction(this, QStringLiteral("ActionVerify"), tr("&Verify Database"), tr("Verify Database"));
    ActionVerify->setIcon(style->standardIcon(QStyle::SP_DialogApplyButton));
    ActionOptimize = newAction(this, QStringLiteral("ActionOptimize"), tr("Optimize Tables"));
    ActionOptimize->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
    ActionBackup = newAction(this, QStringLiteral("ActionBackup"), tr("&Backup Database"), tr("Backup Database"));
    ActionBackup->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    ActionRestore = newAction(this, QStringLiteral("ActionRestore"), tr("&Restore Database"), tr("Restore Database"));
    ActionRestore->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    ActionImport = newAction(this, QStringLiteral("ActionImport"), tr("&Import Data"), tr("Import Table"));
    ActionImport->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
    ActionExport = newAction(this, QStringLiteral("ActionExport"), tr("&Export Database"), tr("Export Table"));
    ActionExport->setIcon(style->standardIcon(QStyle::SP_ArrowUp));
    actionExit = newAction(this, QStringLiteral("actionExit"), tr("E&xit"));
    actionExit->setShortcut(QKeySequence::Quit);
    ActionAbout = newAction(this, QStringLiteral("ActionAbout"), tr("&About"));
    ActionAbout->setShortcut(Qt::Key_F1);
    ActionCreateDatabase = newAction(this, QStringLiteral("ActionCreateDatabase"), tr("Create Database"));
    ActionExportSchema = newAction(this, QStringLiteral("ActionExportSchema"), tr("Export Schema"));
    mnuDeleteDatabase = newAction(this, QStringLiteral("mnuDeleteDatabase"), tr("&Delete Database"));

    // The common signature void() lets one loop connect these commands. The exit action stays
    // outside the table because QWidget::close returns bool.
    const QList<QPair<QAction *, void (TfrmDBUtil::*)()>> handlers{
        {ActionVerify, &TfrmDBUtil::ActionVerifyExecute},
        {ActionOptimize, &TfrmDBUtil::ActionOptimizeExecute},
        {ActionBackup, &TfrmDBUtil::ActionBackupExecute},
        {ActionRestore, &TfrmDBUtil::ActionRestoreExecute},
        {ActionImport, &TfrmDBUtil::ActionImportExecute},
        {ActionExport, &TfrmDBUtil::ActionExportExecute},
        {ActionAbout, &TfrmDBUtil::ActionAboutExecute},
        {ActionCreateDatabase, &TfrmDBUtil::ActionCreateDatabaseExecute},
        {ActionExportSchema, &TfrmDBUtil::ActionExportSchemaExecute},
        {mnuDeleteDatabase, &TfrmDBUtil::mnuDeleteDatabaseClick},
    };
    for (const auto &[action, handler] : handlers) {
        connect(action, &QAction::triggered, this, handler);
        // Adding the action to the window itself puts it in actions(), the list Operation walks.
        // An action that is only in a menu would stay usable during an operation.
        addAction(action);
    }
    connect(actionExit, &QAction::triggered, this, &QWidget::close);
    // Also registered with the window, so Exit and its shortcut are disabled while an operation
    // runs.
    addAction(actionExit);
    // These three are both disabled here and kept out of sight by createMenus() when the switch is
    // absent. Operation restores the disabled state, so they remain off for the window's whole
    // life.
    for (QAction *action : {ActionCreateDatabase, ActionExportSchema, mnuDeleteDatabase})
        action->setEnabled(m_admin);
}

void TfrmDBUtil::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(ActionVerify);
    file->addSeparator();
    file->addAction(ActionBackup);
    file->addAction(ActionRestore);
    file->addSeparator();
    file->addAction(ActionImport);
    file->addAction(ActionExport);
    file->addSeparator();
    file->addAction(actionExit);

    mnuAdmin = menuBar()->addMenu(tr("&Admin"));
    mnuAdmin->setObjectName(QStringLiteral("mnuAdmin"));
    mnuAdmin->addAction(ActionCreateDatabase);
    mnuAdmin->addAction(ActionExportSchema);
    mnuAdmin->addSeparator();
    mnuAdmin->addAction(mnuDeleteDatabase);
    // A menu in the menu bar is hidden through its menuAction(), not through the QMenu, which is a
    // popup.
    mnuAdmin->menuAction()->setVisible(m_admin);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(ActionAbout);
}

void TfrmDBUtil::createGroupBar(QWidget *parent)
{
    auto *bar = new GroupBar(tr("Options"), parent);
    bar->addEntry(ActionVerify);
    bar->addEntry(ActionOptimize);
    bar->addSeparator();
    bar->addEntry(ActionBackup);
    bar->addEntry(ActionRestore);
    // Importing and exporting single tables is not offered yet.
    bar->addSeparator()->hide();
    // The entry is built and then hidden, so offering the command here only takes dropping the
    // hide() call. The File menu shows both actions regardless.
    bar->addEntry(ActionImport)->hide();
    bar->addEntry(ActionExport)->hide();
    // Measured after the entries are in place. A hint of 150 gives a width of 170, a hint of 210
    // stays 210.
    bar->setFixedWidth(qMax(bar->sizeHint().width(), 170));
    parent->layout()->addWidget(bar);
}

void TfrmDBUtil::placeWindow()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the window keeps its default size and position.
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A screen up to and including 640 pixels wide gets a maximized window, since three quarters
    // of it would leave less than the minimum width of 500.
    if (area.width() <= kSmallScreenWidth) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    // On a 1920 x 1080 screen starting at 0,0 this gives 1440 x 810.
    resize(area.width() * 3 / 4, area.height() * 3 / 4);
    // Must follow resize(), because rect() is the new size. In the same example the centres are
    // 959,539 and 719,404, which places the window at 240,135.
    move(area.center() - rect().center());
}

void TfrmDBUtil::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Queued, so the checks and their message boxes run from the event loop after this event has
    // been handled, not inside it. Two showings before the loop runs can queue two calls; FormShow
    // drops the second.
    if (!m_activated)
        QMetaObject::invokeMethod(this, &TfrmDBUtil::FormShow, Qt::QueuedConnection);
}

void TfrmDBUtil::closeEvent(QCloseEvent *event)
{
    // An operation runs to its end; the window closes after it.
    if (m_running) {
        event->ignore();
        return;
    }
    // Reached only when the close is accepted, so a refused close leaves the log open for the
    // running operation.
    CloseLog();
    event->accept();
}

void TfrmDBUtil::FormShow()
{
    if (m_activated)
        return;
    // Set before the message boxes below, which run their own event loop; a further show event
    // meanwhile must not start the checks again.
    m_activated = true;

    // Both checks come before the log is opened and abandoned files are removed, so a copy that
    // has to give way does neither.
    if (!IsFirstInstance()) {
        Messages::error(QStringLiteral("Annother copy of %1 is already running, terminating program.")
                            .arg(executableFileName()));
        close();
        return;
    }
    if (IsMainProgramRunning()) {
        Messages::information(QStringLiteral("The %1 program is already running, You must close the program "
                                             "before you can run the database utility.")
                                  .arg(kProductName));
        close();
        return;
    }
    // Opened before the first WriteLog and before readTableList(), which logs what it finds.
    OpenLog();
    WriteLog(QStringLiteral("%1 - %2").arg(kProductName, PathForDisplay(executableFileName())));
    WriteLog(QStringLiteral("Program version: %1").arg(ProgramVersion()));
    WriteLog(QStringLiteral("Application data folder: %1").arg(AppDataFolder()));
    RemoveAbandonedFiles();
    readTableList();
}

void TfrmDBUtil::readTableList()
{
    QStringList tables;
    try {
        // On an exception the assignment does not happen and tables stays empty, so an unreadable
        // database takes the same fallback below as an empty one.
        tables = DatabaseTableNames(kDatabaseName, AppDataFolder());
    } catch (const dbengine::EngineError &error) {
        WriteLog(QStringLiteral("Unable to read the tables of the %1 database: %2")
                     .arg(kDatabaseName, error.message()));
    }
    if (tables.isEmpty()) {
        // Nothing there yet: the operations report the data model's tables as missing.
        WriteLog(QStringLiteral("The %1 database has no tables").arg(kDatabaseName));
        tables = TableDefinitionNames();
    }
    WriteLog(QStringLiteral("Tables: %1").arg(tables.join(QStringLiteral(", "))));
    // TableList() returns a reference to the shared list, so this replaces it for every user of
    // that function.
    TableList() = tables;
}

void TfrmDBUtil::reportFailure(const QString &text, const QString &reason)
{
    // The panel gets the short text only; the engine's reason is shown in the message box.
    m_output->output(text);
    Messages::error(text + QStringLiteral("\n\n") + reason);
}

// Goes through the whole list instead of stopping at the first gap, so the user sees every missing
// table. With two absent it reports 2 and returns false, and the callers then skip their work.
bool TfrmDBUtil::checkTables(const dbengine::Database &db)
{
    m_output->output(QStringLiteral("Checking databases"));
    int missing = 0;
    for (const QString &table : std::as_const(TableList())) {
        if (db.tableExists(table)) {
            m_output->output(QStringLiteral("%1 table exists").arg(table));
        } else {
            m_output->output(QStringLiteral("%1 table does not exist").arg(table));
            ++missing;
        }
    }
    m_output->blankLine();
    if (missing == 0)
        return true;
    m_output->blankLine();
    m_output->output(QStringLiteral("Unable to perform operation, %1 database tables missing.").arg(missing));
    return false;
}

void TfrmDBUtil::ActionVerifyExecute()
{
    Operation operation(*this, QStringLiteral("Verify Database"));
    try {
        dbengine::Database db(AppDataFolder(), kDatabaseName);
        db.open();
        // A copy of the list, so the step count and the loop work from the same names.
        const QStringList tables = TableList();
        m_output->setSteps(int(tables.size()));
        for (int done = 0; done < tables.size(); ++done) {
            const QString &table = tables.at(done);
            // A missing table is reported and counted as a step, and the loop goes on; unlike
            // optimize and backup, verifying does not require a complete set.
            if (db.tableExists(table)) {
                m_output->output(QStringLiteral("Verifying %1").arg(table));
                QStringList problems;
                const bool intact = dbengine::VerifyTable(db, table, &problems);
                // The single problems go to the log, while the output area gets one verdict per
                // table.
                for (const QString &problem : std::as_const(problems))
                    WriteLog(problem);
                m_output->output((intact ? QStringLiteral("%1 successfully verified")
                                         : QStringLiteral("%1 verification failed"))
                                     .arg(table));
            } else {
                m_output->output(QStringLiteral("Table %1 does not exist").arg(table));
            }
            m_output->blankLine();
            // Counts finished tables: with three tables the values are 1, 2 and 3, so the bar ends
            // full.
            m_output->setDone(done + 1);
        }
    } catch (const dbengine::EngineError &error) {
        reportFailure(QStringLiteral("Unable to verify the %1 database.").arg(kDatabaseName), error.message());
    }
    m_output->output(QStringLiteral("Verify complete"));
}

void TfrmDBUtil::ActionOptimizeExecute()
{
    Operation operation(*this, QStringLiteral("Database Optimize"));
    try {
        dbengine::Database db(AppDataFolder(), kDatabaseName);
        db.open();
        if (checkTables(db)) {
            const QStringList tables = TableList();
            m_output->setSteps(int(tables.size()));
            for (int done = 0; done < tables.size(); ++done) {
                const QString &table = tables.at(done);
                m_output->output(QStringLiteral("Optimizing %1").arg(table));
                // The inner try keeps a failure to its own table: the reason is logged and the
                // next table follows. The outer one catches what happens before the loop, such as
                // a failing open().
                try {
                    dbengine::OptimizeTable(db, table);
                    m_output->output(QStringLiteral("Table optimized"));
                } catch (const dbengine::EngineError &error) {
                    WriteLog(error.message());
                    m_output->output(QStringLiteral("Unable to optimize %1").arg(table));
                }
                m_output->blankLine();
                m_output->setDone(done + 1);
            }
        }
    } catch (const dbengine::EngineError &error) {
        reportFailure(QStringLiteral("Unable to optimize the %1 database.").arg(kDatabaseName), error.message());
    }
    m_output->output(QStringLiteral("Optimize complete"));
}

void TfrmDBUtil::ActionBackupExecute()
{
    Operation operation(*this, QStringLiteral("Database Backup"));
    try {
        dbengine::Database db(AppDataFolder(), kDatabaseName);
        db.open();
        // Checked before the dialog opens, so no file name is asked for when the backup could not
        // be complete. The return still ends the operation through its destructor.
        if (!checkTables(db))
            return;
        // Created at the first backup and reused afterwards; the window is its parent and deletes
        // it.
        if (!m_backupDialog)
            m_backupDialog = new TfrmBackup(this);
        if (!m_backupDialog->execute()) {
            m_output->clear();
            return;
        }
        // A bare name is placed in the data folder, while an absolute path stays as entered.
        const QString entered = InAppDataFolder(m_backupDialog->fileName());
        m_output->output(QStringLiteral("Starting Backup"));
        m_output->setSteps(kPercentDone);
        dbengine::BackupTables(db, ForceBackupExtension(entered), TableList(), m_backupDialog->description(),
                               m_backupDialog->compressionLevel(), [this](int percent) {
                                   m_output->setDone(percent);
                                   return true;
                               });
        m_output->output(QStringLiteral("Backup completed"));
        Messages::information(QStringLiteral("Successfully performed database backup to %1").arg(entered));
    } catch (const dbengine::EngineError &error) {
        reportFailure(QStringLiteral("Unable to complete database backup"), error.message());
    }
}

void TfrmDBUtil::ActionRestoreExecute()
{
    Operation operation(*this, QStringLiteral("Database Restore"));
    // No database is opened and no tables are checked first, so a restore is also possible when
    // the present database is missing or unreadable.
    const std::optional<QString> chosen = ChooseBackupFile(m_lastRestoreFile, this);
    if (!chosen)
        return;
    // Remembered before the file is checked, so the next choice starts from this name even if it
    // turns out not to exist.
    m_lastRestoreFile = *chosen;
    if (!QFileInfo(*chosen).isFile()) {
        m_output->output(QStringLiteral("Specified backup file (%1) does not exist").arg(*chosen));
        return;
    }
    m_output->output(QStringLiteral("Starting Restore"));
    m_output->setSteps(kPercentDone);
    // Stays empty unless the restore set aside a database file it could not read; the closing
    // message then tells where that file is.
    QString kept;
    try {
        kept = RestoreBackupFile(AppDataFolder(), kDatabaseName, *chosen, TableList(), [this](int percent) {
            m_output->setDone(percent);
            return true;
        });
    } catch (const dbengine::EngineError &error) {
        Messages::error(QStringLiteral("Restore Failed\n\n") + error.message());
        // Clears the "Starting Restore" text, so the failure is told by the message box alone.
        m_output->clear();
        return;
    }
    m_output->output(QStringLiteral("Restore completed"));
    QString done = QStringLiteral("Successfully restored %1 to %2").arg(*chosen, AppDataFolder());
    if (!kept.isEmpty())
        done += QStringLiteral("\n\nThe database file that could not be read was kept as %1.")
                    .arg(QDir::toNativeSeparators(kept));
    Messages::information(done);
    // The restored database may hold other tables than the one before it.
    readTableList();
}

void TfrmDBUtil::ActionImportExecute()
{
    Messages::information(QStringLiteral("I am sorry, but that feature has not been implemented yet."));
}

void TfrmDBUtil::ActionExportExecute()
{
    Messages::information(QStringLiteral("I am sorry, but that feature has not been implemented yet."));
}

void TfrmDBUtil::ActionAboutExecute()
{
    Messages::information(QStringLiteral("%1 Database Utilities\n\nVersion %2").arg(kProductName, ProgramVersion()));
}

void TfrmDBUtil::ActionCreateDatabaseExecute()
{
    // Asked before the Operation starts, since that clears the output area: after a No the earlier
    // report stays and gains one line.
    if (!Messages::confirmDefaultNo(QStringLiteral("Are you sure you want to create the database? This will delete "
                                                   "any previous database you have on this system."))) {
        m_output->output(QStringLiteral("Cancelled by user"));
        return;
    }
    Operation operation(*this, QStringLiteral("Create Database"));
    // The new tables are created only after the old database is gone. If deleting fails, the list
    // is read again to match what is left and nothing is created.
    if (!DeleteDatabase(kDatabaseName, AppDataFolder())) {
        readTableList();
        return;
    }
    try {
        // The folder must exist before the engine creates files in it; mkpath also makes missing
        // parent folders and succeeds when the folder is already there.
        QDir().mkpath(AppDataFolder());
        dbengine::Database db(AppDataFolder(), kDatabaseName);
        db.open();
        createTables(db);
    } catch (const dbengine::EngineError &error) {
        reportFailure(QStringLiteral("Unable to create the %1 database.").arg(kDatabaseName), error.message());
        // Creation may have stopped partway, so the list is taken from what the database now
        // holds.
        readTableList();
        return;
    }
    m_output->output(QStringLiteral("Database creation completed"));
    readTableList();
    // Runs within the same Operation, so commands stay disabled until the schema file has been
    // dealt with too.
    exportSchema();
}

// Follows the order of TableDefinitions(). An engine exception leaves the loop at once and is
// handled by ActionCreateDatabaseExecute.
void TfrmDBUtil::createTables(dbengine::Database &db)
{
    const QList<dbengine::TableDef> &tables = TableDefinitions();
    m_output->setSteps(int(tables.size()));
    for (int done = 0; done < tables.size(); ++done) {
        const dbengine::TableDef &table = tables.at(done);
        const CreationLines lines = creationLinesOf(table.name);
        // For zul_lnk_so this is empty, so that table only gets its closing line.
        if (!lines.creating.isEmpty())
            m_output->output(lines.creating);
        CreateDefinedTable(db, table);
        m_output->output(lines.finished);
        m_output->blankLine();
        m_output->setDone(done + 1);
    }
}

void TfrmDBUtil::ActionExportSchemaExecute()
{
    Operation operation(*this, QStringLiteral("Schema Export"));
    const bool exported = exportSchema();
    m_output->output(exported ? QStringLiteral("Schema Exported") : QStringLiteral("Schema export failed"));
}

bool TfrmDBUtil::exportSchema()
{
    // Lives just for this call, so the report window is gone when the function returns. Callers
    // hold an Operation of their own, as this function starts none.
    SchemaExportWindow window;
    return ExportSchema(kDatabaseName, AppDataFolder(), kSchemaVersion, SchemaFile(), &window);
}

void TfrmDBUtil::mnuDeleteDatabaseClick()
{
    Operation operation(*this, QStringLiteral("Deleting Database"));
    // The && means DeleteDatabase is called only after a Yes. The question comes inside the
    // Operation, so all commands are already disabled while it is open.
    const bool deleted =
        Messages::confirmDefaultNo(QStringLiteral("Are you sure you want to delete the %1 database?").arg(kDatabaseName))
        && DeleteDatabase(kDatabaseName, AppDataFolder());
    m_output->output(deleted ? QStringLiteral("Successfully deleted database")
                             : QStringLiteral("Unable to delete database"));
    m_output->output(QStringLiteral("Deletion complete"));
    // With the database gone, the list falls back to the names of the data model, and later checks
    // report those tables as missing.
    readTableList();
}

} // namespace zul
