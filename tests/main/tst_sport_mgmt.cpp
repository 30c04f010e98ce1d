// The Sports window over a real database: adding, renaming and deleting
// sports, the sport editor's positions and sanction types, and linking
// organizations and associations.

#include "main_fixture.h"

#include "database/table_names.h"
#include "foundation/single_instance.h"
#include "main/editors/zul_edit_org.h"
#include "main/editors/zul_edit_position.h"
#include "main/editors/zul_edit_sanction.h"
#include "main/editors/zul_edit_sport.h"
#include "main/editors/zul_pick_assoc.h"
#include "main/editors/zul_pick_org.h"
#include "main/editors/zul_sport_new.h"
#include "main/kit/page_list.h"
#include "main/kit/record_list.h"
#include "main/settings/list_page.h"
#include "main/settings/zul_options.h"
#include "main/settings/zul_sport_mgmt.h"
#include "platform/dbengine/cursor.h"
#include "tests/shared/modal.h"
#include "tests/shared/reference_rows.h"

#include <QAction>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zul;
using dbengine::Cursor;

namespace {

// ZUL_SCREENSHOTS chooses the output directory, and the temporary directory is used only when that
// variable is unset. The directory is not created here and the callers ignore the result of
// save(), so a missing directory loses the picture without failing a test.
QString screenshotPath(const QString &name)
{
    return qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath()) + u'/' + name;
}

// Runs `step` in the Sports window, then closes it with OK.
void inSportsWindow(TDataMod &data, const std::function<void(TfrmSportMgmt *)> &step)
{
    // The watcher has to be registered before ShowSportMgmt, because that call comes back only
    // after the window has closed. A QVERIFY that fails inside `step` returns from that lambda
    // alone, so accept() still runs and the window does not stay open.
    test::whenShown<TfrmSportMgmt>([step](TfrmSportMgmt *window) {
        step(window);
        window->accept();
    });
    ShowSportMgmt(nullptr, data);
}

// Moves the shared tableSports cursor, and the Sports window then edits or deletes whatever row
// that cursor is on. A failed QVERIFY leaves only this helper: the test is marked as failed, but
// the caller carries on with the cursor wherever it was.
void selectSport(TDataMod &data, const QString &name)
{
    QVERIFY(data.tableSports.locate(fields::SportName, name));
}

} // namespace

// Each test builds its own MainFixture, seeds it, opens the data module and then drives the
// windows through nested callbacks. Row counts are mostly read after the outer window has closed,
// when every editor has stored or dropped its changes. Qt Test pairs a slot with the slot of the
// same name ending in _data and runs it once per row.
class TestSportMgmt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addSport_data();
    void addSport();
    void renameToAnotherSportsNameRestoresStoredName();
    void cancellingTheEditorKeepsPositions();
    void positionNamesAreUniqueWithinTheirSport_data();
    void positionNamesAreUniqueWithinTheirSport();
    void blanksAloneEnableOk();
    void deleteSportRemovesItsDependantsOnly();
    void refusedSportDeletionKeepsItsDependants();
    void linkingTwiceIsRefusedAndUnlinkHandlesApostrophes();
    void associationLinks();
    void pickersAddLinksTheNewRecord();
    void mainWindowOpensSportsAndOptions();
};

void TestSportMgmt::initTestCase()
{
    // The lock must exist before IsFirstInstance is asked about it. It is taken once for the whole
    // run, and a failure here makes Qt Test skip all the test functions.
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
}

// An empty message means the name is accepted. The test seeds two sports, so `sports` is 3 after a
// successful add and 2 after a refusal.
void TestSportMgmt::addSport_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("editorCaption");
    QTest::addColumn<int>("sports");
    QTest::newRow("new name") << QStringLiteral("Ice Hockey") << QString() << QStringLiteral("Sport - ICE HOCKEY") << 3;
    // A refused add still opens the editor, but on the sport that was current before. Hockey is
    // the name that clashes and Soccer is the selected row, so the caption must read SOCCER. The
    // message quotes the text as typed, not the stored spelling.
    QTest::newRow("same name other case")
        << QStringLiteral("hOCKEY") << QStringLiteral("Unable to add \"hOCKEY\" - that sport is already defined.")
        << QStringLiteral("Sport - SOCCER") << 2;
    // The blanks are stored with the name, since the later count looks for ' Curling ' exactly,
    // while the caption shows the name trimmed and in upper case.
    QTest::newRow("typed as is, with blanks") << QStringLiteral(" Curling ") << QString()
                                              << QStringLiteral("Sport - CURLING") << 3;
}

