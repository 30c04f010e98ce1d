#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

namespace zul {

class CountryCombo;
class PageList;

// The installed font families a report may use: symbol fonts and the
// system's private families left out, sorted by name.
QStringList ReportFontFamilies();

// The Preferences dialog: shows the main program's settings held in memory
// on eight pages, and on OK puts the changed values back and writes the
// configuration. Cancel changes nothing.
class TfrmConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmConfig(QWidget *parent = nullptr);

    // The pages, in the order of the list.
    enum Page { General, AutomaticBackup, AutomaticOptimize, AutomaticUpdate, ExpenseDefaults, GameDefaults,
                LocationDefaults, ReportDefaults };

    PageList *pages;
    QLineEdit *edtUserName;
    QLabel *lblLastRan;
    QCheckBox *chkAutoBackup;
    QSpinBox *spnBackupFrequency;
    QSpinBox *spnBackupNumFiles;
    QLabel *lblLastBackup;
    QCheckBox *chkAutoOptimize;
    QSpinBox *spnOptimizeFrequency;
    QLabel *lblLastOptimize;
    QCheckBox *chkAutoUpdate;
    QSpinBox *spnUpdateFrequency;
    QLabel *lblLastUpdate;
    QDoubleSpinBox *spnMileageRate;
    QSpinBox *spnGameDuration;
    QTimeEdit *edtWeekdayStart;
    QTimeEdit *edtWeekendStart;
    QLineEdit *edtDefaultState;
    CountryCombo *cboCountry;
    QComboBox *cboReportFont;
    QDoubleSpinBox *spnHeadingSize;
    QDoubleSpinBox *spnBodySize;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildBackupPage();
    QWidget *buildOptimizePage();
    QWidget *buildUpdatePage();
    QWidget *buildExpensePage();
    QWidget *buildGamePage();
    QWidget *buildLocationPage();
    QWidget *buildReportPage();
    void FormShow();

    bool m_shown = false;
};

// The calling sequence of the main window's Preferences command: the dialog
// with the country list, shown modally; after OK the configuration is
// written once more. True when it closed with OK.
bool ShowPreferences(QWidget *parent);

} // namespace zul
