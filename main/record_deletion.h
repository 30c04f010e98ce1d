#pragma once

#include <functional>

namespace zul {

class TDataMod;

// The deletions the main window offers for the current record of the games,
// expenses and locations cursors. Each asks first, names the record, and
// reports a failure in a message; true when the record is gone.

// Deletes the current game: its expenses and sanctions in one transaction,
// then, once that has committed, the game itself. When the first step fails
// nothing is deleted. `expensesChanged` runs after the expenses went.
bool DeleteCurrentGame(TDataMod &data, const std::function<void()> &expensesChanged);
bool DeleteCurrentExpense(TDataMod &data);
bool DeleteCurrentLocation(TDataMod &data);

} // namespace zul
