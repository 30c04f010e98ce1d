/*
 * Moves values between one cursor field and one editor widget, in both directions. Cursor signals
 * lead to load(), which passes the field's value to the subclass's showValue(); widget signals
 * lead to userChanged(), which marks the input as pending, may put the cursor into edit state and
 * tries to write editorValue(). Input that cannot be written yet stays pending until the cursor
 * enters edit state, the user changes it again or a post begins, and a load discards it. The flags
 * m_loading and m_writing keep the two directions from triggering each other.
 */
#include "platform/dbengine/binding/field_binding.h"

#include "platform/dbengine/engine_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace dbengine {

namespace {

constexpr int UnlimitedLength = 32767;  // QLineEdit's own default

// Returns 0 for "no limit": a text field of size 20 gives 20, while a text field of size 0 or a
// non-text field of size 4 gives 0.
int TextWidth(const FieldDef &field)
{
    return field.type == FieldType::Text && field.size > 0 ? field.size : 0;
}

} // namespace

FieldBinding::FieldBinding(Cursor &cursor, const QString &field, QWidget *editor, QObject *parent)
    : QObject(parent)
    , m_cursor(&cursor)
    , m_field(field)
    , m_editor(editor)
{
    // The first load() is left to the subclass constructors, because showValue() cannot reach
    // their override while this base constructor runs.
    connect(&cursor, &Cursor::currentChanged, this, &FieldBinding::load);
    connect(&cursor, &Cursor::rowsReset, this, &FieldBinding::load);
    connect(&cursor, &Cursor::stateChanged, this, &FieldBinding::cursorStateChanged);
    connect(&cursor, &Cursor::fieldChanged, this, &FieldBinding::cursorFieldChanged);
    // Connected to writeBack() and not to tryWrite(), so that a value the field rejects raises its
    // error during the post.
    connect(&cursor, &Cursor::aboutToPost, this, &FieldBinding::writeBack);
}

FieldBinding::~FieldBinding() = default;

Cursor *FieldBinding::cursor() const
{
    return m_cursor;
}

QString FieldBinding::fieldName() const
{
    return m_field;
}

QWidget *FieldBinding::editor() const
{
    return m_editor;
}

bool FieldBinding::autoEdit() const
{
    return m_autoEdit;
}

void FieldBinding::setAutoEdit(bool autoEdit)
{
    m_autoEdit = autoEdit;
}

bool FieldBinding::isPending() const
{
    return m_pending;
}

// Looks the name up on each call and throws if it is missing. Callers must have checked m_cursor,
// which is dereferenced here.
int FieldBinding::fieldIndex() const
{
    const int index = m_cursor->fieldIndex(m_field);
    if (index < 0)
        throw EngineError(ErrorCode::FieldNotFound,
                          QStringLiteral("Field %1 not found in table %2").arg(m_field, m_cursor->tableName()));
    return index;
}

void FieldBinding::load()
{
    // Counted even when nothing can be shown; userChanged() compares the count to learn whether
    // edit() caused a load.
    ++m_loads;
    m_pending = false;
    if (!m_cursor || !m_editor)
        return;
    // Setting the widget's value can fire its change signal; this flag makes userChanged() ignore
    // it. The rollback also restores the flag when fieldIndex() throws.
    const QScopedValueRollback<bool> quiet(m_loading, true);
    if (!m_cursor->isOpen()) {
        showValue(QVariant(), FieldDef{m_field});
        return;
    }
    const int index = fieldIndex();
    showValue(m_cursor->value(index), m_cursor->fieldDef(index));
}

void FieldBinding::writeBack()
{
    if (!m_pending || !m_cursor || !m_editor || !m_cursor->isEditing())
        return;
    // Keeps cursorFieldChanged() from reloading this editor in answer to its own write, which
    // would reset the text under the user's caret. Another editor bound to the same field still
    // reloads.
    const QScopedValueRollback<bool> writing(m_writing, true);
    m_cursor->setValue(fieldIndex(), editorValue());
    // Reached only if setValue() did not throw, so rejected input stays pending for the next
    // attempt.
    m_pending = false;
}

