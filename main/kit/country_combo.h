#pragma once

#include <QComboBox>

namespace zul {

// The country choice of the location, organization and association editors
// and of the preferences: the lines of the program's country list
// (CountryList) unless a window gives its own entries. Editable combos take
// what is typed in capitals, as the two-character country field holds it.
class CountryCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit CountryCombo(bool editable, QWidget *parent = nullptr);

    // Replaces the entries; nothing is chosen afterwards.
    void setEntries(const QStringList &entries);
};

} // namespace zul
