// The game editor and the sanction editor over a real database, opened on
// the games cursor as the main window opens them.

#include "main_fixture.h"

#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "main/editors/zul_edit_expense.h"
#include "main/editors/zul_edit_game.h"
#include "main/editors/zul_edit_game_sanction.h"
#include "main/editors/zul_edit_location.h"
#include "main/editors/name_notes_editor.h"
#include "main/kit/lookup_combo.h"
#include "main/kit/record_list.h"
#include "platform/dbengine/cursor.h"
#include "reports/zul_rep_games_pick_detail.h"
#include "tests/shared/modal.h"
#include "tests/shared/reference_rows.h"
#include "tests/shared/test_database.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace zul;
using dbengine::Cursor;

namespace {

// Opens the game editor and the sanction editor on live cursors, works them with clicks and keys,
// and compares the widgets, the cursor's state and the rows in the database. Each test starts from
// a new fixture with the same sports, positions and locations, puts the games cursor into insert
// or edit state, and hands a step to a helper that shows the editor and waits for it to close. The
// step must therefore close the window itself. Triggers and a unique index make the database
// refuse writes where a failed save is wanted. The day chosen here is the last of its year, so a
// late game ends in the next one.
const QDate kGameDay(2026, 12, 31);

// Selects what is in the box and types over it. Unlike setValue, the keys pass through the box's
// own validation one by one, so a digit that leads out of range is refused as it would be for a
// user.
void retype(QAbstractSpinBox *spin, const QString &text)
{
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
}

// Chooses an entry as the user does (an empty text chooses none).
void choose(QComboBox *combo, const QString &text)
{
    // findText gives -1 when nothing matches, and setting that index clears the choice. Qt sends
    // activated only for a choice made by the user, so it is sent by hand for the code listening
    // to it.
    combo->setCurrentIndex(combo->findText(text));
    emit combo->activated(combo->currentIndex());
}

// Keeps the order of the list, so that comparing the result also checks the sorting.
QStringList entries(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QString screenshotPath(const QString &name)
{
    // The folder has to exist already, since saving a picture does not create it.
    return qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath()) + u'/' + name;
}

// A new game as the main window appends it, before a location and a sport.
void appendGame(TDataMod &data, const QTime &time = QTime(19, 0), int duration = 60)
{
    // Leaves the cursor in insert state with nothing written. Location and sport stay unset, which
    // is what keeps the Save button off when the editor opens.
    Cursor &games = data.tableGames;
    games.append();
    games.setValue(QStringLiteral("GameDate"), kGameDay);
    games.setValue(QStringLiteral("GameTime"), time);
    games.setValue(QStringLiteral("Duration"), duration);
    games.setValue(QStringLiteral("Type"), 0);
    games.setValue(QStringLiteral("Options"), 0);
}

} // namespace

// Holds the tests of both editors. The game editor is reached through runEditor, while the
// sanction editor is also opened directly on a record that the test appends.
class TestEditGame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The game editor
    void newGameIsSavedWithItsDerivedFields();
    void saveRule_data();
    void saveRule();
    void perSportLists();
    void addButtonsChooseTheNewRecord_data();
    void addButtonsChooseTheNewRecord();
    void distanceFollowsTheLocation_data();
    void distanceFollowsTheLocation();
    void feePaidBox_data();
    void feePaidBox();
    void sportChangeMovesTheExpenses_data();
    void sportChangeMovesTheExpenses();
    void failedExpenseMoveKeepsTheGameUnwritten();
    void refusedGameTakesTheExpenseMoveBack();
    void refusedSaveKeepsTheWindowOpen_data();
    void refusedSaveKeepsTheWindowOpen();
    void detailsNeedASavedGame_data();
    void detailsNeedASavedGame();
    void sanctionNeedsSanctionTypes_data();
    void sanctionNeedsSanctionTypes();
    void expensesOfTheGame();
    void sanctionsOfTheGame();
    void cancelDiscardsTheGame();
    void printWritesTheGameFirst();

    // The sanction editor
    void sanctionOkRule_data();
    void sanctionOkRule();
    void sanctionPeriodAndTeam();

    void pagesOverSampleData();

private:
    // Opens the data module on the fixture's database. Tests that store rows directly do most of
    // that first, so that the cursors find them.
    TDataMod &openData();
    int addSavedGame(const QString &sport = QStringLiteral("Soccer"));
    // A saved Soccer game with one expense of its sport, and a statement
    // (a trigger) that will stand in the way of saving it.
    int addGameWithExpense(const QString &guard);
    // Runs `step` on the editor shown for the current game; its result.
    int runEditor(TDataMod &data, const std::function<void(TfrmEditGame *)> &step);

    // Made anew in init and dropped in cleanup, so no rows, triggers or messages pass from one
    // test to the next.
    std::unique_ptr<MainFixture> m_fixture;
};

