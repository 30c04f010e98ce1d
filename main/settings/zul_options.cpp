/*
 * Shows four kinds of records, one page each, and lets the user add, edit and delete them. One
 * table, kinds(), drives it all: the constructor builds a page from each entry, and the page
 * number then selects the cursor, the editor and the delete path. Showing the window opens the
 * cursors that were still closed and notes them in m_opened; done() saves the placement and closes
 * just those. Adding and editing are handed to the editor dialogs, while deleting happens here,
 * within a transaction when the kind has a link table.
 */
#include "main/settings/zul_options.h"

#include "database/table_names.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "main/editors/zul_edit_assoc.h"
#include "main/editors/zul_edit_cat.h"
#include "main/editors/zul_edit_div.h"
#include "main/editors/zul_edit_org.h"
#include "main/kit/logged_query.h"
#include "main/kit/page_list.h"
#include "main/kit/record_list.h"
#include "main/settings/list_page.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace zul {

namespace {

// Read by restorePlacement() and written by savePlacement(); both must use the same section or the
// placement is lost.
const QString kSection = QStringLiteral("SportOptions");

// Runs an editor for an existing record. The editor is given no key, only the data module, so
// editRecord() must put the cursor on the row and into edit mode first.
template <class Editor>
void EditInEditor(TDataMod &data, QWidget *parent)
{
    Editor editor(data, parent);
    editor.exec();
}

} // namespace

// What each page lists and how its records are added, edited and deleted.
struct TfrmSportOptions::Kind
{
    QString title;        // "Organizations"
    QString grid;         // "gridOrgs"
    QString column;       // "Organization Name"
    QString field;        // "OrgName"
    QString table;        // "Organization" in the confirmation
    QString suffix;       // "Org": btnAddOrg, btnEditOrg, btnDelOrg
    ListPage::Hints hints;
    // A pointer to member rather than a cursor, so that one static table serves any data module;
    // it is resolved with module.*cursor.
    dbengine::Cursor TDataMod::*cursor;
    // An empty result means that nothing was added. addRecord() tests only whether there is a
    // value, so a returned 0 would still count as a record.
    std::function<std::optional<int>(TDataMod &, QWidget *)> add;
    std::function<void(TDataMod &, QWidget *)> edit;
    // Also chooses the delete path: deleteRecord() calls deleteWithLinks() when this is not empty.
    QString linkTable;    // links removed with the record; "" for none
    // Must name the key both in the link table and in the record's own table, since
    // deleteWithLinks() reads it from one and compares it in the other.
    QString keyField;
};

// The entries must stand in the order of the enum Page, because page numbers index this list
// directly: Associations is 1 and has to be the second entry.
const QList<TfrmSportOptions::Kind> &TfrmSportOptions::kinds()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const QList<Kind> all = {
        {QStringLiteral("Organizations"), QStringLiteral("gridOrgs"), QStringLiteral("Organization Name"),
         QStringLiteral("OrgName"), QStringLiteral("Organization"), QStringLiteral("Org"),
         {QStringLiteral("Add an organization"), QStringLiteral("Edit selected organization"),
          QStringLiteral("Delete selected organization")},
         &TDataMod::tableOrgs, &ShowNewOrgEditor, &EditInEditor<TfrmOrgEdit>, tables::LinkSportOrg, fields::OrgKey},
        {QStringLiteral("Associations"), QStringLiteral("gridAssocs"), QStringLiteral("Association Name"),
         QStringLiteral("AssocName"), QStringLiteral("Association"), QStringLiteral("Assoc"),
         {QStringLiteral("Add an association"), QStringLiteral("Edit selected association"),
          QStringLiteral("Delete selected association")},
         &TDataMod::tableAssociations, &ShowNewAssocEditor, &EditInEditor<TfrmEditAssoc>, tables::LinkSportAssoc,
         fields::AssocKey},
        {QStringLiteral("Divisions"), QStringLiteral("gridDivs"), QStringLiteral("Division Name"),
         QStringLiteral("Division"), QStringLiteral("Division"), QStringLiteral("Div"),
         {QStringLiteral("Add division"), QStringLiteral("Edit selected division"),
          QStringLiteral("Delete the selected division")},
         &TDataMod::tableDivisions, &ShowNewDivisionEditor, &EditInEditor<TfrmEditDivision>, {}, {}},
        {QStringLiteral("Categories"), QStringLiteral("gridCats"), QStringLiteral("Category Name"),
         fields::Category, QStringLiteral("Category"), QStringLiteral("Cat"),
         {QStringLiteral("Add category"), QStringLiteral("Edit selected category"),
          QStringLiteral("Delete selected category")},
         &TDataMod::tableCategories, &ShowNewCategoryEditor, &EditInEditor<TfrmEditCategory>, {}, {}},
    };
    return all;
}