bool FieldBinding::tryWrite()
{
    try {
        writeBack();
        return true;
    } catch (const EngineError &error) {
        // Input the field cannot hold yet (a half-typed number) waits; the
        // post writes it again and then reports the error.
        if (error.errorCode() != ErrorCode::InvalidValue)
            throw;
        return false;
    }
}

void FieldBinding::userChanged()
{
    if (m_loading || !m_cursor || !m_editor)
        return;
    // Set before the checks below, so input made while the cursor is browsing with autoEdit off is
    // kept and written once edit state begins.
    m_pending = true;
    if (!m_cursor->isOpen())
        return;
    if (!m_cursor->isEditing()) {
        if (!m_autoEdit)
            return;
        // Editing an empty view starts a new record, which shows empty
        // values: the input goes into that record.
        const QVariant input = editorValue();
        // Both are taken before edit(), since a load during that call overwrites the editor and
        // clears m_pending.
        const int loads = m_loads;
        m_cursor->edit();
        if (m_loads != loads) {
            // Puts the input back without counting it as a new change, so m_pending has to be set
            // by hand for tryWrite() to act.
            const QScopedValueRollback<bool> quiet(m_loading, true);
            showValue(input, m_cursor->fieldDef(fieldIndex()));
            m_pending = true;
        }
    }
    tryWrite();
}

void FieldBinding::cursorStateChanged(Cursor::State state)
{
    // Input that waited while the cursor was browsing goes into the record now. On Inactive,
    // load() replaces what the editor showed and drops waiting input.
    if (state == Cursor::State::Edit)
        tryWrite();
    else if (state == Cursor::State::Inactive)
        load();
}

void FieldBinding::cursorFieldChanged(int field)
{
    if (!m_writing && m_cursor && field == m_cursor->fieldIndex(m_field))
        load();
}

// ---- Line edit ------------------------------------------------------------

LineEditBinding::LineEditBinding(Cursor &cursor, const QString &field, QLineEdit *edit, QObject *parent)
    : FieldBinding(cursor, field, edit, parent)
    , m_edit(edit)
{
    // textChanged also fires when the program calls setText() on the widget, so such a change
    // counts as input too, unless it comes from load().
    connect(edit, &QLineEdit::textChanged, this, &LineEditBinding::userChanged);
    load();
}

QVariant LineEditBinding::editorValue() const
{
    return m_edit->text();
}

void LineEditBinding::showValue(const QVariant &value, const FieldDef &field)
{
    const int width = TextWidth(field);
    // The limit is set before the text, because setText() cuts to the limit in force at that
    // moment.
    m_edit->setMaxLength(width > 0 ? width : UnlimitedLength);
    m_edit->setText(value.toString());
}

// ---- Text edit ------------------------------------------------------------

TextEditBinding::TextEditBinding(Cursor &cursor, const QString &field, QPlainTextEdit *edit, QObject *parent)
    : FieldBinding(cursor, field, edit, parent)
    , m_plain(edit)
{
    // Goes through limitToWidth() first, as these widgets have no maximum length of their own.
    connect(edit, &QPlainTextEdit::textChanged, this, &TextEditBinding::limitToWidth);
    load();
}

TextEditBinding::TextEditBinding(Cursor &cursor, const QString &field, QTextEdit *edit, QObject *parent)
    : FieldBinding(cursor, field, edit, parent)
    , m_rich(edit)
{
    connect(edit, &QTextEdit::textChanged, this, &TextEditBinding::limitToWidth);
    load();
}

QString TextEditBinding::text() const
{
    return m_plain ? m_plain->toPlainText() : m_rich->toPlainText();
}

void TextEditBinding::setText(const QString &text)
{
    if (m_plain)
        m_plain->setPlainText(text);
    else
        m_rich->setPlainText(text);
}