// Stores the reference rows that the tests count on. Soccer has positions and sanction types but
// no organization, the cup has one of each kind, and Hockey has nothing at all.
void TestEditGame::init()
{
    m_fixture = std::make_unique<MainFixture>();
    const auto db = test::OpenDataModelDatabase(AppDataFolder());
    const int soccer = test::AddSport(*db, QStringLiteral("Soccer"));
    test::AddPosition(*db, soccer, QStringLiteral("Referee"));
    test::AddPosition(*db, soccer, QStringLiteral("Assistant Referee"));
    test::AddSanctionType(*db, soccer, QStringLiteral("Yellow Card"));
    test::AddSanctionType(*db, soccer, QStringLiteral("Red Card"));
    // The apostrophe is deliberate: a filter or statement that puts the name between quotes
    // without doubling it would break on this sport.
    const int cup = test::AddSport(*db, QStringLiteral("O'Brien Cup"));
    test::AddPosition(*db, cup, QStringLiteral("Line Judge"));
    test::AddSanctionType(*db, cup, QStringLiteral("Sin Bin"));
    test::LinkSportOrg(*db, cup, test::AddOrg(*db, QStringLiteral("Cup League")));
    test::LinkSportAssoc(*db, cup, test::AddAssociation(*db, QStringLiteral("Cup Referees")));
    test::AddSport(*db, QStringLiteral("Hockey"));  // no positions, no sanction types
    test::AddDivision(*db, QStringLiteral("U12"));
    test::AddCategory(*db, QStringLiteral("Boys"));
    test::AddCategory(*db, QStringLiteral("Girls"));
    test::AddLocation(*db, QStringLiteral("Riverside Park"), 12);
    test::AddLocation(*db, QStringLiteral("Town Field"));
    // Makes Town Field a location without a distance, which is not the same as a distance of 0.
    // The helper simply runs the statement it is given, here an update.
    test::InsertRow(*db, QStringLiteral("UPDATE zul_locations SET Distance = NULL WHERE Location = 'Town Field'"));
}

void TestEditGame::cleanup()
{
    m_fixture.reset();
}

TDataMod &TestEditGame::openData()
{
    TDataMod &data = m_fixture->openData();
    // A round rate keeps the sums easy to follow: 12 miles give an amount of 6.
    Config().DefaultMileageRate = 0.5;
    return data;
}

// Returns the key of a stored game on the common test day. The description is a fixed text and
// does not follow the sport passed in.
int TestEditGame::addSavedGame(const QString &sport)
{
    MainFixture::Game game{kGameDay, QStringLiteral("U12 Soccer Referee")};
    game.sport = sport;
    return m_fixture->addGame(game);
}

int TestEditGame::addGameWithExpense(const QString &guard)
{
    const int key = addSavedGame();
    m_fixture->addExpense(QStringLiteral("Parking"), kGameDay, key);
    // Gives the expense the sport of its game, so that a later change of sport has something to
    // move. The guard has to run after this, because a trigger that refuses updates of expenses
    // would refuse this one too.
    m_fixture->execute(QStringLiteral("UPDATE zul_expenses SET Sport = 'Soccer'"));
    m_fixture->execute(guard);
    return key;
}

// The step is registered before exec, which blocks until the window closes. The editor is
// destroyed on return, so whatever a test checks afterwards is what the closed window left behind.
int TestEditGame::runEditor(TDataMod &data, const std::function<void(TfrmEditGame *)> &step)
{
    TfrmEditGame editor(data);
    test::whenShown<TfrmEditGame>(step);
    return editor.exec();
}

