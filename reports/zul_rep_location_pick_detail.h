#pragma once

#include "reports/details_picker.h"

namespace zul {

// The flags of the location details picker, in the order of its items.
struct LocationDetailOptions
{
    bool address = true;
    bool contacts = true;
    bool directions = true;
    bool notes = true;
};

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
