#pragma once

#include "reports/details_picker.h"
#include "reports/report_framework.h"

namespace zul {

// "Game Details": Income, Expenses, Sanctions and Notes.
class TfrmGameDetails : public DetailsPicker
{
    Q_OBJECT
public:
    explicit TfrmGameDetails(QWidget *parent = nullptr);

    // Asks once; the choice, or nothing when cancelled.
    static std::optional<GameDetailOptions> Ask(QWidget *parent);
    std::optional<GameDetailOptions> Execute();
};

} // namespace zul
