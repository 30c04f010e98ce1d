/*
 * Edits one location through a window of four tabs whose inputs are bound to the current record of
 * the locations cursor. The two functions at the end are the way in: each puts the cursor into
 * insert or edit state first, then builds the window and runs it. For a new location the defaults
 * are written into the record between building and running. The check for required fields reads
 * that same record, so defaults count as filled in. Printing posts the record and then returns it
 * to edit state, so the window can carry on.
 */
#include "main/editors/zul_edit_location.h"

#include "database/table_names.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "main/kit/case_line_edit.h"
#include "main/kit/country_combo.h"
#include "main/kit/url_field.h"
#include "main/print_links.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zul {

namespace {

const QString kCity = QStringLiteral("City");
const QString kState = QStringLiteral("State");
const QString kCountry = QStringLiteral("Country");

// Called from the constructor's initializer list, so both memos already let Tab move on to the
// next input when they are placed on their pages.
QPlainTextEdit *memo()
{
    auto *edit = new QPlainTextEdit;
    edit->setTabChangesFocus(true);
    return edit;
}

// The layout makes the new page the memo's parent, so the memo is deleted with it. Inside this
// function the parameter hides the memo() function above.
QWidget *memoPage(QPlainTextEdit *memo)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(memo);
    return page;
}

} // namespace

// The literals join into one text that is split at single blanks, one entry for each code. Each
// line but the last must end in a blank: without the one after BV, the entries BV and BW would
// become BVBW.
QStringList BuiltInCountryCodes()
{
    return QStringLiteral(
               "AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AZ BA BB BD BE BF BG BH BI BJ BM BN BO BR BS BT BV "
               "BW BY BZ CA CC CF CD CG CH CI CK CL CM CN CO CR CS CU CV CX CY CZ DE DJ DK DM DO DZ EC EE EG EH "
               "ER ES ET FI FJ FK FM FO FR FX GA GB GD GE GF GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR "
               "HT HU ID IE IL IN IO IQ IR IS IT JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS "
               "LT LU LV LY MA MC MD MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL "
               "NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PT PW PY QA RE RO RU RW SA SB SC SD SE SG SH SI "
               "SJ SK SL SM SN SO SR ST SU SV SY SZ TC TD TF TG TH TJ TK TM TN TO TP TR TT TV TW TZ UA UG UK UM "
               "US UY UZ VA VC VE VG VI VN VU WF WS YE YT YU ZA ZM ZR ZW")
        .split(u' ');
}

TfrmEditLocation::TfrmEditLocation(TDataMod &module, QWidget *parent)
    : RecordEditor(module.DataSourceLocations, QStringLiteral("Location"), parent)
    , pages(new QTabWidget)
    , edtName(new QLineEdit)
    , edtURL(new UrlField)
    , edtFieldNumber(new QLineEdit)
    , edtDistance(new QSpinBox)
    , edtAddress1(new QLineEdit)
    , edtAddress2(new QLineEdit)
    , edtCity(new QLineEdit)
    , edtState(new QLineEdit)
    , edtPostalCode(new QLineEdit)
    , cboCountry(new CountryCombo(true))
    , edtContact1(new QLineEdit)
    , edtContact2(new QLineEdit)
    , edtPhoneMain(new QLineEdit)
    , edtPhoneFax(new QLineEdit)
    , edtPhoneAlt(new QLineEdit)
    , memDirections(memo())
    , memNotes(memo())
    , btnPrint(new QPushButton(QStringLiteral("&Print")))
    , m_data(module)
{
    setObjectName(QStringLiteral("frmEditLocation"));
    // The entries are set before the country field is bound further down. For a new location,
    // prepareNewLocation later replaces this list with the program's own.
    cboCountry->setEntries(BuiltInCountryCodes());
    // Without a range of its own a QSpinBox stops at 99, which is too small for a distance in
    // miles.
    edtDistance->setRange(0, 99999);
    edtDistance->setGroupSeparatorShown(true);

    // The order matters: showEvent selects index 0 and expects the page with the name there.
    pages->addTab(detailsPage(), QStringLiteral("Details"));
    pages->addTab(contactsPage(), QStringLiteral("Contacts"));
    pages->addTab(memoPage(memDirections), QStringLiteral("Directions"));
    pages->addTab(memoPage(memNotes), QStringLiteral("Notes"));
    setContent(pages);
    addLeftButton(btnPrint);
    // Printing posts the record first, so it needs the same complete record as OK does.
    enableWithOk(btnPrint);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmEditLocation::btnPrintClick);

    dbengine::BindingGroup &bound = bindings();
    bound.bind(edtName, fields::Location);
    // The URL field is a compound widget, so the binding goes to the line edit inside it.
    bound.bind(edtURL->edit(), QStringLiteral("MapURL"));
    bound.bind(edtFieldNumber, QStringLiteral("FieldNumber"));
    bound.bind(edtDistance, QStringLiteral("Distance"));
    bound.bind(edtAddress1, QStringLiteral("Address1"));
    bound.bind(edtAddress2, QStringLiteral("Address2"));
    bound.bind(edtCity, kCity);
    bound.bind(edtState, kState);
    bound.bind(edtPostalCode, QStringLiteral("PostalCode"));
    bound.bind(cboCountry, kCountry);
    bound.bind(edtContact1, QStringLiteral("Contact1"));
    bound.bind(edtContact2, QStringLiteral("Contact2"));
    bound.bind(edtPhoneMain, QStringLiteral("PhoneMain"));
    bound.bind(edtPhoneFax, QStringLiteral("PhoneFax"));
    bound.bind(edtPhoneAlt, QStringLiteral("PhoneAlt"));
    bound.bind(memDirections, QStringLiteral("Directions"));
    bound.bind(memNotes, QStringLiteral("Notes"));
    captionFollows(edtName);
    // The height comes from the size hint, so this has to follow the building of the pages.
    resize(480, sizeHint().height());
}

