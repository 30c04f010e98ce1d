#pragma once

#include <QDialog>

#include <QList>

class QPushButton;

namespace dbengine {
class Cursor;
}

namespace zul {

class ListPage;
class PageList;
class TDataMod;

// The Sport Options window: the organizations, associations, divisions and
// categories, each on a page with Add, Edit and Delete. Every change is
// stored by the editors at once, so the window has only OK. It keeps its
// placement in the section "SportOptions" of the data module's settings.
class TfrmSportOptions : public QDialog
{
    Q_OBJECT

public:
    enum Page { Organizations, Associations, Divisions, Categories };

    explicit TfrmSportOptions(TDataMod &module, QWidget *parent = nullptr);
    ~TfrmSportOptions() override;

    PageList *pageList;
    QList<ListPage *> pages;  // by Page
    QPushButton *btnOK;

    void addRecord(int page);
    void editRecord(int page);
    void deleteRecord(int page);

public slots:
    void done(int result) override;
    // Escape answers OK.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Kind;
    static const QList<Kind> &kinds();
    dbengine::Cursor &cursorOf(int page) const;
    QString currentName(int page) const;
    void deleteWithLinks(int page);
    void restorePlacement();
    void savePlacement();
    void closeTables();

    TDataMod &m_data;
    QList<dbengine::Cursor *> m_opened;
};

// Opens the Sport Options window (the main window's Options, the welcome
// wizard).
void ShowSportOptions(QWidget *parent, TDataMod &data);

} // namespace zul
