/*
 * Edits one expense through a modal window whose widgets are bound to the expenses cursor, so the
 * cursor holds the working values and the widgets show them. The Show functions put that cursor
 * into insert or edit state before they build the window, because the constructor binds to
 * whatever record is current. While the window is visible, a change of miles or rate comes back
 * through the cursor's change signal and reprices a mileage expense. On OK, the year and the two
 * flags are written into the record just before it is posted.
 */
#include "main/editors/zul_edit_expense.h"

#include "database/table_names.h"
#include "foundation/clock.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "main/kit/lookup_combo.h"
#include "main/print_links.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace zul {

namespace {

const QString kExpYear = QStringLiteral("ExpYear");
const QString kExpAmount = QStringLiteral("ExpAmount");
const QString kExpNumMiles = QStringLiteral("ExpNumMiles");
const QString kExpMileageRate = QStringLiteral("ExpMileageRate");
// The flag is stored with the record, so an expense reopens in the same mode, mileage or plain
// amount, in which it was saved.
const QString kIsMileageExpense = QStringLiteral("IsMileageExpense");
const QString kIsReimbursed = QStringLiteral("isReimbursed");

} // namespace

// Builds the window in a fixed order: lookup table, input ranges, layout, bindings, signals.
// Ranges come before bindings because a spin box clamps what it is given, and the default upper
// limit of 99 would cut 250 miles down to 99.
TfrmEditExpense::TfrmEditExpense(TDataMod &module, QWidget *parent)
    : RecordEditor(module.DataSourceExpenses, QStringLiteral("Expense"), parent)
    , edtExpDate(new QDateEdit)
    , edtDescription(new QLineEdit)
    , chkMileage(new QCheckBox(QStringLiteral("&Mileage Expense")))
    , lblMiles(RequiredLabel(QStringLiteral("Miles")))
    , edtMiles(new QSpinBox)
    , lblMileageRate(RequiredLabel(QStringLiteral("Mileage Rate")))
    , edtMileageRate(new QDoubleSpinBox)
    , edtAmount(new QDoubleSpinBox)
    , chkReimbursable(new QCheckBox(QStringLiteral("&Reimbursable")))
    , cboSport(new LookupCombo)
    , lnkClearSport(ClearLink())
    , cboCategory(new LookupCombo)
    , lnkClearCategory(ClearLink())
    , memNotes(new QPlainTextEdit)
    , btnPrint(new QPushButton(QStringLiteral("&Print")))
    , m_data(module)
{
    setObjectName(QStringLiteral("frmEditExpense"));
    // OK or Cancel end it; there is no close box.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // The category list needs its table open. The flag records that this window opened it, so the
    // destructor leaves alone a table that was already in use elsewhere.
    if (!module.tableCategories.isOpen()) {
        module.tableCategories.open();
        m_openedCategories = true;
    }

    edtExpDate->setCalendarPopup(true);
    edtExpDate->setDisplayFormat(DisplayFormats::qtShortDateFormat());
    edtMiles->setRange(0, 999999);
    edtMiles->setGroupSeparatorShown(true);
    edtMileageRate->setRange(0, 999.999);
    edtMileageRate->setDecimals(3);
    // Ten characters at most: "999,999.99".
    edtAmount->setRange(0, 999999.99);
    edtAmount->setDecimals(2);
    edtAmount->setGroupSeparatorShown(true);
    for (QWidget *number : {static_cast<QWidget *>(edtExpDate), static_cast<QWidget *>(edtMiles),
                            static_cast<QWidget *>(edtMileageRate), static_cast<QWidget *>(edtAmount)})
        number->setMinimumWidth(140);
    cboSport->listField(module.tableSports, fields::SportName);
    cboCategory->listField(module.tableCategories, fields::Category);
    lblMiles->setBuddy(edtMiles);
    lblMileageRate->setBuddy(edtMileageRate);

    auto *form = new QGridLayout;
    // The row number advances with the last widget placed on a line, so a new line must do its
    // increment there or the next one lands on top of it.
    int row = 0;
    form->addWidget(RequiredLabel(QStringLiteral("Expense Date"), edtExpDate), row, 0);
    form->addWidget(edtExpDate, row++, 1, Qt::AlignLeft);
    form->addWidget(RequiredLabel(QStringLiteral("Description"), edtDescription), row, 0);
    form->addWidget(edtDescription, row++, 1, 1, 2);
    form->addWidget(chkMileage, row++, 1);
    form->addWidget(lblMiles, row, 0);
    form->addWidget(edtMiles, row++, 1, Qt::AlignLeft);
    form->addWidget(lblMileageRate, row, 0);
    form->addWidget(edtMileageRate, row++, 1, Qt::AlignLeft);
    form->addWidget(RequiredLabel(QStringLiteral("Amount"), edtAmount), row, 0);
    form->addWidget(edtAmount, row++, 1, Qt::AlignLeft);
    form->addWidget(chkReimbursable, row++, 1);
    auto *sportLabel = new QLabel(QStringLiteral("Sport"));
    sportLabel->setBuddy(cboSport);
    form->addWidget(sportLabel, row, 0);
    form->addWidget(cboSport, row, 1);
    form->addWidget(lnkClearSport, row++, 2);
    auto *categoryLabel = new QLabel(QStringLiteral("Category"));
    categoryLabel->setBuddy(cboCategory);
    form->addWidget(categoryLabel, row, 0);
    form->addWidget(cboCategory, row, 1);
    form->addWidget(lnkClearCategory, row++, 2);
    auto *notesLabel = new QLabel(QStringLiteral("Notes"));
    notesLabel->setBuddy(memNotes);
    form->addWidget(notesLabel, row, 0, Qt::AlignTop);
    form->addWidget(memNotes, row++, 1, 1, 2);
    form->addWidget(RequiredFieldsNote(), row++, 0, 1, 3);
    form->setColumnStretch(1, 1);
    setContent(form);

    addLeftButton(btnPrint);
    // Print follows the same condition as OK, so an expense without a description or with a zero
    // amount cannot be printed.
    enableWithOk(btnPrint);

    dbengine::BindingGroup &bound = bindings();
    bound.bind(edtExpDate, fields::ExpDate);
    bound.bind(edtDescription, fields::Description);
    bound.bind(chkMileage, kIsMileageExpense);
    bound.bind(edtMiles, kExpNumMiles);
    bound.bind(edtMileageRate, kExpMileageRate);
    bound.bind(edtAmount, kExpAmount);
    bound.bind(chkReimbursable, kIsReimbursed);
    cboSport->bindTo(bound, fields::Sport);
    cboCategory->bindTo(bound, fields::Category);
    bound.bind(memNotes, QStringLiteral("Notes"));

    // The expense as shown is printed; nothing is written.
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintCurrentExpenseDetail(m_data, this); });
    // The clicked signal comes from the user only, not from the binding loading a record, which is
    // why showEvent calls the same handler itself.
    connect(chkMileage, &QCheckBox::clicked, this, &TfrmEditExpense::chkMileageClick);
    connect(&cursor(), &dbengine::Cursor::fieldChanged, this, &TfrmEditExpense::expenseFieldChanged);
    connect(lnkClearSport, &QLabel::linkActivated, this, [this] { cursor().setValue(fields::Sport, QString()); });
    connect(lnkClearCategory, &QLabel::linkActivated, this,
            [this] { cursor().setValue(fields::Category, QString()); });
    resize(460, sizeHint().height());
}

