// The pieces that every record editor and settings window is built from,
// each tested on its own over a real database and real widgets.

#include "main_fixture.h"

#include "foundation/common_vars.h"
#include "main/kit/case_line_edit.h"
#include "main/kit/country_combo.h"
#include "main/kit/lookup_combo.h"
#include "main/kit/page_list.h"
#include "main/kit/record_editor.h"
#include "main/kit/record_list.h"
#include "main/kit/url_field.h"
#include "main/lookup_query.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"
#include "tests/shared/modal.h"
#include "tests/shared/reference_rows.h"
#include "tests/shared/test_database.h"

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zul;
using dbengine::Cursor;

namespace {

// The smallest editor of the program, a division: a required name and notes.
class DivisionEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Builds the form, hands it to the base class with setContent(), then ties each input to its
    // field of the Divisions cursor. The title passed to the base is also the caption while the
    // name is empty. With U14 in the name field, captionFollows() makes it "Division - U14".
    explicit DivisionEditor(TDataMod &module)
        : RecordEditor(module.DataSourceDivisions, QStringLiteral("Division"))
    {
        auto *form = new QFormLayout;
        form->addRow(RequiredLabel(QStringLiteral("Division Name"), name), name);
        form->addRow(QStringLiteral("Notes"), notes);
        form->addRow(RequiredFieldsNote());
        setContent(form);
        // Bindings carry values both ways: typing reaches the cursor before OK is pressed, and a
        // setValue() on the cursor shows up in the input. The tests rely on both directions.
        bindings().bind(name, QStringLiteral("Division"));
        bindings().bind(notes, QStringLiteral("Notes"));
        captionFollows(name);
    }

    // Both inputs are created before the constructor body runs, so the body can place and bind
    // them. They have no parent at first; the form layout gives them one once it is part of the
    // editor.
    QLineEdit *name = new QLineEdit;
    QPlainTextEdit *notes = new QPlainTextEdit;
    // When a test clears this, an empty name passes canAccept() and the post reaches the engine,
    // which then refuses it with its own error.
    bool nameRequired = true;

protected:
    // Reads the cursor and not the input, so a value set by the program counts like a typed one.
    // Nothing is trimmed: a name of two blanks is accepted.
    bool canAccept() const override
    {
        return !nameRequired || !cursor().value(QStringLiteral("Division")).toString().isEmpty();
    }
    // Takes the name as typed in the input, so "u12" is quoted in small letters even when the row
    // it collides with is "U12".
    QString keyViolationMessage() const override
    {
        return QStringLiteral("Unable to add \"%1\" - that division is already defined.").arg(name->text());
    }
};

// Returns the item texts in display order, so one comparison covers both the content and the
// sorting of a combo. An empty combo gives an empty list.
QStringList entries(const QComboBox &combo)
{
    QStringList list;
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemText(i);
    return list;
}

// Replaces the text through key events, as a user would: the first key overwrites the selection.
// An empty text sends no key and leaves the old content in place.
void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Where the screenshots go: $ZUL_SCREENSHOTS, else the test's temporary folder.
QString screenshotPath(const QString &name)
{
    // The folder has to exist already, because saving a pixmap does not create directories and a
    // failed save fails the test.
    const QString folder = qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath());
    return folder + u'/' + name;
}

// Stands in for the desktop's web browser.
class Browser : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order they were handed over, so a test can check both how often and with
    // what the browser was called.
    QList<QUrl> opened;

public slots:
    // Has to be a slot: QDesktopServices finds the handler by its name, "open", through the
    // meta-object.
    void open(const QUrl &address) { opened << address; }
};

// One statement in three pieces. The :SportName parameter picks the sport, and the ORDER BY is
// what puts Assistant before Referee whatever order the rows were added in.
const QStringList kPositionsOfSport{QStringLiteral("SELECT op.PositionName from zul_positions op"),
                                    QStringLiteral("INNER JOIN zul_sports os ON op.SportKey=os.SportKey"),
                                    QStringLiteral("WHERE os.SportName = :SportName ORDER BY op.PositionName")};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it supplies the rows for the slot of the same name, which then runs once