void TextEditBinding::limitToWidth()
{
    // A stored text longer than the width is therefore shown whole, and cut only when the user
    // changes it.
    if (isLoading())
        return;
    // The cut takes the end of the text, not the newly typed part: with width 5, inserting X
    // before "abcde" leaves "Xabcd". The nested signal from setText() then calls userChanged(), so
    // this outer call returns without doing so.
    const QString typed = text();
    if (m_width > 0 && typed.size() > m_width) {
        // Cut what does not fit and leave the caret at the end; the cut
        // text's own change signal is this one again, with fitting text.
        setText(typed.left(m_width));
        if (m_plain)
            m_plain->moveCursor(QTextCursor::End);
        else
            m_rich->moveCursor(QTextCursor::End);
        return;
    }
    userChanged();
}

QVariant TextEditBinding::editorValue() const
{
    return text();
}

void TextEditBinding::showValue(const QVariant &value, const FieldDef &field)
{
    m_width = TextWidth(field);
    setText(value.toString());
}

// ---- Check box ------------------------------------------------------------

CheckBoxBinding::CheckBoxBinding(Cursor &cursor, const QString &field, QCheckBox *box, QObject *parent)
    : FieldBinding(cursor, field, box, parent)
    , m_box(box)
{
    connect(box, &QCheckBox::stateChanged, this, &CheckBoxBinding::userChanged);
    load();
}

QVariant CheckBoxBinding::editorValue() const
{
    // Tested first because isChecked() is also true for a partially checked box. This state stands
    // for "no value".
    if (m_box->isTristate() && m_box->checkState() == Qt::PartiallyChecked)
        return QVariant();
    return m_box->isChecked();
}

void CheckBoxBinding::showValue(const QVariant &value, const FieldDef &)
{
    // A two-state box shows a missing value as unchecked, but nothing is written until the user
    // toggles it.
    if (!value.isValid())
        m_box->setCheckState(m_box->isTristate() ? Qt::PartiallyChecked : Qt::Unchecked);
    else
        m_box->setChecked(value.toBool());
}

// ---- Combo box ------------------------------------------------------------

ComboBoxBinding::ComboBoxBinding(Cursor &cursor, const QString &field, QComboBox *combo, ComboMode mode,
                                 QObject *parent)
    : FieldBinding(cursor, field, combo, parent)
    , m_combo(combo)
    , m_mode(mode)
{
    // activated and textEdited fire for user actions only, so a program may change the selection
    // without marking input as pending. Typed text is noticed only if the box was already editable
    // when bound.
    connect(combo, &QComboBox::activated, this, &ComboBoxBinding::userChanged);
    if (combo->lineEdit())
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, &ComboBoxBinding::userChanged);
    load();
}

QVariant ComboBoxBinding::editorValue() const
{
    const int index = m_combo->currentIndex();
    switch (m_mode) {
    case ComboMode::Text:
        return m_combo->currentText();
    case ComboMode::Index:
        // No selection is written as an invalid QVariant here and for ItemData, whereas Text mode
        // writes the current text, even if empty.
        return index < 0 ? QVariant() : QVariant(index);
    case ComboMode::ItemData:
        return index < 0 ? QVariant() : m_combo->itemData(index);
    }
    return QVariant();
}

void ComboBoxBinding::showValue(const QVariant &value, const FieldDef &field)
{
    if (QLineEdit *edit = m_combo->lineEdit()) {
        const int width = TextWidth(field);
        edit->setMaxLength(width > 0 ? width : UnlimitedLength);
    }
    int index = -1;
    if (value.isValid()) {
        switch (m_mode) {
        case ComboMode::Text:
            index = m_combo->findText(value.toString());
            break;
        case ComboMode::Index:
            // With three items, 2 selects the last one, while 3 or -1 selects nothing.
            index = value.toInt() >= 0 && value.toInt() < m_combo->count() ? value.toInt() : -1;
            break;
        case ComboMode::ItemData:
            index = m_combo->findData(value);
            break;
        }
    }
    m_combo->setCurrentIndex(index);
    // Must follow setCurrentIndex(), which replaces the edit text. With the items "Red" and
    // "Green", a stored "Blue" gives index -1 and is still shown as typed text.
    if (m_mode == ComboMode::Text && m_combo->isEditable())
        m_combo->setEditText(value.toString());
}

} // namespace dbengine
