// The location editor over a real database, opened as the main window opens
// it, and the main window's New and Edit of expenses and locations.

#include "main_fixture.h"

#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/single_instance.h"
#include "main/editors/zul_edit_expense.h"
#include "main/editors/zul_edit_location.h"
#include "main/kit/country_combo.h"
#include "main/kit/case_line_edit.h"
#include "main/kit/url_field.h"
#include "main/main_actions.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/cursor.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace zul;
using dbengine::Cursor;

namespace {

// Gives the editor a name and a city through key events, as a user would. Country and state stay
// as the editor preset them, so OK becomes available afterwards only when a country is already
// chosen; noDefaultCountryKeepsOkDisabled relies on that gap.
void typeRequired(TfrmEditLocation *editor, const QString &name)
{
    QTest::keyClicks(editor->edtName, name);
    QTest::keyClicks(editor->edtCity, QStringLiteral("Springfield"));
}

// ZUL_SCREENSHOTS names the target folder, with the system's temporary folder as the fallback. The
// folder is not created here.
QString screenshotPath(const QString &name)
{
    return qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath()) + u'/' + name;
}

} // namespace

// The editor tests share one order of calls. The test first registers a callback with whenShown,
// then calls ShowNewLocationEditor or ShowLocationEditor, which returns only once the dialog has
// closed. The callback runs inside that call, so it has to close the dialog itself, and the checks
// on the result, the cursor state and the stored rows come after it. CountryList and Config are
// shared by the whole process, so tests set the values they depend on.
class TestEditLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newLocationTakesTheDefaults();
    void captionNamesTheLocation();
    void nameDifferingInCaseIsRefused();
    void noDefaultCountryKeepsOkDisabled();
    void existingLocationOffersBuiltInCodes();
    void mainWindowOpensTheEditors();
    void printWritesTheLocationFirst_data();
    void printWritesTheLocationFirst();
};

void TestEditLocation::initTestCase()
{
    // The main window runs only as the one instance of the main program.
    CreateInstanceLock(QStringLiteral("zul_main"));
    // A failure in initTestCase makes Qt Test skip the remaining test functions, so none of them
    // runs without the lock.
    QVERIFY(IsFirstInstance());
}

