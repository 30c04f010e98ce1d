/*
 * Asks which parts a game report should contain and turns the picker's ticks, by position, into
 * GameDetailOptions.
 */
#include "reports/zul_rep_games_pick_detail.h"

namespace zul {

TfrmGameDetails::TfrmGameDetails(QWidget *parent)
    : DetailsPicker(QStringLiteral("Game Details"),
                    {QStringLiteral("Income"), QStringLiteral("Expenses"), QStringLiteral("Sanctions"), QStringLiteral("Notes")},
                    ShowReportHelp, parent)
{
    setObjectName(QStringLiteral("frmGameDetails"));
}

std::optional<GameDetailOptions> TfrmGameDetails::Execute()
{
    const std::optional<Choice> choice = execute();
    if (!choice)
        return std::nullopt;
    // Positions follow the labels given to the constructor: 0 is Income and 3 is Notes. Changing
    // the order there without changing it here would swap the options.
    return GameDetailOptions{choice->at(0), choice->at(1), choice->at(2), choice->at(3)};
}

std::optional<GameDetailOptions> TfrmGameDetails::Ask(QWidget *parent)
{
    TfrmGameDetails picker(parent);
    return picker.Execute();
}

} // namespace zul