// per row.
class TestEditorKit : public QObject
{
    Q_OBJECT

private slots:
    void captionRule_data();
    void captionRule();
    void refusedPostKeepsEditorOpen();
    void otherEngineErrorIsShownWithItsMessage();
    void cancelRestoresRecord_data();
    void cancelRestoresRecord();
    void okRuleFollowsEveryChange();
    void lookupFollowsRerunQuery();
    void lookupOfSportWithApostrophe();
    void lookupOfTableFieldFollowsItsRows();
    void listFollowsSelectionAndCursor();
    void listOverLookupQuery();
    void caseAndUrlFields();
    void countryCombo();
    void pageListShowsPagesAndKeys();
    void screenshots();
};

void TestEditorKit::captionRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("empty") << "" << "Location";
    // Blanks are trimmed before the caption decides whether there is a name, so this row expects
    // the same result as the empty one, with no dangling " - ".
    QTest::newRow("blanks alone") << "   " << "Location";
    // Shows trimming and capitals together: the outer blanks go, the inner one stays, and "Main
    // Park" becomes "MAIN PARK".
    QTest::newRow("padded") << "  Main Park " << "Location - MAIN PARK";
    QTest::newRow("apostrophe") << "o'brien field" << "Location - O'BRIEN FIELD";
    // Only the letters a to z become capitals.
    QTest::newRow("accented") << "Parc élysée" << "Location - PARC éLYSéE";
}

// Calls the caption function directly, without an editor or a database, so a failure here points
// at the rule itself and not at the way an editor follows its name input.
void TestEditorKit::captionRule()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QCOMPARE(EditorCaption(QStringLiteral("Location"), name), caption);
}

// Provokes a duplicate name and follows the editor through the refusal and the corrected second
// attempt, to show that what was typed survives between the two.
void TestEditorKit::refusedPostKeepsEditorOpen()
{
    MainFixture fixture;
    // The existing division is written through a connection of its own before openData(), so the
    // data module finds the row when it opens the table.
    test::AddDivision(*test::OpenDataModelDatabase(AppDataFolder()), QStringLiteral("U12"));
    TDataMod &data = fixture.openData();
    Cursor &divisions = data.tableDivisions;
    divisions.open();

    DivisionEditor editor(data);
    // The table already holds U12, and showing the editor on an existing record would edit that
    // record. The append() before show() makes this a new one.
    divisions.append();
    editor.show();
    // The name is unique in any letter case.
    QTest::keyClicks(editor.name, QStringLiteral("u12"));
    QTest::keyClicks(editor.notes, QStringLiteral("Under twelve"));
    QTest::mouseClick(editor.okButton(), Qt::LeftButton);

    // The text comes from keyViolationMessage() and quotes the typed spelling. It is the only
    // message expected.
    QCOMPARE(fixture.script.texts(),
             QStringList{QStringLiteral("Unable to add \"u12\" - that division is already defined.")});
    QVERIFY(editor.isVisible());
    // A refused post leaves the record being inserted with both values still in the cursor, while
    // the table keeps its single row.
    QCOMPARE(divisions.state(), Cursor::State::Insert);
    QCOMPARE(divisions.value(QStringLiteral("Division")), QStringLiteral("u12"));
    QCOMPARE(divisions.value(QStringLiteral("Notes")), QStringLiteral("Under twelve"));
    QCOMPARE(fixture.count(QStringLiteral("zul_divisions")), 1);

    // The user corrects the name and OK goes through.
    retype(editor.name, QStringLiteral("U14"));
    // Posts the same pending record again. Just the name was retyped, so finding the earlier notes
    // in the stored row proves they were not lost.
    QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(divisions.state(), Cursor::State::Browse);
    QCOMPARE(fixture.count(QStringLiteral("zul_divisions"), QStringLiteral("Division = 'U14' AND Notes = 'Under twelve'")),
             1);
}

