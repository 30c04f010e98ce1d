// The Sport Options window over a real database: the four lists, their
// editors, and deleting organizations and associations with their links.

#include "main_fixture.h"

#include "database/table_names.h"
#include "foundation/single_instance.h"
#include "main/editors/zul_edit_assoc.h"
#include "main/editors/zul_edit_cat.h"
#include "main/editors/zul_edit_div.h"
#include "main/editors/zul_edit_org.h"
#include "main/kit/case_line_edit.h"
#include "main/kit/country_combo.h"
#include "main/kit/page_list.h"
#include "main/kit/record_list.h"
#include "main/kit/url_field.h"
#include "main/settings/list_page.h"
#include "main/settings/zul_options.h"
#include "platform/dbengine/cursor.h"
#include "tests/shared/modal.h"
#include "tests/shared/reference_rows.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace zul;
using dbengine::Cursor;

namespace {

QString screenshotPath(const QString &name)
{
    return qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath()) + u'/' + name;
}

// Opens the options window, runs `step` while it is up and closes it with OK. When this returns
// the window is gone, so callers can check stored rows, closed cursors and saved settings.
void inOptionsWindow(TDataMod &data, const std::function<void(TfrmSportOptions *)> &step)
{
    test::whenShown<TfrmSportOptions>([step](TfrmSportOptions *window) {
        step(window);
        window->accept();
    });
    ShowSportOptions(nullptr, data);
}

} // namespace

// The tests reach the window both through its buttons and keys and through direct calls such as
// addRecord and editRecord. The direct calls matter where a button is disabled. Each test has its
// own database through its own MainFixture.
class TestSportOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheFourListsAndClosesTheirTables();
    void duplicateNameInAnyCaseIsRefused_data();
    void duplicateNameInAnyCaseIsRefused();
    void newOrganizationShowsTodayAndForcesCase();
    void editOnAnEmptyListAddsARecord();
    void deletingAnOrganizationRemovesItsLinks_data();
    void deletingAnOrganizationRemovesItsLinks();
    void refusedDeletionKeepsTheLinks();
    void placementIsKept();
};

void TestSportOptions::initTestCase()
{
    // Must come before the check below. The lock lasts for the whole run, and if the check fails
    // Qt Test runs none of the tests.
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
}

void TestSportOptions::showsTheFourListsAndClosesTheirTables()
{
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    // Added in reverse alphabetical order: County Board comes second here but must be row 0 in the
    // list, which shows that the list is sorted by name.
    test::AddOrg(data.zulDB, QStringLiteral("State League"));
    test::AddOrg(data.zulDB, QStringLiteral("County Board"));
    test::AddAssociation(data.zulDB, QStringLiteral("Referees' Guild"));
    test::AddDivision(data.zulDB, QStringLiteral("U12"));
    test::AddCategory(data.zulDB, QStringLiteral("League"));
    inOptionsWindow(data, [&](TfrmSportOptions *window) {
        QCOMPARE(window->windowTitle(), QStringLiteral("Sport Options"));
        QCOMPARE(window->pageList->currentPage(), int(TfrmSportOptions::Organizations));
        QVERIFY(window->focusWidget() == window->pageList->list());
        QCOMPARE(window->pages[TfrmSportOptions::Organizations]->list()->rows()->rowCount(), 2);
        QCOMPARE(window->pages[TfrmSportOptions::Organizations]->list()->rows()->data(
                     window->pages[0]->list()->rows()->index(0, 0)).toString(),
                 QStringLiteral("County Board"));
        // Every table has at least one record, so each page has something to edit and its Edit
        // button is on. The pages not currently shown are included.
        for (ListPage *page : std::as_const(window->pages))
            QVERIFY(page->editButton()->isEnabled());
        window->grab().save(screenshotPath(QStringLiteral("sport_options.png")));
        window->pageList->setCurrentPage(TfrmSportOptions::Divisions);
        window->grab().save(screenshotPath(QStringLiteral("sport_options_divisions.png")));
    });
    // The cursors are listed by address so that the loop looks at the module's own cursors. All
    // four must be closed once the window is gone.
    for (const Cursor *table : {&data.tableOrgs, &data.tableAssociations, &data.tableDivisions, &data.tableCategories})
        QVERIFY(!table->isOpen());
}

