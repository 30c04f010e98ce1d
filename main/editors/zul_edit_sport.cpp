/*
 * Builds the sport editor's five pages and carries out their add, edit and delete actions. The
 * constructor opens the four child cursors before it builds lists on them, and the destructor
 * closes them again. Requests from a page and from the page list end in the same btn methods,
 * which pass positions and sanctions to the AddChild, EditChild and DeleteChild helpers and the
 * two link lists to LinkToSport and UnlinkFromSport. The name and notes are bound to the sport
 * record itself, and canAccept, postRefused and the message methods read or reset that record
 * through its cursor.
 */
#include "main/editors/zul_edit_sport.h"

#include "database/table_names.h"
#include "foundation/messages.h"
#include "main/editors/sport_links.h"
#include "main/editors/zul_edit_position.h"
#include "main/editors/zul_edit_sanction.h"
#include "main/kit/page_list.h"
#include "main/kit/record_list.h"
#include "main/settings/list_page.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zul {

namespace {

// A position or a sanction type: how its list is added to, edited and
// emptied.
template <class Editor>
void AddChild(TDataMod &data, dbengine::Cursor &children, QWidget *parent, RecordList *list)
{
    // The append comes before the editor is built, because the editor works on the cursor's
    // current record and that must already be the new one.
    children.append();
    Editor editor(data, parent);
    editor.exec();
    list->setFocus();
}

// On an empty list there is no record to put in edit state, so the request turns into an add. This
// is what lets ChildPage keep the edit button enabled at all times.
template <class Editor>
void EditChild(TDataMod &data, dbengine::Cursor &children, QWidget *parent, RecordList *list)
{
    if (children.isEmpty()) {
        AddChild<Editor>(data, children, parent, list);
        return;
    }
    // The record enters edit state before the editor is built on it, matching the append in
    // AddChild.
    children.edit();
    Editor editor(data, parent);
    editor.exec();
    list->setFocus();
}

// The question must hold a %1 marker, which is replaced by the current record's value of
// nameField. An empty list returns at once without a question; otherwise the list gets the focus
// back whether the user declines, the delete succeeds or the engine refuses it.
void DeleteChild(dbengine::Cursor &children, const QString &question, const QString &nameField, RecordList *list)
{
    if (children.isEmpty())
        return;
    if (Messages::confirm(question.arg(children.value(nameField).toString()))) {
        try {
            // Only an EngineError becomes a message here; an exception of another type passes on
            // to the caller.
            children.deleteRecord();
        } catch (const dbengine::EngineError &error) {
            Messages::error(QStringLiteral("Unable to delete record from table.\n\nException: %1").arg(error.message()));
        }
    }
    list->setFocus();
}

// Object names are put together from the parts: "Position" gives gridPosition, and the suffix
// "Pos" gives btnAddPos, btnEditPos and btnDelPos. The hint word "sanction" gives "Add sanction",
// "Edit selected sanction" and "Delete selected sanction".
ListPage *ChildPage(RecordList *list, const QString &what, const QString &hintWord, const QString &nameSuffix,
                    const QString &delSuffix)
{
    list->setObjectName(QStringLiteral("grid") + what);
    auto *page = new ListPage(list,
                              {QStringLiteral("btnAdd") + nameSuffix, QStringLiteral("btnEdit") + nameSuffix,
                               QStringLiteral("btnDel") + delSuffix},
                              {QStringLiteral("Add ") + hintWord, QStringLiteral("Edit selected ") + hintWord,
                               QStringLiteral("Delete selected ") + hintWord});
    // Edit stays enabled on an empty list, since EditChild then adds a record instead.
    page->setEditAlwaysEnabled();
    return page;
}

// The middle entries, which name and describe the edit button in ChildPage, are left empty here.
// The page's edit request is still used: the constructor connects it to adding a link.
ListPage *LinkPage(RecordList *list, const QString &gridName, const QString &suffix, const QString &addHint,
                   const QString &removeHint)
{
    list->setObjectName(gridName);
    return new ListPage(list, {QStringLiteral("btnAdd") + suffix, {}, QStringLiteral("btnDel") + suffix},
                        {addHint, {}, removeHint});
}

} // namespace

