#pragma once

#include <QtGlobal>

#include <functional>

namespace dbengine {
class Database;
}

namespace zul {

class TDataMod;

// The deletions the main window offers for the current record of the games,
// expenses and locations cursors. Each asks first, names the record, and
// reports a failure in a message; true when the record is gone.

// Deletes the current game: its expenses and sanctions in one transaction,
// then, once that has committed, the game itself. When the first step fails
// nothing is deleted. `expensesChanged` runs after the expenses went.
// Deletes what belongs to a game, before the game itself goes: its expenses,
// its sanctions and the links of the events imported as it, in one
// transaction (a save point inside the caller's). Engine errors propagate.
void DeleteGameDetails(dbengine::Database &db, qint32 gameKey);

bool DeleteCurrentGame(TDataMod &data, const std::function<void()> &expensesChanged);
bool DeleteCurrentExpense(TDataMod &data);
bool DeleteCurrentLocation(TDataMod &data);

} // namespace zul