// Undoes the constructor's opening of the categories table, and only that one.
TfrmEditExpense::~TfrmEditExpense()
{
    if (m_openedCategories)
        m_data.tableCategories.close();
}

// Brings the enabled states in line with the loaded record. The showing flag must be set before
// chkMileageClick, since computeAmount does nothing without it, and the focus is set last because
// chkMileageClick moves it to the miles or the amount.
void TfrmEditExpense::showEvent(QShowEvent *event)
{
    RecordEditor::showEvent(event);
    m_showing = true;
    chkMileageClick();
    // A missing key reads as 0 and so counts as stand-alone too; 1 and above mean the expense
    // belongs to a game.
    const bool standAlone = cursor().value(fields::GameKey).toInt() < 1;
    for (QWidget *choice : {static_cast<QWidget *>(cboSport), static_cast<QWidget *>(cboCategory)})
        choice->setEnabled(standAlone);
    lnkClearSport->setVisible(standAlone);
    lnkClearCategory->setVisible(standAlone);
    edtDescription->setFocus();
}

// The flag drops before the base class handles the hiding, so field changes from then on no longer
// reprice the expense.
void TfrmEditExpense::hideEvent(QHideEvent *event)
{
    m_showing = false;
    RecordEditor::hideEvent(event);
}

// Switches between the two ways of entering an amount: typed in directly, or computed from miles
// and rate with the amount field locked. It also runs on every show, so opening a mileage expense
// recomputes its amount.
void TfrmEditExpense::chkMileageClick()
{
    const bool mileage = chkMileage->isChecked();
    for (QWidget *part : {static_cast<QWidget *>(lblMiles), static_cast<QWidget *>(edtMiles),
                          static_cast<QWidget *>(lblMileageRate), static_cast<QWidget *>(edtMileageRate)})
        part->setEnabled(mileage);
    edtAmount->setEnabled(!mileage);
    if (!mileage) {
        edtAmount->setFocus();
        return;
    }
    // A description of blanks counts as empty here; one the user has typed is kept.
    if (cursor().value(fields::Description).toString().trimmed().isEmpty())
        cursor().setValue(fields::Description, QStringLiteral("Mileage"));
    edtMiles->setFocus();
    computeAmount();
}

