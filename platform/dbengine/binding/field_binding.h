#pragma once

#include "platform/dbengine/cursor.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTextEdit;
class QWidget;

namespace dbengine {

// Shows one field of a cursor's current record in an editor widget and
// writes the user's input back into the record.
//
// - The widget shows the field whenever another record becomes current, the
//   rows are re-read, the editing ends, or the program sets the field; null
//   shows as an empty widget (a blank number or date, an unticked box, no
//   choice). Passing through a widget (focus alone) writes nothing.
// - What the user types is written into the record at once while the cursor
//   is editing. The first change while it is browsing puts it into edit
//   state when autoEdit is set; otherwise the input waits until the program
//   puts the cursor into edit state, and is written then or, at the latest,
//   just before the record is posted. Input that the field cannot hold (a
//   letter in a number field) waits the same way; posting then raises the
//   engine's InvalidValue error and the record stays in edit state.
// - Text input is limited to the width of a text field.
// - A change of the widget's value counts as input whether the user or the
//   program makes it (the program setting a date edit to today fills the
//   field), except in combo boxes: there only the user's choice or typing
//   counts, so that the program refilling a list writes nothing.
class FieldBinding : public QObject
{
    Q_OBJECT

public:
    ~FieldBinding() override;

    Cursor *cursor() const;
    QString fieldName() const;
    QWidget *editor() const;

    bool autoEdit() const;
    void setAutoEdit(bool autoEdit);

    // True while user input is waiting to be written into the record.
    bool isPending() const;

    // Shows the field's current value; drops input that was waiting.
    void load();
    // Writes waiting input into the record; needs the cursor editing.
    // Raises the engine's error when the field cannot hold the input.
    void writeBack();

protected:
    FieldBinding(Cursor &cursor, const QString &field, QWidget *editor, QObject *parent);

    // The input as a field value; an invalid QVariant for empty input.
    virtual QVariant editorValue() const = 0;
    // Shows a value (invalid = null) of a field of that definition.
    virtual void showValue(const QVariant &value, const FieldDef &field) = 0;

    // Subclasses call this from the widget's signals for user input.
    void userChanged();
    bool isLoading() const { return m_loading; }

private:
    void cursorStateChanged(Cursor::State state);
    void cursorFieldChanged(int field);
    int fieldIndex() const;
    bool tryWrite();

    QPointer<Cursor> m_cursor;
    QString m_field;
    QPointer<QWidget> m_editor;
    bool m_autoEdit = true;
    bool m_pending = false;
    int m_loads = 0;  // tells whether the record was shown anew meanwhile
    bool m_loading = false;
    bool m_writing = false;
};

// A line edit: the field's value as text.
class LineEditBinding : public FieldBinding
{
    Q_OBJECT
public:
    LineEditBinding(Cursor &cursor, const QString &field, QLineEdit *edit, QObject *parent = nullptr);

protected:
    QVariant editorValue() const override;
    void showValue(const QVariant &value, const FieldDef &field) override;

private:
    QLineEdit *m_edit;
};

// A multi-line text edit (plain or rich-text widget, plain text stored).
class TextEditBinding : public FieldBinding
{
    Q_OBJECT
public:
    TextEditBinding(Cursor &cursor, const QString &field, QPlainTextEdit *edit, QObject *parent = nullptr);
    TextEditBinding(Cursor &cursor, const QString &field, QTextEdit *edit, QObject *parent = nullptr);

protected:
    QVariant editorValue() const override;
    void showValue(const QVariant &value, const FieldDef &field) override;

private:
    QString text() const;
    void setText(const QString &text);
    void limitToWidth();

    QPlainTextEdit *m_plain = nullptr;
    QTextEdit *m_rich = nullptr;
    int m_width = 0;
};

// A spin box, double spin box or date/time edit on a field that may be null.
// The editor takes its range and decimals from the field (a whole number's
// full range, two decimals for currency, as many as a float value needs);
// null is the editor's minimum, one step below that range, shown blank. A
// null value stays null while the user passes through; a key or the wheel
// starts from zero (or today, or midnight), and clearing the text sets null
// again. Dates run from the year 100, the first that the edit can show.
template <typename Editor>
class NullableBinding : public FieldBinding
{
public:
    NullableBinding(Cursor &cursor, const QString &field, Editor *editor, QObject *parent = nullptr);

protected:
    QVariant editorValue() const override;
    void showValue(const QVariant &value, const FieldDef &field) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showsNull() const;
    void leaveNull();
    void textEdited(const QString &text);

    Editor *m_editor;
    FieldDef m_field;
    int m_decimals = 0;  // the editor's own decimals, the least a float shows
};

using SpinBoxBinding = NullableBinding<QSpinBox>;
using DoubleSpinBoxBinding = NullableBinding<QDoubleSpinBox>;
using DateTimeEditBinding = NullableBinding<QDateTimeEdit>;

extern template class NullableBinding<QSpinBox>;
extern template class NullableBinding<QDoubleSpinBox>;
extern template class NullableBinding<QDateTimeEdit>;

// A check box on a boolean field; a tri-state box shows null as partly
// checked and writes it back as null, a two-state box shows it unticked.
class CheckBoxBinding : public FieldBinding
{
    Q_OBJECT
public:
    CheckBoxBinding(Cursor &cursor, const QString &field, QCheckBox *box, QObject *parent = nullptr);

protected:
    QVariant editorValue() const override;
    void showValue(const QVariant &value, const FieldDef &field) override;

private:
    QCheckBox *m_box;
};

// A combo box. Its value is, by mode:
//   Text     the text shown, "" when there is none (an editable combo
//            takes typed text; a value that is not in the list shows as
//            no choice in a fixed list);
//   Index    the position of the chosen item, 0-based;
//   ItemData the data of the chosen item (QComboBox::itemData).
// No choice is null in the modes Index and ItemData.
enum class ComboMode { Text, Index, ItemData };

class ComboBoxBinding : public FieldBinding
{
    Q_OBJECT
public:
    ComboBoxBinding(Cursor &cursor, const QString &field, QComboBox *combo, ComboMode mode,
                    QObject *parent = nullptr);

protected:
    QVariant editorValue() const override;
    void showValue(const QVariant &value, const FieldDef &field) override;

private:
    QComboBox *m_combo;
    ComboMode m_mode;
};

} // namespace dbengine
