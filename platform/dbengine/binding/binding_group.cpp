/*
 * Ties the editor widgets of one cursor together through a list of field bindings. Each bind()
 * overload creates the binding for its widget type and hands it to adopt(), which applies the
 * shared autoEdit setting, lists the binding and ties its life to the widget's. Loading, writing
 * back and the pending check walk that list in the order of binding. The cursor is not owned and
 * must still exist when bind() is called, because bind() dereferences the pointer to it.
 */
#include "platform/dbengine/binding/binding_group.h"

#include <QWidget>

namespace dbengine {

BindingGroup::BindingGroup(Cursor &cursor, QObject *parent)
    : QObject(parent)
    , m_cursor(&cursor)
{
}

BindingGroup::~BindingGroup() = default;

Cursor *BindingGroup::cursor() const
{
    return m_cursor;
}

void BindingGroup::setAutoEdit(bool autoEdit)
{
    m_autoEdit = autoEdit;
    for (FieldBinding *binding : std::as_const(m_bindings))
        binding->setAutoEdit(autoEdit);
}

bool BindingGroup::autoEdit() const
{
    return m_autoEdit;
}

template <typename Binding>
Binding *BindingGroup::adopt(Binding *binding)
{
    binding->setAutoEdit(m_autoEdit);
    m_bindings << binding;
    // A widget that goes away takes its binding with it.
    connect(binding->editor(), &QObject::destroyed, binding, [this, binding] {
        // With the binding as context object, deleting it first, as unbind() does, also ends this
        // connection. deleteLater() lets the widget's destroyed signal finish before the binding
        // goes.
        m_bindings.removeAll(binding);
        binding->deleteLater();
    });
    return binding;
}

LineEditBinding *BindingGroup::bind(QLineEdit *edit, const QString &field)
{
    // The constructor already loads the editor, so a field that an open cursor lacks throws here,
    // before the list changes.
    return adopt(new LineEditBinding(*m_cursor, field, edit, this));
}

TextEditBinding *BindingGroup::bind(QPlainTextEdit *edit, const QString &field)
{
    return adopt(new TextEditBinding(*m_cursor, field, edit, this));
}

TextEditBinding *BindingGroup::bind(QTextEdit *edit, const QString &field)
{
    return adopt(new TextEditBinding(*m_cursor, field, edit, this));
}

SpinBoxBinding *BindingGroup::bind(QSpinBox *spin, const QString &field)
{
    return adopt(new SpinBoxBinding(*m_cursor, field, spin, this));
}

DoubleSpinBoxBinding *BindingGroup::bind(QDoubleSpinBox *spin, const QString &field)
{
    return adopt(new DoubleSpinBoxBinding(*m_cursor, field, spin, this));
}

DateTimeEditBinding *BindingGroup::bind(QDateTimeEdit *edit, const QString &field)
{
    return adopt(new DateTimeEditBinding(*m_cursor, field, edit, this));
}

CheckBoxBinding *BindingGroup::bind(QCheckBox *box, const QString &field)
{
    return adopt(new CheckBoxBinding(*m_cursor, field, box, this));
}

ComboBoxBinding *BindingGroup::bind(QComboBox *combo, const QString &field, ComboMode mode)
{
    return adopt(new ComboBoxBinding(*m_cursor, field, combo, mode, this));
}

QList<FieldBinding *> BindingGroup::bindings() const
{
    return m_bindings;
}

FieldBinding *BindingGroup::bindingOf(const QWidget *editor) const
{
    for (FieldBinding *binding : m_bindings) {
        if (binding->editor() == editor)
            return binding;
    }
    return nullptr;
}

void BindingGroup::unbind(const QWidget *editor)
{
    if (FieldBinding *binding = bindingOf(editor)) {
        // Leaves the list first, so no dangling pointer stays in it. Input still waiting is
        // dropped, not written.
        m_bindings.removeAll(binding);
        delete binding;
    }
}

void BindingGroup::load()
{
    for (FieldBinding *binding : std::as_const(m_bindings))
        binding->load();
}

void BindingGroup::writeBack()
{
    // An exception from one binding ends the loop; the editors after it keep their waiting input.
    for (FieldBinding *binding : std::as_const(m_bindings))
        binding->writeBack();
}

bool BindingGroup::hasPendingInput() const
{
    for (const FieldBinding *binding : m_bindings) {
        if (binding->isPending())
            return true;
    }
    return false;
}

} // namespace dbengine