// Takes miles and rate from the cursor rather than the spin boxes, so the result matches what will
// be stored. For example, 35 miles at 0.625 give 21.875, that is 2187.5 cents, rounded to 2188 and
// stored as 21.88.
void TfrmEditExpense::computeAmount()
{
    // Without these tests the amount would be rewritten while the record is loading, or a typed
    // amount would be replaced when the box is not ticked.
    if (!m_showing || !chkMileage->isChecked() || !cursor().isEditing())
        return;
    const double miles = cursor().value(kExpNumMiles).toDouble();
    const double rate = cursor().value(kExpMileageRate).toDouble();
    // Stored to the cent, as the amount shows it.
    cursor().setValue(kExpAmount, std::round(miles * rate * 100.0) / 100.0);
}

// Writing the amount raises this signal again, but the amount is neither of the two fields tested,
// so the computation does not loop.
void TfrmEditExpense::expenseFieldChanged(int field)
{
    if (field == cursor().fieldIndex(kExpNumMiles) || field == cursor().fieldIndex(kExpMileageRate))
        computeAmount();
}

// A mileage expense with 0 miles or a rate of 0 comes to an amount of 0 and is therefore refused
// as well.
bool TfrmEditExpense::canAccept() const
{
    return !cursor().value(fields::Description).toString().isEmpty() && cursor().value(kExpAmount).toDouble() > 0;
}

// Sets the year from the expense date, so 15 March 2024 gives 2024 and a changed date cannot leave
// an old year behind. Both flags are written from the boxes, which gives a definite value even to
// a box nobody clicked.
bool TfrmEditExpense::prepareToPost()
{
    dbengine::Cursor &expense = cursor();
    expense.setValue(kExpYear, expense.value(fields::ExpDate).toDate().year());
    expense.setValue(kIsMileageExpense, chkMileage->isChecked());
    expense.setValue(kIsReimbursed, chkReimbursable->isChecked());
    return true;
}

QString TfrmEditExpense::keyViolationMessage() const
{
    return QStringLiteral("Unable to add \"%1\" - that expense is already defined.")
        .arg(cursor().value(fields::Description).toString());
}

int ShowNewExpenseEditor(TDataMod &data, QWidget *parent)
{
    return ShowNewExpenseEditor(data, parent, {});
}

// The preset runs after the defaults, so it can replace any of them, including the GameKey of 0
// that marks a stand-alone expense. It also runs before the window exists, so the bindings and the
// first show already see its values.
int ShowNewExpenseEditor(TDataMod &data, QWidget *parent, const std::function<void(dbengine::Cursor &)> &preset)
{
    dbengine::Cursor &expenses = data.tableExpenses;
    expenses.append();
    expenses.setValue(fields::ExpDate, Clock::today());
    expenses.setValue(kExpMileageRate, Config().DefaultMileageRate);
    expenses.setValue(fields::GameKey, 0);
    if (preset)
        preset(expenses);
    TfrmEditExpense editor(data, parent);
    return editor.exec();
}

// With no expense to edit the result is the same as a cancel, and no window appears.
int ShowExpenseEditor(TDataMod &data, QWidget *parent)
{
    if (data.tableExpenses.isEmpty())
        return QDialog::Rejected;
    data.tableExpenses.edit();
    TfrmEditExpense editor(data, parent);
    return editor.exec();
}

} // namespace zul