// Follows a new game from the empty form to the stored row. At 23:30 with 90 minutes it ends at
// 1:00 on January 1, while its year stays 2026, the year of the start.
void TestEditGame::newGameIsSavedWithItsDerivedFields()
{
    TDataMod &data = openData();
    appendGame(data, QTime(23, 30), 90);
    const int result = runEditor(data, [&](TfrmEditGame *editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Game"));
        QCOMPARE(editor->pages->count(), 4);
        QCOMPARE(editor->pages->tabText(3), QStringLiteral("Notes"));
        QCOMPARE(editor->okButton()->text(), QStringLiteral("&Save"));
        QVERIFY(editor->focusWidget() == editor->edtGameDate);
        QCOMPARE(editor->edtGameTime->text(), DisplayFormats::formatShortTime(QTime(23, 30)).toUpper());
        // A game not written yet has nothing to print.
        QTest::mouseClick(editor->btnPrint, Qt::LeftButton);
        QCOMPARE(m_fixture->messages.last(),
                 qMakePair(MessageKind::Warning, QStringLiteral("You must populate all required fields and save this "
                                                                "game before you can print.")));
        // The refused print must not have written the game on the way.
        QCOMPARE(editor->cursor().state(), Cursor::State::Insert);
        QVERIFY(!editor->okButton()->isEnabled());
        choose(editor->cboLocation, QStringLiteral("Riverside Park"));
        // A location alone is not enough. The button comes on with the sport, the second of the
        // two missing values.
        QVERIFY(!editor->okButton()->isEnabled());
        choose(editor->cboSport, QStringLiteral("Soccer"));
        QVERIFY(editor->okButton()->isEnabled());
        choose(editor->cboDivision, QStringLiteral("U12"));
        choose(editor->cboPosition, QStringLiteral("Referee"));
        QTest::keyClicks(editor->edtHome, QStringLiteral("Rovers"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(data.tableGames.state(), Cursor::State::Browse);
    // The description is put together from sport, division and position. The comparisons with an
    // empty text also show that untouched fields are written as blanks, because NULL would not
    // match them.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"),
                              QStringLiteral("Description = 'Soccer - U12 Referee' AND GameYear = 2026 "
                                             "AND LocationMiles = 12 AND FeePaid = 0 AND Contracted = 0 "
                                             "AND OrgName = '' AND AssocName = '' AND Home = 'Rovers' AND HomeScore = 0")),
             1);
    // The cursor must still stand on the new game after the save, as no search is made before
    // these fields are read.
    const Cursor &saved = data.tableGames;
    QCOMPARE(saved.value(QStringLiteral("Description")).toString(), QStringLiteral("Soccer - U12 Referee"));
    QCOMPARE(saved.value(QStringLiteral("StartTime")).toDateTime(), QDateTime(kGameDay, QTime(23, 30)));
    QCOMPARE(saved.value(QStringLiteral("EndTime")).toDateTime(), QDateTime(kGameDay.addDays(1), QTime(1, 0)));
    // Closed again: the expenses show all games' expenses, the lists are closed.
    QVERIFY(data.tableExpenses.masterSource() == nullptr);
    QVERIFY(!data.tableCategories.isOpen());
    QVERIFY(!data.tableSanctions.isOpen());
}

void TestEditGame::saveRule_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("complete") << "Town Field" << "Hockey" << "60" << 60 << true;
    QTest::newRow("no location") << "" << "Hockey" << "60" << 60 << false;
    QTest::newRow("no sport") << "Town Field" << "" << "60" << 60 << false;
    QTest::newRow("duration 0") << "Town Field" << "Hockey" << "0" << 0 << false;
    QTest::newRow("duration 1") << "Town Field" << "Hockey" << "1" << 1 << true;
    // 1439 is one minute less than 24 hours and is still accepted.
    QTest::newRow("duration 1439") << "Town Field" << "Hockey" << "1439" << 1439 << true;
    // The box takes 1, 5 and 0, but a further 0 would make 1500 and is refused. What remains is
    // 150, a valid duration, so the game can be saved.
    QTest::newRow("duration 1500 is refused") << "Town Field" << "Hockey" << "1500" << 150 << true;
}

// Location, sport and a duration above 0 are needed together. Each row leaves out one of them or
// tries an end of the duration's range.
void TestEditGame::saveRule()
{
    QFETCH(QString, location);
    QFETCH(QString, sport);
    QFETCH(QString, duration);
    QFETCH(int, shown);
    QFETCH(bool, enabled);
    TDataMod &data = openData();
    appendGame(data);
    runEditor(data, [&](TfrmEditGame *editor) {
        choose(editor->cboLocation, location);
        choose(editor->cboSport, sport);
        retype(editor->edtDuration, duration);
        QCOMPARE(editor->edtDuration->value(), shown);
        // The typed value reaches the record at once, before any save, and the Save button follows
        // it.
        QCOMPARE(data.tableGames.value(QStringLiteral("Duration")).toInt(), shown);
        QCOMPARE(editor->okButton()->isEnabled(), enabled);
        editor->reject();
    });
    // Closing with reject leaves nothing behind, not even for the rows that could have been saved.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games")), 0);
}

// Positions, organizations and associations belong to a sport, so each change of sport must refill
// the three lists.
void TestEditGame::perSportLists()
{
    TDataMod &data = openData();
    appendGame(data);
    runEditor(data, [&](TfrmEditGame *editor) {
        // Three sports: none is chosen, and the per-sport choices wait for one.
        QCOMPARE(editor->cboSport->currentIndex(), -1);
        QVERIFY(!editor->cboPosition->isEnabled());
        QVERIFY(!editor->lblOrganization->isEnabled());
        QVERIFY(!editor->lnkClearAssociation->isVisible());

        choose(editor->cboSport, QStringLiteral("O'Brien Cup"));
        QVERIFY(editor->cboPosition->isEnabled());
        QVERIFY(editor->lnkClearAssociation->isVisible());
        QCOMPARE(entries(editor->cboPosition), QStringList{QStringLiteral("Line Judge")});
        QCOMPARE(entries(editor->cboOrganization), QStringList{QStringLiteral("Cup League")});
        QCOMPARE(entries(editor->cboAssociation), QStringList{QStringLiteral("Cup Referees")});
        choose(editor->cboPosition, QStringLiteral("Line Judge"));
        choose(editor->cboOrganization, QStringLiteral("Cup League"));
        // The signal a click on the link would send is sent directly, which spares the test from
        // finding the link's place inside the label.
        emit editor->lnkClearOrganization->linkActivated(QStringLiteral("clear"));
        QCOMPARE(data.tableGames.value(QStringLiteral("OrgName")).toString(), QString());
        QCOMPARE(editor->cboOrganization->currentIndex(), -1);

        choose(editor->cboSport, QStringLiteral("Soccer"));
        // The positions come sorted by name, not in the order init stored them, where Referee was
        // first.
        QCOMPARE(entries(editor->cboPosition), (QStringList{"Assistant Referee", "Referee"}));
        // Soccer has no linked organization, so the cup's entry must be gone rather than left
        // over.
        QVERIFY(entries(editor->cboOrganization).isEmpty());
        // The position of the other sport is not among the choices: it goes.
        QCOMPARE(editor->cboPosition->currentIndex(), -1);
        choose(editor->cboLocation, QStringLiteral("Town Field"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    // The game is stored without the cup's position. With neither division nor position to name,
    // the description falls back to the sport followed by "Game".
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"),
                              QStringLiteral("Sport = 'Soccer' AND Position = '' AND Description = 'Soccer Game'")),
             1);
}

void TestEditGame::addButtonsChooseTheNewRecord_data()
{
    // The first column picks the button, the second is the field of the game that must receive the
    // new name.
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("location") << "location" << "Location" << "Hillside Courts";
    QTest::newRow("division") << "division" << "Division" << "U14";
    QTest::newRow("category") << "category" << "Category" << "Mixed";
}

// Adds a location, division or category from within the game editor and expects it to be chosen
// for the game right away. A second dialog opens above the first here, so its handler is
// registered inside the running step, before the click.
void TestEditGame::addButtonsChooseTheNewRecord()
{
    QFETCH(QString, add);
    QFETCH(QString, field);
    QFETCH(QString, name);
    TDataMod &data = openData();
    appendGame(data);
    runEditor(data, [&](TfrmEditGame *editor) {
        choose(editor->cboSport, QStringLiteral("Hockey"));
        QVERIFY(!editor->okButton()->isEnabled());
        if (add == QLatin1String("location")) {
            test::whenShown<TfrmEditLocation>([&](TfrmEditLocation *location) {
                QTest::keyClicks(location->edtName, name);
                QTest::keyClicks(location->edtCity, QStringLiteral("Springfield"));
                QTest::keyClicks(location->edtState, QStringLiteral("IL"));
                // The country goes straight into the record through the locations cursor, while
                // the other fields are typed. The editor's button must react to that as well.
                data.tableLocations.setValue(QStringLiteral("Country"), QStringLiteral("US"));
                QVERIFY(location->okButton()->isEnabled());
                QTest::mouseClick(location->okButton(), Qt::LeftButton);
            });
            QTest::mouseClick(editor->btnAddLocation, Qt::LeftButton);
            QCOMPARE(editor->cboLocation->currentText(), name);
            // The Save button follows at once.
            QVERIFY(editor->okButton()->isEnabled());
        } else {
            test::whenShown<NameNotesEditor>([&](NameNotesEditor *named) {
                QTest::keyClicks(named->edtName, name);
                QVERIFY(named->okButton()->isEnabled());
                QTest::mouseClick(named->okButton(), Qt::LeftButton);
            });
            QTest::mouseClick(add == QLatin1String("division") ? editor->btnAddDivision : editor->btnAddCategory,
                              Qt::LeftButton);
            QCOMPARE((add == QLatin1String("division") ? editor->cboDivision : editor->cboCategory)->currentText(), name);
        }
        // Showing the new name in the list is not enough: the game's record must hold it too.
        QCOMPARE(data.tableGames.value(field).toString(), name);
        editor->reject();
    });
    // Rejecting the editor also takes the games cursor out of its insert state.
    QCOMPARE(data.tableGames.state(), Cursor::State::Browse);
}

void TestEditGame::distanceFollowsTheLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("miles");
    QTest::newRow("with a distance") << "Riverside Park" << 12;
    QTest::newRow("without a distance") << "Town Field" << 0;
}

void TestEditGame::distanceFollowsTheLocation()
{
    QFETCH(QString, location);
    QFETCH(int, miles);
    TDataMod &data = openData();
    appendGame(data);
    // 99 is neither of the expected values, so the field can only match if choosing the location
    // wrote to it.
    data.tableGames.setValue(QStringLiteral("LocationMiles"), 99);
    runEditor(data, [&](TfrmEditGame *editor) {
        choose(editor->cboLocation, location);
        // Checked apart from the number, because a NULL read as an integer is 0 as well and would
        // pass for Town Field.
        QVERIFY(!data.tableGames.isNull(QStringLiteral("LocationMiles")));
        QCOMPARE(data.tableGames.value(QStringLiteral("LocationMiles")).toInt(), miles);
        // The locations cursor moves along with the choice.
        QCOMPARE(data.tableLocations.value(QStringLiteral("Location")).toString(), location);
        editor->reject();
    });
}

void TestEditGame::feePaidBox_data()
{
    QTest::addColumn<int>("clicks");
    QTest::newRow("ticked") << 1;
    QTest::newRow("ticked and cleared") << 2;
}

// Ticking the box enables the paid date and fills in today; clearing it must disable the date and
// empty the field again. Both outcomes are then looked up in the stored game.
void TestEditGame::feePaidBox()
{
    QFETCH(int, clicks);
    const int key = addSavedGame();
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    runEditor(data, [&](TfrmEditGame *editor) {
        editor->pages->setCurrentIndex(1);
        QVERIFY(!editor->edtFeePaidDate->isEnabled());
        QVERIFY(data.tableGames.isNull(QStringLiteral("FeePaidDate")));
        // Clicks near the left edge, where the tick mark is. The middle of a wide box can lie to
        // the right of its text, where a click has no effect.
        for (int click = 0; click < clicks; ++click)
            QTest::mouseClick(editor->chkFeePaid, Qt::LeftButton, {}, QPoint(5, editor->chkFeePaid->height() / 2));
        const bool ticked = clicks == 1;
        QCOMPARE(editor->edtFeePaidDate->isEnabled(), ticked);
        QCOMPARE(data.tableGames.isNull(QStringLiteral("FeePaidDate")), !ticked);
        if (ticked)
            QCOMPARE(editor->edtFeePaidDate->date(), Clock::today());
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    // The date is compared as text in the form year-month-day. A cleared date needs IS NULL, since
    // a comparison with = never matches NULL.
    const QString paid = clicks == 1
                             ? QStringLiteral("FeePaid = 1 AND FeePaidDate = '%1'").arg(Clock::today().toString(Qt::ISODate))
                             : QStringLiteral("FeePaid = 0 AND FeePaidDate IS NULL");
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"), paid), 1);
}

void TestEditGame::sportChangeMovesTheExpenses_data()
{
    // Sport and category are what the game's expenses should hold afterwards, and the last two
    // columns what the game itself should hold. They differ when nothing was to be moved.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("gameSport");
    QTest::addColumn<QString>("gameCategory");
    // The expenses start with names of their own, so that an update that
    // should not run shows.
    QTest::newRow("sport") << "sport" << "Hockey" << "Boys" << "Hockey" << "Boys";
    QTest::newRow("category") << "category" << "Soccer" << "Girls" << "Soccer" << "Girls";
    QTest::newRow("fee only") << "fee" << "Old sport" << "Old category" << "Soccer" << "Boys";
}

// Four expenses are stored: two of the edited game, one of another game and one that belongs to no
// game. A change of sport or category may touch the first two only.
void TestEditGame::sportChangeMovesTheExpenses()
{
    QFETCH(QString, change);
    QFETCH(QString, sport);
    QFETCH(QString, category);
    QFETCH(QString, gameSport);
    QFETCH(QString, gameCategory);
    const int key = addSavedGame();
    const int other = addSavedGame();
    m_fixture->addExpense(QStringLiteral("Parking"), kGameDay, key);
    m_fixture->addExpense(QStringLiteral("Mileage"), kGameDay, key);
    m_fixture->addExpense(QStringLiteral("Lunch"), kGameDay, other);
    m_fixture->addExpense(QStringLiteral("Whistle"), kGameDay, 0);
    m_fixture->execute(QStringLiteral("UPDATE zul_expenses SET Sport = 'Old sport', Category = 'Old category'"));
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    runEditor(data, [&](TfrmEditGame *editor) {
        // The editor lists the expenses of its own game, here two of the four.
        QCOMPARE(editor->lstExpenses->rows()->rowCount(), 2);
        if (change == QLatin1String("sport"))
            choose(editor->cboSport, sport);
        else if (change == QLatin1String("category"))
            choose(editor->cboCategory, category);
        else
            retype(editor->edtFeeAmount, QStringLiteral("40"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"), QStringLiteral("GameKey = %1 AND Sport = '%2' AND Category = '%3'")
                                                                  .arg(key)
                                                                  .arg(sport, category)),
             2);
    // The fee row must leave all four old names in place. The other rows move two and leave the
    // other game's expense and the stand-alone one.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"), QStringLiteral("Sport = 'Old sport'")),
             change == QLatin1String("fee") ? 4 : 2);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"), QStringLiteral("GameKey = %1 AND Sport = '%2' AND Category = '%3'")
                                                               .arg(key)
                                                               .arg(gameSport, gameCategory)),
             1);
}

// The expenses are moved before the game is posted. When that move fails, the save stops there,
// the game stays in edit state and the window stays open with the change still in it.
void TestEditGame::failedExpenseMoveKeepsTheGameUnwritten()
{
    const int key = addGameWithExpense(QStringLiteral("CREATE TRIGGER keep_expenses BEFORE UPDATE ON zul_expenses BEGIN "
                                                      "SELECT RAISE(ABORT, 'expenses are locked'); END"));
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    const int result = runEditor(data, [&](TfrmEditGame *editor) {
        choose(editor->cboSport, QStringLiteral("Hockey"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(data.tableGames.state(), Cursor::State::Edit);
        // This message is read from the script's list of texts, as are the questions before a
        // record is removed.
        QVERIFY(m_fixture->script.last().startsWith(QStringLiteral("Unable to update related expense records:\n\n")));
        QVERIFY(m_fixture->script.last().contains(QStringLiteral("expenses are locked")));
        QVERIFY(m_fixture->script.last().endsWith(
            QStringLiteral("\n\nPlease restart the program and try the operation again.")));
        editor->reject();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    // Neither the failed save nor the cancelled window has changed the stored sport.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"), QStringLiteral("Sport = 'Soccer'")), 1);
}

// The expenses follow their game's sport only when the game is written: a
// game the engine refuses leaves its expenses as they were, and the same
// window saves both once nothing stands in the way.
void TestEditGame::refusedGameTakesTheExpenseMoveBack()
{
    // Here the expenses may be updated but the game may not, so the failure comes after the
    // expenses have been moved.
    const int key = addGameWithExpense(QStringLiteral("CREATE TRIGGER keep_games BEFORE UPDATE ON zul_games BEGIN "
                                                      "SELECT RAISE(ABORT, 'games are locked'); END"));
    const auto expensesIn = [&](const QString &sport) {
        return m_fixture->count(QStringLiteral("zul_expenses"), QStringLiteral("Sport = '%1'").arg(sport));
    };
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    const int result = runEditor(data, [&](TfrmEditGame *editor) {
        choose(editor->cboSport, QStringLiteral("Hockey"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(data.tableGames.state(), Cursor::State::Edit);
        // value(0) gives an empty entry when there is no message, so a missing message fails the
        // check instead of reading past the list.
        QVERIFY(m_fixture->messages.value(0).second.contains(QStringLiteral("games are locked")));
        // The expense is back at Soccer, which shows that the move and the game's update are
        // undone together.
        QCOMPARE(expensesIn(QStringLiteral("Soccer")), 1);
        // Takes the obstacle away while the editor is still open. The next click must move the
        // expense again and then write the game.
        m_fixture->execute(QStringLiteral("DROP TRIGGER keep_games"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(expensesIn(QStringLiteral("Hockey")), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"), QStringLiteral("GameKey = %1 AND Sport = 'Hockey'").arg(key)), 1);
}

void TestEditGame::refusedSaveKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("guard");
    QTest::addColumn<QString>("message");
    // The new game gets no division or position and is therefore called "Soccer Game", the same as
    // the stored one. That makes the index refuse it.
    QTest::newRow("key violation") << "CREATE UNIQUE INDEX one_per_name ON zul_games (Description)"
                                   << "Unable to add \"Soccer Game\" - that game is already defined.";
    // The %1 stands where the engine's error number appears. The test only looks for this mark and
    // then matches any number with a pattern.
    QTest::newRow("engine error") << "CREATE TRIGGER no_games BEFORE INSERT ON zul_games BEGIN "
                                     "SELECT RAISE(ABORT, 'no more games'); END"
                                  << "Error updating table(s): %1 - ";
}

void TestEditGame::refusedSaveKeepsTheWindowOpen()
{
    QFETCH(QString, guard);
    QFETCH(QString, message);
    m_fixture->addGame({kGameDay, QStringLiteral("Soccer Game")});
    // Set up after the first game is stored, because the trigger would refuse that insert as well.
    m_fixture->execute(guard);
    TDataMod &data = openData();
    appendGame(data);
    const int result = runEditor(data, [&](TfrmEditGame *editor) {
        choose(editor->cboLocation, QStringLiteral("Town Field"));
        choose(editor->cboSport, QStringLiteral("Soccer"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        // The record is still waiting to be inserted, so the user's entries are not lost and the
        // save can be tried again.
        QCOMPARE(data.tableGames.state(), Cursor::State::Insert);
        QCOMPARE(m_fixture->messages.size(), 1);
        QCOMPARE(m_fixture->messages.value(0).first, MessageKind::Error);
        const QString shown = m_fixture->messages.value(0).second;
        if (message.contains(QLatin1String("%1"))) {
            // The parentheses are escaped since they belong to the text. The trigger's own words
            // must follow the number.
            QVERIFY2(QRegularExpression(QStringLiteral("^Error updating table\\(s\\): \\d+ - .*no more games"))
                         .match(shown)
                         .hasMatch(),
                     qPrintable(shown));
        } else {
            QCOMPARE(shown, message);
        }
        editor->reject();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    // Only the game stored at the start is left; the refused one has left no trace.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games")), 1);
}

void TestEditGame::detailsNeedASavedGame_data()
{
    QTest::addColumn<bool>("sanction");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("message");
    const QString expenses =
        QStringLiteral("You must populate all required fields and save this game before you can add any expenses.");
    const QString sanctions =
        QStringLiteral("You must populate all required fields and save this game before you can add any sanctions.");
    // The button and the Insert key must lead to the same warning, for expenses as for sanctions.
    QTest::newRow("expense button") << false << false << expenses;
    QTest::newRow("expense Insert key") << false << true << expenses;
    QTest::newRow("sanction button") << true << false << sanctions;
    QTest::newRow("sanction Insert key") << true << true << sanctions;
}

void TestEditGame::detailsNeedASavedGame()
{
    QFETCH(bool, sanction);
    QFETCH(bool, byKey);
    QFETCH(QString, message);
    TDataMod &data = openData();
    appendGame(data);
    runEditor(data, [&](TfrmEditGame *editor) {
        // Soccer has sanction types, so the missing save is the one reason left for turning a
        // sanction down.
        choose(editor->cboSport, QStringLiteral("Soccer"));
        editor->pages->setCurrentIndex(sanction ? 2 : 1);
        if (byKey)
            QTest::keyClick(sanction ? editor->lstSanctions : editor->lstExpenses, Qt::Key_Insert);
        else
            QTest::mouseClick(sanction ? editor->btnAddSanction : editor->btnAddExpense, Qt::LeftButton);
        QCOMPARE(m_fixture->messages.value(0), qMakePair(MessageKind::Warning, message));
        QVERIFY(!editor->btnEditExpense->isEnabled());
        QVERIFY(!editor->btnRemoveSanction->isEnabled());
        editor->reject();
    });
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses")), 0);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_sanctions")), 0);
}

void TestEditGame::sanctionNeedsSanctionTypes_data()
{
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("message");
    // Curling is not among the sports init stores. The game carries the name, but the list cannot
    // choose it, and this is treated like having no sport.
    QTest::newRow("sport no longer defined")
        << "Curling" << "You must select a sport before you can add a sanction to the game.";
    QTest::newRow("sport without sanction types")
        << "Hockey"
        << "The sport you have selected does not have any sanctions defined.\n\nYou must add sanctions to this "
           "sport's configuration before you can add sanctions to this game.";
}

// The game is already saved, so the refusal comes from its sport alone.
void TestEditGame::sanctionNeedsSanctionTypes()
{
    QFETCH(QString, sport);
    QFETCH(QString, message);
    const int key = addSavedGame(sport);
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    runEditor(data, [&](TfrmEditGame *editor) {
        QTest::mouseClick(editor->btnAddSanction, Qt::LeftButton);
        QCOMPARE(m_fixture->messages.value(0), qMakePair(MessageKind::Warning, message));
        editor->reject();
    });
    QCOMPARE(m_fixture->count(QStringLiteral("zul_sanctions")), 0);
}

void TestEditGame::expensesOfTheGame()
{
    const int key = addSavedGame();
    const int other = addSavedGame();
    m_fixture->addExpense(QStringLiteral("Parking"), kGameDay, key);
    m_fixture->addExpense(QStringLiteral("Lunch"), kGameDay, other);
    // 3 miles is wrong on purpose. The new expense shows 12, which can only come from the location
    // and not from what the game had stored.
    m_fixture->execute(QStringLiteral("UPDATE zul_games SET LocationMiles = 3, Category = 'Girls'"));
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    runEditor(data, [&](TfrmEditGame *editor) {
        editor->pages->setCurrentIndex(1);
        RecordList *list = editor->lstExpenses;
        QCOMPARE(list->rows()->rowCount(), 1);
        QCOMPARE(list->currentValue(QStringLiteral("Description")).toString(), QStringLiteral("Parking"));
        QVERIFY(editor->btnEditExpense->isEnabled());
        QVERIFY(editor->btnRemoveExpense->isEnabled());

        // A new expense of this game, preset from the game (the location
        // is 12 miles away, which the editor took on opening).
        test::whenShown<TfrmEditExpense>([&](TfrmEditExpense *expense) {
            QCOMPARE(expense->edtExpDate->date(), kGameDay);
            QCOMPARE(expense->cboSport->currentText(), QStringLiteral("Soccer"));
            QCOMPARE(expense->cboCategory->currentText(), QStringLiteral("Girls"));
            // Ticking mileage takes the miles from the game and works out the amount: 12 times the
            // rate of 0.5 is 6.
            expense->chkMileage->click();
            QCOMPARE(expense->edtMiles->value(), 12);
            QCOMPARE(expense->edtAmount->value(), 6.0);
            QTest::mouseClick(expense->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(editor->btnAddExpense, Qt::LeftButton);
        QCOMPARE(list->rows()->rowCount(), 2);
        // The description "Mileage" was never typed, so it too comes from ticking the box.
        QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"),
                                  QStringLiteral("GameKey = %1 AND Description = 'Mileage' AND ExpNumMiles = 12 "
                                                 "AND ExpAmount = 6 AND Sport = 'Soccer' AND Category = 'Girls'")
                                      .arg(key)),
                 1);

        // Answers the question with no first, and the list must keep both rows. The same command
        // is then given by the button and answered with yes.
        m_fixture->answer = false;
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(m_fixture->script.last(), QStringLiteral("Are you sure you want to remove the selected expense?"));
        QCOMPARE(list->rows()->rowCount(), 2);
        m_fixture->answer = true;
        QTest::mouseClick(editor->btnRemoveExpense, Qt::LeftButton);
        QCOMPARE(list->rows()->rowCount(), 1);
        editor->reject();
    });
    // Written by their own editors: cancelling the game keeps what they did.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"), QStringLiteral("GameKey = %1").arg(key)), 1);
    // Back to every expense, the stand-alone and other games' ones included.
    QCOMPARE(data.tableExpenses.recordCount(), 2);
}

// Adds a sanction from within the game editor and removes it again. It is stored by its own
// editor, so the list changes although the game itself is never saved.
void TestEditGame::sanctionsOfTheGame()
{
    const int key = addSavedGame();
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    runEditor(data, [&](TfrmEditGame *editor) {
        editor->pages->setCurrentIndex(2);
        test::whenShown<TfrmEditGameSanction>([&](TfrmEditGameSanction *sanction) {
            QCOMPARE(sanction->windowTitle(), QStringLiteral("Edit Sanction"));
            // A new sanction starts in period 1 at time 0.
            QCOMPARE(sanction->edtPeriod->value(), 1);
            QCOMPARE(sanction->edtTime->value(), 0);
            choose(sanction->cboSanction, QStringLiteral("Red Card"));
            choose(sanction->cboTeam, QStringLiteral("Visitor"));
            QTest::keyClicks(sanction->edtPlayerName, QStringLiteral("J. Smith"));
            retype(sanction->edtTime, QStringLiteral("67"));
            QTest::mouseClick(sanction->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(editor->btnAddSanction, Qt::LeftButton);
        QCOMPARE(editor->lstSanctions->rows()->rowCount(), 1);
        QVERIFY(editor->btnEditSanction->isEnabled());
        // Column 1 of the list holds the time.
        QCOMPARE(editor->lstSanctions->rows()->data(editor->lstSanctions->rows()->index(0, 1)).toString(),
                 QStringLiteral("67"));
        m_fixture->answer = true;
        QTest::keyClick(editor->lstSanctions, Qt::Key_Delete);
        QCOMPARE(m_fixture->script.last(), QStringLiteral("Are you sure you want to remove the selected sanction?"));
        QCOMPARE(editor->lstSanctions->rows()->rowCount(), 0);
        // With the list empty there is no record left to edit, so the button goes off again.
        QVERIFY(!editor->btnEditSanction->isEnabled());
        editor->reject();
    });
    QCOMPARE(m_fixture->count(QStringLiteral("zul_sanctions")), 0);
}

// Escape must throw away the new sport and take the cursor out of edit state, leaving the stored
// game as it was.
void TestEditGame::cancelDiscardsTheGame()
{
    const int key = addSavedGame();
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    const int result = runEditor(data, [&](TfrmEditGame *editor) {
        choose(editor->cboSport, QStringLiteral("Hockey"));
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(data.tableGames.state(), Cursor::State::Browse);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_games"), QStringLiteral("Sport = 'Soccer'")), 1);
}

// Print writes what the window shows, prints, and goes on editing.
void TestEditGame::printWritesTheGameFirst()
{
    const int key = addSavedGame();
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    bool asked = false;
    const int result = runEditor(data, [&](TfrmEditGame *editor) {
        QTest::keyClicks(editor->edtHome, QStringLiteral("Rovers"));
        // The report's dialog is turned down at once. The game must have been written by then,
        // whether or not anything is printed.
        test::whenShown<TfrmGameDetails>([&asked](TfrmGameDetails *picker) {
            asked = true;
            picker->reject();
        });
        QTest::mouseClick(editor->btnPrint, Qt::LeftButton);
        QVERIFY(asked);
        QCOMPARE(m_fixture->count(QStringLiteral("zul_games"), QStringLiteral("Home = 'Rovers'")), 1);
        // Printing posted the record, so the editor has to put it back into edit state for the
        // user to go on.
        QCOMPARE(editor->cursor().state(), Cursor::State::Edit);
        editor->reject();
    });
    QCOMPARE(result, int(QDialog::Rejected));
}

void TestEditGame::sanctionOkRule_data()
{
    QTest::addColumn<QString>("sanction");
    QTest::addColumn<QString>("team");
    QTest::addColumn<QString>("participant");
    QTest::addColumn<bool>("enabled");
    // Sanction, team and participant are all required, and each further row leaves out one of
    // them.
    QTest::newRow("complete") << "Sin Bin" << "Home" << "Lee" << true;
    QTest::newRow("no sanction") << "" << "Home" << "Lee" << false;
    QTest::newRow("no team") << "Sin Bin" << "" << "Lee" << false;
    QTest::newRow("no participant") << "Sin Bin" << "Visitor" << "" << false;
}

void TestEditGame::sanctionOkRule()
{
    QFETCH(QString, sanction);
    QFETCH(QString, team);
    QFETCH(QString, participant);
    QFETCH(bool, enabled);
    const int key = addSavedGame(QStringLiteral("O'Brien Cup"));
    TDataMod &data = openData();
    // The test sets no GameKey on the sanction, yet the final count expects this game's key. The
    // game therefore has to be current before the sanction is appended.
    QVERIFY(data.LocateGameByKey(key));
    data.tableSanctions.open();
    data.tableSanctions.append();
    data.tableSanctions.setValue(QStringLiteral("Period"), 1);
    data.tableSanctions.setValue(QStringLiteral("Time"), 0);
    // Works on the record that the cursor already has in insert state, so the editor is made after
    // the append.
    TfrmEditGameSanction editor(data);
    test::whenShown<TfrmEditGameSanction>([&](TfrmEditGameSanction *shown) {
        QVERIFY(!shown->okButton()->isEnabled());
        QVERIFY(shown->focusWidget() == shown->cboSanction);
        // Only the sanction types of the game's sport, apostrophe and all.
        QCOMPARE(entries(shown->cboSanction), QStringList{QStringLiteral("Sin Bin")});
        choose(shown->cboSanction, sanction);
        choose(shown->cboTeam, team);
        QTest::keyClicks(shown->edtPlayerName, participant);
        QCOMPARE(shown->okButton()->isEnabled(), enabled);
        // A click on a disabled button does nothing. The window then stays open and has to be
        // rejected, or exec would not return.
        QTest::mouseClick(shown->okButton(), Qt::LeftButton);
        if (shown->isVisible())
            shown->reject();
    });
    QCOMPARE(editor.exec(), int(enabled ? QDialog::Accepted : QDialog::Rejected));
    // The sanction is stored only in the complete row, and a rejected window must leave none.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_sanctions"),
                              QStringLiteral("GameKey = %1 AND SanctionName = 'Sin Bin' AND Period = 1").arg(key)),
             enabled ? 1 : 0);
}

// Checks the limits of the two inputs: the team is a fixed choice of two, and the period cannot go
// below 1.
void TestEditGame::sanctionPeriodAndTeam()
{
    const int key = addSavedGame();
    TDataMod &data = openData();
    QVERIFY(data.LocateGameByKey(key));
    data.tableSanctions.open();
    data.tableSanctions.append();
    data.tableSanctions.setValue(QStringLiteral("Period"), 1);
    TfrmEditGameSanction editor(data);
    test::whenShown<TfrmEditGameSanction>([&](TfrmEditGameSanction *shown) {
        QVERIFY(!shown->cboTeam->isEditable());
        QCOMPARE(entries(shown->cboTeam), (QStringList{"Home", "Visitor"}));
        shown->edtPeriod->setFocus();
        // Stepping down from 1 must do nothing, as 1 is the lowest period.
        QTest::keyClick(shown->edtPeriod, Qt::Key_Down);
        QCOMPARE(shown->edtPeriod->value(), 1);
        // A typed 0 must not reach the record, which keeps its 1. The 3 typed next is taken, so
        // the refusal does not block the box.
        retype(shown->edtPeriod, QStringLiteral("0"));
        QCOMPARE(data.tableSanctions.value(QStringLiteral("Period")).toInt(), 1);
        retype(shown->edtPeriod, QStringLiteral("3"));
        QCOMPARE(data.tableSanctions.value(QStringLiteral("Period")).toInt(), 3);
        shown->reject();
    });
    editor.exec();
    QCOMPARE(data.tableSanctions.state(), Cursor::State::Browse);
}

void TestEditGame::pagesOverSampleData()
{
    // The fixture from init is dropped before the next one is made. Assigning directly would build
    // the second while the first still exists.
    m_fixture.reset();
    m_fixture = std::make_unique<MainFixture>();
    m_fixture->fillSampleData();
    TDataMod &data = openData();
    // A game with expenses and sanctions.
    const auto db = test::OpenDataModelDatabase(AppDataFolder());
    dbengine::Query busiest(*db);
    // Picks the lowest key among the games that have both expenses and sanctions, so that neither
    // list is empty and the choice is the same for the same data.
    busiest.setSql(QStringLiteral("SELECT g.GameKey FROM zul_games g WHERE EXISTS (SELECT 1 FROM zul_expenses e WHERE "
                                  "e.GameKey = g.GameKey) AND EXISTS (SELECT 1 FROM zul_sanctions s WHERE "
                                  "s.GameKey = g.GameKey) ORDER BY g.GameKey LIMIT 1"));
    busiest.open();
    QVERIFY(!busiest.isEmpty());
    QVERIFY(data.LocateGameByKey(busiest.value(0).toInt()));
    data.tableGames.edit();
    runEditor(data, [&](TfrmEditGame *editor) {
        QVERIFY(!editor->cboSport->currentText().isEmpty());
        QVERIFY(editor->okButton()->isEnabled());
        // One name for each page, in the order of the tabs. A further page needs a name here as
        // well, or the lookup runs past the list.
        const QStringList names{"details", "finances", "sanctions", "notes"};
        for (int page = 0; page < editor->pages->count(); ++page) {
            editor->pages->setCurrentIndex(page);
            QVERIFY(editor->grab().save(screenshotPath(QStringLiteral("game_editor_%1.png").arg(names.at(page)))));
        }
        QVERIFY(editor->lstExpenses->rows()->rowCount() > 0);
        QVERIFY(editor->lstSanctions->rows()->rowCount() > 0);
        // Opens an existing sanction, so its fields must already be filled and its button enabled
        // without any input.
        test::whenShown<TfrmEditGameSanction>([&](TfrmEditGameSanction *sanction) {
            QVERIFY(!sanction->cboSanction->currentText().isEmpty());
            QVERIFY(!sanction->cboTeam->currentText().isEmpty());
            QVERIFY(sanction->okButton()->isEnabled());
            QVERIFY(sanction->grab().save(screenshotPath(QStringLiteral("game_sanction_editor.png"))));
            sanction->reject();
        });
        QTest::mouseClick(editor->btnEditSanction, Qt::LeftButton);
        // Rejecting the sanction editor must end the edit of that record before the game editor
        // goes on.
        QCOMPARE(data.tableSanctions.state(), Cursor::State::Browse);
        editor->reject();
    });
}

// Creates the QApplication and runs the slots of the class. The moc file is included below for the
// class defined in this source file.
QTEST_MAIN(TestEditGame)
#include "tst_edit_game.moc"
