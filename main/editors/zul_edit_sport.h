#pragma once

#include "main/kit/record_editor.h"

class QPlainTextEdit;

namespace zul {

class ListPage;
class PageList;
class TDataMod;

// The sport editor ("Sport"): the current sport in edit state, with its
// positions, sanction types and linked organizations and associations on
// pages chosen from a list. Positions, sanction types and links are stored
// as soon as their own dialogs are confirmed; only the name and notes wait
// for OK, and Cancel reverts only those.
class TfrmSportEdit : public RecordEditor
{
    Q_OBJECT

public:
    enum Page { General, Positions, Sanctions, Organizations, Associations };

    explicit TfrmSportEdit(TDataMod &module, QWidget *parent = nullptr);
    ~TfrmSportEdit() override;

    PageList *pageList;
    QLineEdit *edtName;
    QPlainTextEdit *memNotes;
    ListPage *positionsPage;
    ListPage *sanctionsPage;
    ListPage *orgsPage;
    ListPage *assocsPage;

    // The pages' actions, also run by the keys of the lists.
    void btnAddPosClick();
    void btnEditPosClick();
    void btnDelPosClick();
    void btnAddSanctionClick();
    void btnEditSanctionClick();
    void btnDelSanctionClick();
    void btnAddOrgClick();
    void btnDelOrgClick();
    void btnAddAssocClick();
    void btnDelAssocClick();

protected:
    bool canAccept() const override;
    QString keyViolationMessage() const override;
    QString engineErrorMessage(const dbengine::EngineError &error) const override;
    void postRefused() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *generalPage();
    void pageInsert(int page);
    void pageDelete(int page);

    TDataMod &m_data;
};

} // namespace zul
