// The bindings of spin boxes and date/time edits: one template over the
// editor type, with what differs between the editors in Nullable<Editor>.

#include "platform/dbengine/binding/field_binding.h"

#include "foundation/clock.h"

#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <cmath>
#include <limits>

namespace dbengine {

namespace {

template <typename Editor>
struct Nullable;

template <>
struct Nullable<QSpinBox>
{
    static constexpr auto changed = &QSpinBox::valueChanged;
    static int decimals(const QSpinBox *) { return 0; }
    // The whole range of a number field; its least value stands for null.
    static void fit(QSpinBox *spin, const FieldDef &, const QVariant &, int)
    {
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    static bool isNull(const QSpinBox *spin) { return spin->value() == spin->minimum(); }
    static void showNull(QSpinBox *spin) { spin->setValue(spin->minimum()); }
    static void show(QSpinBox *spin, const QVariant &value) { spin->setValue(value.toInt()); }
    static QVariant value(const QSpinBox *spin, const FieldDef &) { return spin->value(); }
    static void start(QSpinBox *spin, const FieldDef &) { spin->setValue(0); }
    static void selectForTyping(QSpinBox *spin) { spin->selectAll(); }
};

// Beyond this, a double spin box grows wider than any form has room for;
// a stored value beyond it widens the range to hold it.
constexpr double widest = 1e12;

// The fewest decimals (up to 10) that show a value as it is stored.
int decimalsOf(double value)
{
    for (int decimals = 0; decimals < 10; ++decimals) {
        if (QString::number(value, 'f', decimals).toDouble() == value)
            return decimals;
    }
    return 10;
}

template <>
struct Nullable<QDoubleSpinBox>
{
    static constexpr auto changed = &QDoubleSpinBox::valueChanged;
    static int decimals(const QDoubleSpinBox *spin) { return spin->decimals(); }
    // Currency has two decimals; a float as many as the value shown needs.
    static void fit(QDoubleSpinBox *spin, const FieldDef &field, const QVariant &value, int ownDecimals)
    {
        const double number = value.isValid() ? value.toDouble() : 0.0;
        spin->setDecimals(field.type == FieldType::Currency ? 2 : std::max(ownDecimals, decimalsOf(number)));
        const double reach = std::max(widest, std::abs(number));
        spin->setRange(-reach - 1.0, reach);
    }
    static bool isNull(const QDoubleSpinBox *spin) { return spin->value() == spin->minimum(); }
    static void showNull(QDoubleSpinBox *spin) { spin->setValue(spin->minimum()); }
    static void show(QDoubleSpinBox *spin, const QVariant &value) { spin->setValue(value.toDouble()); }
    static QVariant value(const QDoubleSpinBox *spin, const FieldDef &) { return spin->value(); }
    static void start(QDoubleSpinBox *spin, const FieldDef &) { spin->setValue(0.0); }
    static void selectForTyping(QDoubleSpinBox *spin) { spin->selectAll(); }
};

// A time is shown on the day 2000-01-01, as QTimeEdit keeps it. An edit
// without date sections keeps its value on the day of its minimum, so null
// is midnight itself, and midnight is shown a millisecond later, which no
// time format shows.
const QDate timeDay(2000, 1, 1);
const QTime midnight(0, 0);
const QTime shownMidnight(0, 0, 0, 1);

template <>
struct Nullable<QDateTimeEdit>
{
    static constexpr auto changed = &QDateTimeEdit::dateTimeChanged;
    static int decimals(const QDateTimeEdit *) { return 0; }
    static void fit(QDateTimeEdit *edit, const FieldDef &field, const QVariant &, int)
    {
        if (field.type == FieldType::Time) {
            edit->setDateTimeRange(QDateTime(timeDay, midnight), QDateTime(timeDay, QTime(23, 59, 59, 999)));
        } else {
            edit->setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0)),
                                   QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
        }
    }
    static bool isNull(const QDateTimeEdit *edit) { return edit->dateTime() == edit->minimumDateTime(); }
    static void showNull(QDateTimeEdit *edit) { edit->setDateTime(edit->minimumDateTime()); }
    static void show(QDateTimeEdit *edit, const QVariant &value)
    {
        if (value.typeId() == QMetaType::QTime)
            edit->setDateTime(QDateTime(timeDay, value.toTime() == midnight ? shownMidnight : value.toTime()));
        else if (value.typeId() == QMetaType::QDate)
            edit->setDateTime(QDateTime(value.toDate(), QTime(0, 0)));
        else
            edit->setDateTime(value.toDateTime());
    }
    static QVariant value(const QDateTimeEdit *edit, const FieldDef &field)
    {
        switch (field.type) {
        case FieldType::Date:
            return edit->date();
        case FieldType::Time:
            return edit->time() == shownMidnight ? midnight : edit->time();
        default:
            return edit->dateTime();
        }
    }
    // From now, to the minute.
    static void start(QDateTimeEdit *edit, const FieldDef &field)
    {
        const QDateTime now = zul::Clock::now();
        const QTime minute(now.time().hour(), now.time().minute());
        if (field.type == FieldType::Time)
            edit->setDateTime(QDateTime(timeDay, minute == midnight ? shownMidnight : minute));
        else if (field.type == FieldType::Date)
            edit->setDateTime(QDateTime(now.date(), QTime(0, 0)));
        else
            edit->setDateTime(QDateTime(now.date(), minute));
    }
    static void selectForTyping(QDateTimeEdit *edit)
    {
        edit->setCurrentSectionIndex(0);
        edit->setSelectedSection(edit->sectionAt(0));
    }
};

// True when a mouse press falls on an editor's step arrows.
bool onArrows(QAbstractSpinBox *editor, const QPoint &position)
{
    QStyleOptionSpinBox option;
    option.initFrom(editor);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = editor->buttonSymbols();
    option.frame = editor->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QStyle::SubControl hit =
        editor->style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, position, editor);
    return hit == QStyle::SC_SpinBoxUp || hit == QStyle::SC_SpinBoxDown;
}

} // namespace