// The page list and the two entry boxes are made here without a parent, because generalPage lays
// out the boxes later and setContent receives the page list.
TfrmSportEdit::TfrmSportEdit(TDataMod &module, QWidget *parent)
    : RecordEditor(module.DataSourceSports, QStringLiteral("Sport"), parent)
    , pageList(new PageList(150))
    , edtName(new QLineEdit)
    , memNotes(new QPlainTextEdit)
    , m_data(module)
{
    setObjectName(QStringLiteral("frmSportEdit"));
    // All four cursors are opened before the lists below are built on them; the destructor closes
    // them in the reverse order.
    module.tablePositions.open();
    module.tableSanctionList.open();
    module.QueryOrg.open();
    module.QueryAssoc.open();

    positionsPage = ChildPage(new RecordList(module.tablePositions, {{QStringLiteral("Position Name"), QStringLiteral("PositionName")}}),
                              QStringLiteral("Position"), QStringLiteral("referee position"), QStringLiteral("Pos"),
                              QStringLiteral("Pos"));
    sanctionsPage = ChildPage(new RecordList(module.tableSanctionList, {{QStringLiteral("Sanction Name"), QStringLiteral("SanctionName")}}),
                              QStringLiteral("Sanction"), QStringLiteral("sanction"), QStringLiteral("Sanction"),
                              QStringLiteral("Sanction"));
    orgsPage = LinkPage(new RecordList(module.QueryOrg, {{QStringLiteral("orgName"), QStringLiteral("orgName")}}),
                        QStringLiteral("gridOrg"), QStringLiteral("Org"),
                        QStringLiteral("Associate an existing organization with this sport"),
                        QStringLiteral("Remove organization associated with this sport"));
    assocsPage = LinkPage(new RecordList(module.QueryAssoc, {{QStringLiteral("assocName"), QStringLiteral("assocName")}}),
                          QStringLiteral("gridAssoc"), QStringLiteral("Assoc"),
                          QStringLiteral("Associate an association with this sport"),
                          QStringLiteral("Remove Association associated with this sport"));

    // The pages must be added in the order of the Page enum, because showEvent, pageInsert and
    // pageDelete address them by number: General is 0, Positions 1, Sanctions 2, Organizations 3
    // and Associations 4.
    pageList->addPage(QStringLiteral("General"), generalPage());
    pageList->addPage(QStringLiteral("Positions"), positionsPage);
    pageList->addPage(QStringLiteral("Sanctions"), sanctionsPage);
    pageList->addPage(QStringLiteral("Organizations"), orgsPage);
    pageList->addPage(QStringLiteral("Associations"), assocsPage);
    pageList->list()->setToolTip(QStringLiteral("Select the sport configuration option you wish to modify"));
    setContent(pageList);

    connect(positionsPage, &ListPage::addRequested, this, &TfrmSportEdit::btnAddPosClick);
    connect(positionsPage, &ListPage::editRequested, this, &TfrmSportEdit::btnEditPosClick);
    connect(positionsPage, &ListPage::deleteRequested, this, &TfrmSportEdit::btnDelPosClick);
    connect(sanctionsPage, &ListPage::addRequested, this, &TfrmSportEdit::btnAddSanctionClick);
    connect(sanctionsPage, &ListPage::editRequested, this, &TfrmSportEdit::btnEditSanctionClick);
    connect(sanctionsPage, &ListPage::deleteRequested, this, &TfrmSportEdit::btnDelSanctionClick);
    // In the link lists a double click (or Enter) adds a link.
    connect(orgsPage, &ListPage::addRequested, this, &TfrmSportEdit::btnAddOrgClick);
    connect(orgsPage, &ListPage::editRequested, this, &TfrmSportEdit::btnAddOrgClick);
    connect(orgsPage, &ListPage::deleteRequested, this, &TfrmSportEdit::btnDelOrgClick);
    connect(assocsPage, &ListPage::addRequested, this, &TfrmSportEdit::btnAddAssocClick);
    connect(assocsPage, &ListPage::editRequested, this, &TfrmSportEdit::btnAddAssocClick);
    connect(assocsPage, &ListPage::deleteRequested, this, &TfrmSportEdit::btnDelAssocClick);
    // These two requests come from the page list rather than from a page, so they carry a page
    // number, which pageInsert and pageDelete turn into the right action.
    connect(pageList, &PageList::insertRequested, this, &TfrmSportEdit::pageInsert);
    connect(pageList, &PageList::deleteRequested, this, &TfrmSportEdit::pageDelete);
    // The filter lets eventFilter see double clicks that are delivered to the page widget itself.
    orgsPage->installEventFilter(this);

    // Both boxes are bound to the sport record, so the checks and messages below read the name
    // from the cursor and not from the box.
    bindings().bind(edtName, fields::SportName);
    bindings().bind(memNotes, QStringLiteral("Notes"));
    captionFollows(edtName);
    resize(560, 360);
}