// Covers a refusal that is not a duplicate key: the editor then shows the engine's own message
// behind a fixed prefix, and stays open with its record unsaved.
void TestEditorKit::otherEngineErrorIsShownWithItsMessage()
{
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    data.tableDivisions.open();
    DivisionEditor editor(data);
    editor.nameRequired = false;  // lets the engine's own required-field check speak
    editor.show();
    QTest::mouseClick(editor.okButton(), Qt::LeftButton);

    // This error is recorded in fixture.messages together with its kind, whereas the
    // duplicate-name test reads its text from fixture.script.
    QCOMPARE(fixture.messages.size(), 1);
    QCOMPARE(fixture.messages[0].first, MessageKind::Error);
    // Just the prefix is compared exactly. The rest is worded by the engine, and the test asks no
    // more of it than that it names the field. On failure the whole message is printed.
    QVERIFY2(fixture.messages[0].second.startsWith(QStringLiteral("Error updating table(s): ")),
             qPrintable(fixture.messages[0].second));
    QVERIFY(fixture.messages[0].second.contains(QStringLiteral("Division")));
    QVERIFY(editor.isVisible());
    QCOMPARE(data.tableDivisions.state(), Cursor::State::Insert);
    QCOMPARE(fixture.count(QStringLiteral("zul_divisions")), 0);

    // The game editor's form of the message carries the engine's code.
    const dbengine::EngineError refused(dbengine::ErrorCode::SqlError, QStringLiteral("no such table"));
    // Passing true puts the numeric code between the prefix and the engine's text. The comparison
    // also pins SqlError to 11050.
    QCOMPARE(ErrorUpdatingTables(refused, true), QStringLiteral("Error updating table(s): 11050 - no such table"));
}