// State League is seeded in all four tables, and each row types it in a different page with
// different case. The expected message repeats the typed spelling, not the stored one.
void TestSportOptions::duplicateNameInAnyCaseIsRefused_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("organization") << int(TfrmSportOptions::Organizations) << QStringLiteral("STATE league")
                                  << QStringLiteral("Unable to add \"STATE league\" - that organization is already defined.");
    QTest::newRow("association") << int(TfrmSportOptions::Associations) << QStringLiteral("state LEAGUE")
                                 << QStringLiteral("Unable to add \"state LEAGUE\" - that association is already defined.");
    QTest::newRow("division") << int(TfrmSportOptions::Divisions) << QStringLiteral("STATE LEAGUE")
                              << QStringLiteral("Unable to add \"STATE LEAGUE\" - that division is already defined.");
    QTest::newRow("category") << int(TfrmSportOptions::Categories) << QStringLiteral("state league")
                              << QStringLiteral("Unable to add \"state league\" - that category is already defined.");
}

void TestSportOptions::duplicateNameInAnyCaseIsRefused()
{
    QFETCH(int, page);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    const QString existing = QStringLiteral("State League");
    test::AddOrg(data.zulDB, existing);
    test::AddAssociation(data.zulDB, existing);
    test::AddDivision(data.zulDB, existing);
    test::AddCategory(data.zulDB, existing);
    // Shared by the four editors. The common base supplies okButton() and reject(), but each
    // editor has its own edtName, so the field is passed in separately. After a refusal the editor
    // stays open with the typed text untouched, so it has to be rejected here to let the click on
    // the add button return.
    const auto refused = [&](RecordEditor *editor, QLineEdit *name) {
        QVERIFY(!editor->okButton()->isEnabled());
        QTest::keyClicks(name, typed);
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QCOMPARE(fixture.messages.value(0).second, message);
        QVERIFY(editor->isVisible());
        QCOMPARE(name->text(), typed);
        editor->reject();
    };
    // Only the page's editor opens; the other watches end with the test.
    QObject watches;
    // `watches` is the context object for all four callbacks. It is declared after everything they
    // capture by reference, so it is destroyed first, and a watcher that never fired cannot
    // outlive those variables.
    test::whenShown<TfrmOrgEdit>([&](TfrmOrgEdit *e) { refused(e, e->edtName); }, &watches);
    test::whenShown<TfrmEditAssoc>([&](TfrmEditAssoc *e) { refused(e, e->edtName); }, &watches);
    test::whenShown<TfrmEditDivision>([&](TfrmEditDivision *e) { refused(e, e->edtName); }, &watches);
    test::whenShown<TfrmEditCategory>([&](TfrmEditCategory *e) { refused(e, e->edtName); }, &watches);
    inOptionsWindow(data, [&](TfrmSportOptions *window) {
        window->pageList->setCurrentPage(page);
        QTest::mouseClick(window->pages[page]->addButton(), Qt::LeftButton);
    });
    QCOMPARE(fixture.messages.size(), 1);
    // Each table still holds only its seeded row, so the refused name was not stored in the chosen
    // table or in one of the others.
    for (const QString &table : {tables::Orgs, tables::Associations, tables::Divisions, tables::Categories})
        QCOMPARE(fixture.count(table), 1);
}