// The body runs before the base class destroys the child widgets, so the lists still exist while
// their cursors close. The cursors belong to the data module, which must therefore outlive this
// dialog.
TfrmSportEdit::~TfrmSportEdit()
{
    m_data.QueryAssoc.close();
    m_data.QueryOrg.close();
    m_data.tableSanctionList.close();
    m_data.tablePositions.close();
}

// Called once, from the constructor, after edtName and memNotes have been created; the layout then
// gives them to the page.
QWidget *TfrmSportEdit::generalPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    edtName->setObjectName(QStringLiteral("edtName"));
    memNotes->setObjectName(QStringLiteral("memNotes"));
    // Without this, Tab would insert a tab character in the notes instead of moving to the next
    // control.
    memNotes->setTabChangesFocus(true);
    layout->addWidget(RequiredLabel(QStringLiteral("Name"), edtName));
    layout->addWidget(edtName);
    auto *notes = new QLabel(QStringLiteral("Notes"));
    notes->setBuddy(memNotes);
    layout->addWidget(notes);
    // The stretch of 1 gives the notes box the spare height when the dialog grows.
    layout->addWidget(memNotes, 1);
    layout->addWidget(RequiredFieldsNote());
    return page;
}

// Every showing starts on the General page with the name focused, whichever page was open before.
// The page is chosen first because the name box lies on it.
void TfrmSportEdit::showEvent(QShowEvent *event)
{
    RecordEditor::showEvent(event);
    pageList->setCurrentPage(General);
    edtName->setFocus();
}

bool TfrmSportEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the organizations page outside its list links one.
    if (watched == orgsPage && event->type() == QEvent::MouseButtonDblClick) {
        btnAddOrgClick();
        // Returning true ends the handling of this double click, so the page does not process it
        // as well.
        return true;
    }
    return RecordEditor::eventFilter(watched, event);
}

// The name is not trimmed, so only a name without characters is refused here; a single space would
// pass.
bool TfrmSportEdit::canAccept() const
{
    return !cursor().value(fields::SportName).toString().isEmpty();
}

void TfrmSportEdit::postRefused()
{
    // A sport that is not stored yet stays pending for another try; a stored
    // one gets its stored name and notes back and stays in edit state.
    if (cursor().state() != dbengine::Cursor::State::Edit)
        return;
    // Cancelling drops the pending changes and leaves edit state, so edit() has to follow at once
    // for the dialog to go on working on the record.
    cursor().cancel();
    cursor().edit();
}