void TestEditLocation::newLocationTakesTheDefaults()
{
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    CountryList() = {QStringLiteral("CA"), QStringLiteral("MX"), QStringLiteral("US")};
    // The default country is an index into CountryList, counted from zero: 2 picks "US" from CA,
    // MX, US.
    Config().LocationDefaultCountry = 2;
    Config().LocationDefaultState = QStringLiteral("IL");
    test::whenShown<TfrmEditLocation>([&](TfrmEditLocation *editor) {
        QCOMPARE(editor->pages->currentIndex(), 0);
        QVERIFY(editor->focusWidget() == editor->edtName);
        QCOMPARE(editor->cboCountry->count(), 3);
        QCOMPARE(editor->cboCountry->currentText(), QStringLiteral("US"));
        QCOMPARE(editor->edtState->text(), QStringLiteral("IL"));
        // Country and state are already filled from the defaults, so what still holds OK back is
        // the empty name and city.
        QVERIFY(!editor->okButton()->isEnabled());
        typeRequired(editor, QStringLiteral("Main Park"));
        QVERIFY(editor->okButton()->isEnabled());
        QVERIFY(editor->btnPrint->isEnabled());
        // The address is kept in small letters, whatever was typed.
        QVERIFY(!editor->edtURL->openButton()->isEnabled());
        QTest::keyClicks(editor->edtURL->edit(), QStringLiteral("HTTP://Maps.Example.COM/MainPark"));
        QVERIFY(editor->edtURL->openButton()->isEnabled());
        QTest::keyClicks(editor->edtDistance, QStringLiteral("1200"));
        // The result of save is not checked, so a picture that cannot be written does not fail the
        // test.
        editor->grab().save(screenshotPath(QStringLiteral("location_editor.png")));
        editor->pages->setCurrentIndex(1);
        editor->grab().save(screenshotPath(QStringLiteral("location_editor_contacts.png")));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowNewLocationEditor(data, nullptr), int(QDialog::Accepted));
    QCOMPARE(data.tableLocations.state(), Cursor::State::Browse);
    // One condition covers every value, so the count is 1 only if the defaults, the typed distance
    // and the lowered address all reached the same row.
    QCOMPARE(fixture.count(QStringLiteral("zul_locations"),
                           QStringLiteral("Location = 'Main Park' AND Country = 'US' AND State = 'IL' AND Distance = 1200 "
                                          "AND MapURL = 'http://maps.example.com/mainpark'")),
             1);
    // The list outlives this test, so it is emptied again for the next one.
    CountryList().clear();
}

// The caption follows each change of the name and shows it in capitals; an empty name brings back
// the bare "Location".
void TestEditLocation::captionNamesTheLocation()
{
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    test::whenShown<TfrmEditLocation>([&](TfrmEditLocation *editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Location"));
        QTest::keyClicks(editor->edtName, QStringLiteral("Main Park"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Location - MAIN PARK"));
        editor->edtName->clear();
        QCOMPARE(editor->windowTitle(), QStringLiteral("Location"));
        // Closing the window counts as a rejection: the pending insert is dropped, the cursor
        // returns to Browse and no row remains.
        editor->close();
    });
    QCOMPARE(ShowNewLocationEditor(data, nullptr), int(QDialog::Rejected));
    QCOMPARE(data.tableLocations.state(), Cursor::State::Browse);
    QCOMPARE(fixture.count(QStringLiteral("zul_locations")), 0);
}

// "MAIN park" collides with the stored "Main Park" because names are compared without regard to
// case. The refusal keeps the dialog open, the cursor in Insert and the text as typed, so the user
// can correct it.
void TestEditLocation::nameDifferingInCaseIsRefused()
{
    MainFixture fixture;
    fixture.addLocation(QStringLiteral("Main Park"));
    TDataMod &data = fixture.openData();
    CountryList() = {QStringLiteral("US")};
    Config().LocationDefaultCountry = 0;
    Config().LocationDefaultState = QStringLiteral("IL");
    test::whenShown<TfrmEditLocation>([&](TfrmEditLocation *editor) {
        typeRequired(editor, QStringLiteral("MAIN park"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        // value(0) yields an empty pair when no message was recorded, so a missing message fails
        // the comparison instead of reading past the end of the list.
        QCOMPARE(fixture.messages.value(0).second,
                 QStringLiteral("Unable to add \"MAIN park\" - that location is already defined."));
        QVERIFY(editor->isVisible());
        QCOMPARE(data.tableLocations.state(), Cursor::State::Insert);
        QCOMPARE(editor->edtName->text(), QStringLiteral("MAIN park"));
        // The refused OK left the dialog open, so without this the modal call below would not
        // return.
        editor->reject();
    });
    QCOMPARE(ShowNewLocationEditor(data, nullptr), int(QDialog::Rejected));
    QCOMPARE(fixture.count(QStringLiteral("zul_locations")), 1);
    CountryList().clear();
}

// The flag "written" drives every expectation of the test: the cursor state, the messages, the row
// count and the printed text.
void TestEditLocation::printWritesTheLocationFirst_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::newRow("new name: written, printed, edited on") << QStringLiteral("North Field") << true;
    QTest::newRow("name taken: refused, nothing printed") << QStringLiteral("MAIN park") << false;
}

// Print writes the location first; a location the engine refuses is neither
// printed nor lost from the window.
void TestEditLocation::printWritesTheLocationFirst()
{
    QFETCH(QString, name);
    QFETCH(bool, written);
    MainFixture fixture;
    fixture.addLocation(QStringLiteral("Main Park"));
    TDataMod &data = fixture.openData();
    CountryList() = {QStringLiteral("US")};
    Config().LocationDefaultCountry = 0;
    Config().LocationDefaultState = QStringLiteral("IL");
    QStringList printed;
    // Collects the text items of the report's first page in place of real output; items of other
    // kinds are passed over. The document needs at least one page for front().
    data.RvSystem.setOutput([&printed](ReportSystem &system, QWidget *) {
        const ReportDocument document = system.record();
        for (const ReportItem &item : document.pages.front().items) {
            if (const auto *text = std::get_if<ReportText>(&item))
                printed << text->text;
        }
        return true;
    });
    // Answers the question about details with default options, so no second dialog waits for input
    // during the print.
    data.RvSystem.setLocationDetailsQuestion([](QWidget *) { return std::optional<LocationDetailOptions>(LocationDetailOptions{}); });
    test::whenShown<TfrmEditLocation>([&](TfrmEditLocation *editor) {
        QVERIFY(!editor->btnPrint->isEnabled());
        typeRequired(editor, name);
        QVERIFY(editor->btnPrint->isEnabled());
        QTest::mouseClick(editor->btnPrint, Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->edtName->text(), name);
        // After a successful write the cursor is in Edit on the new row, so the user can go on
        // editing it. A refused row is still the unfinished insert.
        QCOMPARE(data.tableLocations.state(), written ? Cursor::State::Edit : Cursor::State::Insert);
        QCOMPARE(fixture.messages.isEmpty(), written);
        editor->reject();
    });
    QCOMPARE(ShowNewLocationEditor(data, nullptr), int(QDialog::Rejected));
    // Rejecting the dialog does not undo the write made by Print: "Main Park" plus "North Field"
    // gives 2, although the result is Rejected. The refused name leaves the 1 row that was there.
    QCOMPARE(fixture.count(QStringLiteral("zul_locations")), written ? 2 : 1);
    // contains compares whole list entries, not parts of them, so each line must match exactly,
    // including the trailing space after "IL" below.
    QVERIFY2(printed.contains(QStringLiteral("Location: %1").arg(name)) == written, qPrintable(printed.join(u'|')));
    QCOMPARE(printed.contains(QStringLiteral("Springfield, IL ")), written);
    if (!written)
        QCOMPARE(fixture.messages.value(0).second,
                 QStringLiteral("Unable to add \"MAIN park\" - that location is already defined."));
    CountryList().clear();
}

void TestEditLocation::noDefaultCountryKeepsOkDisabled()
{
    MainFixture fixture;
    TDataMod &data = fixture.openData();
    CountryList() = {QStringLiteral("CA"), QStringLiteral("US")};
    // An index of -1 means no default country: the combo starts with nothing selected and an empty
    // text.
    Config().LocationDefaultCountry = -1;
    Config().LocationDefaultState = QStringLiteral("ON");
    test::whenShown<TfrmEditLocation>([&](TfrmEditLocation *editor) {
        QCOMPARE(editor->cboCountry->currentIndex(), -1);
        QCOMPARE(editor->cboCountry->currentText(), QString());
        typeRequired(editor, QStringLiteral("Lakeside"));
        // Name, city and state are present, so this shows that the country is required too.
        QVERIFY(!editor->okButton()->isEnabled());
        // A country typed in small letters is stored in capitals.
        QTest::keyClicks(editor->cboCountry->lineEdit(), QStringLiteral("ca"));
        QVERIFY(editor->okButton()->isEnabled());
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowNewLocationEditor(data, nullptr), int(QDialog::Accepted));
    QCOMPARE(fixture.count(QStringLiteral("zul_locations"), QStringLiteral("Country = 'CA' AND State = 'ON'")), 1);
    CountryList().clear();
}

void TestEditLocation::existingLocationOffersBuiltInCodes()
{
    QCOMPARE(BuiltInCountryCodes().size(), 243);
    QCOMPARE(BuiltInCountryCodes().first(), QStringLiteral("AD"));
    QCOMPARE(BuiltInCountryCodes().last(), QStringLiteral("ZW"));

    MainFixture fixture;
    fixture.addLocation(QStringLiteral("Riverside Park"));
    TDataMod &data = fixture.openData();
    // One entry here against 243 built-in codes: the count checked below shows which of the two
    // lists the editor offers for an existing location.
    CountryList() = {QStringLiteral("US")};
    test::whenShown<TfrmEditLocation>([&](TfrmEditLocation *editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Location - RIVERSIDE PARK"));
        QCOMPARE(editor->cboCountry->count(), 243);
        QCOMPARE(editor->cboCountry->currentText(), QStringLiteral("US"));
        QVERIFY(editor->okButton()->isEnabled());
        // Emptying a required field disables OK again, also for a stored location. The city has to
        // be retyped before the click, since a disabled button ignores it.
        editor->edtCity->clear();
        QVERIFY(!editor->okButton()->isEnabled());
        QTest::keyClicks(editor->edtCity, QStringLiteral("Shelbyville"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowLocationEditor(data, nullptr), int(QDialog::Accepted));
    QCOMPARE(fixture.count(QStringLiteral("zul_locations"), QStringLiteral("City = 'Shelbyville'")), 1);
    CountryList().clear();
}

// Triggers New and Edit through the main window's own actions. Each editor is rejected, so the one
// expense and the one location must still be the only rows at the end.
void TestEditLocation::mainWindowOpensTheEditors()
{
    MainFixture fixture;
    fixture.addLocation(QStringLiteral("Riverside Park"));
    fixture.addExpense(QStringLiteral("Parking"), QDate(2026, 3, 1), 0);
    TfrmZULMain &window = fixture.start();
    // Keeps the event loop running until the window reports ready, and fails if that takes longer
    // than Qt Test's time limit.
    QTRY_VERIFY(window.isReady());
    const auto action = [&window](const char *name) { return window.findChild<QAction *>(QLatin1StringView(name)); };

    bool opened = false;
    for (const char *name : {"ExpenseNew", "ExpenseEdit"}) {
        QVERIFY2(action(name)->isEnabled(), name);
        // Reset in each round, so an editor opened by the previous action cannot make this one
        // pass.
        opened = false;
        test::whenShown<TfrmEditExpense>([&](TfrmEditExpense *editor) {
            opened = true;
            editor->reject();
        });
        // trigger returns after the modal editor has closed, so the flag can be checked straight
        // away. A disabled action would do nothing here, hence the check of isEnabled first.
        action(name)->trigger();
        QVERIFY2(opened, name);
    }
    for (const char *name : {"LocationNew", "LocationEdit"}) {
        QVERIFY2(action(name)->isEnabled(), name);
        opened = false;
        test::whenShown<TfrmEditLocation>([&](TfrmEditLocation *editor) {
            opened = true;
            editor->reject();
        });
        action(name)->trigger();
        QVERIFY2(opened, name);
    }
    QCOMPARE(fixture.count(QStringLiteral("zul_expenses")), 1);
    QCOMPARE(fixture.count(QStringLiteral("zul_locations")), 1);
}

QTEST_MAIN(TestEditLocation)
#include "tst_edit_location.moc"
