#pragma once

#include "main/kit/record_editor.h"
#include "platform/dbengine/cursor.h"

#include <QVariant>

#include <memory>

class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QToolButton;

namespace zul {

class LookupCombo;
class LookupQuery;
class RecordList;
class TDataMod;

// The game editor ("Game"): the current record of the games cursor, put into
// insert state (a new game with its defaults) or edit state by the caller,
// on four pages: Details, Finances (fee, payment, contract and the game's
// expenses), Sanctions and Notes. Positions, organizations, associations
// and sanction types are those of the chosen sport. Save writes the derived
// fields (year, start, end, description) and, when a saved game changed its
// sport or category, moves its expenses along before the game is written.
//
// One window serves every game of a run: each showing starts afresh, and
// between showings it reacts to nothing.
class TfrmEditGame : public RecordEditor
{
    Q_OBJECT

public:
    explicit TfrmEditGame(TDataMod &module, QWidget *parent = nullptr);
    ~TfrmEditGame() override;

    QTabWidget *pages;
    // Details
    QDateEdit *edtGameDate;
    QTimeEdit *edtGameTime;
    QSpinBox *edtDuration;
    LookupCombo *cboLocation;
    QToolButton *btnAddLocation;
    LookupCombo *cboDivision;
    QToolButton *btnAddDivision;
    LookupCombo *cboSport;
    QLabel *lblPosition;
    LookupCombo *cboPosition;
    QLabel *lnkClearPosition;
    QLabel *lblOrganization;
    LookupCombo *cboOrganization;
    QLabel *lnkClearOrganization;
    QLabel *lblAssociation;
    LookupCombo *cboAssociation;
    QLabel *lnkClearAssociation;
    LookupCombo *cboCategory;
    QToolButton *btnAddCategory;
    QLabel *lnkClearCategory;
    QLineEdit *edtGameNumber;
    QLineEdit *edtHome;
    QLineEdit *edtHomeColor;
    QSpinBox *edtHomeScore;
    QLineEdit *edtVisitor;
    QLineEdit *edtVisitorColor;
    QSpinBox *edtVisitorScore;
    // Finances
    QDoubleSpinBox *edtFeeAmount;
    QCheckBox *chkFeePaid;
    QDateEdit *edtFeePaidDate;
    QCheckBox *chkContracted;
    QDateEdit *edtContractDate;
    RecordList *lstExpenses;
    QToolButton *btnAddExpense;
    QToolButton *btnEditExpense;
    QToolButton *btnRemoveExpense;
    // Sanctions
    RecordList *lstSanctions;
    QToolButton *btnAddSanction;
    QToolButton *btnEditSanction;
    QToolButton *btnRemoveSanction;
    // Notes
    QPlainTextEdit *memNotes;
    // Writes the game and prints its details (PrintCurrentGameDetail).
    QPushButton *btnPrint;

protected:
    bool canAccept() const override;
    bool prepareToPost() override;
    QString keyViolationMessage() const override;
    QString engineErrorMessage(const dbengine::EngineError &error) const override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *detailsPage();
    QWidget *financesPage();
    QWidget *sanctionsPage();
    QWidget *notesPage();
    void bindFields();
    void connectHandlers();

    void openDetails();
    void closeDetails();
    void gameFieldChanged(int field);
    void SportSync();
    void rebuildSportLists(const QString &sport);
    void TickedDatesSync();
    void LocationDistanceSync();
    void btnAddLocationClick();
    void btnAddDivisionClick();
    void btnAddCategoryClick();
    void btnPrintClick();
    bool moveExpensesToSport();

    // The game's key when it has one (it was written once).
    bool gameHasKey() const;
    void btnAddExpenseClick();
    void btnEditExpenseClick();
    void btnRemoveExpenseClick();
    void updateExpenseButtons();
    void btnAddSanctionClick();
    void btnEditSanctionClick();
    void btnRemoveSanctionClick();
    void updateSanctionButtons();

    TDataMod &m_data;
    std::unique_ptr<LookupQuery> m_associations;
    std::unique_ptr<LookupQuery> m_organizations;
    std::unique_ptr<LookupQuery> m_positions;
    std::unique_ptr<LookupQuery> m_sanctionTypes;

    // What the window found when it was shown.
    QVariant m_keyAtShow;
    QString m_sportAtShow;
    QString m_categoryAtShow;
    // The sport of the per-sport lists; null while they are not built.
    QString m_listSport;
    bool m_showing = false;
    QList<dbengine::Cursor *> m_openedCursors;
    dbengine::Cursor::MasterLink m_expenseLink;
    QString m_expenseIndex;
};

// The lines of the per-sport lists, each with the sport's name bound as the
// parameter SportName.
QStringList SportAssociationsLines();
QStringList SportOrganizationsLines();
QStringList SportPositionsLines();

} // namespace zul
