#pragma once

#include "platform/dbengine/definitions.h"
#include "platform/grid/grid_types.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QDialogButtonBox;

namespace zul::grid {

// Reads a value typed by the user for a field: dates and times in the
// program's display formats, numbers in the regional form, Yes/No/True/False.
std::optional<QVariant> ParseInput(const QString &text, dbengine::FieldType type);

// Asks for one condition on one column: an operator and one or two values.
class FilterDialog : public QDialog
{
    Q_OBJECT

public:
    FilterDialog(const QString &caption, const dbengine::FieldDef &field, QWidget *parent = nullptr);
    // Preset from an existing condition of the column.
    void setCondition(const FilterCondition &condition, const QString &valueText, const QString &value2Text);
    // The condition entered; only after the dialog was accepted.
    FilterCondition condition() const { return m_condition; }

    void accept() override;

private:
    void updateInputs();

    dbengine::FieldDef m_field;
    QComboBox *m_operator;
    QLineEdit *m_value;
    QLabel *m_and;
    QLineEdit *m_value2;
    QLabel *m_error;
    FilterCondition m_condition;
};

} // namespace zul::grid
