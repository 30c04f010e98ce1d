/*
 * Builds the form shared by records that have a name, an abbreviation, phone numbers, an address
 * and notes, and binds each field to a column of the source's cursor. The caller's texts supply
 * the name and abbreviation columns and the wording; the other column names are fixed, so a table
 * edited here must have them all. The base class provides the cursor, the bindings and the frame
 * that holds the pages.
 */
#include "main/editors/contact_editor.h"

#include "main/kit/case_line_edit.h"
#include "main/kit/country_combo.h"
#include "main/kit/url_field.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zul {

// The widgets start without a parent and gain one when they are placed in a layout or a tab. They
// must all exist before contactPage runs, since it lays out the members and creates none of them.
// Only the name column and the kind are kept from the texts, because later checks and messages
// need them.
ContactEditor::ContactEditor(const DataSource &source, const Texts &texts, QWidget *parent)
    : RecordEditor(source, texts.word, parent)
    , pages(new QTabWidget)
    , edtName(new QLineEdit)
    , edtAbbr(new CaseLineEdit(LetterCase::Upper))
    , edtURL(new UrlField)
    , edtPhoneMain(new QLineEdit)
    , edtPhoneFax(new QLineEdit)
    , edtPhoneAlt(new QLineEdit)
    , edtAddress1(new QLineEdit)
    , edtAddress2(new QLineEdit)
    , edtCity(new QLineEdit)
    , edtState(new QLineEdit)
    , edtPostalCode(new QLineEdit)
    , cboCountry(new CountryCombo(false))
    , memNotes(new QPlainTextEdit)
    , m_nameField(texts.nameField)
    , m_kind(texts.kind)
{
    // The Tab key moves on to the next field instead of typing a tab into the notes.
    memNotes->setTabChangesFocus(true);
    pages->addTab(contactPage(), QStringLiteral("Contact Information"));
    auto *notes = new QWidget;
    auto *notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(memNotes);
    pages->addTab(notes, QStringLiteral("Notes"));
    setContent(pages);

    dbengine::BindingGroup &bound = bindings();
    // Name and abbreviation are the two columns whose names vary from table to table.
    bound.bind(edtName, m_nameField);
    bound.bind(edtAbbr, texts.abbrField);
    bound.bind(edtURL->edit(), QStringLiteral("URL"));
    bound.bind(edtPhoneMain, QStringLiteral("PhoneMain"));
    bound.bind(edtPhoneFax, QStringLiteral("PhoneFax"));
    bound.bind(edtPhoneAlt, QStringLiteral("PhoneAlt"));
    bound.bind(edtAddress1, QStringLiteral("Address1"));
    bound.bind(edtAddress2, QStringLiteral("Address2"));
    bound.bind(edtCity, QStringLiteral("City"));
    bound.bind(edtState, QStringLiteral("State"));
    bound.bind(edtPostalCode, QStringLiteral("PostalCode"));
    bound.bind(cboCountry, QStringLiteral("Country"));
    bound.bind(memNotes, QStringLiteral("Notes"));
    captionFollows(edtName);
}

QWidget *ContactEditor::contactPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *top = new QFormLayout;
    top->addRow(RequiredLabel(QStringLiteral("Name"), edtName), edtName);
    top->addRow(QStringLiteral("Abbr"), edtAbbr);
    top->addRow(QStringLiteral("URL"), edtURL);
    layout->addLayout(top);

    auto *phones = new QGroupBox(QStringLiteral("Phone Numbers"));
    auto *phoneForm = new QFormLayout(phones);
    phoneForm->addRow(QStringLiteral("Main"), edtPhoneMain);
    phoneForm->addRow(QStringLiteral("Facsimile"), edtPhoneFax);
    phoneForm->addRow(QStringLiteral("Alternate"), edtPhoneAlt);

    auto *address = new QGroupBox(QStringLiteral("Mailing Address"));
    auto *addressForm = new QFormLayout(address);
    auto *lines = new QVBoxLayout;
    lines->addWidget(edtAddress1);
    lines->addWidget(edtAddress2);
    addressForm->addRow(QStringLiteral("Address"), lines);
    addressForm->addRow(QStringLiteral("City"), edtCity);
    addressForm->addRow(QStringLiteral("State/Region"), edtState);
    addressForm->addRow(QStringLiteral("Postal Code"), edtPostalCode);
    addressForm->addRow(QStringLiteral("Country"), cboCountry);

    auto *groups = new QHBoxLayout;
    groups->addWidget(phones, 0, Qt::AlignTop);
    groups->addWidget(address, 1);
    layout->addLayout(groups);
    layout->addWidget(RequiredFieldsNote());
    layout->addStretch();
    return page;
}

// Goes in front of the last tab, so Notes stays at the end and added pages keep the order of the
// calls. With Contact Information and Notes present the first one lands at index 1, the next at
// index 2.
void ContactEditor::insertPage(QWidget *page, const QString &title)
{
    pages->insertTab(pages->count() - 1, page, title);
}

// Looks at the cursor's value and not at the edit field, so it relies on the binding having passed
// on what was typed.
bool ContactEditor::canAccept() const
{
    return !cursor().value(m_nameField).toString().isEmpty();
}

QString ContactEditor::keyViolationMessage() const
{
    // Both values are filled in by a single arg call, so a name that itself contains "%2" is shown
    // as typed.
    return QStringLiteral("Unable to add \"%1\" - that %2 is already defined.").arg(edtName->text(), m_kind);
}

void ContactEditor::showEvent(QShowEvent *event)
{
    RecordEditor::showEvent(event);
    // The first page has to be in front before the focus is set, because the name field can't take
    // the keyboard while its page is hidden. This runs each time the window is shown, so a reused
    // editor starts on the name again.
    pages->setCurrentIndex(0);
    edtName->setFocus();
}

} // namespace zul
