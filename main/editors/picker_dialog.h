#pragma once

#include <QDialog>

class QDialogButtonBox;
class QToolButton;

namespace dbengine {
class Cursor;
}

namespace zul {

class RecordList;

// The pickers with which a sport is linked to an organization or an
// association: a list of all records of the cursor, an Add button, OK,
// Cancel and Help. A double click chooses the row; OK needs a current row.
class PickerDialog : public QDialog
{
    Q_OBJECT

public:
    struct Texts
    {
        QString caption;      // "Select Organization"
        QString listName;     // "gridOrgs"
        QString columnTitle;  // "Organization Name"
        QString field;        // "OrgName"
        QString addHint;      // "Add organization"
    };

    PickerDialog(dbengine::Cursor &cursor, const Texts &texts, QWidget *parent = nullptr);

    RecordList *grid;
    QToolButton *btnAdd;
    QDialogButtonBox *buttons;

protected:
    // Add: a new record in its editor.
    virtual void addRecord() = 0;
    void showEvent(QShowEvent *event) override;

private:
    void updateOk();
};

} // namespace zul