template <typename Editor>
NullableBinding<Editor>::NullableBinding(Cursor &cursor, const QString &field, Editor *editor, QObject *parent)
    : FieldBinding(cursor, field, editor, parent)
    , m_editor(editor)
    , m_decimals(Nullable<Editor>::decimals(editor))
{
    // Blank: a special text must not be empty to show.
    editor->setSpecialValueText(QStringLiteral(" "));
    connect(editor, Nullable<Editor>::changed, this, [this] {
        if (!isLoading())
            userChanged();
    });
    if (QLineEdit *text = editor->template findChild<QLineEdit *>())
        connect(text, &QLineEdit::textEdited, this, &NullableBinding::textEdited);
    editor->installEventFilter(this);
    load();
}

template <typename Editor>
bool NullableBinding<Editor>::showsNull() const
{
    return Nullable<Editor>::isNull(m_editor);
}

template <typename Editor>
QVariant NullableBinding<Editor>::editorValue() const
{
    return showsNull() ? QVariant() : Nullable<Editor>::value(m_editor, m_field);
}

template <typename Editor>
void NullableBinding<Editor>::showValue(const QVariant &value, const FieldDef &field)
{
    m_field = field;
    Nullable<Editor>::fit(m_editor, field, value, m_decimals);
    if (value.isValid())
        Nullable<Editor>::show(m_editor, value);
    else
        Nullable<Editor>::showNull(m_editor);
}

// Leaving null by a key or a step: the editor starts from zero, today or
// now, which is the user's input, and the key goes on from there.
template <typename Editor>
void NullableBinding<Editor>::leaveNull()
{
    Nullable<Editor>::start(m_editor, m_field);
}

template <typename Editor>
bool NullableBinding<Editor>::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor || !showsNull() || m_editor->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const bool steps = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
                           || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        const bool types = !key->text().isEmpty() && key->text().at(0).isPrint()
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (steps || types) {
            leaveNull();
            if (types)
                Nullable<Editor>::selectForTyping(m_editor);
        }
        break;
    }
    case QEvent::Wheel:
        leaveNull();
        break;
    case QEvent::MouseButtonPress:
        if (onArrows(m_editor, static_cast<const QMouseEvent *>(event)->position().toPoint()))
            leaveNull();
        break;
    default:
        break;
    }
    return false;
}

// Text cleared by the user sets null.
template <typename Editor>
void NullableBinding<Editor>::textEdited(const QString &text)
{
    if (text.trimmed().isEmpty() && !showsNull())
        Nullable<Editor>::showNull(m_editor);
}

template class NullableBinding<QSpinBox>;
template class NullableBinding<QDoubleSpinBox>;
template class NullableBinding<QDateTimeEdit>;

} // namespace dbengine
