/*
 * Builds a small editor window from a set of texts and binds its two boxes to fields of the record
 * behind the data source. The name field is kept because the check for OK reads it from the
 * cursor, not from the box.
 */
#include "main/editors/name_notes_editor.h"

#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zul {

NameNotesEditor::NameNotesEditor(const DataSource &source, const Texts &texts, QWidget *parent)
    : RecordEditor(source, texts.word, parent)
    , edtName(new QLineEdit)
    , memNotes(new QPlainTextEdit)
    , m_nameField(texts.nameField)
    , m_kind(texts.kind)
{
    edtName->setObjectName(QStringLiteral("edtName"));
    memNotes->setObjectName(QStringLiteral("memNotes"));
    // Tab moves on to the next control instead of typing a tab character into the notes.
    memNotes->setTabChangesFocus(true);

    auto *content = new QVBoxLayout;
    content->addWidget(RequiredLabel(texts.nameLabel, edtName));
    content->addWidget(edtName);
    auto *notesLabel = new QLabel(QStringLiteral("Notes"));
    notesLabel->setBuddy(memNotes);
    content->addWidget(notesLabel);
    content->addWidget(memNotes, 1);
    if (texts.requiredNote)
        content->addWidget(RequiredFieldsNote());
    setContent(content);

    bindings().bind(edtName, m_nameField);
    bindings().bind(memNotes, QStringLiteral("Notes"));
    captionFollows(edtName);
    resize(360, 280);
}

bool NameNotesEditor::canAccept() const
{
    // A null name converts to empty text and is refused like an empty one.
    return !cursor().value(m_nameField).toString().isEmpty();
}

QString NameNotesEditor::keyViolationMessage() const
{
    // Both texts go in with one call, so a name that contains "%2" is shown as typed.
    return QStringLiteral("Unable to add \"%1\" - that %2 is already defined.").arg(edtName->text(), m_kind);
}

void NameNotesEditor::showEvent(QShowEvent *event)
{
    RecordEditor::showEvent(event);
    edtName->setFocus();
}

} // namespace zul
