#pragma once

#include "main/kit/record_editor.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace zul {

class LookupCombo;
class TDataMod;

// The expense editor ("Expense"): the current record of the expenses cursor,
// put into insert state with its defaults or into edit state by the caller.
// An expense of a game keeps the game's sport and category; a stand-alone
// one (GameKey 0) chooses its own. A mileage expense is priced as miles
// times the rate.
class TfrmEditExpense : public RecordEditor
{
    Q_OBJECT

public:
    explicit TfrmEditExpense(TDataMod &module, QWidget *parent = nullptr);
    ~TfrmEditExpense() override;

    QDateEdit *edtExpDate;
    QLineEdit *edtDescription;
    QCheckBox *chkMileage;
    QLabel *lblMiles;
    QSpinBox *edtMiles;
    QLabel *lblMileageRate;
    QDoubleSpinBox *edtMileageRate;
    QDoubleSpinBox *edtAmount;
    QCheckBox *chkReimbursable;
    LookupCombo *cboSport;
    QLabel *lnkClearSport;
    LookupCombo *cboCategory;
    QLabel *lnkClearCategory;
    QPlainTextEdit *memNotes;
    // Prints the expense as shown, without writing it
    // (PrintCurrentExpenseDetail); enabled when OK is.
    QPushButton *btnPrint;

protected:
    bool canAccept() const override;
    bool prepareToPost() override;
    QString keyViolationMessage() const override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void chkMileageClick();
    void computeAmount();
    void expenseFieldChanged(int field);

    TDataMod &m_data;
    bool m_openedCategories = false;
    bool m_showing = false;
};

// New expense of the main window: a stand-alone expense dated today at the
// configured mileage rate, in the editor. Gives the editor's result.
int ShowNewExpenseEditor(TDataMod &data, QWidget *parent);
// The same with further defaults set by `preset` (an expense of a game).
int ShowNewExpenseEditor(TDataMod &data, QWidget *parent, const std::function<void(dbengine::Cursor &)> &preset);
// Edit expense: the current expense in the editor.
int ShowExpenseEditor(TDataMod &data, QWidget *parent);

} // namespace zul
