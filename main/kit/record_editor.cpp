/*
 * Takes one record of a shared cursor through a dialog, from opening it for editing to posting or
 * cancelling it. Showing the dialog starts the edit, and the cursor's signals then lead to
 * updateAcceptable, which switches OK and the buttons tied to it. OK goes through accept to
 * postRecord, where prepareToPost and the post share a transaction, while Cancel goes through
 * reject. Subclasses steer this through the virtual methods and place their widgets above the
 * button row built in the constructor.
 */
#include "main/kit/record_editor.h"

#include "foundation/messages.h"
#include "main/data_source.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace zul {

QString ErrorUpdatingTables(const dbengine::EngineError &error, bool withCode)
{
    // The engine's text is filled in last, so a "%1" inside it is not taken for a placeholder.
    const QString detail = withCode ? QStringLiteral("%1 - %2").arg(error.code()).arg(error.message()) : error.message();
    return QStringLiteral("Error updating table(s): %1").arg(detail);
}

QString EditorCaption(const QString &word, const QString &name)
{
    QString shown = name.trimmed();
    if (shown.isEmpty())
        return word;
    // Only a to z are shifted, by 32: "Café" becomes "CAFé", and the caption for the word
    // "Location" is "Location - CAFé".
    for (QChar &c : shown) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return QStringLiteral("%1 - %2").arg(word, shown);
}

QLabel *RequiredLabel(const QString &text, QWidget *buddy)
{
    // Created without a parent, so it belongs to the caller until a layout or widget takes it.
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setBuddy(buddy);
    return label;
}

QLabel *RequiredFieldsNote()
{
    return new QLabel(QStringLiteral("* Required fields are marked with underlined field labels"));
}

QLabel *ClearLink()
{
    // Clicking the link opens nothing by itself: the label emits linkActivated with "clear", and
    // the window using it must connect to that.
    auto *link = new QLabel(QStringLiteral("<a href=\"clear\">Clear</a>"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return link;
}

RecordEditor::RecordEditor(const DataSource &source, const QString &word, QWidget *parent)
    : QDialog(parent)
    , m_word(word)
    , m_bindings(source.bind(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help))
    , m_bottomRow(new QHBoxLayout)
{
    setWindowTitle(word);
    setModal(true);
    okButton()->setText(QStringLiteral("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    m_buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &RecordEditor::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &RecordEditor::reject);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, [] {
        // Without a data module the Help button does nothing.
        if (TDataMod *module = DataMod())
            module->GetHelp.trigger();
    });

    auto *layout = new QVBoxLayout(this);
    // addLeftButton counts on these two items, the stretch and then the button box, staying last
    // in the row.
    m_bottomRow->addStretch();
    m_bottomRow->addWidget(m_buttons);
    layout->addLayout(m_bottomRow);

    dbengine::Cursor &records = source.cursor();
    // The cursor is shared and may outlive the dialog; Qt drops these connections when the dialog
    // is destroyed.
    connect(&records, &dbengine::Cursor::fieldChanged, this, &RecordEditor::updateAcceptable);
    connect(&records, &dbengine::Cursor::stateChanged, this, &RecordEditor::updateAcceptable);
    connect(&records, &dbengine::Cursor::currentChanged, this, &RecordEditor::updateAcceptable);
}

RecordEditor::~RecordEditor() = default;

dbengine::Cursor &RecordEditor::cursor() const
{
    return *m_bindings->cursor();
}

dbengine::BindingGroup &RecordEditor::bindings() const
{
    return *m_bindings;
}

QPushButton *RecordEditor::okButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

void RecordEditor::addLeftButton(QPushButton *button)
{
    // Inserts just before the stretch: with 2 items the first button goes to position 0, with 3
    // the next goes to 1, so buttons stand in the order they were added.
    m_bottomRow->insertWidget(m_bottomRow->count() - 2, button);
}

void RecordEditor::setContent(QWidget *content)
{
    // The cast relies on the vertical layout set by the constructor, so a subclass must not
    // install another. A second call would put its content above the first.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, content);
}

void RecordEditor::setContent(QLayout *content)
{
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, content);
}

void RecordEditor::captionFollows(QLineEdit *nameBox)
{
    const auto follow = [this, nameBox] { setWindowTitle(EditorCaption(m_word, nameBox->text())); };
    connect(nameBox, &QLineEdit::textChanged, this, follow);
    // Run once now, because textChanged does not report a text the box already holds.
    follow();
}

void RecordEditor::enableWithOk(QPushButton *button)
{
    // The list keeps plain pointers, so the button must exist for as long as updateAcceptable can
    // run.
    m_withOk.append(button);
    button->setEnabled(okButton()->isEnabled());
}

void RecordEditor::updateAcceptable()
{
    // isEditing() is tested first, so a subclass's rule is asked only while a record is being
    // edited.
    const bool acceptable = cursor().isEditing() && canAccept();
    okButton()->setEnabled(acceptable);
    for (QPushButton *button : std::as_const(m_withOk))
        button->setEnabled(acceptable);
}

bool RecordEditor::canAccept() const
{
    return true;
}

bool RecordEditor::prepareToPost()
{
    return true;
}

QString RecordEditor::engineErrorMessage(const dbengine::EngineError &error) const
{
    return ErrorUpdatingTables(error);
}

void RecordEditor::postRefused()
{
}

void RecordEditor::showEvent(QShowEvent *event)
{
    startEditing();
    // Needed even though the cursor's signals call it: when the caller had already begun the edit,
    // startEditing changes nothing and no signal comes.
    updateAcceptable();
    QDialog::showEvent(event);
}

void RecordEditor::startEditing()
{
    dbengine::Cursor &records = cursor();
    if (records.isEditing())
        return;
    if (records.isEmpty())
        records.append();
    else
        records.edit();
}

bool RecordEditor::postRecord()
{
    // What a window writes before its record (prepareToPost) and the record
    // itself are kept together: a refused record takes those writes back.
    std::optional<dbengine::EngineError> refused;
    {
        // The inner block ends the transaction before the message appears, so it is not held open
        // while the user reads. Leaving early when prepareToPost returns false also skips the
        // commit.
        dbengine::Transaction save(cursor().database());
        if (!prepareToPost())
            return false;
        try {
            cursor().post();
            save.commit();
            return true;
        } catch (const dbengine::EngineError &error) {
            // Copied out of the handler because the error is needed after the rollback.
            refused = error;
        }
    }
    postRefused();
    Messages::error(refused->errorCode() == dbengine::ErrorCode::KeyViolation ? keyViolationMessage()
                                                                              : engineErrorMessage(*refused));
    return false;
}

void RecordEditor::accept()
{
    // accept() can also be called without the button, so the OK rule is checked here again.
    if (!okButton()->isEnabled())
        return;
    if (postRecord())
        QDialog::accept();
}

void RecordEditor::reject()
{
    // After a successful postRecord from a print button nothing is being edited, so closing keeps
    // the posted record.
    if (cursor().isEditing())
        cursor().cancel();
    QDialog::reject();
}

} // namespace zul
