/*
 * A popup that offers fixed choices, the column's values and a line for typing, and reports the
 * pick through one of its signals. Typing narrows the listed values, while Return takes the typed
 * text itself as the value, read by ParseInput. Each pick closes the popup first and then emits,
 * and closing also deletes it, so it must be created with new and not used after a pick.
 */
#include "platform/grid/filter_list.h"

#include "platform/grid/filter_dialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace zul::grid {

namespace {

// What a list entry stands for.
enum class Choice { All, Custom, Blanks, NonBlanks, Value };
// Each item carries its Choice under the first role; only value items carry the field value under
// the second.
constexpr int ChoiceRole = Qt::UserRole + 1;
constexpr int ValueRole = Qt::UserRole + 2;

} // namespace

FilterList::FilterList(const dbengine::FieldDef &field, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_field(field)
    , m_input(new QLineEdit(this))
    , m_list(new QListWidget(this))
    , m_note(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    m_input->setPlaceholderText(tr("Type a value"));
    m_input->setClearButtonEnabled(true);
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();
    layout->addWidget(m_input);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_note);
    const auto addChoice = [this](const QString &text, Choice choice) {
        // Giving the list as parent appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(text, m_list);
        item->setData(ChoiceRole, int(choice));
    };
    addChoice(tr("(All)"), Choice::All);
    addChoice(tr("(Custom...)"), Choice::Custom);
    addChoice(tr("(Blanks)"), Choice::Blanks);
    addChoice(tr("(Non blanks)"), Choice::NonBlanks);
    connect(m_input, &QLineEdit::textChanged, this, &FilterList::narrow);
    connect(m_input, &QLineEdit::returnPressed, this, &FilterList::takeTypedValue);
    connect(m_list, &QListWidget::itemClicked, this, &FilterList::choose);
    connect(m_list, &QListWidget::itemActivated, this, &FilterList::choose);
    m_input->installEventFilter(this);
    resize(240, 320);
}

// Appends below the fixed choices and removes nothing, so a second call would list the values
// twice.
void FilterList::setValues(const QList<Value> &values, bool cut, int limit)
{
    for (const Value &value : values) {
        auto *item = new QListWidgetItem(value.text.isEmpty() ? tr("(empty)") : value.text, m_list);
        item->setData(ChoiceRole, int(Choice::Value));
        item->setData(ValueRole, value.value);
    }
    m_note->setVisible(cut);
    m_note->setText(tr("Only the first %1 values are listed. Type a value to filter by another one.").arg(limit));
}

bool FilterList::eventFilter(QObject *watched, QEvent *event)
{
    // Up and Down in the typing line move through the list.
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            m_list->setFocus();
            // Passing the key on lets the first press already move in the list, instead of only
            // shifting the focus.
            QCoreApplication::sendEvent(m_list, event);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FilterList::narrow(const QString &text)
{
    const QString wanted = text.trimmed();
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const bool value = Choice(item->data(ChoiceRole).toInt()) == Choice::Value;
        // With "an" typed, a value "Anna" stays, while "Bob" and the fixed choices such as "(All)"
        // are hidden. Blank input shows every row again.
        item->setHidden(!wanted.isEmpty() && (!value || !item->text().contains(wanted, Qt::CaseInsensitive)));
    }
    // Otherwise the current item could be one that was just hidden.
    m_list->setCurrentItem(nullptr);
}

void FilterList::choose(QListWidgetItem *item)
{
    // One click can raise both itemClicked and itemActivated; the second call finds the popup
    // closed and stops here, so the choice is emitted once.
    if (!item || !isVisible())
        return;
    // Closing only schedules the deletion, so the item and m_field can still be read below.
    close();
    switch (Choice(item->data(ChoiceRole).toInt())) {
    case Choice::All:
        emit allChosen();
        break;
    case Choice::Custom:
        emit customChosen();
        break;
    case Choice::Blanks:
        emit conditionChosen(FilterCondition{m_field.name, FilterOperator::Blank, {}, {}, {}});
        break;
    case Choice::NonBlanks:
        emit conditionChosen(FilterCondition{m_field.name, FilterOperator::NotBlank, {}, {}, {}});
        break;
    case Choice::Value:
        // The filter compares with the stored value, not with the text shown, which may be
        // formatted or "(empty)".
        emit conditionChosen(FilterCondition{m_field.name, FilterOperator::Equal, item->data(ValueRole), {}, item->text()});
        break;
    }
}

void FilterList::takeTypedValue()
{
    const std::optional<QVariant> value = ParseInput(m_input->text(), m_field.type);
    // The empty check is needed besides the parse, because ParseInput accepts empty input for text
    // fields.
    if (m_input->text().trimmed().isEmpty() || !value) {
        m_note->setText(tr("\"%1\" is not a valid value for this column.").arg(m_input->text()));
        m_note->show();
        return;
    }
    close();
    emit conditionChosen(FilterCondition{m_field.name, FilterOperator::Equal, *value, {}, {}});
}

} // namespace zul::grid
