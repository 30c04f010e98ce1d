/*
 * Asks which parts a location report should contain and hands the ticks on as
 * LocationDetailOptions, or nothing when the picker is cancelled.
 */
#include "reports/zul_rep_location_pick_detail.h"

namespace zul {

TfrmLocationDetails::TfrmLocationDetails(QWidget *parent)
    : DetailsPicker(QStringLiteral("Location Details"),
                    {QStringLiteral("Address"), QStringLiteral("Contacts"), QStringLiteral("Directions"), QStringLiteral("Notes")},
                    ShowReportHelp, parent)
{
    setObjectName(QStringLiteral("frmLocationDetails"));
}

std::optional<LocationDetailOptions> TfrmLocationDetails::Execute()
{
    const std::optional<Choice> choice = execute();
    if (!choice)
        return std::nullopt;
    // The four ticks are matched by position with the constructor's labels, from Address at 0 to
    // Notes at 3, so both orders have to change together.
    return LocationDetailOptions{choice->at(0), choice->at(1), choice->at(2), choice->at(3)};
}

std::optional<LocationDetailOptions> TfrmLocationDetails::Ask(QWidget *parent)
{
    TfrmLocationDetails picker(parent);
    return picker.Execute();
}

} // namespace zul
