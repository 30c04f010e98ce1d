// The game editor's lists of the game's expenses and sanctions: each is
// written by its own editor at once, and only for a game that has been
// saved once (it needs the game's key).

#include "main/editors/append_record.h"
#include "main/editors/zul_edit_expense.h"
#include "main/editors/zul_edit_game.h"
#include "main/editors/zul_edit_game_sanction.h"

#include "database/table_names.h"
#include "foundation/config.h"
#include "foundation/messages.h"
#include "main/kit/lookup_combo.h"
#include "main/kit/record_list.h"
#include "main/lookup_query.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/engine_error.h"

#include <QToolButton>

namespace zul {

namespace {

// Both lists read this column of their current line to learn whether a record is selected. The
// expense handlers want a number above 0, while the sanction handlers accept anything that is not
// null.
const QString kKey = QStringLiteral("Key");

// Deletes the current record of a list's cursor after the user said Yes.
void removeCurrent(dbengine::Cursor &records, RecordList *list, const QString &question)
{
    if (Messages::confirm(question)) {
        // An engine error ends here as a message, so the click handlers that call this need no
        // handling of their own for a refused delete.
        try {
            records.deleteRecord();
        } catch (const dbengine::EngineError &error) {
            Messages::error(QStringLiteral("Unable to delete record from table.\n\nException: %1").arg(error.message()));
        }
    }
    // Focus goes back to the list after Yes, No and a failed delete alike.
    list->setFocus();
}

} // namespace

// A null key converts to 0, so a game still being inserted gives false, while a key of 12 gives
// true. Both Add handlers ask this first, because their records are tied to the game by this key.
bool TfrmEditGame::gameHasKey() const
{
    return cursor().value(fields::GameKey).toInt() > 0;
}

void TfrmEditGame::btnAddExpenseClick()
{
    if (!gameHasKey()) {
        Messages::warning(QStringLiteral(
            "You must populate all required fields and save this game before you can add any expenses."));
        return;
    }
    // This is a reference to the cursor and not a copy of its record, so the lambda reads key,
    // date and miles as they stand when it runs.
    const dbengine::Cursor &game = cursor();
    ShowNewExpenseEditor(m_data, this, [&](dbengine::Cursor &expense) {
        expense.setValue(fields::GameKey, game.value(fields::GameKey));
        expense.setValue(fields::ExpDate, game.value(fields::GameDate));
        // Without a distance for the location the value converts to 0, so the expense starts with
        // 0 miles.
        expense.setValue(QStringLiteral("ExpNumMiles"), game.value(QStringLiteral("LocationMiles")).toInt());
        expense.setValue(QStringLiteral("ExpMileageRate"), Config().DefaultMileageRate);
        // Sport and category come from what the combos show, unlike the values above, which come
        // from the game's record.
        expense.setValue(fields::Sport, cboSport->currentText());
        expense.setValue(fields::Category, cboCategory->currentText());
    });
    lstExpenses->setFocus();
}

// With no expense selected, Edit becomes Add, including Add's check that the game has a key.
void TfrmEditGame::btnEditExpenseClick()
{
    if (lstExpenses->currentValue(kKey).toInt() > 0)
        ShowExpenseEditor(m_data, this);
    else
        btnAddExpenseClick();
}

void TfrmEditGame::btnRemoveExpenseClick()
{
    // The key is read from the list, but the delete acts on the current record of tableExpenses,
    // so the two must stand on the same expense.
    if (lstExpenses->currentValue(kKey).toInt() > 0)
        removeCurrent(m_data.tableExpenses, lstExpenses, QStringLiteral("Are you sure you want to remove the selected expense?"));
}

// Only Edit and Remove depend on the selection. Add is not touched here and explains itself with a
// warning when it cannot proceed.
void TfrmEditGame::updateExpenseButtons()
{
    const bool onExpense = lstExpenses->currentValue(kKey).toInt() > 0;
    btnEditExpense->setEnabled(onExpense);
    btnRemoveExpense->setEnabled(onExpense);
}

// The checks run from the game to its sport to the sport's sanction types. The first that fails
// warns and returns before anything is appended to the sanctions.
void TfrmEditGame::btnAddSanctionClick()
{
    if (!gameHasKey()) {
        Messages::warning(QStringLiteral(
            "You must populate all required fields and save this game before you can add any sanctions."));
        return;
    }
    if (cboSport->currentText().isEmpty()) {
        Messages::warning(QStringLiteral("You must select a sport before you can add a sanction to the game."));
        return;
    }
    // The open test comes first, so the rows are only asked for once the lookup is open.
    if (!m_sanctionTypes->isOpen() || m_sanctionTypes->query().isEmpty()) {
        Messages::warning(QStringLiteral("The sport you have selected does not have any sanctions defined.\n\nYou must "
                                         "add sanctions to this sport's configuration before you can add sanctions "
                                         "to this game."));
        return;
    }
    const QVariant gameKey = cursor().value(fields::GameKey);
    AppendAndEdit<TfrmEditGameSanction>(m_data, m_data.tableSanctions, QStringLiteral("Sanction"), this,
                                        [&gameKey](dbengine::Cursor &sanction) {
                                            sanction.setValue(fields::GameKey, gameKey);
                                            sanction.setValue(QStringLiteral("Period"), 1);
                                            sanction.setValue(QStringLiteral("Time"), 0);
                                        });
    lstSanctions->setFocus();
}

void TfrmEditGame::btnEditSanctionClick()
{
    if (lstSanctions->currentValue(kKey).isNull()) {
        btnAddSanctionClick();
        return;
    }
    // The sanction editor does not change the cursor's state in its constructor, so the record
    // must be in edit state before the window is built.
    m_data.tableSanctions.edit();
    TfrmEditGameSanction editor(m_data, this);
    editor.exec();
    lstSanctions->setFocus();
}

void TfrmEditGame::btnRemoveSanctionClick()
{
    if (!lstSanctions->currentValue(kKey).isNull())
        removeCurrent(m_data.tableSanctions, lstSanctions, QStringLiteral("Are you sure you want to remove the selected sanction?"));
}

void TfrmEditGame::updateSanctionButtons()
{
    const bool onSanction = !lstSanctions->currentValue(kKey).isNull();
    btnEditSanction->setEnabled(onSanction);
    btnRemoveSanction->setEnabled(onSanction);
}

} // namespace zul
