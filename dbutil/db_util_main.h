#pragma once

#include "database/operation_prompts.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace dbengine { class Database; }

namespace zul {

class OutputPanel;
class TfrmBackup;

// True for "Admin" after '-' or '/', in any letter case.
bool IsAdminSwitch(const QString &argument);
// True when any argument is the administrator switch.
bool HasAdminSwitch(const QStringList &arguments);

// The database utility's window: verify, optimise, back up and restore the
// database "ZUL" in the data folder, and with the administrator switch
// create it from the table definitions, write the schema file from it and
// delete it. Each operation reports line by line in the output area and in
// the log, with a progress bar while it runs. Once the window shows it makes
// sure that no other copy and no main program runs, opens the log and reads
// the database's list of tables, which the operations work on.
class TfrmDBUtil : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmDBUtil(const QStringList &arguments, QWidget *parent = nullptr);
    ~TfrmDBUtil() override;

    // The lines of the output area.
    QStringList outputLines() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class Operation;

    void createActions();
    void createMenus();
    void createGroupBar(QWidget *parent);
    void placeWindow();

    void FormShow();
    void ActionVerifyExecute();
    void ActionOptimizeExecute();
    void ActionBackupExecute();
    void ActionRestoreExecute();
    void ActionImportExecute();
    void ActionExportExecute();
    void ActionAboutExecute();
    void ActionCreateDatabaseExecute();
    void ActionExportSchemaExecute();
    void mnuDeleteDatabaseClick();

    // Reports which tables of TableList() exist; false (with the count of
    // missing ones) when any is missing.
    bool checkTables(const dbengine::Database &db);
    void createTables(dbengine::Database &db);
    // Writes the schema file, showing it in the "Export Schema" window.
    bool exportSchema();
    // Fills TableList() from the database's own list of tables.
    void readTableList();
    // The failure in the output area and, with the engine's reason, in a message.
    void reportFailure(const QString &text, const QString &reason);

    // Every operation tells and asks through the message service.
    const ScopedOperationPrompts m_prompts;
    const bool m_admin;
    bool m_activated = false;
    bool m_running = false;
    QString m_lastRestoreFile;
    TfrmBackup *m_backupDialog = nullptr;
    OutputPanel *m_output;

    QAction *ActionVerify;
    QAction *ActionOptimize;
    QAction *ActionBackup;
    QAction *ActionRestore;
    QAction *ActionImport;
    QAction *ActionExport;
    QAction *actionExit;
    QAction *ActionAbout;
    QAction *ActionCreateDatabase;
    QAction *ActionExportSchema;
    QAction *mnuDeleteDatabase;
    QMenu *mnuAdmin = nullptr;
};

} // namespace zul
