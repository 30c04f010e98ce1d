// The expense editor over a real database, opened as the main window opens it.

#include "main_fixture.h"

#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "main/editors/zul_edit_expense.h"
#include "main/kit/lookup_combo.h"
#include "platform/dbengine/cursor.h"
#include "tests/shared/modal.h"
#include "tests/shared/reference_rows.h"
#include "tests/shared/test_database.h"
#include "main/zul_datamodule.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

using namespace zul;
using dbengine::Cursor;

namespace {

// Replaces the content by keystrokes: Ctrl+A selects what is there and the first character typed
// overwrites it. Going through the keyboard and not setValue lets the box validate and signal as
// it does for a user.
void retype(QAbstractSpinBox *spin, const QString &text)
{
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
}

// The folder comes from ZUL_SCREENSHOTS, or is the temporary folder when that variable isn't set.
// It is not created here.
QString screenshotPath(const QString &name)
{
    return qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath()) + u'/' + name;
}

} // namespace

// The editor is modal, so each test registers its steps with whenShown before the call that opens
// the editor and blocks. The steps run while the window is up and must close it with OK or reject,
// or that call would not return. What was written is then counted with SQL.
class TestEditExpense : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mileageIsMilesTimesRate();
    void untickingKeepsTheAmount();
    void amountZeroKeepsOkDisabled();
    void expenseOfAGameKeepsItsSport();
    void standAloneExpenseChoosesSportAndCategory();
    void dateDecidesTheYear();
    void printShowsTheExpenseWithoutWritingIt();

private:
    std::unique_ptr<MainFixture> m_fixture;
};

void TestEditExpense::init()
{
    m_fixture = std::make_unique<MainFixture>();
    // The reference rows go in before a test calls openData, so the editor finds two sports and
    // two categories from the start.
    const auto db = test::OpenDataModelDatabase(AppDataFolder());
    test::AddSport(*db, QStringLiteral("Soccer"));
    test::AddSport(*db, QStringLiteral("Hockey"));
    test::AddCategory(*db, QStringLiteral("Boys"));
    test::AddCategory(*db, QStringLiteral("Girls"));
}

void TestEditExpense::mileageIsMilesTimesRate()
{
    TDataMod &data = m_fixture->openData();
    // With this rate 40 miles cost 40 * 0.485 = 19.40, the amount expected below.
    Config().DefaultMileageRate = 0.485;
    test::whenShown<TfrmEditExpense>([&](TfrmEditExpense *editor) {
        QCOMPARE(editor->windowTitle(), QStringLiteral("Expense"));
        QVERIFY(!editor->edtMiles->isEnabled());
        QVERIFY(editor->focusWidget() == editor->edtDescription);
        // A check box reacts on its box and label, not on the blank space beside them. Five pixels
        // from the left at half height hits the box, where the default centre of a wide widget
        // might miss.
        QTest::mouseClick(editor->chkMileage, Qt::LeftButton, {}, QPoint(5, editor->chkMileage->height() / 2));
        QVERIFY(editor->edtMiles->isEnabled());
        QVERIFY(editor->lblMileageRate->isEnabled());
        QVERIFY(!editor->edtAmount->isEnabled());
        // Ticking fills an empty description. One already typed is left alone, as
        // untickingKeepsTheAmount shows.
        QCOMPARE(editor->edtDescription->text(), QStringLiteral("Mileage"));
        retype(editor->edtMiles, QStringLiteral("40"));
        // The text is compared and not the number, so the trailing zero of the two decimals counts
        // too.
        QCOMPARE(editor->edtAmount->text(), QStringLiteral("19.40"));
        editor->grab().save(screenshotPath(QStringLiteral("expense_editor.png")));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowNewExpenseEditor(data, nullptr), int(QDialog::Accepted));
    // GameKey 0 marks an expense that belongs to no game.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"),
                              QStringLiteral("Description = 'Mileage' AND ExpNumMiles = 40 AND ExpAmount = 19.4 "
                                             "AND IsMileageExpense AND NOT isReimbursed AND GameKey = 0")),
             1);
}

