/*
 * Builds the preferences dialog and moves the settings between its controls and the object that
 * Config() returns. The build functions only create controls; FormShow() fills them at the first
 * show, and accept() copies them back and has the configuration written. Cancel copies nothing, so
 * edits stay in the controls until OK. ShowPreferences() must supply the country list before the
 * dialog is shown, because the stored country is an index into it. A new setting needs a control
 * in a build function, a line in FormShow() and a line in accept().
 */
#include "main/settings/zul_config.h"

#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "main/kit/country_combo.h"
#include "main/kit/page_list.h"
#include "main/settings/dialog_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zul {

namespace {

constexpr int kListWidth = 150;
constexpr int kStateLength = 20;

// The start times: hours and minutes with the AM/PM marker in capitals.
const QString kStartTimeFormat = QStringLiteral("hh:nn AM/PM");

QLabel *description(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// Fields keep their natural width instead of stretching across the page.
QFormLayout *form()
{
    auto *layout = new QFormLayout;
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return layout;
}

// A page: its description (when it has one) above its controls.
QWidget *page(const QString &text, QLayout *controls)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    // The General page passes no text and so starts directly with its controls, without the gap.
    if (!text.isEmpty()) {
        layout->addWidget(description(text));
        layout->addSpacing(8);
    }
    layout->addLayout(controls);
    // Takes up the spare height, so that the controls of a short page stay at the top.
    layout->addStretch();
    return widget;
}

QSpinBox *wholeNumber(int minimum, int maximum)
{
    auto *spin = new QSpinBox;
    // The range also binds values set by the program: a stored number outside it shows as the
    // nearest limit, and OK then saves that limit. With 1 to 60, a stored 0 becomes 1 and a stored
    // 90 becomes 60.
    spin->setRange(minimum, maximum);
    return spin;
}

QDoubleSpinBox *points(double minimum, double maximum)
{
    auto *spin = new QDoubleSpinBox;
    spin->setRange(minimum, maximum);
    spin->setDecimals(2);
    return spin;
}

QTimeEdit *startTime()
{
    auto *edit = new QTimeEdit;
    // The format above writes minutes as "nn", which Qt does not know, so it is converted first.
    edit->setDisplayFormat(ToQtDisplayFormat(kStartTimeFormat));
    return edit;
}

// "Backup every " [n] "days": the field between its two labels, which are
// returned with it so that the page's box can enable them together.
QHBoxLayout *numberRow(const QString &before, QSpinBox *number, const QString &after, QWidgetList &followers)
{
    auto *row = new QHBoxLayout;
    auto *first = new QLabel(before);
    auto *second = new QLabel(after);
    first->setBuddy(number);
    row->addWidget(first);
    row->addWidget(number);
    row->addWidget(second);
    row->addStretch();
    followers << first << number << second;
    return row;
}

// The check box of an automatic page enables the page's other controls and
// labels, from now on and on every click.
void enableWith(QCheckBox *box, const QWidgetList &followers)
{
    // The list is captured by value: the caller's list is a local of its build function and is
    // gone by the time the box is clicked.
    const auto apply = [followers](bool enabled) {
        for (QWidget *follower : followers)
            follower->setEnabled(enabled);
    };
    QObject::connect(box, &QCheckBox::toggled, box, apply);
    // toggled() comes only with a change. A box that starts clear and is set to clear by
    // FormShow() sends nothing, so without this call its fields would stay enabled.
    apply(box->isChecked());
}

QString timeText(const QString &format, const QDateTime &moment)
{
    return format.arg(DisplayFormats::localeDateTimeToText(moment));
}

} // namespace

// Gives the families offered for reports, leaving out the system's private ones and those that Qt
// lists as symbol fonts, whose signs would not make readable text.
QStringList ReportFontFamilies()
{
    QStringList families;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)
            || QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol))
            continue;
        families << family;
    }
    // The sorting ignores case but the removal of duplicates does not: two names that differ only
    // in case both stay, next to each other.
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    return families;
}