// The name in the message is the pending one. For a stored sport it has to be read before
// postRefused cancels the edit, after which the cursor holds the stored name again.
QString TfrmSportEdit::keyViolationMessage() const
{
    return QStringLiteral("Unable to update '%1', a sport with that name already exists.")
        .arg(cursor().value(fields::SportName).toString());
}

QString TfrmSportEdit::engineErrorMessage(const dbengine::EngineError &error) const
{
    return QStringLiteral("Error updating Sport table: %1").arg(error.message());
}

// General has no list of its own, so an insert request there falls to the default case and does
// nothing.
void TfrmSportEdit::pageInsert(int page)
{
    switch (page) {
    case Positions: btnAddPosClick(); break;
    case Sanctions: btnAddSanctionClick(); break;
    case Organizations: btnAddOrgClick(); break;
    case Associations: btnAddAssocClick(); break;
    default: break;
    }
}

// Uses the same page numbers as pageInsert, and a request on General is ignored here too.
void TfrmSportEdit::pageDelete(int page)
{
    switch (page) {
    case Positions: btnDelPosClick(); break;
    case Sanctions: btnDelSanctionClick(); break;
    case Organizations: btnDelOrgClick(); break;
    case Associations: btnDelAssocClick(); break;
    default: break;
    }
}

void TfrmSportEdit::btnAddPosClick()
{
    AddChild<TfrmPositionEdit>(m_data, m_data.tablePositions, this, positionsPage->list());
}

void TfrmSportEdit::btnEditPosClick()
{
    EditChild<TfrmPositionEdit>(m_data, m_data.tablePositions, this, positionsPage->list());
}

void TfrmSportEdit::btnDelPosClick()
{
    DeleteChild(m_data.tablePositions, QStringLiteral("Are you sure you want to remove  the '%1' position?"),
                QStringLiteral("PositionName"), positionsPage->list());
}

void TfrmSportEdit::btnAddSanctionClick()
{
    AddChild<TfrmSanctionEdit>(m_data, m_data.tableSanctionList, this, sanctionsPage->list());
}

void TfrmSportEdit::btnEditSanctionClick()
{
    EditChild<TfrmSanctionEdit>(m_data, m_data.tableSanctionList, this, sanctionsPage->list());
}

void TfrmSportEdit::btnDelSanctionClick()
{
    // DeleteChild fills in the marker: for a sanction named Fine the user reads "Are you sure you
    // want to remove the 'Fine' sanction?".
    DeleteChild(m_data.tableSanctionList, QStringLiteral("Are you sure you want to remove the '%1' sanction?"),
                QStringLiteral("SanctionName"), sanctionsPage->list());
}

void TfrmSportEdit::btnAddOrgClick()
{
    // The link is made by LinkToSport with the organizations kind; this dialog serves as parent,
    // and the list takes the focus once the call returns.
    LinkToSport(m_data, LinkKind::organizations(m_data), this);
    orgsPage->list()->setFocus();
}

void TfrmSportEdit::btnDelOrgClick()
{
    const QString name = orgsPage->list()->currentValue(QStringLiteral("orgName")).toString();
    // Without a current row nothing is unlinked and the name read above goes unused; the focus
    // still returns to the list.
    if (orgsPage->list()->currentRow() >= 0)
        UnlinkFromSport(m_data, LinkKind::organizations(m_data), name);
    orgsPage->list()->setFocus();
}

void TfrmSportEdit::btnAddAssocClick()
{
    LinkToSport(m_data, LinkKind::associations(m_data), this);
    assocsPage->list()->setFocus();
}

void TfrmSportEdit::btnDelAssocClick()
{
    const QString name = assocsPage->list()->currentValue(QStringLiteral("assocName")).toString();
    // The same row test as in btnDelOrgClick, here for the associations kind and the assocName
    // field.
    if (assocsPage->list()->currentRow() >= 0)
        UnlinkFromSport(m_data, LinkKind::associations(m_data), name);
    assocsPage->list()->setFocus();
}

} // namespace zul
