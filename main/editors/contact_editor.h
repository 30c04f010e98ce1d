#pragma once

#include "main/kit/record_editor.h"

class QPlainTextEdit;
class QTabWidget;

namespace zul {

class CaseLineEdit;
class CountryCombo;
class UrlField;

// The editor of an organization or an association: a "Contact Information"
// tab (name, abbreviation in capitals, web address in small letters with
// its open button, three phone numbers, the mailing address with the
// country list) and a "Notes" tab; windows may add tabs between them. The
// first tab shows and the name box has the focus on opening; OK needs a
// name (blanks alone count as one).
class ContactEditor : public RecordEditor
{
    Q_OBJECT

public:
    struct Texts
    {
        QString word;       // the caption's word
        QString nameField;  // "OrgName"
        QString abbrField;  // "OrgAbbr"
        QString kind;       // for the duplicate message: "organization"
    };

    ContactEditor(const DataSource &source, const Texts &texts, QWidget *parent = nullptr);

    QTabWidget *pages;
    QLineEdit *edtName;
    CaseLineEdit *edtAbbr;
    UrlField *edtURL;
    QLineEdit *edtPhoneMain;
    QLineEdit *edtPhoneFax;
    QLineEdit *edtPhoneAlt;
    QLineEdit *edtAddress1;
    QLineEdit *edtAddress2;
    QLineEdit *edtCity;
    QLineEdit *edtState;
    QLineEdit *edtPostalCode;
    CountryCombo *cboCountry;
    QPlainTextEdit *memNotes;

protected:
    // Adds a tab before "Notes".
    void insertPage(QWidget *page, const QString &title);

    bool canAccept() const override;
    QString keyViolationMessage() const override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *contactPage();

    QString m_nameField;
    QString m_kind;
};

} // namespace zul
