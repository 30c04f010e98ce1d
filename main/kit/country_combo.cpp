#include "main/kit/country_combo.h"

#include "foundation/common_vars.h"
#include "main/kit/case_line_edit.h"

#include <QLineEdit>

namespace zul {

CountryCombo::CountryCombo(bool editable, QWidget *parent)
    : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
    if (editable) {
        setLineEdit(new CaseLineEdit(LetterCase::Upper));
        // Typing a code that the list holds must not pick a longer entry.
        setCompleter(nullptr);
    }
    setEntries(CountryList());
}

void CountryCombo::setEntries(const QStringList &entries)
{
    clear();
    addItems(entries);
    setCurrentIndex(-1);
}

} // namespace zul
