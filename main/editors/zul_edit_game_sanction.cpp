/*
 * Edits one sanction of a game by tying the window's inputs to the current record of the sanctions
 * cursor. The constructor lays out and binds the inputs, then gives the sanction lookup the sport
 * of the game on which tableGames stands. The lookup is opened only when the window is shown. The
 * caller must therefore have tableGames on the right game and the sanctions cursor in insert or
 * edit state before building the window.
 */
#include "main/editors/zul_edit_game_sanction.h"

#include "database/table_names.h"
#include "main/kit/limited_spin_box.h"
#include "main/kit/lookup_combo.h"
#include "main/lookup_query.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <limits>

namespace zul {

namespace {

const QString kSanctionName = QStringLiteral("SanctionName");
const QString kPeriod = QStringLiteral("Period");
const QString kTeam = QStringLiteral("Team");
const QString kPlayerName = QStringLiteral("PlayerName");

} // namespace

// The join turns the sport's name into the key under which its sanction types are stored. A name
// that matches no sport gives no rows, and the order of the rows is left to the engine.
QStringList SportSanctionTypesLines()
{
    return {QStringLiteral("SELECT sl.SanctionName from zul_sanctionlist sl INNER JOIN zul_sports sp ON "
                           "sl.SportKey=sp.SportKey WHERE sp.SportName = :SportName")};
}

TfrmEditGameSanction::TfrmEditGameSanction(TDataMod &module, QWidget *parent)
    : RecordEditor(module.DataSourceSanctions, QStringLiteral("Edit Sanction"), parent)
    , cboSanction(new LookupCombo)
    , edtPeriod(new LimitedSpinBox(1, std::numeric_limits<int>::max()))
    , edtTime(new QSpinBox)
    , cboTeam(new QComboBox)
    , edtPlayerName(new QLineEdit)
    , edtPlayerNumber(new QSpinBox)
    , memNotes(new QPlainTextEdit)
    , m_sanctionTypes(std::make_unique<LookupQuery>(module.zulDB, SportSanctionTypesLines(),
                                                    QStringLiteral("SportName")))
{
    setObjectName(QStringLiteral("frmEditGameSanction"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // The two choices are added before the Team field is bound below, so they are already in the
    // combo when the binding is made.
    cboTeam->addItems({QStringLiteral("Home"), QStringLiteral("Visitor")});
    cboTeam->setMinimumWidth(100);
    for (QSpinBox *number : {edtPeriod, edtTime, edtPlayerNumber}) {
        number->setMinimumWidth(100);
        number->setGroupSeparatorShown(true);
    }
    // Tab moves on to the next input instead of typing a tab into the notes.
    memNotes->setTabChangesFocus(true);

    auto *form = new QGridLayout;
    int row = 0;
    // Each call fills one grid row. The row number rises only with the second addWidget, so label
    // and input share it: Sanction takes row 0 and Notes row 6. The buddy makes the label's &
    // shortcut jump to the input.
    const auto add = [&](QLabel *label, QWidget *input, Qt::Alignment alignment = {}) {
        label->setBuddy(input);
        form->addWidget(label, row, 0, input == memNotes ? Qt::AlignTop : Qt::Alignment());
        form->addWidget(input, row++, 1, alignment);
    };
    add(RequiredLabel(QStringLiteral("&Sanction")), cboSanction);
    add(RequiredLabel(QStringLiteral("&Period")), edtPeriod, Qt::AlignLeft);
    add(new QLabel(QStringLiteral("T&ime")), edtTime, Qt::AlignLeft);
    add(RequiredLabel(QStringLiteral("&Team")), cboTeam, Qt::AlignLeft);
    add(RequiredLabel(QStringLiteral("P&articipant")), edtPlayerName);
    add(new QLabel(QStringLiteral("Player's shirt/jersey &number")), edtPlayerNumber, Qt::AlignLeft);
    add(new QLabel(QStringLiteral("N&otes")), memNotes);
    // Row 7, below the seven inputs, across both columns.
    form->addWidget(RequiredFieldsNote(), row++, 0, 1, 2);
    form->setColumnStretch(1, 1);
    setContent(form);

    dbengine::BindingGroup &bound = bindings();
    cboSanction->bindTo(bound, kSanctionName);
    bound.bind(edtPeriod, kPeriod);
    bound.bind(edtTime, QStringLiteral("Time"));
    bound.bind(cboTeam, kTeam);
    bound.bind(edtPlayerName, kPlayerName);
    bound.bind(edtPlayerNumber, QStringLiteral("PlayerNumber"));
    bound.bind(memNotes, QStringLiteral("Notes"));

    // The sanction types of the game's sport.
    m_sanctionTypes->setParameterValue(module.tableGames.value(fields::Sport).toString());
    // The combo is given the query while it is still closed; showEvent opens it with the sport set
    // above.
    cboSanction->listQuery(*m_sanctionTypes);
    resize(420, sizeHint().height());
}

// Defined here because the header only forward-declares LookupQuery, and the unique_ptr needs the
// complete type to delete it.
TfrmEditGameSanction::~TfrmEditGameSanction() = default;

// The lookup opens before the base class handles the showing, so the sanction types are there by
// then. Focus is set last.
void TfrmEditGameSanction::showEvent(QShowEvent *event)
{
    m_sanctionTypes->open();
    RecordEditor::showEvent(event);
    cboSanction->setFocus();
}

// Sanction and team are read from the inputs, participant and period from the record. A null
// period converts to 0 and is refused, while the 1 given to a new sanction passes.
bool TfrmEditGameSanction::canAccept() const
{
    const dbengine::Cursor &sanction = cursor();
    return !cboSanction->currentText().isEmpty() && !cboTeam->currentText().isEmpty()
           && !sanction.value(kPlayerName).toString().isEmpty() && sanction.value(kPeriod).toInt() > 0;
}

QString TfrmEditGameSanction::keyViolationMessage() const
{
    return QStringLiteral("Unable to add sanction, that sanction is already defined.");
}

} // namespace zul
