// One long operation on a data folder, run as a process of its own so that
// the fault suite can kill it at any moment:
//   fault_worker backup|restore|repair|create|import|write|settings <program folder> <data folder> [file]
// It exits 0 when the operation ended well, 1 when it failed (its messages on
// standard error), and never returns from "write", which commits rows until
// it is killed, nor from "settings", which writes the configuration again
// and again, each time every value of a new generation.

#include "database/db_utils.h"
#include "database/schema_import.h"
#include "dbui/message_prompts.h"
#include "database/table_definitions.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/messages.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/maintenance.h"
#include "platform/dbengine/query.h"
#include "tablexfer/engine_table_cursor.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QThread>

#include <cstdio>

using namespace zul;

namespace {

// Each branch that can end returns its own result, so control reaches the last lines only for an
// unknown name. A dbengine::EngineError is not caught here: it passes to main, which prints it and
// exits with 1.
bool runOperation(const QString &operation, const QString &dataFolder, const QString &file)
{
    // The backup is given no folder, so it depends on the common variables and configuration that
    // main sets before this call.
    if (operation == u"backup")
        return BackupDatabase();
    if (operation == u"restore") {
        // A failure reaches the exit code only as an exception; a normal return counts as success.
        RestoreBackupFile(dataFolder, QStringLiteral("ZUL"), file, TableList());
        return true;
    }
    if (operation == u"repair") {
        dbengine::Database db(dataFolder, QStringLiteral("ZUL"));
        db.open();
        return dbengine::RepairTable(db, QStringLiteral("zul_sports")).repaired;
    }
    if (operation == u"create") {
        QString name;
        return CreateDatabaseFromSchema(dataFolder, SchemaFile(), name);
    }
    if (operation == u"import") {
        dbengine::Database db(dataFolder, QStringLiteral("ZUL"));
        db.open();
        dbengine::Cursor sports(db);
        sports.setTableName(QStringLiteral("zul_sports"));
        sports.open();
        tablexfer::EngineTableCursor table(sports);
        return tablexfer::ImportFile(QStringLiteral("Importing"), table, file, {QStringLiteral("SportName")}, {}, {},
                                     0);
    }
    if (operation == u"settings") {
        // Generations start at 1 so that the suite can tell an absent value, read as 0, from a
        // written one. Six values carry the same number, which shows up a mixture of two
        // generations.
        for (int generation = 1;; ++generation) {
            ConfigValues &c = Config();
            c.CurrentSchema = generation;
            c.UserName = QStringLiteral("Official %1").arg(generation);
            c.AutomaticBackupFrequency = generation;
            c.DefaultGameDuration = generation;
            c.DistanceUnit = QStringLiteral("Unit %1").arg(generation);
            c.ReportHeadingFontSize = generation;
            WriteConfiguration();
            // Printed only after WriteConfiguration has returned, so the last line names a
            // finished write. Without the flush, lines buffered for the pipe would die with the
            // process.
            std::fprintf(stdout, "written %d\n", generation);
            std::fflush(stdout);
        }
    }
    if (operation == u"write") {
        dbengine::Database db(dataFolder, QStringLiteral("ZUL"));
        db.open();
        dbengine::Query insert(db);
        insert.setSql(QStringLiteral("INSERT INTO zul_divisions (Division) VALUES (:name)"));
        for (qint64 n = 0;; ++n) {
            // One transaction per pass holds 200 rows, the unit killDuringWrites counts in.
            // Changing the number here means changing perTransaction there.
            dbengine::Transaction transaction(db);
            for (int i = 0; i < 200; ++i) {
                insert.bindValue(QStringLiteral("name"), QStringLiteral("D%1-%2").arg(n).arg(i));
                insert.execute();
            }
            transaction.commit();
            // The total so far, 200 for n = 0 and 600 for n = 2. It is printed after the commit,
            // so a kill between the two leaves one transaction more in the file than was reported.
            std::fprintf(stdout, "committed %lld\n", (n + 1) * 200);
            std::fflush(stdout);
            QThread::msleep(5);  // a record keeper saving one change after another
        }
    }
    std::fprintf(stderr, "unknown operation %s\n", qPrintable(operation));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program name counts as the first entry, so four means an operation and both folders. The
    // file is optional: value(4) below gives an empty string when it is absent.
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: fault_worker operation program-folder data-folder [file]\n");
        return 2;
    }
    CommonVarsValues values;
    // Both folders must arrive with a trailing slash, because paths such as the schema file are
    // made by plain concatenation.
    values.programFolder = arguments.at(2);
    values.appDataFolder = arguments.at(3);
    values.tempFolder = QDir::tempPath() + u'/';
    values.registryRoot = QStringLiteral("Software\\Quillmoor\\Whistlebook\\");
    values.schemaFile = values.programFolder + QStringLiteral("zul_schema.xml");
    InstallCommonVars(values);
    Config().DatabaseName = QStringLiteral("ZUL");
    Config().AutomaticBackupNumFiles = 3;
    Config().AutomaticBackupFrequency = 0;
    Config().AutomaticBackupLast = QDateTime::currentDateTime().addDays(-1);
    TableList() = TableDefinitionNames();
    // Texts go to standard error, where the full disk test reads them, and each question is
    // answered with false, so nothing waits for a user.
    Messages::setAnswerer([](MessageKind, const QString &text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return false;
    });
    SetOperationPrompts(MessageServiceOperationPrompts());
    try {
        return runOperation(arguments.at(1), arguments.at(3), arguments.value(4)) ? 0 : 1;
    } catch (const dbengine::EngineError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
