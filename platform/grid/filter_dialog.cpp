/*
 * Turns typed text into typed values and builds one filter condition from an operator box and up
 * to two value lines. The chosen operator decides which inputs are shown, and accept reads the
 * same operator again to decide which of them to parse. Text that cannot be read keeps the dialog
 * open with an error under the inputs, so the stored condition changes only when every needed
 * value was read.
 */
#include "platform/grid/filter_dialog.h"

#include "foundation/display_formats.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace zul::grid {

using dbengine::FieldType;

// Returns nullopt for text that does not fit the type, so a caller can tell bad input from a
// value. Text and memo fields take any input, even an empty one; a caller that wants no empty text
// must check for it itself.
std::optional<QVariant> ParseInput(const QString &input, FieldType type)
{
    const QString text = input.trimmed();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        // Text keeps its outer spaces, as they may be part of the value sought; the other types
        // are read from the trimmed text.
        return QVariant(input);
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        const int number = QLocale().toInt(text, &ok);
        if (!ok)
            return std::nullopt;
        return QVariant(number);
    }
    case FieldType::Float:
    case FieldType::Currency: {
        bool ok = false;
        double number = QLocale().toDouble(text, &ok);
        // A number that fails as it stands is tried again without the locale's currency symbol.
        // With $ as the symbol, "$ 12.50" fails first, then becomes "12.50" and reads as 12.5.
        if (!ok)
            number = QLocale().toDouble(QString(text).remove(QLocale().currencySymbol()).trimmed(), &ok);
        if (!ok)
            return std::nullopt;
        return QVariant(number);
    }
    case FieldType::Boolean:
        if (text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (text.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        return std::nullopt;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        // All three types are read as a full moment, of which a date or time field then keeps only
        // its own part.
        const std::optional<QDateTime> moment = DisplayFormats::textToDateTime(text);
        if (!moment)
            return std::nullopt;
        if (type == FieldType::Date)
            return QVariant(moment->date());
        if (type == FieldType::Time)
            return QVariant(moment->time());
        return QVariant(*moment);
    }
    }
    return std::nullopt;
}

namespace {

struct OperatorChoice
{
    FilterOperator op;
    const char *text;
};

// The order here is the order in the box, and the first entry is the one selected in a new dialog.
constexpr OperatorChoice Choices[] = {
    {FilterOperator::Equal, "equals"},
    {FilterOperator::NotEqual, "does not equal"},
    {FilterOperator::Greater, "is greater than"},
    {FilterOperator::GreaterOrEqual, "is greater than or equal to"},
    {FilterOperator::Less, "is less than"},
    {FilterOperator::LessOrEqual, "is less than or equal to"},
    {FilterOperator::Between, "is between"},
    {FilterOperator::Blank, "is blank"},
    {FilterOperator::NotBlank, "is not blank"},
};

} // namespace

FilterDialog::FilterDialog(const QString &caption, const dbengine::FieldDef &field, QWidget *parent)
    : QDialog(parent)
    , m_field(field)
    , m_operator(new QComboBox(this))
    , m_value(new QLineEdit(this))
    , m_and(new QLabel(tr("and"), this))
    , m_value2(new QLineEdit(this))
    , m_error(new QLabel(this))
{
    setWindowTitle(tr("Custom Filter"));
    // The operator travels as item data, so the rows can be reordered or translated without
    // changing what is read back.
    for (const OperatorChoice &choice : Choices)
        m_operator->addItem(tr(choice.text), int(choice.op));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Show rows where %1").arg(caption), this));
    auto *row = new QHBoxLayout;
    row->addWidget(m_operator);
    row->addWidget(m_value, 1);
    row->addWidget(m_and);
    row->addWidget(m_value2, 1);
    layout->addLayout(row);
    m_error->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(m_error);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &FilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FilterDialog::reject);
    // Connected only after the box is filled, since adding the first item already changes the
    // current index. The direct call of updateInputs below sets the first state instead.
    connect(m_operator, &QComboBox::currentIndexChanged, this, &FilterDialog::updateInputs);
    const bool dated = field.type == FieldType::Date || field.type == FieldType::DateTime;
    m_value->setPlaceholderText(dated ? DisplayFormats::shortDateFormat() : QString());
    m_value2->setPlaceholderText(m_value->placeholderText());
    updateInputs();
    // The height is taken after updateInputs has hidden the unused inputs.
    resize(480, sizeHint().height());
}

// The values come as texts because accept parses the lines again; they must be in a form that
// ParseInput reads for this field's type.
void FilterDialog::setCondition(const FilterCondition &condition, const QString &valueText, const QString &value2Text)
{
    m_operator->setCurrentIndex(m_operator->findData(int(condition.op)));
    m_value->setText(valueText);
    m_value2->setText(value2Text);
}

void FilterDialog::updateInputs()
{
    const auto op = FilterOperator(m_operator->currentData().toInt());
    const bool needsValue = op != FilterOperator::Blank && op != FilterOperator::NotBlank;
    m_value->setEnabled(needsValue);
    m_value->setVisible(needsValue);
    m_and->setVisible(op == FilterOperator::Between);
    m_value2->setVisible(op == FilterOperator::Between);
    // An error shown for the former operator may concern an input that is now hidden.
    m_error->clear();
}

// Parses the inputs into a local condition and closes the dialog only at the end. For an integer
// column with "is between", 5 and "abc", the first value is read as 5, the second fails, the error
// quotes "abc" and its line gets the focus, while m_condition stays as it was.
void FilterDialog::accept()
{
    FilterCondition condition;
    condition.field = m_field.name;
    condition.op = FilterOperator(m_operator->currentData().toInt());
    const bool needsValue = condition.op != FilterOperator::Blank && condition.op != FilterOperator::NotBlank;
    if (needsValue) {
        const std::optional<QVariant> value = ParseInput(m_value->text(), m_field.type);
        if (!value) {
            m_error->setText(tr("\"%1\" is not a valid value for this column.").arg(m_value->text()));
            m_value->setFocus();
            return;
        }
        condition.value = *value;
    }
    // The first value was already read above, as Between is among the operators that need one.
    if (condition.op == FilterOperator::Between) {
        const std::optional<QVariant> value = ParseInput(m_value2->text(), m_field.type);
        if (!value) {
            m_error->setText(tr("\"%1\" is not a valid value for this column.").arg(m_value2->text()));
            m_value2->setFocus();
            return;
        }
        condition.value2 = *value;
    }
    m_condition = condition;
    QDialog::accept();
}

} // namespace zul::grid