void TestEditExpense::untickingKeepsTheAmount()
{
    TDataMod &data = m_fixture->openData();
    Config().DefaultMileageRate = 0.5;
    test::whenShown<TfrmEditExpense>([&](TfrmEditExpense *editor) {
        // Typed before the box is ticked, so that the preset description would have something to
        // overwrite.
        QTest::keyClicks(editor->edtDescription, QStringLiteral("To the cup final"));
        editor->chkMileage->click();
        QCOMPARE(editor->edtDescription->text(), QStringLiteral("To the cup final"));
        retype(editor->edtMiles, QStringLiteral("30"));
        // 30 miles at 0.5 make 15.
        QCOMPARE(editor->edtAmount->value(), 15.0);
        editor->chkMileage->click();
        QVERIFY(editor->edtAmount->isEnabled());
        QVERIFY(editor->focusWidget() == editor->edtAmount);
        // Unticking gives the amount back to the user but clears neither number: 15 stays as a
        // starting value, and the 30 miles are still written with the row.
        QCOMPARE(editor->edtAmount->value(), 15.0);
        QCOMPARE(editor->edtMiles->value(), 30);
        retype(editor->edtAmount, QStringLiteral("16.25"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowNewExpenseEditor(data, nullptr), int(QDialog::Accepted));
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"),
                              QStringLiteral("ExpAmount = 16.25 AND ExpNumMiles = 30 AND NOT IsMileageExpense")),
             1);
}

void TestEditExpense::amountZeroKeepsOkDisabled()
{
    TDataMod &data = m_fixture->openData();
    test::whenShown<TfrmEditExpense>([&](TfrmEditExpense *editor) {
        QTest::keyClicks(editor->edtDescription, QStringLiteral("Parking"));
        // A description alone is not enough, since the amount is still 0.
        QVERIFY(!editor->okButton()->isEnabled());
        retype(editor->edtAmount, QStringLiteral("4"));
        QVERIFY(editor->okButton()->isEnabled());
        QVERIFY(editor->btnPrint->isEnabled());
        // Going back to 0 shows that the rule is applied at each change and not just until it is
        // first met. Print follows the same rule as OK.
        retype(editor->edtAmount, QStringLiteral("0"));
        QVERIFY(!editor->okButton()->isEnabled());
        QVERIFY(!editor->btnPrint->isEnabled());
        editor->reject();
    });
    QCOMPARE(ShowNewExpenseEditor(data, nullptr), int(QDialog::Rejected));
    // Cancelling must also end the insert, or the half-made record would stay pending in the
    // shared cursor.
    QCOMPARE(data.tableExpenses.state(), Cursor::State::Browse);
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses")), 0);
}

void TestEditExpense::expenseOfAGameKeepsItsSport()
{
    const int game = m_fixture->addGame({QDate(2026, 4, 11), QStringLiteral("Soccer Game")});
    // Written before openData, and the only row, so it is the current expense when the editor
    // opens and no search is needed.
    m_fixture->execute(QStringLiteral("INSERT INTO zul_expenses (Description, ExpYear, ExpDate, ExpAmount, GameKey, "
                                      "Sport, Category) VALUES ('Parking', 2026, '2026-04-11', 4, %1, 'Soccer', 'Boys')")
                           .arg(game));
    TDataMod &data = m_fixture->openData();
    test::whenShown<TfrmEditExpense>([&](TfrmEditExpense *editor) {
        QCOMPARE(editor->cboSport->currentText(), QStringLiteral("Soccer"));
        QCOMPARE(editor->cboCategory->currentText(), QStringLiteral("Boys"));
        // An expense tied to a game takes both values from that game. They are shown but locked,
        // and the links that would clear them are hidden.
        QVERIFY(!editor->cboSport->isEnabled());
        QVERIFY(!editor->cboCategory->isEnabled());
        QVERIFY(!editor->lnkClearSport->isVisible());
        QVERIFY(!editor->lnkClearCategory->isVisible());
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowExpenseEditor(data, nullptr), int(QDialog::Accepted));
    // Saving with the two boxes disabled must not blank the stored names.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"), QStringLiteral("Sport = 'Soccer' AND Category = 'Boys'")), 1);
}

void TestEditExpense::standAloneExpenseChoosesSportAndCategory()
{
    TDataMod &data = m_fixture->openData();
    test::whenShown<TfrmEditExpense>([&](TfrmEditExpense *editor) {
        QVERIFY(editor->cboSport->isEnabled());
        QVERIFY(editor->lnkClearCategory->isVisible());
        // Two sports and no blank entry: having none is reached through the clear link.
        QCOMPARE(editor->cboSport->count(), 2);
        editor->cboSport->setCurrentIndex(editor->cboSport->findText(QStringLiteral("Hockey")));
        // setCurrentIndex doesn't emit activated, which Qt keeps for a choice by the user, so the
        // test emits it to make the editor take the value over.
        emit editor->cboSport->activated(editor->cboSport->currentIndex());
        editor->cboCategory->setCurrentIndex(editor->cboCategory->findText(QStringLiteral("Girls")));
        emit editor->cboCategory->activated(editor->cboCategory->currentIndex());
        // Stands in for a click on the link. The cleared category shows as index -1 and is stored
        // as an empty text, which the count below relies on.
        emit editor->lnkClearCategory->linkActivated(QStringLiteral("clear"));
        QCOMPARE(editor->cboCategory->currentIndex(), -1);
        QTest::keyClicks(editor->edtDescription, QStringLiteral("Whistle"));
        retype(editor->edtAmount, QStringLiteral("1234.5"));
        QCOMPARE(editor->edtAmount->value(), 1234.5);
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowNewExpenseEditor(data, nullptr), int(QDialog::Accepted));
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"),
                              QStringLiteral("Sport = 'Hockey' AND Category = '' AND ExpAmount = 1234.5")),
             1);
    // The editor opened the categories for itself and closed them again.
    QVERIFY(!data.tableCategories.isOpen());
}

void TestEditExpense::dateDecidesTheYear()
{
    TDataMod &data = m_fixture->openData();
    // Counted back from today, so the test holds in whatever year it runs. From 29 February
    // addYears gives 28 February, still in the year before.
    const QDate lastYear = Clock::today().addYears(-1);
    test::whenShown<TfrmEditExpense>([&](TfrmEditExpense *editor) {
        QCOMPARE(editor->edtExpDate->date(), Clock::today());
        editor->edtExpDate->setDate(lastYear);
        QTest::keyClicks(editor->edtDescription, QStringLiteral("Boots"));
        retype(editor->edtAmount, QStringLiteral("80"));
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowNewExpenseEditor(data, nullptr), int(QDialog::Accepted));
    // The year is not entered anywhere: it has to come from the chosen date, although the editor
    // opened with today's.
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"), QStringLiteral("ExpYear = %1").arg(lastYear.year())), 1);
}

// Print shows the expense as the window holds it; only OK writes it.
void TestEditExpense::printShowsTheExpenseWithoutWritingIt()
{
    TDataMod &data = m_fixture->openData();
    Config().DefaultMileageRate = 0.485;
    Config().DistanceUnit = QStringLiteral("Kilometers");
    QStringList printed;
    // Replaces the output with a recorder, so no printer or preview takes part. The report is laid
    // out into pages, its text items are gathered and other items are passed over; returning true
    // reports success.
    data.RvSystem.setOutput([&printed](ReportSystem &system, QWidget *) {
        const ReportDocument document = system.record();
        for (const ReportPage &page : document.pages) {
            for (const ReportItem &item : page.items) {
                if (const auto *text = std::get_if<ReportText>(&item))
                    printed << text->text;
            }
        }
        return true;
    });
    test::whenShown<TfrmEditExpense>([&](TfrmEditExpense *editor) {
        editor->chkMileage->click();
        retype(editor->edtMiles, QStringLiteral("40"));
        editor->chkReimbursable->click();
        QTest::mouseClick(editor->btnPrint, Qt::LeftButton);
        QVERIFY(editor->isVisible());
        // After printing the window is still open, the record is still an unwritten insert and the
        // table is still empty.
        QCOMPARE(editor->cursor().state(), Cursor::State::Insert);
        QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses")), 0);
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    });
    QCOMPARE(ShowNewExpenseEditor(data, nullptr), int(QDialog::Accepted));
    // Put back before the printed lines are checked, so that a failure there doesn't leave
    // Kilometers set.
    Config().DistanceUnit = QStringLiteral("Miles");
    QVERIFY2(printed.contains(QStringLiteral("Expense: Mileage")), qPrintable(printed.join(u'|')));
    QVERIFY(printed.contains(QStringLiteral("Reimbursable Mileage Expense")));
    // The amount and the rate in the regional currency format.
    const QRegularExpression amountLine(QStringLiteral("^\\D*19.40 \\(40 Kilometers at \\D*0.485/each\\)$"));
    QVERIFY2(printed.indexOf(amountLine) >= 0, qPrintable(printed.join(u'|')));
    QCOMPARE(m_fixture->count(QStringLiteral("zul_expenses"), QStringLiteral("isReimbursed AND ExpNumMiles = 40")), 1);
}

QTEST_MAIN(TestEditExpense)
#include "tst_edit_expense.moc"
