/*
 * Edits one game on four pages, with its expenses and sanctions as lists beside the bound fields
 * of the games cursor. Showing the window opens the lookup and detail tables, narrows the shared
 * expenses table to this game and remembers the starting key, sport and category; hiding it puts
 * the tables back. In between, the cursor's change signal drives the dependent parts: a new sport
 * refills the lists that hang on it, and a new location brings its distance. On Save, the derived
 * fields are filled in and the game's expenses follow a changed sport or category.
 */
#include "main/editors/zul_edit_game.h"

#include "database/table_names.h"
#include "foundation/clock.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "main/editors/game_derived.h"
#include "main/editors/zul_edit_cat.h"
#include "main/editors/zul_edit_div.h"
#include "main/editors/zul_edit_game_sanction.h"
#include "main/editors/zul_edit_location.h"
#include "main/kit/busy_cursor.h"
#include "main/kit/limited_spin_box.h"
#include "main/kit/logged_query.h"
#include "main/kit/lookup_combo.h"
#include "main/kit/record_list.h"
#include "main/lookup_query.h"
#include "main/print_links.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>

namespace zul {

namespace {

constexpr int kLongestGame = 1439;  // minutes: a minute short of a day
// Serves both as the field of the sports table and as the parameter name of the sport queries, so
// it has to match the :SportName in their SQL.
const QString kSportName = QStringLiteral("SportName");
const QString kDivision = QStringLiteral("Division");
const QString kDuration = QStringLiteral("Duration");
const QString kPosition = QStringLiteral("Position");
const QString kOrgName = QStringLiteral("OrgName");
const QString kAssocName = QStringLiteral("AssocName");
const QString kLocationMiles = QStringLiteral("LocationMiles");
const QString kFeePaidDate = QStringLiteral("FeePaidDate");
const QString kContractDate = QStringLiteral("ContractDate");
const QString kParagraph = QStringLiteral("\n\n");

// Made without a parent; the layout that later receives the button gives it to the page, which
// then owns it.
QToolButton *addButton(const QString &hint)
{
    auto *button = new QToolButton;
    button->setText(QStringLiteral("+"));
    button->setToolTip(hint);
    return button;
}

QDateEdit *dateEdit()
{
    auto *edit = new QDateEdit;
    edit->setCalendarPopup(true);
    // The pattern goes through a conversion because Qt reads a small mm as minutes, where this
    // pattern means the month.
    edit->setDisplayFormat(ToQtDisplayFormat(QStringLiteral("mm/dd/yyyy")));
    edit->setMinimumWidth(130);
    return edit;
}

QSpinBox *scoreEdit()
{
    auto *score = new QSpinBox;
    score->setMinimumWidth(70);
    return score;
}

// A label that goes with a choice and is enabled with it.
QLabel *labelFor(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The associations linked to one sport, found by the sport's name rather than its key because the
// game record holds the name. The inner joins mean that a sport without links gives an empty list.
QStringList SportAssociationsLines()
{
    return {QStringLiteral("SELECT a.AssocName FROM zul_lnk_sa sa INNER JOIN zul_associations a ON "
                           "a.AssocKey=sa.AssocKey INNER JOIN zul_sports os ON sa.SportKey=os.SportKey "
                           "WHERE os.SportName = :SportName ORDER BY a.AssocName")};
}

// Works like the association list, but through the link table between sports and organizations.
QStringList SportOrganizationsLines()
{
    return {QStringLiteral("SELECT o.OrgName FROM zul_lnk_so so INNER JOIN zul_orgs o ON o.OrgKey=so.OrgKey "
                           "INNER JOIN zul_sports os ON so.SportKey=os.SportKey "
                           "WHERE os.SportName = :SportName ORDER BY o.OrgName")};
}

// A position row carries its sport's key itself, so no link table is needed here.
QStringList SportPositionsLines()
{
    return {QStringLiteral("SELECT op.PositionName from zul_positions op INNER JOIN zul_sports os ON "
                           "op.SportKey=os.SportKey WHERE os.SportName = :SportName ORDER BY op.PositionName")};
}

// The sport queries are only prepared here and stay closed until a sport is known. The record
// lists must exist before the pages that place them and before the handlers that connect to them,
// and the fields are bound once their widgets are set up.
TfrmEditGame::TfrmEditGame(TDataMod &module, QWidget *parent)
    : RecordEditor(module.DataSourceGames, QStringLiteral("Game"), parent)
    , pages(new QTabWidget)
    , edtGameDate(dateEdit())
    , edtGameTime(new QTimeEdit)
    , edtDuration(new LimitedSpinBox(0, kLongestGame))
    , cboLocation(new LookupCombo)
    , btnAddLocation(addButton(QStringLiteral("Add a new location")))
    , cboDivision(new LookupCombo)
    , btnAddDivision(addButton(QStringLiteral("Add a new division")))
    , cboSport(new LookupCombo)
    , cboPosition(new LookupCombo)
    , lnkClearPosition(ClearLink())
    , cboOrganization(new LookupCombo)
    , lnkClearOrganization(ClearLink())
    , cboAssociation(new LookupCombo)
    , lnkClearAssociation(ClearLink())
    , cboCategory(new LookupCombo)
    , btnAddCategory(addButton(QStringLiteral("Add a new category")))
    , lnkClearCategory(ClearLink())
    , edtGameNumber(new QLineEdit)
    , edtHome(new QLineEdit)
    , edtHomeColor(new QLineEdit)
    , edtHomeScore(scoreEdit())
    , edtVisitor(new QLineEdit)
    , edtVisitorColor(new QLineEdit)
    , edtVisitorScore(scoreEdit())
    , edtFeeAmount(new QDoubleSpinBox)
    , chkFeePaid(new QCheckBox(QStringLiteral("Fee &Paid")))
    , edtFeePaidDate(dateEdit())
    , chkContracted(new QCheckBox(QStringLiteral("&Contracted")))
    , edtContractDate(dateEdit())
    , btnAddExpense(addButton(QStringLiteral("Add expense")))
    , btnEditExpense(new QToolButton)
    , btnRemoveExpense(new QToolButton)
    , btnAddSanction(addButton(QStringLiteral("Add sanction")))
    , btnEditSanction(new QToolButton)
    , btnRemoveSanction(new QToolButton)
    , memNotes(new QPlainTextEdit)
    , btnPrint(new QPushButton(QStringLiteral("&Print")))
    , m_data(module)
    , m_associations(std::make_unique<LookupQuery>(module.zulDB, SportAssociationsLines(), kSportName))
    , m_organizations(std::make_unique<LookupQuery>(module.zulDB, SportOrganizationsLines(), kSportName))
    , m_positions(std::make_unique<LookupQuery>(module.zulDB, SportPositionsLines(), kSportName))
    , m_sanctionTypes(std::make_unique<LookupQuery>(module.zulDB, SportSanctionTypesLines(), kSportName))
{
    setObjectName(QStringLiteral("frmEditGame"));
    // Save or Cancel end it; there is no close box.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    okButton()->setText(QStringLiteral("&Save"));

    // The columns turn raw values into text: the date takes the table's own display format, and an
    // amount of 25 shows as 25.00.
    lstExpenses = new RecordList(module.tableExpenses,
                                 {{QStringLiteral("Date"), fields::ExpDate,
                                   [&module](const QVariant &date) {
                                       return module.displayText(module.tableExpenses, fields::ExpDate, date);
                                   }},
                                  {QStringLiteral("Description"), fields::Description},
                                  {QStringLiteral("Amount"), QStringLiteral("ExpAmount"),
                                   [](const QVariant &amount) { return QString::number(amount.toDouble(), 'f', 2); },
                                   Qt::AlignRight | Qt::AlignVCenter}});
    // The time is shown as a whole number, so 10.4 appears as 10 and 12.5 as 13.
    lstSanctions = new RecordList(module.tableSanctions,
                                  {{QStringLiteral("Period"), QStringLiteral("Period")},
                                   {QStringLiteral("Time"), QStringLiteral("Time"),
                                    [](const QVariant &time) { return QString::number(qRound(time.toDouble())); }},
                                   {QStringLiteral("Team"), QStringLiteral("Team")},
                                   {QStringLiteral("Sanction"), QStringLiteral("SanctionName")},
                                   {QStringLiteral("Player"), QStringLiteral("PlayerName")}});

    // Details must stay the first page, because showEvent returns to it by index 0.
    pages->addTab(detailsPage(), QStringLiteral("Details"));
    pages->addTab(financesPage(), QStringLiteral("Finances"));
    pages->addTab(sanctionsPage(), QStringLiteral("Sanctions"));
    pages->addTab(notesPage(), QStringLiteral("Notes"));
    setContent(pages);
    addLeftButton(btnPrint);

    bindFields();
    connectHandlers();
    resize(640, sizeHint().height());
}

TfrmEditGame::~TfrmEditGame() = default;

// Fills the combos from two kinds of source: whole tables for location, division, sport and
// category, and queries limited to the chosen sport for position, organization and association.
// The three labels of the second kind are kept as members so that SportSync can disable them with
// their combos.
QWidget *TfrmEditGame::detailsPage()
{
    QString timeFormat = DisplayFormats::qtShortTimeFormat();
    // In a Qt time format a small ap writes am and pm in lower case, and a capital AP writes them
    // in capitals.
    edtGameTime->setDisplayFormat(timeFormat.replace(QStringLiteral("ap"), QStringLiteral("AP")));
    edtGameTime->setMinimumWidth(130);
    edtDuration->setGroupSeparatorShown(true);
    edtDuration->setMinimumWidth(100);
    cboLocation->listField(m_data.tableLocations, fields::Location);
    cboDivision->listField(m_data.tableDivisions, kDivision);
    cboSport->listField(m_data.tableSports, kSportName);
    cboPosition->listQuery(*m_positions);
    cboOrganization->listQuery(*m_organizations);
    cboAssociation->listQuery(*m_associations);
    cboCategory->listField(m_data.tableCategories, fields::Category);
    lblPosition = labelFor(QStringLiteral("P&osition"), cboPosition);
    lblOrganization = labelFor(QStringLiteral("Or&ganization"), cboOrganization);
    lblAssociation = labelFor(QStringLiteral("Ass&ociation"), cboAssociation);

    auto *form = new QGridLayout;
    int row = 0;
    // A choice with its add button and its "Clear" link after it.
    const auto line = [&](QLabel *label, QWidget *input, QWidget *add = nullptr, QWidget *clear = nullptr) {
        // The buddy is set here, so callers may pass a label without one and its shortcut letter
        // still reaches the input.
        label->setBuddy(input);
        input->setSizePolicy(QSizePolicy::Expanding, input->sizePolicy().verticalPolicy());
        form->addWidget(label, row, 0);
        form->addWidget(input, row, 1);
        auto *after = new QHBoxLayout;
        for (QWidget *part : {add, clear}) {
            if (part)
                after->addWidget(part);
        }
        // Keeps the button and link close to the input instead of letting them spread over the
        // column.
        after->addStretch();
        form->addLayout(after, row++, 2);
    };
    auto *when = new QHBoxLayout;
    when->addWidget(edtGameDate);
    when->addSpacing(12);
    auto *timeLabel = RequiredLabel(QStringLiteral("&Time"), edtGameTime);
    when->addWidget(timeLabel);
    when->addWidget(edtGameTime);
    when->addSpacing(12);
    when->addWidget(RequiredLabel(QStringLiteral("D&uration"), edtDuration));
    when->addWidget(edtDuration);
    when->addWidget(new QLabel(QStringLiteral("Minutes")));
    when->addStretch();
    form->addWidget(RequiredLabel(QStringLiteral("&Date"), edtGameDate), row, 0);
    form->addLayout(when, row++, 1, 1, 2);
    // The order of these calls is the order on the page, since each one takes the next grid row.
    line(RequiredLabel(QStringLiteral("&Location")), cboLocation, btnAddLocation);
    line(new QLabel(QStringLiteral("Di&vision")), cboDivision, btnAddDivision);
    line(RequiredLabel(QStringLiteral("&Sport")), cboSport);
    line(lblPosition, cboPosition, nullptr, lnkClearPosition);
    line(lblOrganization, cboOrganization, nullptr, lnkClearOrganization);
    line(lblAssociation, cboAssociation, nullptr, lnkClearAssociation);
    line(new QLabel(QStringLiteral("C&ategory")), cboCategory, btnAddCategory, lnkClearCategory);
    form->addWidget(labelFor(QStringLiteral("Game &Number"), edtGameNumber), row, 0);
    form->addWidget(edtGameNumber, row++, 1, Qt::AlignLeft);
    edtGameNumber->setMinimumWidth(130);

    const auto team = [](const QString &title, QLineEdit *name, QLineEdit *color, QSpinBox *score) {
        auto *group = new QGroupBox(title);
        auto *layout = new QGridLayout(group);
        layout->addWidget(labelFor(QStringLiteral("Name"), name), 0, 0);
        layout->addWidget(name, 0, 1);
        layout->addWidget(labelFor(QStringLiteral("Color"), color), 1, 0);
        layout->addWidget(color, 1, 1);
        layout->addWidget(labelFor(QStringLiteral("Score"), score), 2, 0);
        layout->addWidget(score, 2, 1, Qt::AlignLeft);
        return group;
    };
    auto *teams = new QHBoxLayout;
    teams->addWidget(team(QStringLiteral("Home Team"), edtHome, edtHomeColor, edtHomeScore));
    teams->addWidget(team(QStringLiteral("Visiting Team"), edtVisitor, edtVisitorColor, edtVisitorScore));
    form->addLayout(teams, row++, 0, 1, 3);
    form->addWidget(RequiredFieldsNote(), row++, 0, 1, 3);
    // By now row is the first unused one, so spare height collects below the form and the lines
    // above stay together.
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);

    auto *page = new QWidget;
    page->setLayout(form);
    return page;
}

// Places the fee with its two tick boxes and dates above the expense list. The date fields are
// enabled later, by TickedDatesSync, according to their boxes.
QWidget *TfrmEditGame::financesPage()
{
    edtFeeAmount->setGroupSeparatorShown(true);
    edtFeeAmount->setMinimumWidth(130);
    auto *form = new QGridLayout;
    form->addWidget(labelFor(QStringLiteral("Game &Fee"), edtFeeAmount), 0, 0);
    form->addWidget(edtFeeAmount, 0, 1, Qt::AlignLeft);
    form->addWidget(chkFeePaid, 1, 0);
    form->addWidget(edtFeePaidDate, 1, 1, Qt::AlignLeft);
    form->addWidget(chkContracted, 2, 0);
    form->addWidget(edtContractDate, 2, 1, Qt::AlignLeft);
    form->setColumnStretch(2, 1);

    btnEditExpense->setText(QStringLiteral("Edit"));
    btnEditExpense->setToolTip(QStringLiteral("Edit expense"));
    btnRemoveExpense->setText(QStringLiteral("Remove"));
    btnRemoveExpense->setToolTip(QStringLiteral("Remove expense"));
    // The spare width goes to the description, which is section 1, and not to the amount, which
    // would otherwise stretch as the last column.
    lstExpenses->header()->setStretchLastSection(false);
    lstExpenses->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto *expenses = new QGroupBox(QStringLiteral("Expenses"));
    auto *list = new QHBoxLayout(expenses);
    list->addWidget(lstExpenses, 1);
    auto *buttons = new QVBoxLayout;
    for (QToolButton *button : {btnAddExpense, btnEditExpense, btnRemoveExpense}) {
        button->setMinimumWidth(70);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    list->addLayout(buttons);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(expenses, 1);
    return page;
}

// Lays out the sanction list with its buttons in the same way as the expenses, one under the other
// with the free space below.
QWidget *TfrmEditGame::sanctionsPage()
{
    btnAddSanction->setObjectName(QStringLiteral("btnAddSanction"));
    btnEditSanction->setObjectName(QStringLiteral("btnEditSanction"));
    btnRemoveSanction->setObjectName(QStringLiteral("btnRemoveSanction"));
    btnEditSanction->setText(QStringLiteral("Edit"));
    btnEditSanction->setToolTip(QStringLiteral("Edit sanction"));
    btnRemoveSanction->setText(QStringLiteral("Remove"));
    btnRemoveSanction->setToolTip(QStringLiteral("Remove sanction"));
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(lstSanctions, 1);
    auto *buttons = new QVBoxLayout;
    for (QToolButton *button : {btnAddSanction, btnEditSanction, btnRemoveSanction}) {
        button->setMinimumWidth(70);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

QWidget *TfrmEditGame::notesPage()
{
    // Tab leaves the notes for the next control, so a tab character cannot be typed here.
    memNotes->setTabChangesFocus(true);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(memNotes);
    return page;
}

// Ties each input to its field of the games cursor. The location's miles have no input and are
// therefore not bound; LocationDistanceSync writes them directly.
void TfrmEditGame::bindFields()
{
    dbengine::BindingGroup &bound = bindings();
    bound.bind(edtGameDate, fields::GameDate);
    bound.bind(edtGameTime, fields::GameTime);
    bound.bind(edtDuration, kDuration);
    cboLocation->bindTo(bound, fields::Location);
    cboDivision->bindTo(bound, kDivision);
    cboSport->bindTo(bound, fields::Sport);
    cboPosition->bindTo(bound, kPosition);
    cboOrganization->bindTo(bound, kOrgName);
    cboAssociation->bindTo(bound, kAssocName);
    cboCategory->bindTo(bound, fields::Category);
    bound.bind(edtGameNumber, QStringLiteral("GameNumber"));
    bound.bind(edtHome, QStringLiteral("Home"));
    bound.bind(edtHomeColor, QStringLiteral("HomeColor"));
    bound.bind(edtHomeScore, QStringLiteral("HomeScore"));
    bound.bind(edtVisitor, QStringLiteral("Visitor"));
    bound.bind(edtVisitorColor, QStringLiteral("VisitorColor"));
    bound.bind(edtVisitorScore, QStringLiteral("VisitorScore"));
    bound.bind(edtFeeAmount, QStringLiteral("FeeAmount"));
    bound.bind(chkFeePaid, QStringLiteral("FeePaid"));
    bound.bind(edtFeePaidDate, kFeePaidDate);
    bound.bind(chkContracted, QStringLiteral("Contracted"));
    bound.bind(edtContractDate, kContractDate);
    bound.bind(memNotes, QStringLiteral("Notes"));
}

// Field changes arrive through the cursor, so sport and location react in the same way whether the
// user picks a value or code sets it. The two tick boxes are handled on the user's click instead.
void TfrmEditGame::connectHandlers()
{
    connect(&cursor(), &dbengine::Cursor::fieldChanged, this, &TfrmEditGame::gameFieldChanged);
    connect(chkFeePaid, &QCheckBox::clicked, this, &TfrmEditGame::TickedDatesSync);
    connect(chkContracted, &QCheckBox::clicked, this, &TfrmEditGame::TickedDatesSync);
    connect(btnAddLocation, &QToolButton::clicked, this, &TfrmEditGame::btnAddLocationClick);
    connect(btnAddDivision, &QToolButton::clicked, this, &TfrmEditGame::btnAddDivisionClick);
    connect(btnAddCategory, &QToolButton::clicked, this, &TfrmEditGame::btnAddCategoryClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmEditGame::btnPrintClick);
    // Each Clear link empties its field through the cursor, and the bound combo follows. A click
    // has no effect while the record is not being edited.
    const auto clears = [this](QLabel *link, const QString &field) {
        connect(link, &QLabel::linkActivated, this, [this, field] {
            if (m_showing && cursor().isEditing())
                cursor().setValue(field, QString());
        });
    };
    clears(lnkClearPosition, kPosition);
    clears(lnkClearOrganization, kOrgName);
    clears(lnkClearAssociation, kAssocName);
    clears(lnkClearCategory, fields::Category);

    connect(btnAddExpense, &QToolButton::clicked, this, &TfrmEditGame::btnAddExpenseClick);
    connect(btnEditExpense, &QToolButton::clicked, this, &TfrmEditGame::btnEditExpenseClick);
    connect(btnRemoveExpense, &QToolButton::clicked, this, &TfrmEditGame::btnRemoveExpenseClick);
    // The lists ask for edit, insert and delete through signals of their own, which lead to the
    // same handlers as the buttons, so both ways behave alike.
    connect(lstExpenses, &RecordList::editRequested, this, &TfrmEditGame::btnEditExpenseClick);
    connect(lstExpenses, &RecordList::insertRequested, this, &TfrmEditGame::btnAddExpenseClick);
    connect(lstExpenses, &RecordList::deleteRequested, this, &TfrmEditGame::btnRemoveExpenseClick);
    connect(lstExpenses, &RecordList::currentRowChanged, this, &TfrmEditGame::updateExpenseButtons);
    connect(btnAddSanction, &QToolButton::clicked, this, &TfrmEditGame::btnAddSanctionClick);
    connect(btnEditSanction, &QToolButton::clicked, this, &TfrmEditGame::btnEditSanctionClick);
    connect(btnRemoveSanction, &QToolButton::clicked, this, &TfrmEditGame::btnRemoveSanctionClick);
    connect(lstSanctions, &RecordList::editRequested, this, &TfrmEditGame::btnEditSanctionClick);
    connect(lstSanctions, &RecordList::insertRequested, this, &TfrmEditGame::btnAddSanctionClick);
    connect(lstSanctions, &RecordList::deleteRequested, this, &TfrmEditGame::btnRemoveSanctionClick);
    connect(lstSanctions, &RecordList::currentRowChanged, this, &TfrmEditGame::updateSanctionButtons);
}

// Prepares the window for the current record on every show, not just the first. The key, sport and
// category are noted before anything can change them, because moveExpensesToSport compares against
// them on Save.
void TfrmEditGame::showEvent(QShowEvent *event)
{
    RecordEditor::showEvent(event);
    dbengine::Cursor &game = cursor();
    m_keyAtShow = game.value(fields::GameKey);
    openDetails();
    m_sportAtShow = game.value(fields::Sport).toString();
    m_categoryAtShow = game.value(fields::Category).toString();
    pages->setCurrentIndex(0);
    // This must come before SportSync: TickedDatesSync, which it calls, and the change handler
    // both do nothing while the flag is false.
    m_showing = true;
    SportSync();
    // Showing a game that is being edited also refreshes its stored miles from the location's
    // present distance.
    LocationDistanceSync();
    updateExpenseButtons();
    updateSanctionButtons();
    edtGameDate->setFocus();
}

// The remembered sport is dropped because closeDetails closes the queries; with a null value the
// next show fills the lists again, even for the same sport. The flag goes down before the tables
// are changed back, so nothing reacts to that.
void TfrmEditGame::hideEvent(QHideEvent *event)
{
    m_listSport = QString();
    m_showing = false;
    closeDetails();
    RecordEditor::hideEvent(event);
}

// Opens what the pages need and notes each table it had to open, so that closeDetails closes those
// and leaves the others open.
void TfrmEditGame::openDetails()
{
    for (dbengine::Cursor *detail : {&m_data.tableCategories, &m_data.tableDivisions, &m_data.tableSanctions}) {
        if (!detail->isOpen()) {
            detail->open();
            m_openedCursors << detail;
        }
    }
    // The expense list shows this game's expenses only, while the window is open.
    dbengine::Cursor &expenses = m_data.tableExpenses;
    // The link and index belong to a table shared with the rest of the program, so both are saved
    // before they are replaced.
    m_expenseLink = expenses.masterLink();
    m_expenseIndex = expenses.indexName();
    // The link matches on GameKey, so the table is put in GameKey order first.
    expenses.setIndexName(fields::GameKey);
    expenses.setMasterLink(&m_data.tableGames, {fields::GameKey});
}

// The counterpart of openDetails; the two must run in pairs, since the saved link and index are
// valid for one showing only.
void TfrmEditGame::closeDetails()
{
    for (dbengine::Cursor *detail : std::as_const(m_openedCursors))
        detail->close();
    m_openedCursors.clear();
    dbengine::Cursor &expenses = m_data.tableExpenses;
    // An active link is put back as it was. If there was none, this window's link is removed, or
    // the expenses would stay limited to the last game shown.
    if (m_expenseLink.isActive())
        expenses.setMasterLink(m_expenseLink);
    else
        expenses.clearMasterLink();
    expenses.setIndexName(m_expenseIndex);
    for (LookupQuery *query : {m_associations.get(), m_organizations.get(), m_positions.get(), m_sanctionTypes.get()})
        query->close();
}

// Changes made while a record loads are ignored, because showEvent runs both follow-up steps
// itself once everything is in place.
void TfrmEditGame::gameFieldChanged(int field)
{
    if (!m_showing)
        return;
    const dbengine::Cursor &game = cursor();
    if (field == game.fieldIndex(fields::Sport))
        SportSync();
    else if (field == game.fieldIndex(fields::Location))
        LocationDistanceSync();
}

// Brings everything that depends on the sport into line with the combo. Save is checked again
// because a sport is required, and position, organization and association are open to choice only
// once there is one.
void TfrmEditGame::SportSync()
{
    updateAcceptable();
    TickedDatesSync();
    const QString sport = cboSport->currentText();
    const bool chosen = !sport.isEmpty();
    for (QWidget *part : {static_cast<QWidget *>(lblPosition), static_cast<QWidget *>(cboPosition),
                          static_cast<QWidget *>(lblOrganization), static_cast<QWidget *>(cboOrganization),
                          static_cast<QWidget *>(lblAssociation), static_cast<QWidget *>(cboAssociation)})
        part->setEnabled(chosen);
    for (QLabel *link : {lnkClearPosition, lnkClearOrganization, lnkClearAssociation})
        link->setVisible(chosen);
    // A null remembered sport means that no lists have been filled since the window was last
    // hidden.
    if (chosen && (m_listSport.isNull() || sport != m_listSport)) {
        rebuildSportLists(sport);
    } else if (!chosen) {
        m_organizations->close();
        m_associations->close();
    }
}

// Each query is closed before it gets the new sport and is then opened again, so its rows belong
// to that sport.
void TfrmEditGame::rebuildSportLists(const QString &sport)
{
    for (LookupQuery *query : {m_associations.get(), m_organizations.get(), m_positions.get(), m_sanctionTypes.get()}) {
        query->close();
        query->setParameterValue(sport);
        query->open();
    }
    // Noted last, so an exception from one of the queries does not leave the new sport marked as
    // listed.
    m_listSport = sport;
}

// Keeps the fee and contract dates in step with their boxes. Ticking Fee Paid with no date fills
// in today, a date already there is kept, and removing the tick empties the date and disables its
// field.
void TfrmEditGame::TickedDatesSync()
{
    if (!m_showing)
        return;
    dbengine::Cursor &game = cursor();
    const auto follow = [&game](QCheckBox *box, QDateEdit *date, const QString &field) {
        const bool ticked = box->isChecked();
        date->setEnabled(ticked);
        // The field is enabled or disabled in any case, but the record is touched only while it
        // can be written.
        if (!game.isEditing())
            return;
        if (ticked && game.isNull(field))
            game.setValue(field, Clock::today());
        else if (!ticked && !game.isNull(field))
            game.setNull(field);
    };
    follow(chkFeePaid, edtFeePaidDate, kFeePaidDate);
    follow(chkContracted, edtContractDate, kContractDate);
}

// Copies the distance of the chosen location into the game, so the game keeps its own figure. The
// search moves the locations cursor to that row; if the name is not found, the miles stay as they
// were.
void TfrmEditGame::LocationDistanceSync()
{
    const QString location = cboLocation->currentText();
    dbengine::Cursor &locations = m_data.tableLocations;
    if (location.isEmpty() || !cursor().isEditing() || !locations.locate(fields::Location, location))
        return;
    const QVariant distance = locations.value(QStringLiteral("Distance"));
    // A location without a distance counts as 0 miles, so a figure from the previous location does
    // not remain.
    cursor().setValue(kLocationMiles, distance.isNull() ? 0 : distance.toInt());
}

// After an accepted entry the new location is the current row, and its name is taken into the
// game. Setting the field also brings in the distance, through gameFieldChanged, and Save is
// checked again because a location is required.
void TfrmEditGame::btnAddLocationClick()
{
    if (ShowNewLocationEditor(m_data, this) == QDialog::Accepted && cursor().isEditing())
        cursor().setValue(fields::Location, m_data.tableLocations.value(fields::Location));
    updateAcceptable();
}

// The editor gives no result when the record could not be appended. An empty optional never equals
// Accepted, so the game's division is then left alone.
void TfrmEditGame::btnAddDivisionClick()
{
    if (ShowNewDivisionEditor(m_data, this) == QDialog::Accepted && cursor().isEditing())
        cursor().setValue(kDivision, m_data.tableDivisions.value(kDivision));
}

// Unlike the location, neither category nor division is among the conditions of canAccept, so Save
// needs no new check here.
void TfrmEditGame::btnAddCategoryClick()
{
    if (ShowNewCategoryEditor(m_data, this) == QDialog::Accepted && cursor().isEditing())
        cursor().setValue(fields::Category, m_data.tableCategories.value(fields::Category));
}

// Refuses a game that has no key yet, that is, one not stored so far. For the others the order
// matters: posting ends the edit state, so edit must follow the printing for the user to go on
// typing.
void TfrmEditGame::btnPrintClick()
{
    dbengine::Cursor &game = cursor();
    if (game.value(fields::GameKey).isNull()) {
        Messages::warning(
            QStringLiteral("You must populate all required fields and save this game before you can print."));
        return;
    }
    // The game as shown is written first (without the Save steps), printed,
    // and then edited on.
    try {
        // The derived fields and the related expenses are not brought up to date by this post;
        // that happens in prepareToPost.
        game.post();
    } catch (const dbengine::EngineError &error) {
        Messages::error(error.errorCode() == dbengine::ErrorCode::KeyViolation
                            ? QStringLiteral("Unable to add game, that game is already defined.")
                            : ErrorUpdatingTables(error));
        return;
    }
    PrintCurrentGameDetail(m_data, this);
    game.edit();
}

// Location and sport are judged by the text in their combos, time and duration by the record.
// Midnight is accepted, since only a missing time is refused, while a duration must be at least 1
// minute.
bool TfrmEditGame::canAccept() const
{
    const dbengine::Cursor &game = cursor();
    return !cboLocation->currentText().isEmpty() && !cboSport->currentText().isEmpty()
           && !game.isNull(fields::GameTime) && game.value(kDuration).toInt() > 0;
}

// Writes the three sport-dependent choices as their combos show them and then computes the derived
// fields, so these work on the final values. The result of moving the expenses is passed on, so a
// failure there is not taken for success.
bool TfrmEditGame::prepareToPost()
{
    dbengine::Cursor &game = cursor();
    game.setValue(kAssocName, cboAssociation->currentText());
    game.setValue(kOrgName, cboOrganization->currentText());
    game.setValue(kPosition, cboPosition->currentText());
    WriteDerivedGameFields(game);
    return moveExpensesToSport();
}

// Expenses carry a copy of their game's sport and category, which has to change with the game. If
// a game opened as Soccer is saved as Futsal, all its expense rows are set to Futsal by one
// statement.
bool TfrmEditGame::moveExpensesToSport()
{
    const dbengine::Cursor &game = cursor();
    // A game that had no key when the window was shown is new, so there are no earlier expenses to
    // move.
    if (m_keyAtShow.isNull())
        return true;
    const QString sport = game.value(fields::Sport).toString();
    const QString category = game.value(fields::Category).toString();
    // The expenses table is linked to this game at this point, so being empty means that this game
    // has none, not that the whole table is empty.
    if ((sport == m_sportAtShow && category == m_categoryAtShow) || m_data.tableExpenses.isEmpty())
        return true;
    try {
        // Declared inside the try block, so it is gone before the handler puts up the error
        // message.
        BusyCursor busy;
        dbengine::Transaction transaction(m_data.zulDB);
        // Matches on the key noted at show time and writes both values even if only one of them
        // changed.
        RunLogged(m_data.zulDB,
                  QStringLiteral("UPDATE zul_expenses SET Sport = :Sport, Category = :Category WHERE GameKey = :GameKey"),
                  {{fields::Sport, sport}, {fields::Category, category}, {fields::GameKey, m_keyAtShow}});
        transaction.commit();
    } catch (const dbengine::EngineError &error) {
        Messages::error(QStringLiteral("Unable to update related expense records:") + kParagraph + error.message()
                        + kParagraph + QStringLiteral("Please restart the program and try the operation again."));
        // Tells the caller that the step before posting did not succeed.
        return false;
    }
    return true;
}

QString TfrmEditGame::keyViolationMessage() const
{
    return QStringLiteral("Unable to add \"%1\" - that game is already defined.")
        .arg(cursor().value(fields::Description).toString());
}

// Uses the same message builder as a failed print, so database errors read alike in both places.
QString TfrmEditGame::engineErrorMessage(const dbengine::EngineError &error) const
{
    return ErrorUpdatingTables(error, true);
}

} // namespace zul