// The labels marked as required belong to the four fields that canAccept tests. A change to one
// set needs the same change to the other.
QWidget *TfrmEditLocation::detailsPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(RequiredLabel(QStringLiteral("Name"), edtName), edtName);
    form->addRow(QStringLiteral("URL"), edtURL);
    form->addRow(QStringLiteral("Field Number"), edtFieldNumber);
    auto *distance = new QHBoxLayout;
    distance->addWidget(edtDistance);
    distance->addWidget(new QLabel(QStringLiteral("miles")));
    distance->addStretch();
    form->addRow(QStringLiteral("Distance"), distance);

    // The address has a form of its own inside the group box, and the whole group takes one row of
    // the outer form.
    auto *address = new QGroupBox;
    auto *addressForm = new QFormLayout(address);
    // Both address lines stand under a single label, stacked in one form row.
    auto *lines = new QVBoxLayout;
    lines->addWidget(edtAddress1);
    lines->addWidget(edtAddress2);
    addressForm->addRow(QStringLiteral("Address"), lines);
    addressForm->addRow(RequiredLabel(QStringLiteral("City"), edtCity), edtCity);
    addressForm->addRow(RequiredLabel(QStringLiteral("State/Region"), edtState), edtState);
    addressForm->addRow(QStringLiteral("Postal Code"), edtPostalCode);
    addressForm->addRow(RequiredLabel(QStringLiteral("Country"), cboCountry), cboCountry);
    form->addRow(address);
    form->addRow(RequiredFieldsNote());
    return page;
}

QWidget *TfrmEditLocation::contactsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *contacts = new QGroupBox(QStringLiteral("Contacts"));
    auto *contactForm = new QFormLayout(contacts);
    contactForm->addRow(QStringLiteral("Primary"), edtContact1);
    contactForm->addRow(QStringLiteral("Alternate"), edtContact2);
    auto *telephone = new QGroupBox(QStringLiteral("Telephone"));
    auto *telephoneForm = new QFormLayout(telephone);
    telephoneForm->addRow(QStringLiteral("Main"), edtPhoneMain);
    telephoneForm->addRow(QStringLiteral("Facsimile"), edtPhoneFax);
    telephoneForm->addRow(QStringLiteral("Alternate"), edtPhoneAlt);
    layout->addWidget(contacts);
    layout->addWidget(telephone);
    // Takes up the spare height, so the two groups stay together at the top of the page.
    layout->addStretch();
    return page;
}

// Writes to the cursor's current record, so the cursor must already be in insert state. The
// country list has to be replaced before the default is chosen, because the configured value is an
// index into CountryList() and would pick another country from the built-in codes.
void TfrmEditLocation::prepareNewLocation()
{
    cboCountry->setEntries(CountryList());
    cboCountry->setCurrentIndex(Config().LocationDefaultCountry);
    // With no country selected the index is below 0 and an empty text is written. canAccept then
    // refuses the record until a country is chosen.
    cursor().setValue(kCountry, cboCountry->currentIndex() < 0 ? QString() : cboCountry->currentText());
    cursor().setValue(kState, Config().LocationDefaultState);
}

// The name stands on the first page, so that page is brought to the front before the name gets the
// focus.
void TfrmEditLocation::showEvent(QShowEvent *event)
{
    RecordEditor::showEvent(event);
    pages->setCurrentIndex(0);
    edtName->setFocus();
}

void TfrmEditLocation::btnPrintClick()
{
    // The location is written first (a refused write says why and stays
    // here), printed, and then edited on.
    if (!postRecord())
        return;
    PrintCurrentLocationDetail(m_data, this);
    // Posting ended the insert or edit state. A new location goes on from here as an edit of the
    // record just written, not as a second insert.
    cursor().edit();
}

// Reads the record rather than the inputs and stops at the first field without text. Null and
// blanks alone count as empty: a city of two spaces trims to nothing and gives false.
bool TfrmEditLocation::canAccept() const
{
    for (const QString &field : {fields::Location, kCity, kState, kCountry}) {
        if (cursor().value(field).toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

QString TfrmEditLocation::keyViolationMessage() const
{
    return QStringLiteral("Unable to add \"%1\" - that location is already defined.").arg(edtName->text());
}

// The record is appended before the window is built, so the bindings are made on the new record.
// The defaults come after the constructor, because they need the country combo.
int ShowNewLocationEditor(TDataMod &data, QWidget *parent)
{
    data.tableLocations.append();
    TfrmEditLocation editor(data, parent);
    editor.prepareNewLocation();
    return editor.exec();
}

int ShowLocationEditor(TDataMod &data, QWidget *parent)
{
    // With no locations there is no record to edit. The caller gets the same result as from a
    // cancelled window, and none is shown.
    if (data.tableLocations.isEmpty())
        return QDialog::Rejected;
    data.tableLocations.edit();
    TfrmEditLocation editor(data, parent);
    return editor.exec();
}

} // namespace zul
