#pragma once

#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace zul {

class ReportFramework;

// What the game, expense and location report windows share: "Report
// Options" with the scope and type lists, the orientation, the date range
// (for games and expenses) and the hint, then OK, "&Close" and "&Help". OK
// prints and keeps the window open; only "&Close" closes it.
class ReportWindow : public QDialog
{
    Q_OBJECT
public:
    QListWidget *lstReportScope;
    QListWidget *lstReportType;
    QComboBox *lstOrientation;
    QLabel *labelRangeStart = nullptr;
    QLabel *labelRangeEnd = nullptr;
    QDateEdit *editRangeStart = nullptr;
    QDateEdit *editRangeEnd = nullptr;
    QLabel *PanelHint;
    QDialogButtonBox *DialogButtons;

    QPushButton *okButton() const;
    QPushButton *closeButton() const;

protected:
    ReportWindow(const QString &caption, const QStringList &scopes, bool withDateRange, ReportFramework &framework,
                 QWidget *parent);

    // The place for options of a window's own, below the lists.
    QVBoxLayout *optionsLayout() const { return m_options; }
    // The index of the selected scope or type, -1 for none.
    int scopeIndex() const;
    int typeIndex() const;
    // Refills the type list (nothing selected).
    void setTypes(const QStringList &types);
    void setRangeEnabled(bool start, bool end);
    // OK is enabled by the window's rule; the hint shows the text.
    void setOkEnabled(bool enabled);

    virtual void ScopeChanged() = 0;
    virtual void TypeChanged() = 0;
    virtual void PrintChosen() = 0;

    void showEvent(QShowEvent *event) override;

private:
    void DialogButtonsClickOk();
    void listDoubleClicked();

    ReportFramework &m_framework;
    QVBoxLayout *m_options;
};

} // namespace zul
