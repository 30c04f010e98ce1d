#pragma once

#include "main/kit/record_editor.h"

#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

namespace zul {

class CountryCombo;
class TDataMod;
class UrlField;

// The country codes the location editor offers for an existing location.
// They differ from the program's country list (countries.lst), which a new
// location is offered.
QStringList BuiltInCountryCodes();

// The location editor ("Location"): the current record of the locations
// cursor, in insert state for a new location or edit state for an existing
// one, on four pages. The caption names the location; OK needs the name,
// city, state and country.
class TfrmEditLocation : public RecordEditor
{
    Q_OBJECT

public:
    explicit TfrmEditLocation(TDataMod &module, QWidget *parent = nullptr);

    // For a new location: offers the program's country list with the
    // configured default country chosen and written into the record, and
    // the configured default state.
    void prepareNewLocation();

    QTabWidget *pages;
    QLineEdit *edtName;
    UrlField *edtURL;
    QLineEdit *edtFieldNumber;
    QSpinBox *edtDistance;
    QLineEdit *edtAddress1;
    QLineEdit *edtAddress2;
    QLineEdit *edtCity;
    QLineEdit *edtState;
    QLineEdit *edtPostalCode;
    CountryCombo *cboCountry;
    QLineEdit *edtContact1;
    QLineEdit *edtContact2;
    QLineEdit *edtPhoneMain;
    QLineEdit *edtPhoneFax;
    QLineEdit *edtPhoneAlt;
    QPlainTextEdit *memDirections;
    QPlainTextEdit *memNotes;
    // Writes the location, prints it (PrintCurrentLocationDetail) and edits
    // on; enabled when OK is.
    QPushButton *btnPrint;

protected:
    bool canAccept() const override;
    QString keyViolationMessage() const override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *detailsPage();
    QWidget *contactsPage();
    void btnPrintClick();

    TDataMod &m_data;
};

// New location (the main window's and the game editor's): a new record with
// the defaults of a new location, in the editor. Gives the editor's result.
int ShowNewLocationEditor(TDataMod &data, QWidget *parent);
// Edit location: the current location in the editor.
int ShowLocationEditor(TDataMod &data, QWidget *parent);

} // namespace zul
