#pragma once

#include "reports/details_picker.h"
#include "reports/report_framework.h"

namespace zul {

// "Location Details": Address, Contacts, Directions and Notes.
class TfrmLocationDetails : public DetailsPicker
{
    Q_OBJECT
public:
    explicit TfrmLocationDetails(QWidget *parent = nullptr);

    static std::optional<LocationDetailOptions> Ask(QWidget *parent);
    std::optional<LocationDetailOptions> Execute();
};

} // namespace zul