void TestSportMgmt::addSport()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, editorCaption);
    QFETCH(int, sports);
    MainFixture fixture;
    fixture.addSport(QStringLiteral("Hockey"));
    fixture.addSport(QStringLiteral("Soccer"));
    TDataMod &data = fixture.openData();
    // Soccer is selected on purpose: if Hockey were current, the refused row could not tell "stay
    // on the old sport" from "jump to the sport with the same name".
    selectSport(data, QStringLiteral("Soccer"));

    test::whenShown<TfrmNewSport>([&](TfrmNewSport *prompt) {
        QVERIFY(!prompt->buttons->button(QDialogButtonBox::Ok)->isEnabled());
        QTest::keyClicks(prompt->edtName, typed);
        prompt->grab().save(screenshotPath(QStringLiteral("new_sport.png")));
        QTest::mouseClick(prompt->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // Filled in only when the editor opens. If it never does, the caption stays empty and the
    // comparison with editorCaption fails, so that check also proves that the editor was shown.
    QString caption;
    test::whenShown<TfrmSportEdit>([&](TfrmSportEdit *editor) {
        caption = editor->windowTitle();
        QVERIFY(editor->focusWidget() == editor->edtName);
        QCOMPARE(editor->pageList->currentPage(), int(TfrmSportEdit::General));
        editor->reject();
    });
    // The prompt and the editor are both watched before this point because btnAddClick opens them
    // one after the other and does not return in between.
    inSportsWindow(data, [&](TfrmSportMgmt *window) {
        window->grab().save(screenshotPath(QStringLiteral("sports.png")));
        window->btnAddClick();
    });
    QCOMPARE(fixture.messages.isEmpty() ? QString() : fixture.messages.first().second, message);
    QCOMPARE(caption, editorCaption);
    QCOMPARE(fixture.count(tables::Sports), sports);
    // For "hOCKEY" the expected count is 0 although Hockey is stored, which relies on = comparing
    // with case here. The duplicate check in the program ignores case, so the two comparisons
    // differ deliberately.
    QCOMPARE(fixture.count(tables::Sports, QStringLiteral("SportName = '%1'").arg(typed)), message.isEmpty() ? 1 : 0);
    // Browse means no insert or edit is left pending on the shared cursor after the editor was
    // cancelled or the name refused.
    QCOMPARE(data.tableSports.state(), Cursor::State::Browse);
}

// Covers both outcomes in one editor session: a clash that differs only in case puts the stored
// name back and keeps the editor open, and a free name typed afterwards is stored and closes it.
void TestSportMgmt::renameToAnotherSportsNameRestoresStoredName()
{
    MainFixture fixture;
    fixture.addSport(QStringLiteral("Hockey"));
    fixture.addSport(QStringLiteral("Soccer"));
    TDataMod &data = fixture.openData();
    selectSport(data, QStringLiteral("Hockey"));
    test::whenShown<TfrmSportEdit>([&](TfrmSportEdit *editor) {
        editor->edtName->selectAll();
        QTest::keyClicks(editor->edtName, QStringLiteral("SOCCER"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        // The message names the sport being renamed, Hockey, and not the SOCCER that was typed.
        // The field is then reset to the stored name, which is why the next entry starts with
        // selectAll() again.
        QCOMPARE(fixture.messages.value(0).second,
                 QStringLiteral("Unable to update 'Hockey', a sport with that name already exists."));
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->edtName->text(), QStringLiteral("Hockey"));
        // A name that is free is stored from the same editor.
        editor->edtName->selectAll();
        QTest::keyClicks(editor->edtName, QStringLiteral("Field Hockey"));
        QVERIFY(editor->okButton()->isEnabled());
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
    });
    inSportsWindow(data, [](TfrmSportMgmt *window) { window->btnEditClick(); });
    QCOMPARE(fixture.count(tables::Sports, QStringLiteral("SportName = 'Field Hockey'")), 1);
    QCOMPARE(fixture.count(tables::Sports, QStringLiteral("SportName = 'Soccer'")), 1);
}

// A position is stored when its own editor is accepted, independently of the sport editor around
// it. Cancelling the sport editor therefore drops the rename to Football but leaves Referee in the
// table.
void TestSportMgmt::cancellingTheEditorKeepsPositions()
{
    MainFixture fixture;
    fixture.addSport(QStringLiteral("Soccer"));
    TDataMod &data = fixture.openData();
    test::whenShown<TfrmSportEdit>([&](TfrmSportEdit *editor) {
        editor->edtName->selectAll();
        QTest::keyClicks(editor->edtName, QStringLiteral("Football"));
        // The page has to be switched before Insert is pressed, because the key acts on whichever
        // page is shown. On another page it would not open the position editor that is watched
        // below.
        editor->pageList->setCurrentPage(TfrmSportEdit::Positions);
        test::whenShown<TfrmPositionEdit>([](TfrmPositionEdit *position) {
            QCOMPARE(position->windowTitle(), QStringLiteral("Position"));
            QVERIFY(position->focusWidget() == position->edtName);
            QTest::keyClicks(position->edtName, QStringLiteral("Referee"));
            QCOMPARE(position->windowTitle(), QStringLiteral("Position - REFEREE"));
            position->grab().save(screenshotPath(QStringLiteral("position_editor.png")));
            QTest::mouseClick(position->okButton(), Qt::LeftButton);
        });
        // Insert in the list of pages adds to the page shown.
        QTest::keyClick(editor->pageList->list(), Qt::Key_Insert);
        // keyClick returns only after the position editor has closed, so the list can be checked
        // at once and must already show the new row.
        QCOMPARE(editor->positionsPage->list()->rows()->rowCount(), 1);
        editor->grab().save(screenshotPath(QStringLiteral("sport_editor_positions.png")));
        editor->reject();
    });
    inSportsWindow(data, [](TfrmSportMgmt *window) { window->btnEditClick(); });
    QCOMPARE(fixture.count(tables::Sports, QStringLiteral("SportName = 'Soccer'")), 1);
    QCOMPARE(fixture.count(tables::Positions, QStringLiteral("PositionName = 'Referee'")), 1);
}

void TestSportMgmt::positionNamesAreUniqueWithinTheirSport_data()
{
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // Soccer already has Referee. REFEREE is refused there because case is ignored, while the same
    // name is free under Hockey because uniqueness is judged per sport.
    QTest::newRow("same sport, other case") << QStringLiteral("Soccer") << QStringLiteral("REFEREE") << true;
    QTest::newRow("other sport") << QStringLiteral("Hockey") << QStringLiteral("Referee") << false;
}

void TestSportMgmt::positionNamesAreUniqueWithinTheirSport()
{
    QFETCH(QString, sport);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    MainFixture fixture;
    const int soccer = fixture.addSport(QStringLiteral("Soccer"));
    fixture.addSport(QStringLiteral("Hockey"));
    TDataMod &data = fixture.openData();
    test::AddPosition(data.zulDB, soccer, QStringLiteral("Referee"));
    selectSport(data, sport);
    test::whenShown<TfrmSportEdit>([&](TfrmSportEdit *editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Sport - %1").arg(sport.toUpper()));
        editor->pageList->setCurrentPage(TfrmSportEdit::Positions);
        test::whenShown<TfrmPositionEdit>([&](TfrmPositionEdit *position) {
            QTest::keyClicks(position->edtName, typed);
            QTest::mouseClick(position->okButton(), Qt::LeftButton);
            // Acceptance closes the position editor and refusal leaves it open, so visibility
            // after the click equals `refused`. In the refused case the test must call reject()
            // itself, or the editor would stay open and the click on the add button would not
            // return.
            QCOMPARE(position->isVisible(), refused);
            if (refused) {
                QCOMPARE(fixture.messages.value(0).second,
                         QStringLiteral("Unable to add \"%1\" - that position is already defined.").arg(typed));
                QCOMPARE(position->edtName->text(), typed);
                position->reject();
            }
        });
        QTest::mouseClick(editor->positionsPage->addButton(), Qt::LeftButton);
        editor->accept();
    });
    inSportsWindow(data, [](TfrmSportMgmt *window) { window->btnEditClick(); });
    // One position was seeded, so a refusal leaves 1 and an accepted add makes 2. The cursor over
    // positions must also be closed again once the sport editor is gone.
    QCOMPARE(fixture.count(tables::Positions), refused ? 1 : 2);
    QCOMPARE(data.tablePositions.isOpen(), false);
}

// The OK buttons look at the untrimmed text, so blanks alone enable them, while the captions use
// the trimmed text and fall back to the bare title. Everything is cancelled here, so no blank name
// is ever stored.
void TestSportMgmt::blanksAloneEnableOk()
{
    MainFixture fixture;
    fixture.addSport(QStringLiteral("Soccer"));
    TDataMod &data = fixture.openData();
    test::whenShown<TfrmSportEdit>([&](TfrmSportEdit *editor) {
        editor->edtName->clear();
        QVERIFY(!editor->okButton()->isEnabled());
        QTest::keyClicks(editor->edtName, QStringLiteral("   "));
        QVERIFY(editor->okButton()->isEnabled());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Sport"));
        test::whenShown<TfrmSanctionEdit>([](TfrmSanctionEdit *sanction) {
            QVERIFY(!sanction->okButton()->isEnabled());
            QTest::keyClicks(sanction->edtName, QStringLiteral("  "));
            QVERIFY(sanction->okButton()->isEnabled());
            QCOMPARE(sanction->windowTitle(), QStringLiteral("Sanction"));
            // This is appended to the two blanks already in the field, giving "  yellow card". The
            // caption comes out as "Sanction - YELLOW CARD", which shows that leading blanks are
            // dropped from it.
            QTest::keyClicks(sanction->edtName, QStringLiteral("yellow card"));
            QCOMPARE(sanction->windowTitle(), QStringLiteral("Sanction - YELLOW CARD"));
            sanction->grab().save(screenshotPath(QStringLiteral("sanction_editor.png")));
            sanction->reject();
        });
        // Edit with no sanction current adds one.
        editor->btnEditSanctionClick();
        editor->reject();
    });
    test::whenShown<TfrmNewSport>([](TfrmNewSport *prompt) {
        QTest::keyClicks(prompt->edtName, QStringLiteral(" "));
        QVERIFY(prompt->buttons->button(QDialogButtonBox::Ok)->isEnabled());
        prompt->reject();
    });
    inSportsWindow(data, [](TfrmSportMgmt *window) {
        window->btnEditClick();
        // Rejecting the name prompt ends the add: no sport is inserted, so the count after the
        // window closes is still 1.
        window->btnAddClick();
    });
    QCOMPARE(fixture.count(tables::SanctionList), 0);
    QCOMPARE(fixture.count(tables::Sports), 1);
}

// Both sports get dependants with matching names and share one organization. A deletion that went
// by name or by organization instead of by sport key would therefore also hit Hockey's rows and be
// noticed.
void TestSportMgmt::deleteSportRemovesItsDependantsOnly()
{
    MainFixture fixture;
    const int soccer = fixture.addSport(QStringLiteral("Soccer"));
    const int hockey = fixture.addSport(QStringLiteral("Hockey"));
    const int org = fixture.addOrg(QStringLiteral("State League"));
    fixture.linkSportOrg(soccer, org);
    fixture.linkSportOrg(hockey, org);
    // The game refers to its sport by name, not by key, and is expected to outlive the sport.
    fixture.addGame({QDate(2026, 5, 2), QStringLiteral("Final"), false, 25.0, QStringLiteral("Soccer")});
    TDataMod &data = fixture.openData();
    for (int sport : {soccer, hockey}) {
        test::AddPosition(data.zulDB, sport, QStringLiteral("Referee"));
        test::AddSanctionType(data.zulDB, sport, QStringLiteral("Caution"));
        test::LinkSportAssoc(data.zulDB, sport, test::AddAssociation(data.zulDB, QStringLiteral("Assoc %1").arg(sport)));
    }
    selectSport(data, QStringLiteral("Soccer"));

    // The answers are used in order: No for the button click, then Yes for the Delete key. That
    // makes two questions in all, and the count read between them shows that No changed nothing.
    fixture.script.answer({false, true});
    inSportsWindow(data, [&](TfrmSportMgmt *window) {
        QVERIFY(window->sports->deleteButton()->isEnabled());
        window->btnDeleteClick();  // No
        QCOMPARE(fixture.count(tables::Sports), 2);
        QTest::keyClick(window->sports->list(), Qt::Key_Delete);  // Yes
    });
    QCOMPARE(fixture.messages.value(0).second, QStringLiteral("Are you sure you want to delete 'Soccer'?"));
    QCOMPARE(fixture.messages.size(), 2);
    const QString ofSoccer = QStringLiteral("SportKey = %1").arg(soccer);
    const QString ofHockey = QStringLiteral("SportKey = %1").arg(hockey);
    QCOMPARE(fixture.count(tables::Sports), 1);
    // In each of the four tables Soccer's rows must fall to 0 while Hockey's single row remains.
    // The shared organization itself is checked separately below, since only the link to it may
    // go.
    for (const QString &table : {tables::Positions, tables::SanctionList, tables::LinkSportOrg, tables::LinkSportAssoc}) {
        QCOMPARE(fixture.count(table, ofSoccer), 0);
        QCOMPARE(fixture.count(table, ofHockey), 1);
    }
    QCOMPARE(fixture.count(tables::Orgs), 1);
    QCOMPARE(fixture.count(tables::Games, QStringLiteral("Sport = 'Soccer'")), 1);
}

// The trigger blocks deletion from the sports table only. Rows in the dependent tables could still
// be removed, so the counts at the end show that a failed sport deletion takes none of them with
// it.
void TestSportMgmt::refusedSportDeletionKeepsItsDependants()
{
    MainFixture fixture;
    const int soccer = fixture.addSport(QStringLiteral("Soccer"));
    fixture.linkSportOrg(soccer, fixture.addOrg(QStringLiteral("State League")));
    fixture.execute(QStringLiteral("CREATE TRIGGER keep_sports BEFORE DELETE ON zul_sports BEGIN "
                                   "SELECT RAISE(ABORT, 'sports are kept'); END"));
    TDataMod &data = fixture.openData();
    test::AddPosition(data.zulDB, soccer, QStringLiteral("Referee"));
    fixture.script.answer({true});
    inSportsWindow(data, [](TfrmSportMgmt *window) { window->btnDeleteClick(); });
    // The first message is the question and the second the error. Only the start of the error is
    // compared, because the rest of the text comes after the blank line and depends on the
    // database.
    QCOMPARE(fixture.messages.size(), 2);
    QVERIFY(fixture.messages.value(1).second.startsWith(
        QStringLiteral("Error deleting \"Soccer\" record from table.\n\n")));
    QCOMPARE(fixture.count(tables::Sports), 1);
    QCOMPARE(fixture.count(tables::Positions), 1);
    QCOMPARE(fixture.count(tables::LinkSportOrg), 1);
}

void TestSportMgmt::linkingTwiceIsRefusedAndUnlinkHandlesApostrophes()
{
    MainFixture fixture;
    fixture.addSport(QStringLiteral("Soccer"));
    fixture.addOrg(QStringLiteral("Adams League"));
    fixture.addOrg(QStringLiteral("O'Brien League"));
    TDataMod &data = fixture.openData();
    // Arms a watcher for one opening of the picker, so it is called again before each
    // btnAddOrgClick. The picker takes the current row of tableOrgs, which is why moving that
    // cursor is enough to choose the organization.
    const auto pickOBrien = [&] {
        test::whenShown<TfrmPickOrg>([&](TfrmPickOrg *picker) {
            QVERIFY(data.tableOrgs.locate(QStringLiteral("OrgName"), QStringLiteral("O'Brien League")));
            picker->grab().save(screenshotPath(QStringLiteral("pick_org.png")));
            QTest::mouseClick(picker->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
    };
    test::whenShown<TfrmSportEdit>([&](TfrmSportEdit *editor) {
        editor->pageList->setCurrentPage(TfrmSportEdit::Organizations);
        pickOBrien();
        editor->btnAddOrgClick();
        QCOMPARE(editor->orgsPage->list()->rows()->rowCount(), 1);
        QVERIFY(editor->orgsPage->deleteButton()->isEnabled());
        editor->grab().save(screenshotPath(QStringLiteral("sport_editor_orgs.png")));
        pickOBrien();
        editor->btnAddOrgClick();
        // The second add is refused with a message and the list stays at one row. The name appears
        // in the text with its single apostrophe, not doubled as it would be in SQL.
        QCOMPARE(fixture.messages.value(0).second,
                 QStringLiteral("Unable to associate 'O'Brien League' with 'Soccer', that association is already defined"));
        QCOMPARE(editor->orgsPage->list()->rows()->rowCount(), 1);
        // Set only now because the refusal above is a plain message. The next thing that needs an
        // answer is the question raised by the Delete key.
        fixture.script.answer({true});
        QTest::keyClick(editor->orgsPage->list(), Qt::Key_Delete);
        QCOMPARE(fixture.messages.value(1).second,
                 QStringLiteral("Are you sure you want to remove the 'O'Brien League' affiliation from this sport?"));
        QCOMPARE(editor->orgsPage->list()->rows()->rowCount(), 0);
        QVERIFY(!editor->orgsPage->deleteButton()->isEnabled());
        editor->accept();
    });
    inSportsWindow(data, [](TfrmSportMgmt *window) { window->btnEditClick(); });
    QCOMPARE(fixture.messages.size(), 2);
    // Unlinking removes the link row alone, so both organizations are still there. The two cursors
    // checked after this must be closed once the editor has finished.
    QCOMPARE(fixture.count(tables::LinkSportOrg), 0);
    QCOMPARE(fixture.count(tables::Orgs), 2);
    QVERIFY(!data.tableOrgs.isOpen());
    QVERIFY(!data.QueryOrg.isOpen());
}

void TestSportMgmt::associationLinks()
{
    MainFixture fixture;
    fixture.addSport(QStringLiteral("Soccer"));
    TDataMod &data = fixture.openData();
    test::AddAssociation(data.zulDB, QStringLiteral("Referees' Guild"));
    test::whenShown<TfrmSportEdit>([&](TfrmSportEdit *editor) {
        editor->pageList->setCurrentPage(TfrmSportEdit::Associations);
        test::whenShown<TfrmPickAssoc>([&](TfrmPickAssoc *picker) {
            QVERIFY(picker->focusWidget() == picker->grid);
            // With one association in the table the grid already stands on it, so OK can be
            // clicked without selecting a row first.
            QCOMPARE(picker->grid->rows()->rowCount(), 1);
            picker->grab().save(screenshotPath(QStringLiteral("pick_assoc.png")));
            QTest::mouseClick(picker->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        // Insert, and Delete further down, are sent to the list of pages rather than to the
        // records. Both are passed on to the page shown, here Associations.
        QTest::keyClick(editor->pageList->list(), Qt::Key_Insert);
        QCOMPARE(editor->assocsPage->list()->rows()->rowCount(), 1);
        QCOMPARE(editor->assocsPage->list()->currentValue(QStringLiteral("assocName")).toString(),
                 QStringLiteral("Referees' Guild"));
        fixture.script.answer({true});
        QTest::keyClick(editor->pageList->list(), Qt::Key_Delete);
        QCOMPARE(editor->assocsPage->list()->rows()->rowCount(), 0);
        editor->accept();
    });
    inSportsWindow(data, [](TfrmSportMgmt *window) { window->btnEditClick(); });
    QCOMPARE(fixture.count(tables::LinkSportAssoc), 0);
    QCOMPARE(fixture.count(tables::Associations), 1);
}

// Three windows are nested: sport editor, organization picker and organization editor. Each
// watcher is registered inside the callback of the window around it, before the click that opens
// the next one.
void TestSportMgmt::pickersAddLinksTheNewRecord()
{
    MainFixture fixture;
    fixture.addSport(QStringLiteral("Soccer"));
    fixture.addOrg(QStringLiteral("Zeta League"));
    TDataMod &data = fixture.openData();
    test::whenShown<TfrmSportEdit>([&](TfrmSportEdit *editor) {
        test::whenShown<TfrmPickOrg>([&](TfrmPickOrg *picker) {
            test::whenShown<TfrmOrgEdit>([](TfrmOrgEdit *org) {
                QCOMPARE(org->dtpRegistered->date(), QDate::currentDate());
                QTest::keyClicks(org->edtName, QStringLiteral("Alpha League"));
                QTest::mouseClick(org->okButton(), Qt::LeftButton);
            });
            QTest::mouseClick(picker->btnAdd, Qt::LeftButton);
            QVERIFY(picker->isVisible());
            // Zeta League was seeded and Alpha League has just been added, which makes two rows.
            // The picker must have moved to the new one, since OK links the current row and the
            // test selects nothing itself.
            QCOMPARE(picker->grid->rows()->rowCount(), 2);
            QCOMPARE(picker->grid->currentValue(QStringLiteral("OrgName")).toString(), QStringLiteral("Alpha League"));
            QTest::mouseClick(picker->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(editor->orgsPage->addButton(), Qt::LeftButton);
        QCOMPARE(editor->orgsPage->list()->currentValue(QStringLiteral("orgName")).toString(),
                 QStringLiteral("Alpha League"));
        editor->accept();
    });
    inSportsWindow(data, [](TfrmSportMgmt *window) { window->btnEditClick(); });
    QVERIFY(fixture.messages.isEmpty());
    QCOMPARE(fixture.count(tables::LinkSportOrg), 1);
    QCOMPARE(fixture.count(tables::Orgs), 2);
}

void TestSportMgmt::mainWindowOpensSportsAndOptions()
{
    MainFixture fixture;
    TfrmZULMain &window = fixture.start();
    // Runs the event loop until the main window reports that it is ready, or fails after the
    // timeout. The actions are triggered only after that.
    QTRY_VERIFY(window.isReady());
    // The flags are checked at the end, outside the callbacks, so a window that never opens fails
    // the test as well as one with the wrong parent.
    bool sportsShown = false;
    bool optionsShown = false;
    test::whenShown<TfrmSportMgmt>([&](TfrmSportMgmt *sports) {
        sportsShown = sports->parentWidget() == &window;
        QTest::keyClick(sports, Qt::Key_Escape);
    });
    // trigger() returns only after Escape has closed the Sports window, so the watcher for the
    // options window can be registered afterwards. The actions are found by object name, and
    // findChild gives null if one is renamed.
    window.findChild<QAction *>(QStringLiteral("ConfigSports"))->trigger();
    test::whenShown<TfrmSportOptions>([&](TfrmSportOptions *options) {
        optionsShown = options->parentWidget() == &window;
        QTest::keyClick(options, Qt::Key_Escape);
    });
    window.findChild<QAction *>(QStringLiteral("ConfigOptions"))->trigger();
    QVERIFY(sportsShown);
    QVERIFY(optionsShown);
}

QTEST_MAIN(TestSportMgmt)
#include "tst_sport_mgmt.moc"