void TestSportOptions::newOrganizationShowsTodayAndForcesCase()
{
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    test::whenShown<TfrmOrgEdit>([&](TfrmOrgEdit *editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Sport Organization"));
        QCOMPARE(editor->pages->currentIndex(), 0);
        QVERIFY(editor->focusWidget() == editor->edtName);
        QCOMPARE(editor->dtpRegistered->date(), QDate::currentDate());
        QCOMPARE(editor->dtpGradeDate->date(), QDate::currentDate());
        QCOMPARE(editor->dtpRegistered->displayFormat(), QStringLiteral("MM/dd/yyyy"));
        QVERIFY(!editor->edtURL->openButton()->isEnabled());
        QTest::keyClicks(editor->edtName, QStringLiteral("State League"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Organization - STATE LEAGUE"));
        // Thirteen letters are typed. The field turns them to upper case and keeps the first ten,
        // so "slabcdefghijk" becomes "SLABCDEFGH".
        QTest::keyClicks(editor->edtAbbr, QStringLiteral("slabcdefghijk"));
        // Typed in mixed case but expected in lower case in the database, as the query after the
        // window closes shows. Any text here also enables the open button, which was off while the
        // field was empty.
        QTest::keyClicks(editor->edtURL->edit(), QStringLiteral("WWW.State.ORG"));
        QVERIFY(editor->edtURL->openButton()->isEnabled());
        QCOMPARE(editor->edtAbbr->text(), QStringLiteral("SLABCDEFGH"));
        editor->grab().save(screenshotPath(QStringLiteral("org_editor.png")));
        // OK is clicked with the second tab in front, so the values entered on the first tab must
        // be stored whichever tab is showing.
        editor->pages->setCurrentIndex(1);
        editor->grab().save(screenshotPath(QStringLiteral("org_editor_official.png")));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    test::whenShown<TfrmEditAssoc>([&](TfrmEditAssoc *editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Sport Association"));
        QVERIFY(!editor->okButton()->isEnabled());
        QVERIFY(editor->edtAbbr->text().isEmpty());
        QCOMPARE(editor->pages->count(), 2);
        QTest::keyClicks(editor->edtName, QStringLiteral("Guild"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Sport Association - GUILD"));
        editor->grab().save(screenshotPath(QStringLiteral("assoc_editor.png")));
        editor->reject();
    });
    inOptionsWindow(data, [&](TfrmSportOptions *window) {
        window->addRecord(TfrmSportOptions::Organizations);
        // Once the editor has closed, the focus must be back in the organization list, so the
        // keyboard goes on working on the records.
        QVERIFY(window->focusWidget() == window->pages[0]->list());
        window->addRecord(TfrmSportOptions::Associations);
    });
    // The registration date was never touched, so this also checks that the default shown is
    // really stored. SQLite's 'now' is UTC, and 'localtime' is needed to match the local date that
    // the editor offered.
    QCOMPARE(fixture.count(tables::Orgs, QStringLiteral("OrgAbbr = 'SLABCDEFGH' AND URL = 'www.state.org' AND "
                                                        "date(RegistDate) = date('now', 'localtime')")),
             1);
    QCOMPARE(fixture.count(tables::Associations), 0);
}

void TestSportOptions::editOnAnEmptyListAddsARecord()
{
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    test::whenShown<TfrmEditDivision>([&](TfrmEditDivision *editor) {
        // Edit with no current record starts an insert instead, so the cursor is in Insert state
        // before anything is typed.
        QCOMPARE(data.tableDivisions.state(), Cursor::State::Insert);
        QVERIFY(!editor->okButton()->isEnabled());
        QTest::keyClicks(editor->edtName, QStringLiteral("  "));
        QVERIFY(editor->okButton()->isEnabled());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Division"));
        // Takes out the two blanks typed before. Otherwise the stored name would be "  Varsity"
        // and the count for 'Varsity' would be 0.
        editor->edtName->clear();
        QTest::keyClicks(editor->edtName, QStringLiteral("Varsity"));
        editor->grab().save(screenshotPath(QStringLiteral("division_editor.png")));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    inOptionsWindow(data, [&](TfrmSportOptions *window) {
        // Edit is disabled on an empty list, so a click could not reach this case. The test calls
        // editRecord directly, and afterwards the list has a record and Delete is enabled.
        QVERIFY(!window->pages[TfrmSportOptions::Divisions]->editButton()->isEnabled());
        window->pageList->setCurrentPage(TfrmSportOptions::Divisions);
        window->editRecord(TfrmSportOptions::Divisions);
        QVERIFY(window->pages[TfrmSportOptions::Divisions]->deleteButton()->isEnabled());
    });
    QCOMPARE(fixture.count(tables::Divisions, QStringLiteral("Division = 'Varsity'")), 1);
}

void TestSportOptions::deletingAnOrganizationRemovesItsLinks_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The league is linked to three sports and the board to one of the same sports. The board's link
// is the control: it must survive whichever answer is given.
void TestSportOptions::deletingAnOrganizationRemovesItsLinks()
{
    QFETCH(bool, answer);
    MainFixture fixture;
    const int league = fixture.addOrg(QStringLiteral("O'Brien League"));
    const int board = fixture.addOrg(QStringLiteral("County Board"));
    QList<int> sports;
    for (const QString &name : {QStringLiteral("Soccer"), QStringLiteral("Hockey"), QStringLiteral("Lacrosse")}) {
        sports << fixture.addSport(name);
        fixture.linkSportOrg(sports.last(), league);
    }
    fixture.linkSportOrg(sports.first(), board);
    fixture.addGame({QDate(2026, 5, 2), QStringLiteral("Final")});
    // Gives the game the organization's name as plain text, with the apostrophe doubled for SQL.
    // There is only one game, so no WHERE clause is needed. The name must still be there after the
    // organization has been deleted.
    fixture.execute(QStringLiteral("UPDATE zul_games SET OrgName = 'O''Brien League'"));
    TDataMod &data = fixture.openData();
    const int assoc = test::AddAssociation(data.zulDB, QStringLiteral("Guild"));
    test::LinkSportAssoc(data.zulDB, sports.first(), assoc);

    // One answer for the organization and one for the association, so "no" checks that both are
    // kept and "yes" that both go.
    fixture.script.answer({answer, answer});
    inOptionsWindow(data, [&](TfrmSportOptions *window) {
        // Done inside the window, while its table is open. County Board sorts before O'Brien
        // League, so without this the Delete key could act on the wrong organization.
        QVERIFY(data.tableOrgs.locate(QStringLiteral("OrgName"), QStringLiteral("O'Brien League")));
        QTest::keyClick(window->pages[TfrmSportOptions::Organizations]->list(), Qt::Key_Delete);
        window->pageList->setCurrentPage(TfrmSportOptions::Associations);
        // Here Delete is sent to the list of pages, which acts on the page shown, so the
        // Associations page must be selected first. The organization above was deleted from its
        // own record list instead, and both ways have to ask the question.
        QTest::keyClick(window->pageList->list(), Qt::Key_Delete);
    });
    QCOMPARE(fixture.messages.value(0).second,
             QStringLiteral("Are you sure you want to remove 'O'Brien League' from the Organization table?"));
    QCOMPARE(fixture.messages.value(1).second,
             QStringLiteral("Are you sure you want to remove 'Guild' from the Association table?"));
    QCOMPARE(fixture.messages.size(), 2);
    // With "yes" the league's three links drop to 0, and with "no" all 3 remain. The sports at the
    // other end of the links are never deleted, so their count stays 3 in both cases.
    QCOMPARE(fixture.count(tables::LinkSportOrg, QStringLiteral("OrgKey = %1").arg(league)), answer ? 0 : 3);
    QCOMPARE(fixture.count(tables::Orgs), answer ? 1 : 2);
    QCOMPARE(fixture.count(tables::LinkSportOrg, QStringLiteral("OrgKey = %1").arg(board)), 1);
    QCOMPARE(fixture.count(tables::LinkSportAssoc), answer ? 0 : 1);
    QCOMPARE(fixture.count(tables::Associations), answer ? 0 : 1);
    QCOMPARE(fixture.count(tables::Sports), 3);
    QCOMPARE(fixture.count(tables::Games, QStringLiteral("OrgName = 'O''Brien League'")), 1);
}

// Two links are used so that removing even one of them before the failed deletion would show in
// the count. The trigger guards the organizations only and would not stop link rows from being
// deleted.
void TestSportOptions::refusedDeletionKeepsTheLinks()
{
    MainFixture fixture;
    const int league = fixture.addOrg(QStringLiteral("State League"));
    fixture.linkSportOrg(fixture.addSport(QStringLiteral("Soccer")), league);
    fixture.linkSportOrg(fixture.addSport(QStringLiteral("Hockey")), league);
    fixture.execute(QStringLiteral("CREATE TRIGGER keep_orgs BEFORE DELETE ON zul_orgs BEGIN "
                                   "SELECT RAISE(ABORT, 'organizations are kept'); END"));
    TDataMod &data = fixture.openData();
    fixture.script.answer({true});
    inOptionsWindow(data, [&](TfrmSportOptions *window) { window->deleteRecord(TfrmSportOptions::Organizations); });
    // The question comes first and the error second. The error is compared only up to the blank
    // line, as the text after it depends on the database.
    QCOMPARE(fixture.messages.size(), 2);
    QVERIFY(fixture.messages.value(1).second.startsWith(
        QStringLiteral("Error deleting \"State League\" record from table.\n\n")));
    QCOMPARE(fixture.count(tables::Orgs), 1);
    QCOMPARE(fixture.count(tables::LinkSportOrg), 2);
}

void TestSportOptions::placementIsKept()
{
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    // The window is closed with accept() right after the resize, and closing it is expected to
    // save the size.
    inOptionsWindow(data, [](TfrmSportOptions *window) { window->resize(610, 420); });
    // A missing entry reads as 0 and so fails the comparison with 610. Only the width is read from
    // the settings; the height is covered by the second opening.
    QCOMPARE(data.RzRegIniFile.read(QStringLiteral("SportOptions"), QStringLiteral("Width")).value_or(0).toInt(), 610);
    QSize shown;
    // A new window is opened and its size is taken before it closes again. It must come up at 610
    // by 420 with no resize of its own.
    inOptionsWindow(data, [&](TfrmSportOptions *window) { shown = window->size(); });
    QCOMPARE(shown, QSize(610, 420));
}

QTEST_MAIN(TestSportOptions)
#include "tst_sport_options.moc"
