/*
 * Builds the dialog in which a report's scope, type, orientation and, if wanted, date range are
 * chosen, and starts the printing. Selecting a row in either list leads to ScopeChanged or
 * TypeChanged, and the OK button stays disabled until setOkEnabled turns it on. OK first passes
 * the orientation to the framework and then calls PrintChosen. setTypes, setRangeEnabled and
 * setOkEnabled adjust the window's state to the choice.
 */
#include "reports/report_window.h"

#include "foundation/clock.h"
#include "foundation/display_formats.h"
#include "reports/details_picker.h"
#include "reports/report_framework.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zul {

namespace {

QDateEdit *dateEdit(const QDate &date, QWidget *parent)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(DisplayFormats::qtShortDateFormat());
    return edit;
}

} // namespace

ReportWindow::ReportWindow(const QString &caption, const QStringList &scopes, bool withDateRange,
                           ReportFramework &framework, QWidget *parent)
    : QDialog(parent)
    , m_framework(framework)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Report Options"), this);
    auto *grid = new QGridLayout(group);

    grid->addWidget(new QLabel(QStringLiteral("Scope"), group), 0, 0);
    lstReportScope = new QListWidget(group);
    lstReportScope->setObjectName(QStringLiteral("lstReportScope"));
    lstReportScope->addItems(scopes);
    grid->addWidget(lstReportScope, 1, 0);

    grid->addWidget(new QLabel(QStringLiteral("Type"), group), 0, 1);
    lstReportType = new QListWidget(group);
    lstReportType->setObjectName(QStringLiteral("lstReportType"));
    grid->addWidget(lstReportType, 1, 1);

    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Orientation"), group));
    lstOrientation = new QComboBox(group);
    lstOrientation->setObjectName(QStringLiteral("lstOrientation"));
    // The order matters: DialogButtonsClickOk takes index 1 as landscape.
    lstOrientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    lstOrientation->setCurrentIndex(0);
    side->addWidget(lstOrientation);
    // Without a date range these widgets are not created, and setRangeEnabled relies on that by
    // testing editRangeStart.
    if (withDateRange) {
        const int year = Clock::today().year();
        labelRangeStart = new QLabel(QStringLiteral("Range Start"), group);
        editRangeStart = dateEdit(QDate(year, 1, 1), group);
        editRangeStart->setObjectName(QStringLiteral("editRangeStart"));
        labelRangeEnd = new QLabel(QStringLiteral("Range End"), group);
        editRangeEnd = dateEdit(QDate(year, 12, 31), group);
        editRangeEnd->setObjectName(QStringLiteral("editRangeEnd"));
        for (QWidget *widget : {static_cast<QWidget *>(labelRangeStart), static_cast<QWidget *>(editRangeStart),
                                static_cast<QWidget *>(labelRangeEnd), static_cast<QWidget *>(editRangeEnd)})
            side->addWidget(widget);
        setRangeEnabled(false, false);
    }
    side->addStretch(1);
    grid->addLayout(side, 1, 2);

    m_options = new QVBoxLayout;
    grid->addLayout(m_options, 2, 0, 1, 3);
    PanelHint = new QLabel(group);
    PanelHint->setObjectName(QStringLiteral("PanelHint"));
    PanelHint->setWordWrap(true);
    PanelHint->setFrameShape(QFrame::StyledPanel);
    PanelHint->setMinimumHeight(48);
    PanelHint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(PanelHint, 3, 0, 1, 3);
    layout->addWidget(group);

    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    DialogButtons->setObjectName(QStringLiteral("DialogButtons"));
    // okButton() and closeButton() look the buttons up in DialogButtons, so they can be used only
    // from here on.
    okButton()->setText(QStringLiteral("OK"));
    closeButton()->setText(QStringLiteral("&Close"));
    DialogButtons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    okButton()->setEnabled(false);
    layout->addWidget(DialogButtons);

    // The connections come last, so filling the lists above cannot call ScopeChanged or
    // TypeChanged on a half-built window.
    connect(lstReportScope, &QListWidget::currentRowChanged, this, [this] { ScopeChanged(); });
    connect(lstReportType, &QListWidget::currentRowChanged, this, [this] { TypeChanged(); });
    connect(lstReportScope, &QListWidget::itemDoubleClicked, this, &ReportWindow::listDoubleClicked);
    connect(lstReportType, &QListWidget::itemDoubleClicked, this, &ReportWindow::listDoubleClicked);
    // OK is handled through its own click, and the box's accepted signal is left unconnected, so
    // pressing it does not by itself close the dialog; Close does, through rejected.
    connect(okButton(), &QPushButton::clicked, this, &ReportWindow::DialogButtonsClickOk);
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowReportHelp(); });
}

QPushButton *ReportWindow::okButton() const
{
    return DialogButtons->button(QDialogButtonBox::Ok);
}

QPushButton *ReportWindow::closeButton() const
{
    return DialogButtons->button(QDialogButtonBox::Close);
}

int ReportWindow::scopeIndex() const
{
    return lstReportScope->currentRow();
}

int ReportWindow::typeIndex() const
{
    return lstReportType->currentRow();
}

void ReportWindow::setTypes(const QStringList &types)
{
    // Clearing and refilling the list can move its current row, which would call TypeChanged
    // midway. With the signals blocked TypeChanged does not run at all, so the caller has to bring
    // the OK button and the hint up to date itself; typeIndex() is -1 afterwards.
    const QSignalBlocker blocker(lstReportType);
    lstReportType->clear();
    lstReportType->addItems(types);
    lstReportType->setCurrentRow(-1);
}

void ReportWindow::setRangeEnabled(bool start, bool end)
{
    if (!editRangeStart)
        return;
    labelRangeStart->setEnabled(start);
    editRangeStart->setEnabled(start);
    labelRangeEnd->setEnabled(end);
    editRangeEnd->setEnabled(end);
}

void ReportWindow::setOkEnabled(bool enabled)
{
    okButton()->setEnabled(enabled);
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the window emits no row change, so ScopeChanged is called here to set the controls
    // for the starting scope. It runs again on each later show.
    ScopeChanged();
}

void ReportWindow::listDoubleClicked()
{
    // The double click goes through the button, so a choice for which OK is disabled cannot be
    // printed this way either.
    if (okButton()->isEnabled())
        okButton()->click();
}

void ReportWindow::DialogButtonsClickOk()
{
    // The orientation must be stored before PrintChosen, because newJob copies it into the job
    // when the job is built.
    m_framework.setOrientation(lstOrientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    PrintChosen();
}

} // namespace zul
