/*
 * Adds a page for registration and grade to the general contact editor and binds its inputs to the
 * organizations cursor. The base class is given the caption and field names it works with, and
 * this class supplies only what is particular to organizations. A new organization has both its
 * dates filled in before the user edits it.
 */
#include "main/editors/zul_edit_org.h"

#include "main/editors/append_record.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/binding/binding_group.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>

namespace zul {

namespace {

// Month comes before day whatever the system's locale, so the fourth of March starts with 03/04.
QDateEdit *datePicker()
{
    auto *picker = new QDateEdit;
    picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

TfrmOrgEdit::TfrmOrgEdit(TDataMod &module, QWidget *parent)
    : ContactEditor(module.DataSourceOrgs,
                    {QStringLiteral("Organization"), QStringLiteral("OrgName"), QStringLiteral("OrgAbbr"),
                     QStringLiteral("organization")},
                    parent)
    , dtpRegistered(datePicker())
    , dtpGradeDate(datePicker())
    , edtGrade(new QLineEdit)
{
    setObjectName(QStringLiteral("frmOrgEdit"));
    insertPage(officialPage(), QStringLiteral("Official's Information"));
    bindings().bind(dtpRegistered, QStringLiteral("RegistDate"));
    bindings().bind(dtpGradeDate, QStringLiteral("GradeDate"));
    bindings().bind(edtGrade, QStringLiteral("Grade"));
    // The window's own caption until the name is first changed.
    if (edtName->text().trimmed().isEmpty())
        setWindowTitle(QStringLiteral("Sport Organization"));
}

// Lays out inputs that the constructor's initializer list has already created, so it must not be
// called before they exist.
QWidget *TfrmOrgEdit::officialPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("First Registered"), dtpRegistered);
    form->addRow(QStringLiteral("Current Grade"), edtGrade);
    form->addRow(QStringLiteral("Date obtained current grade"), dtpGradeDate);
    return page;
}

std::optional<int> ShowNewOrgEditor(TDataMod &data, QWidget *parent)
{
    return AppendAndEdit<TfrmOrgEdit>(data, data.tableOrgs, QStringLiteral("Organization"), parent,
                                      [](dbengine::Cursor &orgs) {
                                          // The clock is read once, so both fields get exactly the
                                          // same moment. The value includes the time of day,
                                          // though the pickers show only the date.
                                          const QDateTime now = QDateTime::currentDateTime();
                                          orgs.setValue(QStringLiteral("RegistDate"), now);
                                          orgs.setValue(QStringLiteral("GradeDate"), now);
                                      });
}

} // namespace zul