void TestEditorKit::cancelRestoresRecord_data()
{
    // The value is a keyword that cancelRestoresRecord() branches on. Any word other than "cancel"
    // and "escape" takes the close branch there, so a new way needs a branch as well as a row.
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

// Changes an existing record, leaves the dialog in the way named by the data row, and expects the
// same outcome from all three: nothing stored and the old name back.
void TestEditorKit::cancelRestoresRecord()
{
    QFETCH(QString, way);
    MainFixture fixture;
    {
        // The block limits the life of the setup connection, which is gone before the data module
        // opens the database.
        const auto db = test::OpenDataModelDatabase(AppDataFolder());
        test::AddDivision(*db, QStringLiteral("U12"));
        test::AddDivision(*db, QStringLiteral("U14"));
    }
    TDataMod &data = fixture.openData();
    Cursor &divisions = data.tableDivisions;
    divisions.open();
    // Makes U14 the current record, since the editor works on whichever record the cursor stands
    // on.
    QVERIFY(divisions.locate(QStringLiteral("Division"), QStringLiteral("U14")));

    DivisionEditor editor(data);
    // Has to be set up before exec(), which blocks until the dialog closes. The callback runs
    // inside that call, so the locals it captures by reference are still alive.
    test::whenShown<DivisionEditor>(
        [&](DivisionEditor *shown) {
            // Opening put the existing record into edit state.
            QCOMPARE(divisions.state(), Cursor::State::Edit);
            QCOMPARE(shown->windowTitle(), QStringLiteral("Division - U14"));
            retype(shown->name, QStringLiteral("U15"));
            // The change is already in the cursor before any button is pressed. Without this check
            // the later ones could pass merely because nothing had been altered.
            QCOMPARE(divisions.value(QStringLiteral("Division")), QStringLiteral("U15"));
            if (way == u"cancel")
                QTest::mouseClick(shown->buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else if (way == u"escape")
                QTest::keyClick(shown->name, Qt::Key_Escape);
            else
                shown->close();
        },
        &editor);
    // Runs the callback above and returns once it has closed the dialog.
    QCOMPARE(editor.exec(), int(QDialog::Rejected));

    // The edit is over and the old name is back in both the cursor and the input, so the input
    // follows the cursor on a cancel too.
    QCOMPARE(divisions.state(), Cursor::State::Browse);
    QCOMPARE(divisions.value(QStringLiteral("Division")), QStringLiteral("U14"));
    QCOMPARE(editor.name->text(), QStringLiteral("U14"));
    QCOMPARE(fixture.count(QStringLiteral("zul_divisions"), QStringLiteral("Division = 'U15'")), 0);
    // Leaving with unsaved changes brings up no message.
    QVERIFY(fixture.messages.isEmpty());
}

// Takes one editor through typing, clearing, a change from the program and blanks, checking after
// each that the OK button and the caption agree with the record.
void TestEditorKit::okRuleFollowsEveryChange()
{
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    Cursor &divisions = data.tableDivisions;
    divisions.open();
    DivisionEditor editor(data);
    editor.show();

    // An empty table: opening starts a new record.
    QCOMPARE(divisions.state(), Cursor::State::Insert);
    QVERIFY(!editor.okButton()->isEnabled());
    QCOMPARE(editor.windowTitle(), QStringLiteral("Division"));
    QTest::keyClicks(editor.name, QStringLiteral("U10"));
    QVERIFY(editor.okButton()->isEnabled());
    QCOMPARE(editor.windowTitle(), QStringLiteral("Division - U10"));
    // clear() changes the text without a key press, and the rule has to notice that as well.
    editor.name->clear();
    QVERIFY(!editor.okButton()->isEnabled());
    // A change the program makes to the record counts as well.
    divisions.setValue(QStringLiteral("Division"), QStringLiteral("U8"));
    // Nothing touched the input here: the new value went to the cursor, which canAccept() reads,
    // and the caption arrived by way of the bound input.
    QVERIFY(editor.okButton()->isEnabled());
    QCOMPARE(editor.windowTitle(), QStringLiteral("Division - U8"));
    // Blanks alone are a name for the OK rule, not for the caption.
    retype(editor.name, QStringLiteral("  "));
    // canAccept() tests the untrimmed value, and two blanks are not empty. The caption trims
    // first, finds nothing left and falls back to the bare title.
    QVERIFY(editor.okButton()->isEnabled());
    QCOMPARE(editor.windowTitle(), QStringLiteral("Division"));

    // Help runs the data module's help action.
    QSignalSpy help(&data.GetHelp, &QAction::triggered);
    // The button comes from the editor's own button box. Its text is compared with the ampersand,
    // which marks H as the shortcut letter.
    QPushButton *helpButton = editor.buttons()->button(QDialogButtonBox::Help);
    QCOMPARE(helpButton->text(), QStringLiteral("&Help"));
    QTest::mouseClick(helpButton, Qt::LeftButton);
    QCOMPARE(help.count(), 1);
}

// Moves between sports whose lists of organizations differ, and checks that the combo refills each
// time without touching the field it is bound to.
void TestEditorKit::lookupFollowsRerunQuery()
{
    MainFixture fixture;
    {
        const auto db = test::OpenDataModelDatabase(AppDataFolder());
        // The links give each sport a different list: Soccer has both organizations, Hockey has
        // County League alone, and Lacrosse has none.
        const int soccer = test::AddSport(*db, QStringLiteral("Soccer"));
        const int hockey = test::AddSport(*db, QStringLiteral("Hockey"));
        test::AddSport(*db, QStringLiteral("Lacrosse"));
        const int cup = test::AddOrg(*db, QStringLiteral("Amateur Cup"));
        const int league = test::AddOrg(*db, QStringLiteral("County League"));
        test::LinkSportOrg(*db, soccer, cup);
        test::LinkSportOrg(*db, soccer, league);
        test::LinkSportOrg(*db, hockey, league);
    }
    fixture.addGame({QDate(2026, 5, 2), QStringLiteral("Soccer Game")});
    TDataMod &data = fixture.openData();
    // QueryOrg lists the organizations of the current sport, so choosing the sport before opening
    // the query makes Soccer's list the first one.
    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Soccer")));
    data.QueryOrg.open();

    QWidget window;
    auto *combo = new LookupCombo(&window);
    combo->listQuery(data.QueryOrg);
    combo->bindTo(*data.DataSourceGames.bind(&window), QStringLiteral("OrgName"));
    // The game is never posted in this test. The values read back from it below are those of the
    // edit in progress.
    data.tableGames.edit();
    data.tableGames.setValue(QStringLiteral("OrgName"), QStringLiteral("County League"));
    QCOMPARE(entries(*combo), (QStringList{QStringLiteral("Amateur Cup"), QStringLiteral("County League")}));
    QCOMPARE(combo->currentText(), QStringLiteral("County League"));

    QSignalSpy refilled(combo, &LookupCombo::entriesChanged);
    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Hockey")));
    // One change of sport must cause exactly one refill. The spy was created after the first fill,
    // so that one is not counted.
    QCOMPARE(refilled.count(), 1);
    QCOMPARE(entries(*combo), QStringList{QStringLiteral("County League")});
    // County League was at index 1 in Soccer's list and is at index 0 in Hockey's. The selection
    // therefore has to be found again by its text, not kept by its index.
    QCOMPARE(combo->currentText(), QStringLiteral("County League"));

    // A sport without links empties the list; refilling never writes.
    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Lacrosse")));
    QVERIFY(entries(*combo).isEmpty());
    // The bound name is not in the empty list, so nothing is selected, yet the game keeps its
    // organization. Writing the selection back at this point would erase it.
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(data.tableGames.value(QStringLiteral("OrgName")), QStringLiteral("County League"));

    // Choosing writes the chosen name.
    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Soccer")));
    combo->setCurrentIndex(0);
    // QComboBox emits activated() when the user picks an item, not on setCurrentIndex(), so the
    // test emits it to stand for the user's choice.
    emit combo->activated(0);
    QCOMPARE(data.tableGames.value(QStringLiteral("OrgName")), QStringLiteral("Amateur Cup"));
    // A closed query leaves no entries behind in the combo.
    data.QueryOrg.close();
    QVERIFY(entries(*combo).isEmpty());
}

void TestEditorKit::lookupOfSportWithApostrophe()
{
    MainFixture fixture;
    {
        const auto db = test::OpenDataModelDatabase(AppDataFolder());
        // The quote in this name would end an SQL string early if it were pasted into the
        // statement. Here it travels as the value of a parameter.
        const int cup = test::AddSport(*db, QStringLiteral("O'Brien Cup"));
        test::AddPosition(*db, cup, QStringLiteral("Referee"));
        test::AddPosition(*db, cup, QStringLiteral("Assistant"));
        // Belongs to the other sport, so it must be absent from the first list and alone in the
        // second.
        test::AddPosition(*db, test::AddSport(*db, QStringLiteral("Soccer")), QStringLiteral("Linesman"));
    }
    TDataMod &data = fixture.openData();
    // The last argument names the parameter that setParameterValue() fills, and has to match
    // :SportName in the statement.
    LookupQuery positions(data.zulDB, kPositionsOfSport, QStringLiteral("SportName"));
    LookupCombo combo;
    combo.listQuery(positions);

    positions.setParameterValue(QStringLiteral("O'Brien Cup"));
    QVERIFY(entries(combo).isEmpty());  // not open yet
    positions.open();
    QCOMPARE(entries(combo), (QStringList{QStringLiteral("Assistant"), QStringLiteral("Referee")}));
    // On an open query a new value takes effect at once. Before open() it was merely kept, and the
    // combo stayed empty.
    positions.setParameterValue(QStringLiteral("Soccer"));
    QCOMPARE(entries(combo), QStringList{QStringLiteral("Linesman")});
}

void TestEditorKit::lookupOfTableFieldFollowsItsRows()
{
    MainFixture fixture;
    test::AddLocation(*test::OpenDataModelDatabase(AppDataFolder()), QStringLiteral("Riverside Park"));
    TDataMod &data = fixture.openData();
    LookupCombo combo;
    // Fills the combo immediately from the rows already in the table.
    combo.listField(data.tableLocations, QStringLiteral("Location"));
    QCOMPARE(entries(combo), QStringList{QStringLiteral("Riverside Park")});

    // A location added meanwhile (the game editor's add button) is offered at once.
    data.tableLocations.append();
    data.tableLocations.setValue(QStringLiteral("Location"), QStringLiteral("Main Park"));
    data.tableLocations.setValue(QStringLiteral("City"), QStringLiteral("Springfield"));
    data.tableLocations.setValue(QStringLiteral("State"), QStringLiteral("IL"));
    data.tableLocations.setValue(QStringLiteral("Country"), QStringLiteral("US"));
    // The new row becomes an entry once posted. Main Park was added last but is expected first, so
    // the combo is in alphabetical order, not in order of entry.
    data.tableLocations.post();
    QCOMPARE(entries(combo), (QStringList{QStringLiteral("Main Park"), QStringLiteral("Riverside Park")}));
}

// Checks the link between list and cursor in both directions, first unsorted, where view rows and
// record numbers agree, then sorted, where they may differ.
void TestEditorKit::listFollowsSelectionAndCursor()
{
    MainFixture fixture;
    fixture.fillSampleData({1, 40, 2025});
    TDataMod &data = fixture.openData();
    Cursor &expenses = data.tableExpenses;
    // The test goes to record 5, counted from 0, which takes at least six records.
    QVERIFY(expenses.recordCount() > 5);

    // Used by the Amount column and again for the expected text, so both format alike: 12.5
    // becomes "12.50".
    const auto money = [](const QVariant &value) { return QString::number(value.toDouble(), 'f', 2); };
    // A column is a heading and a field name, optionally followed by a function that formats the
    // value and by an alignment. Description uses neither.
    RecordList list(expenses, {{QStringLiteral("Date"), QStringLiteral("ExpDate"),
                                [](const QVariant &value) { return value.toDate().toString(QStringLiteral("MM/dd/yyyy")); }},
                               {QStringLiteral("Description"), QStringLiteral("Description")},
                               {QStringLiteral("Amount"), QStringLiteral("ExpAmount"), money,
                                Qt::AlignRight | Qt::AlignVCenter}});
    // The testers check that each model keeps the rules of Qt's item models while it changes, and
    // report a breach as a test failure. One watches the rows, the other the sorted model the view
    // shows.
    QAbstractItemModelTester rowsTester(list.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester sortedTester(list.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.show();
    QCOMPARE(list.model()->rowCount(), expenses.recordCount());
    QCOMPARE(list.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Amount"));

    // Selecting a row makes its record current, and the other way round.
    list.setCurrentIndex(list.model()->index(3, 1));
    // Record numbers count from 0, so view row 3 is record 3 as long as the list is unsorted.
    QCOMPARE(expenses.recNo(), 3);
    QCOMPARE(list.model()->index(3, 1).data().toString(), expenses.value(QStringLiteral("Description")).toString());
    QVERIFY(expenses.moveTo(5));
    QCOMPARE(list.currentRow(), 5);
    QCOMPARE(list.currentIndex().row(), 5);
    // currentValue() returns the raw field value, not the formatted text of the cell.
    QCOMPARE(list.currentValue(QStringLiteral("ExpAmount")), expenses.value(QStringLiteral("ExpAmount")));

    // Sorted by the amount, the top row is the dearest expense.
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                      QPoint(list.header()->sectionViewportPosition(2) + 5, 5));
    // The second click on the same heading turns the order round. The offset of 5 pixels lands
    // inside the heading of column 2.
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                      QPoint(list.header()->sectionViewportPosition(2) + 5, 5));
    QCOMPARE(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    list.setCurrentIndex(list.model()->index(0, 0));
    // Finds the largest amount by reading each record by number, so the current record stays the
    // one chosen above. Starting from 0 presumes that not all amounts are negative.
    double dearest = 0;
    for (int row = 0; row < expenses.recordCount(); ++row)
        dearest = qMax(dearest, expenses.valueAt(row, expenses.fieldIndex(QStringLiteral("ExpAmount"))).toDouble());
    QCOMPARE(expenses.value(QStringLiteral("ExpAmount")).toDouble(), dearest);
    // The cell shows the formatted amount, while the check before it compared the number.
    QCOMPARE(list.model()->index(0, 2).data().toString(), money(dearest));

    // Keys and double click ask the owner.
    QSignalSpy edit(&list, &RecordList::editRequested);
    QSignalSpy insert(&list, &RecordList::insertRequested);
    QSignalSpy remove(&list, &RecordList::deleteRequested);
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Insert);
    QTest::keyClick(&list, Qt::Key_Delete);
    QCOMPARE(edit.count(), 1);
    // visualRect() is in the coordinates of the viewport, so the double click goes there and not
    // to the list itself.
    const QRect row = list.visualRect(list.model()->index(1, 1));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
    // Return and double click share one signal, so the count goes from 1 to 2.
    QCOMPARE(edit.count(), 2);
    QCOMPARE(insert.count(), 1);
    QCOMPARE(remove.count(), 1);

    // A record deleted through the cursor leaves the list.
    const int before = list.model()->rowCount();
    expenses.deleteRecord();
    QCOMPARE(list.model()->rowCount(), before - 1);
    // currentRow() follows the cursor's numbering even while the list is sorted, and is -1 when no
    // rows remain.
    QCOMPARE(list.currentRow(), list.rows()->rowCount() > 0 ? expenses.recNo() : -1);
}

void TestEditorKit::listOverLookupQuery()
{
    MainFixture fixture;
    {
        const auto db = test::OpenDataModelDatabase(AppDataFolder());
        const int soccer = test::AddSport(*db, QStringLiteral("Soccer"));
        // Both organizations belong to Soccer. Hockey gets no link, which gives the empty result
        // needed at the end.
        test::LinkSportOrg(*db, soccer, test::AddOrg(*db, QStringLiteral("Amateur Cup")));
        test::LinkSportOrg(*db, soccer, test::AddOrg(*db, QStringLiteral("County League")));
        test::AddSport(*db, QStringLiteral("Hockey"));
    }
    TDataMod &data = fixture.openData();
    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Soccer")));
    data.QueryOrg.open();
    // Headed by the result field's name.
    RecordList list(data.QueryOrg, {{QStringLiteral("orgName"), QStringLiteral("orgName")}});
    QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(list.model()->rowCount(), 2);
    // The first row is current without any selection having been made.
    QCOMPARE(list.currentValue(QStringLiteral("orgName")), QStringLiteral("Amateur Cup"));
    list.setCurrentIndex(list.model()->index(1, 0));
    // Field names are matched in any letter case.
    QCOMPARE(list.currentValue(QStringLiteral("ORGNAME")), QStringLiteral("County League"));

    QVERIFY(data.tableSports.locate(QStringLiteral("SportName"), QStringLiteral("Hockey")));
    QCOMPARE(list.model()->rowCount(), 0);
    // Without a current record the value is an invalid QVariant, which differs from an empty text.
    QVERIFY(!list.currentValue(QStringLiteral("orgName")).isValid());
}

void TestEditorKit::caseAndUrlFields()
{
    CaseLineEdit abbreviation(LetterCase::Upper);
    QTest::keyClicks(&abbreviation, QStringLiteral("ayso "));
    // insert() bypasses the key events, so this shows that the conversion covers every way in. The
    // accented letter becomes a capital here, unlike in an editor caption, and the typed blank is
    // kept.
    abbreviation.insert(QStringLiteral("é1"));  // pasted
    QCOMPARE(abbreviation.text(), QStringLiteral("AYSO É1"));

    UrlField url;
    QVERIFY(!url.openButton()->isEnabled());
    QTest::keyClicks(url.edit(), QStringLiteral("WWW.Example.ORG/Fields"));
    // The whole address is put in small letters, the path after the host included.
    QCOMPARE(url.edit()->text(), QStringLiteral("www.example.org/fields"));
    QVERIFY(url.openButton()->isEnabled());

    // The button hands the address to the desktop's browser.
    Browser browser;
    // Diverts http addresses from the real browser to the local object. The handler is removed
    // before the comparison, because a failing QCOMPARE returns at once and would leave Qt
    // pointing at a destroyed object.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    QTest::mouseClick(url.openButton(), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.example.org/fields"))});

    // Blanks alone count as no address.
    url.edit()->setText(QStringLiteral("   "));
    QVERIFY(!url.openButton()->isEnabled());
}

void TestEditorKit::countryCombo()
{
    // CountryList() gives access to one list shared by the program. It is filled before the combos
    // are built, because they take their entries from it.
    CountryList() = {QStringLiteral("CA"), QStringLiteral("MX"), QStringLiteral("US")};
    CountryCombo fixed(false);
    QCOMPARE(entries(fixed), CountryList());
    // Nothing is chosen in advance, although the list has entries.
    QCOMPARE(fixed.currentIndex(), -1);
    QVERIFY(!fixed.isEditable());

    CountryCombo typed(true);
    // Typed letters become capitals, so "us" ends up as the code US.
    QTest::keyClicks(typed.lineEdit(), QStringLiteral("us"));
    QCOMPARE(typed.currentText(), QStringLiteral("US"));
    // Replaces the entries of this combo.
    typed.setEntries({QStringLiteral("AD"), QStringLiteral("AE")});
    QCOMPARE(entries(typed), (QStringList{QStringLiteral("AD"), QStringLiteral("AE")}));
    // Empties the shared list so that later tests do not inherit these three countries.
    CountryList().clear();
}

void TestEditorKit::pageListShowsPagesAndKeys()
{
    // The argument is the width of the list in pixels, which the splitter check below confirms.
    PageList pages(150);
    for (const char *title : {"General", "Positions", "Sanctions"})
        pages.addPage(QString::fromLatin1(title), new QLabel(QString::fromLatin1(title)));
    pages.resize(600, 300);
    pages.show();
    QCOMPARE(pages.list()->objectName(), QStringLiteral("lstOptions"));
    // The first page is current without having been chosen.
    QCOMPARE(pages.currentPage(), 0);
    QCOMPARE(pages.splitter()->sizes().value(0), 150);

    // Created after the pages were added and shown, so it counts just the change made by the key.
    QSignalSpy shown(&pages, &PageList::currentPageChanged);
    pages.list()->setFocus();
    QTest::keyClick(pages.list(), Qt::Key_Down);
    QCOMPARE(pages.currentPage(), 1);
    QCOMPARE(shown.count(), 1);
    QVERIFY(pages.page(1)->isVisible());
    QVERIFY(!pages.page(0)->isVisible());

    QSignalSpy insert(&pages, &PageList::insertRequested);
    QSignalSpy remove(&pages, &PageList::deleteRequested);
    QTest::keyClick(pages.list(), Qt::Key_Insert);
    QTest::keyClick(pages.list(), Qt::Key_Delete);
    // Reads the first argument of the first emission, which is the page the key was pressed on. If
    // the signal had not come, value() would give an empty entry, hence 0, and the comparison
    // would fail without reading out of range.
    QCOMPARE(insert.value(0).value(0).toInt(), 1);
    QCOMPARE(remove.value(0).value(0).toInt(), 1);
}

// Builds two windows from the kit's parts and saves a picture of each. The checks along the way
// make sure that the windows appeared and the files were written.
void TestEditorKit::screenshots()
{
    MainFixture fixture;
    fixture.fillSampleData({1, 40, 2025});
    TDataMod &data = fixture.openData();

    // A page-list dialog as the sport editor builds it.
    QDialog pageDialog;
    pageDialog.setWindowTitle(QStringLiteral("Sport - SOCCER"));
    auto *pages = new PageList(150);
    auto *general = new QWidget;
    auto *form = new QFormLayout(general);
    form->addRow(RequiredLabel(QStringLiteral("Name")), new QLineEdit(QStringLiteral("Soccer")));
    form->addRow(QStringLiteral("Notes"), new QPlainTextEdit);
    form->addRow(RequiredFieldsNote());
    pages->addPage(QStringLiteral("General"), general);
    data.tablePositions.open();
    pages->addPage(QStringLiteral("Positions"),
                   new RecordList(data.tablePositions, {{QStringLiteral("Position Name"), QStringLiteral("PositionName")}}));
    for (const char *title : {"Sanctions", "Organizations", "Associations"})
        pages->addPage(QString::fromLatin1(title), new QWidget);
    auto *layout = new QVBoxLayout(&pageDialog);
    layout->addWidget(pages);
    layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help));
    pageDialog.resize(560, 360);
    pageDialog.show();
    pages->setCurrentPage(1);
    // The picture is taken once the window system has exposed the window, so that it shows the
    // final layout.
    QVERIFY(QTest::qWaitForWindowExposed(&pageDialog));
    QVERIFY(pageDialog.grab().save(screenshotPath(QStringLiteral("kit_page_list.png"))));

    // A bound editor with a lookup, as the expense and game editors build theirs.
    data.tableDivisions.open();
    data.tableDivisions.append();
    DivisionEditor editor(data);
    auto *category = new LookupCombo;
    data.tableCategories.open();
    category->listField(data.tableCategories, QStringLiteral("Category"));
    // The cast holds because the form given to setContent() is the first item of the editor's own
    // layout. Row 1 puts the category between the name and the notes. The combo is not bound to a
    // field, so it just displays its entries.
    static_cast<QFormLayout *>(editor.layout()->itemAt(0)->layout())->insertRow(1, QStringLiteral("Category"), category);
    editor.show();
    QTest::keyClicks(editor.name, QStringLiteral("Under 12 Boys"));
    QTest::keyClicks(editor.notes, QStringLiteral("Small-sided, 7 v 7."));
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Division - UNDER 12 BOYS"));
    QVERIFY(editor.grab().save(screenshotPath(QStringLiteral("kit_bound_editor.png"))));
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because classes with Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(TestEditorKit)
#include "tst_editor_kit.moc"
