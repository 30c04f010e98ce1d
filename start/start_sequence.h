#pragma once

#include "database/db_utils.h"

#include <QString>
#include <QStringList>

// The work of the start program between reading the configuration and
// launching the main program: the installation is complete, the data folder
// and a usable database exist, the scheduled update check, backup and
// optimisation have run when due, and the structure is up to date.
namespace zul {

class StartSequence
{
public:
    // status receives the one-line status of each step.
    explicit StartSequence(StatusHandler status);

    // Every step in order; false at the first that stops the start (its
    // message was shown). On success the configuration has been written.
    bool run();

    // The single steps.
    bool validateRequiredFiles();
    bool checkForUpdates();
    bool validateAppDataFolder();

    // Starts the main program with the start token.
    static void launchMainProgram();
    // The start token, followed by " /AltData" in alternate-data mode.
    static QString mainProgramParameters();

private:
    enum class Offer { Restored, Declined, Failed };

    void status(const QString &text) const;
    void resolveDatabaseName();
    bool schemaHasEveryTable() const;
    Offer offerNewestBackup();
    bool createDatabase();
    bool restoreAfterFailedValidation();
    bool updateStructure();

    StatusHandler m_status;
    // The database operations tell and ask through the message service.
    const ScopedOperationPrompts m_prompts;
};

// The error that lists the required files missing from the program folder.
QString MissingFilesMessage(const QStringList &missing);

} // namespace zul