TfrmConfig::TfrmConfig(QWidget *parent)
    : QDialog(parent)
    , pages(new PageList(kListWidth))
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);

    // FormShow() opens the dialog on General, so that constant must go on meaning this page when
    // pages are added or moved.
    pages->addPage(QStringLiteral("General"), buildGeneralPage());
    pages->addPage(QStringLiteral("Automatic Backup"), buildBackupPage());
    pages->addPage(QStringLiteral("Automatic Optimize"), buildOptimizePage());
    pages->addPage(QStringLiteral("Automatic Update"), buildUpdatePage());
    pages->addPage(QStringLiteral("Expense Defaults"), buildExpensePage());
    pages->addPage(QStringLiteral("Game Defaults"), buildGamePage());
    pages->addPage(QStringLiteral("Location Defaults"), buildLocationPage());
    pages->addPage(QStringLiteral("Report Defaults"), buildReportPage());

    QDialogButtonBox *buttons =
        SettingsButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // Help is not connected here, as SettingsButtons() does that itself.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmConfig::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmConfig::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(buttons);
    // Fixed size: room for the widest page.
    resize(620, 360);
    // The larger of hint and 620 x 360 is taken for each direction: a hint of 700 x 340 gives 700
    // x 360.
    setFixedSize(sizeHint().expandedTo(size()));
}

QWidget *TfrmConfig::buildGeneralPage()
{
    edtUserName = new QLineEdit;
    lblLastRan = new QLabel;
    auto *controls = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("Registered User (Displayed on Reports)"));
    label->setBuddy(edtUserName);
    controls->addWidget(label);
    controls->addWidget(edtUserName);
    controls->addSpacing(12);
    controls->addWidget(lblLastRan);
    return page(QString(), controls);
}

QWidget *TfrmConfig::buildBackupPage()
{
    chkAutoBackup = new QCheckBox(QStringLiteral("&Enable Automatic Backup"));
    spnBackupFrequency = wholeNumber(1, 60);
    spnBackupNumFiles = wholeNumber(1, 10);
    // Kept out of the followers, so the time of the last backup stays readable while automatic
    // backup is off.
    lblLastBackup = new QLabel;
    QWidgetList followers;
    auto *controls = new QVBoxLayout;
    controls->addWidget(chkAutoBackup);
    controls->addLayout(numberRow(QStringLiteral("Backup every "), spnBackupFrequency, QStringLiteral("days"), followers));
    controls->addLayout(numberRow(QStringLiteral("Keep the last "), spnBackupNumFiles, QStringLiteral("backups"), followers));
    controls->addSpacing(12);
    controls->addWidget(lblLastBackup);
    // Comes after both rows are built, because enableWith() copies the list: a widget added to it
    // later would not follow the box.
    enableWith(chkAutoBackup, followers);
    return page(QStringLiteral("When Automatic Backup is enabled, the program will periodically make an automatic "
                               "backup of the  database files."),
                controls);
}

QWidget *TfrmConfig::buildOptimizePage()
{
    chkAutoOptimize = new QCheckBox(QStringLiteral("&Enable Automatic Optimization"));
    spnOptimizeFrequency = wholeNumber(1, 90);
    lblLastOptimize = new QLabel;
    QWidgetList followers;
    auto *controls = new QVBoxLayout;
    controls->addWidget(chkAutoOptimize);
    controls->addLayout(numberRow(QStringLiteral("Optimize every "), spnOptimizeFrequency, QStringLiteral("days"), followers));
    controls->addSpacing(12);
    controls->addWidget(lblLastOptimize);
    // Only the row with the number of days follows the box; the time of the last run does not.
    enableWith(chkAutoOptimize, followers);
    return page(QStringLiteral("When Automatic Optimize is enabled, the program will periodically rebuild the "
                               "database tables to make them more efficient (faster)."),
                controls);
}