TfrmSportOptions::TfrmSportOptions(TDataMod &module, QWidget *parent)
    : QDialog(parent)
    , pageList(new PageList(125))
    , btnOK(new QPushButton(QStringLiteral("OK")))
    , m_data(module)
{
    setObjectName(QStringLiteral("frmSportOptions"));
    setWindowTitle(QStringLiteral("Sport Options"));
    setModal(true);

    for (int page = 0; page < kinds().size(); ++page) {
        const Kind &kind = kinds()[page];
        dbengine::Cursor &records = module.*kind.cursor;
        auto *list = new RecordList(records, {{kind.column, kind.field}});
        list->setObjectName(kind.grid);
        auto *listPage = new ListPage(list,
                                      {QStringLiteral("btnAdd") + kind.suffix, QStringLiteral("btnEdit") + kind.suffix,
                                       QStringLiteral("btnDel") + kind.suffix},
                                      kind.hints);
        // Captures the page number by value, as the loop variable is gone when the rule runs.
        // currentName() is empty for a closed table, so the rule can be evaluated before
        // showEvent() has opened anything.
        listPage->setSelectionRule([this, page] { return !currentName(page).isEmpty(); });
        // The answer of the selection rule depends on the current row and on the rows present, so
        // both signals must refresh the buttons.
        connect(&records, &dbengine::Cursor::currentChanged, listPage, &ListPage::updateButtons);
        connect(&records, &dbengine::Cursor::rowsReset, listPage, &ListPage::updateButtons);
        connect(listPage, &ListPage::addRequested, this, [this, page] { addRecord(page); });
        connect(listPage, &ListPage::editRequested, this, [this, page] { editRecord(page); });
        connect(listPage, &ListPage::deleteRequested, this, [this, page] { deleteRecord(page); });
        pageList->addPage(kind.title, listPage);
        pages << listPage;
    }
    // These signals bring the page number along, so no lambda is needed as for the signals of a
    // single page.
    connect(pageList, &PageList::insertRequested, this, &TfrmSportOptions::addRecord);
    connect(pageList, &PageList::deleteRequested, this, &TfrmSportOptions::deleteRecord);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { m_data.GetHelp.trigger(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pageList, 1);
    layout->addWidget(buttons);
    resize(520, 360);
}

// After a normal close done() has already emptied m_opened and this does nothing; it covers a
// window destroyed without passing through done().
TfrmSportOptions::~TfrmSportOptions()
{
    closeTables();
}

// The page number is not checked here; callers must pass a valid Page.
dbengine::Cursor &TfrmSportOptions::cursorOf(int page) const
{
    return m_data.*kinds()[page].cursor;
}

// Empty when the table is closed, has no rows or the current name is blank. The checks come first
// so that no value is read without a row.
QString TfrmSportOptions::currentName(int page) const
{
    const dbengine::Cursor &records = cursorOf(page);
    if (!records.isOpen() || records.isEmpty())
        return QString();
    return records.value(kinds()[page].field).toString();
}

void TfrmSportOptions::showEvent(QShowEvent *event)
{
    for (const Kind &kind : kinds()) {
        dbengine::Cursor &records = m_data.*kind.cursor;
        // Only tables opened here are noted for closing. If the organizations were already open
        // and the other three were not, m_opened gets three entries and the organizations stay
        // open afterwards. A repeated show finds them all open and adds nothing twice.
        if (!records.isOpen()) {
            records.open();
            m_opened << &records;
        }
    }
    restorePlacement();
    QDialog::showEvent(event);
    pageList->setCurrentPage(Organizations);
    pageList->list()->setFocus();
}

void TfrmSportOptions::closeTables()
{
    for (dbengine::Cursor *records : std::as_const(m_opened))
        records->close();
    // Emptying the list makes a second call harmless, as when the destructor follows done().
    m_opened.clear();
}

// Both accept() and reject() end here, so placement and tables are handled however the window
// closes. The placement is taken before the base class hides the window.
void TfrmSportOptions::done(int result)
{
    savePlacement();
    closeTables();
    QDialog::done(result);
}

void TfrmSportOptions::reject()
{
    accept();
}

void TfrmSportOptions::restorePlacement()
{
    const SectionStore &store = m_data.RzRegIniFile;
    const auto left = store.read(kSection, QStringLiteral("Left"));
    const auto top = store.read(kSection, QStringLiteral("Top"));
    const auto width = store.read(kSection, QStringLiteral("Width"));
    const auto height = store.read(kSection, QStringLiteral("Height"));
    // A size counts only when both values exist and are positive. Text that is no number converts
    // to 0 and fails the test, which leaves the constructor's 520 by 360.
    if (width && height && width->toInt() > 0 && height->toInt() > 0)
        resize(width->toInt(), height->toInt());
    // Only presence is tested, since coordinates can be negative on a screen left of the primary
    // one.
    if (left && top)
        move(left->toInt(), top->toInt());
}

void TfrmSportOptions::savePlacement()
{
    SectionStore &store = m_data.RzRegIniFile;
    // pos() pairs with move() and includes the window frame, width() and height() pair with
    // resize() and exclude it; mixing them would shift or grow the window on each opening.
    store.write(kSection, QStringLiteral("Left"), pos().x());
    store.write(kSection, QStringLiteral("Top"), pos().y());
    store.write(kSection, QStringLiteral("Width"), width());
    store.write(kSection, QStringLiteral("Height"), height());
}

void TfrmSportOptions::addRecord(int page)
{
    if (kinds()[page].add(m_data, this))
        pages[page]->list()->setFocus();
}

void TfrmSportOptions::editRecord(int page)
{
    // With no name to edit, Edit turns into Add.
    if (currentName(page).isEmpty()) {
        addRecord(page);
        return;
    }
    cursorOf(page).edit();
    kinds()[page].edit(m_data, this);
    pages[page]->list()->setFocus();
}

void TfrmSportOptions::deleteRecord(int page)
{
    const QString name = currentName(page);
    if (cursorOf(page).isEmpty())
        return;
    const Kind &kind = kinds()[page];
    // The two-argument arg() fills both places in one pass, so a name containing "%2" is shown as
    // it is.
    if (!Messages::confirm(QStringLiteral("Are you sure you want to remove '%1' from the %2 table?").arg(name, kind.table))) {
        pages[page]->list()->setFocus();
        return;
    }
    if (!kind.linkTable.isEmpty()) {
        deleteWithLinks(page);
    } else {
        try {
            cursorOf(page).deleteRecord();
        } catch (const dbengine::EngineError &error) {
            Messages::error(QStringLiteral("Error deleting record: %1").arg(error.message()));
        }
    }
    pages[page]->list()->setFocus();
}

// An organization or an association goes with its links to every sport, in
// one transaction: when the record cannot be deleted, its links stay.
void TfrmSportOptions::deleteWithLinks(int page)
{
    const Kind &kind = kinds()[page];
    dbengine::Cursor &records = cursorOf(page);
    const QString name = records.value(kind.field).toString();
    // Table and column names cannot be bound as parameters, so they are inserted from the
    // constants in kinds(); the key value itself is bound as :Key.
    const QString statement = QStringLiteral("DELETE FROM %1 WHERE %2 = :Key").arg(kind.linkTable, kind.keyField);
    // Leaving the function without commit() rolls back, which is what the early return and the
    // last handler rely on.
    dbengine::Transaction transaction(m_data.zulDB);
    try {
        WriteLog(statement);
        WriteLog(QStringLiteral("Executing SQL Command"));
        RunLogged(m_data.zulDB, statement, {{QStringLiteral("Key"), records.value(kind.keyField)}});
    } catch (const dbengine::EngineError &error) {
        Messages::error(QStringLiteral("Error deleting associated \"%1\" record(s) from table.\n\n%2 - %3")
                            .arg(name)
                            .arg(error.code())
                            .arg(error.message()));
        return;
    }
    try {
        records.deleteRecord();
        // Stays inside the try block so that a failing commit is reported like a failing delete.
        transaction.commit();
    } catch (const dbengine::EngineError &error) {
        Messages::error(QStringLiteral("Error deleting \"%1\" record from table.\n\n%2 - %3")
                            .arg(name)
                            .arg(error.code())
                            .arg(error.message()));
    }
}

void ShowSportOptions(QWidget *parent, TDataMod &data)
{
    TfrmSportOptions window(data, parent);
    window.exec();
}

} // namespace zul
