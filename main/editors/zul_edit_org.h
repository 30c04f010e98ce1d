#pragma once

#include "main/editors/contact_editor.h"

#include <optional>

class QDateEdit;

namespace zul {

class TDataMod;

// The organization editor ("Sport Organization" until the name changes,
// then "Organization - NAME"): the current record of the organizations
// cursor, with the official's registration and grade on a tab of their own.
class TfrmOrgEdit : public ContactEditor
{
    Q_OBJECT

public:
    explicit TfrmOrgEdit(TDataMod &module, QWidget *parent = nullptr);

    QDateEdit *dtpRegistered;
    QDateEdit *dtpGradeDate;
    QLineEdit *edtGrade;

private:
    QWidget *officialPage();
};

// Add organization (sport options, the organization picker): a new
// organization registered and graded now, in the editor. Gives the editor's
// result, or nothing when the record could not be appended (after the
// message "Unable to append Organization record to table: %s").
std::optional<int> ShowNewOrgEditor(TDataMod &data, QWidget *parent);

} // namespace zul
