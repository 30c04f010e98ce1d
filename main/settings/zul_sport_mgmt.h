#pragma once

#include <QDialog>

class QPushButton;

namespace zul {

class ListPage;
class TDataMod;

// The Sports window: the list of sports with Add, Edit and Delete. A new
// sport is stored as soon as its name is given; everything else is stored
// by the sport editor and its own dialogs, so the window has only OK.
class TfrmSportMgmt : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSportMgmt(TDataMod &module, QWidget *parent = nullptr);

    ListPage *sports;
    QPushButton *btnOK;

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

public slots:
    // Escape answers OK: nothing waits for confirmation.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void editCurrentSport();
    bool deleteDependants(int sportKey);

    TDataMod &m_data;
};

// Opens the Sports window (the main window's Sports, the welcome wizard).
void ShowSportMgmt(QWidget *parent, TDataMod &data);

} // namespace zul
