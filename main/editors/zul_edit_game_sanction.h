#pragma once

#include "main/kit/record_editor.h"

#include <memory>

class QComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace zul {

class LookupCombo;
class LookupQuery;
class TDataMod;

// The sanction editor ("Edit Sanction"): the current record of the
// sanctions cursor, a sanction of the game open in the game editor, put
// into insert state (period 1, time 0) or edit state by the game editor.
// The sanction is one of the sanction types of the game's sport; the team
// is "Home" or "Visitor".
class TfrmEditGameSanction : public RecordEditor
{
    Q_OBJECT

public:
    explicit TfrmEditGameSanction(TDataMod &module, QWidget *parent = nullptr);
    ~TfrmEditGameSanction() override;

    LookupCombo *cboSanction;
    QSpinBox *edtPeriod;
    QSpinBox *edtTime;
    QComboBox *cboTeam;
    QLineEdit *edtPlayerName;
    QSpinBox *edtPlayerNumber;
    QPlainTextEdit *memNotes;

protected:
    bool canAccept() const override;
    QString keyViolationMessage() const override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<LookupQuery> m_sanctionTypes;
};

// The sanction types of a sport, its name bound as the parameter SportName.
QStringList SportSanctionTypesLines();

} // namespace zul
