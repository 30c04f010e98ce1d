#pragma once

#include "platform/dbengine/binding/field_binding.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace dbengine {

// The bound editors of one cursor, as an editor window has them: creates
// and owns their bindings, gives each the group's autoEdit setting, and
// loads or writes back all of them at once.
class BindingGroup : public QObject
{
    Q_OBJECT

public:
    explicit BindingGroup(Cursor &cursor, QObject *parent = nullptr);
    ~BindingGroup() override;

    Cursor *cursor() const;

    // Whether a user's change puts the browsing cursor into edit state;
    // applies to the group's bindings, present and future. On by default.
    void setAutoEdit(bool autoEdit);
    bool autoEdit() const;

    LineEditBinding *bind(QLineEdit *edit, const QString &field);
    TextEditBinding *bind(QPlainTextEdit *edit, const QString &field);
    TextEditBinding *bind(QTextEdit *edit, const QString &field);
    SpinBoxBinding *bind(QSpinBox *spin, const QString &field);
    DoubleSpinBoxBinding *bind(QDoubleSpinBox *spin, const QString &field);
    DateTimeEditBinding *bind(QDateTimeEdit *edit, const QString &field);
    CheckBoxBinding *bind(QCheckBox *box, const QString &field);
    ComboBoxBinding *bind(QComboBox *combo, const QString &field, ComboMode mode = ComboMode::Text);

    QList<FieldBinding *> bindings() const;
    // The binding of an editor widget, or nullptr.
    FieldBinding *bindingOf(const QWidget *editor) const;
    // Ends a binding; the widget stays as it is.
    void unbind(const QWidget *editor);

    // Shows the current record in every editor (after the program refilled
    // a combo box's list, for example).
    void load();
    // Writes every editor's waiting input into the record being edited.
    void writeBack();
    // True while some editor holds input not yet written.
    bool hasPendingInput() const;

private:
    template <typename Binding>
    Binding *adopt(Binding *binding);

    QPointer<Cursor> m_cursor;
    QList<FieldBinding *> m_bindings;
    bool m_autoEdit = true;
};

} // namespace dbengine
