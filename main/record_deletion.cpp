/*
 * Deletes the current game, expense or location after the user has confirmed it. The three cursor
 * functions share one path: stop on an empty cursor, ask, delete, and turn an engine error into a
 * message and false. A game takes an extra step first, as DeleteGameDetails removes the rows that
 * refer to it by key.
 */
#include "main/record_deletion.h"

#include "database/table_names.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "main/import/import_links.h"
#include "main/kit/busy_cursor.h"
#include "main/kit/logged_query.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

namespace zul {

namespace {

const QString kParagraph = QStringLiteral("\n\n");

} // namespace

void DeleteGameDetails(dbengine::Database &db, qint32 gameKey)
{
    dbengine::Transaction transaction(db);
    const QVariantMap key{{fields::GameKey, gameKey}};
    RunLogged(db, QStringLiteral("DELETE FROM zul_expenses WHERE GameKey = :GameKey"), key);
    RunLogged(db, QStringLiteral("DELETE FROM zul_sanctions WHERE GameKey = :GameKey"), key);
    DeleteImportLinks(db, gameKey);
    // Reached only when all three deletions went through; an engine error leaves the function
    // before the commit.
    transaction.commit();
}

bool DeleteCurrentGame(TDataMod &data, const std::function<void()> &expensesChanged)
{
    dbengine::Cursor &games = data.tableGames;
    if (games.isEmpty())
        return false;
    const QString description = games.value(QStringLiteral("Description")).toString();
    if (!Messages::confirm(QStringLiteral("Are you sure you wish to remove \"%1\"?").arg(description)))
        return false;
    // Key and description are read up front, because once the record is deleted the cursor no
    // longer stands on it.
    const qint32 gameKey = games.value(fields::GameKey).toInt();
    WriteLog(QStringLiteral("Deleting \"%1\" (%2)").arg(description).arg(gameKey));

    {
        BusyCursor busy;
        try {
            DeleteGameDetails(data.zulDB, gameKey);
        } catch (const dbengine::EngineError &error) {
            Messages::error(QStringLiteral("Unable to remove records related to this game:") + kParagraph + error.message()
                            + kParagraph + QStringLiteral("Please restart the program and try the operation again."));
            return false;
        }
    }
    // Runs after the commit but before the game is deleted, so expense views are told even if the
    // next step fails. The check is needed because calling an empty std::function throws.
    if (expensesChanged)
        expensesChanged();
    // The details are already committed here. An error in this step returns false with the game
    // still in its table, but without its expenses, sanctions and import links.
    try {
        games.deleteRecord();
    } catch (const dbengine::EngineError &error) {
        Messages::error(QStringLiteral("Error deleting \"%1\" record from table.").arg(description) + kParagraph
                        + QStringLiteral("%1 - %2").arg(error.code()).arg(error.message()));
        return false;
    }
    return true;
}

bool DeleteCurrentExpense(TDataMod &data)
{
    dbengine::Cursor &expenses = data.tableExpenses;
    if (expenses.isEmpty())
        return false;
    const QString description = expenses.value(QStringLiteral("Description")).toString();
    if (!Messages::confirm(QStringLiteral("Are you sure you wish to remove the %1 expense?").arg(description)))
        return false;
    try {
        expenses.deleteRecord();
    } catch (const dbengine::EngineError &error) {
        Messages::error(QStringLiteral("Unable to delete expense record: %1").arg(error.message()));
        return false;
    }
    return true;
}

// Touches no games, although they refer to a location by name. ScheduleEntries still lists games
// whose location has no row, just without the address.
bool DeleteCurrentLocation(TDataMod &data)
{
    dbengine::Cursor &locations = data.tableLocations;
    if (locations.isEmpty())
        return false;
    const QString location = locations.value(QStringLiteral("Location")).toString();
    if (!Messages::confirm(QStringLiteral("Are you sure you wish to remove %1?").arg(location)))
        return false;
    try {
        locations.deleteRecord();
    } catch (const dbengine::EngineError &error) {
        Messages::error(QStringLiteral("Unable to delete location record: %1").arg(error.message()));
        return false;
    }
    return true;
}

} // namespace zul