QWidget *TfrmConfig::buildUpdatePage()
{
    chkAutoUpdate = new QCheckBox(QStringLiteral("&Enable Automatic Updates"));
    spnUpdateFrequency = wholeNumber(1, 90);
    lblLastUpdate = new QLabel;
    QWidgetList followers;
    auto *controls = new QVBoxLayout;
    controls->addWidget(chkAutoUpdate);
    controls->addLayout(numberRow(QStringLiteral("Update every"), spnUpdateFrequency, QStringLiteral("days"), followers));
    controls->addSpacing(12);
    controls->addWidget(lblLastUpdate);
    enableWith(chkAutoUpdate, followers);
    return page(QStringLiteral("When Automatic Update is enabled, the program will periodically connect to the "
                               "internet to check for program updates."),
                controls);
}

QWidget *TfrmConfig::buildExpensePage()
{
    spnMileageRate = new QDoubleSpinBox;
    spnMileageRate->setRange(0.0, 999.999);
    // With the two decimals a spin box has by default, a rate such as 0.585 could not be held. The
    // arrows still move by 0.01; the third decimal is typed.
    spnMileageRate->setDecimals(3);
    spnMileageRate->setSingleStep(0.01);
    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Default Mileage Rate"), spnMileageRate);
    return page(QStringLiteral("The settings on this page control default values associated with every expense "
                               "created in the system."),
                fields);
}

QWidget *TfrmConfig::buildGamePage()
{
    // The upper limit is 23 hours and 59 minutes, so a default game stays shorter than a day.
    spnGameDuration = wholeNumber(1, 1439);
    spnGameDuration->setSuffix(QStringLiteral(" minutes"));
    edtWeekdayStart = startTime();
    edtWeekendStart = startTime();
    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Default Game Duration"), spnGameDuration);
    fields->addRow(QStringLiteral("Weekday Start Time"), edtWeekdayStart);
    fields->addRow(QStringLiteral("Weekend Start Time"), edtWeekendStart);
    return page(QStringLiteral("Use the field below to set the default duration for every game you enter into the "
                               "system. You can always change this value when editing game details."),
                fields);
}

QWidget *TfrmConfig::buildLocationPage()
{
    edtDefaultState = new QLineEdit;
    // The limit also cuts text set by the program: a longer stored state is shown shortened, and
    // OK saves it so.
    edtDefaultState->setMaxLength(kStateLength);
    // No entries are added here; ShowPreferences() sets them on the finished dialog.
    cboCountry = new CountryCombo(false);
    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Default State/Region"), edtDefaultState);
    fields->addRow(QStringLiteral("Default Country"), cboCountry);
    return page(QStringLiteral("When creating locations (fields, courts, parks) you can set the default values for "
                               "state/region and country."),
                fields);
}

QWidget *TfrmConfig::buildReportPage()
{
    cboReportFont = new QComboBox;
    // The combo box is not editable, so only a listed family can be chosen; FormShow() adds the
    // stored one if it is missing.
    cboReportFont->addItems(ReportFontFamilies());
    spnHeadingSize = points(8.0, 36.0);
    spnBodySize = points(8.0, 18.0);
    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Report Font"), cboReportFont);
    fields->addRow(QStringLiteral("Heading Size"), spnHeadingSize);
    fields->addRow(QStringLiteral("Body Size"), spnBodySize);
    return page(QStringLiteral("Select the default Font and Font Sizes you wish used in all reports generated by the "
                               "program. Font Sizes are in Points - 16 points for large and 9 or 10 points for a "
                               "normal sized text."),
                fields);
}

void TfrmConfig::showEvent(QShowEvent *event)
{
    // A dialog can get more than one show event, for example after being hidden and shown again.
    // Loading the settings each time would throw away what the user has entered, so only the first
    // one does.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmConfig::FormShow()
{
    const ConfigValues &c = Config();
    pages->setCurrentPage(General);
    pages->list()->setFocus();

    edtUserName->setText(c.UserName);
    chkAutoBackup->setChecked(c.AutomaticBackup);
    spnBackupFrequency->setValue(c.AutomaticBackupFrequency);
    spnBackupNumFiles->setValue(c.AutomaticBackupNumFiles);
    chkAutoOptimize->setChecked(c.AutomaticOptimize);
    spnOptimizeFrequency->setValue(c.AutomaticOptimizeFrequency);
    chkAutoUpdate->setChecked(c.AutomaticUpdate);
    spnUpdateFrequency->setValue(c.AutomaticUpdateFrequency);
    spnMileageRate->setValue(c.DefaultMileageRate);
    spnGameDuration->setValue(c.DefaultGameDuration);
    edtWeekdayStart->setTime(c.DefaultWeekdayStartTime);
    edtWeekendStart->setTime(c.DefaultWeekendStartTime);
    edtDefaultState->setText(c.LocationDefaultState);
    // An index outside the list selects nothing instead of a wrong country. With 200 entries, 0 to
    // 199 are taken as they are, while 200 or -5 becomes -1, and OK then stores -1.
    cboCountry->setCurrentIndex(c.LocationDefaultCountry >= 0 && c.LocationDefaultCountry < cboCountry->count()
                                    ? c.LocationDefaultCountry
                                    : -1);
    // A stored font that is not installed here stays offered, so that OK
    // keeps it.
    if (!c.ReportFont.isEmpty() && cboReportFont->findText(c.ReportFont) < 0)
        cboReportFont->insertItem(0, c.ReportFont);
    // Looked up after the insertion above, so an added font is found at index 0. An empty stored
    // font matches no entry and leaves the box without a selection, from which accept() reads an
    // empty name again.
    cboReportFont->setCurrentIndex(cboReportFont->findText(c.ReportFont));
    spnHeadingSize->setValue(c.ReportHeadingFontSize);
    spnBodySize->setValue(c.ReportBodyFontSize);

    lblLastRan->setText(timeText(QStringLiteral("Program last executed %1"), c.LastRan));
    lblLastBackup->setText(timeText(QStringLiteral("Last Backup: %1"), c.AutomaticBackupLast));
    lblLastUpdate->setText(timeText(QStringLiteral("Last Update: %1"), c.AutomaticUpdateLast));
    lblLastOptimize->setText(timeText(QStringLiteral("Last Optimize: %1"), c.AutomaticOptimizeLast));
}

// Copies without checks of its own, since ranges, lengths and lists already limit what the
// controls can hold. The times of the last run, backup, update and optimize are only displayed and
// are not written back from here.
void TfrmConfig::accept()
{
    ConfigValues &c = Config();
    c.UserName = edtUserName->text();
    c.AutomaticBackup = chkAutoBackup->isChecked();
    c.AutomaticBackupFrequency = spnBackupFrequency->value();
    c.AutomaticBackupNumFiles = spnBackupNumFiles->value();
    c.AutomaticOptimize = chkAutoOptimize->isChecked();
    c.AutomaticOptimizeFrequency = spnOptimizeFrequency->value();
    c.AutomaticUpdate = chkAutoUpdate->isChecked();
    c.AutomaticUpdateFrequency = spnUpdateFrequency->value();
    c.DefaultMileageRate = spnMileageRate->value();
    c.DefaultGameDuration = spnGameDuration->value();
    c.DefaultWeekdayStartTime = edtWeekdayStart->time();
    c.DefaultWeekendStartTime = edtWeekendStart->time();
    c.LocationDefaultState = edtDefaultState->text();
    c.LocationDefaultCountry = cboCountry->currentIndex();
    c.ReportFont = cboReportFont->currentText();
    c.ReportHeadingFontSize = spnHeadingSize->value();
    c.ReportBodyFontSize = spnBodySize->value();
    // Comes after the last assignment, so that the written configuration holds all the new values,
    // and before the dialog closes.
    WriteConfiguration();
    QDialog::accept();
}

// Returns true only after OK; closing the dialog in another way gives false, with the
// configuration object as it was.
bool ShowPreferences(QWidget *parent)
{
    TfrmConfig dialog(parent);
    // Must come before exec(), which shows the dialog and so runs FormShow(). With the list still
    // empty, any stored country would fail the range check there, show as no selection and be
    // saved as -1 by OK.
    dialog.cboCountry->setEntries(CountryList());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    WriteConfiguration();
    return true;
}

} // namespace zul
