/*
 * Lets the user choose a set of games and a calendar file, writes the file and starts or stops
 * keeping it current. The constructor sets the controls from the current view and the stored kept
 * file; chosenScope() reads the choice back, and accept() passes it with the path to
 * WriteScheduleFile(). The stored setting and the keeper are touched only after a successful
 * write, and both in the same branch, so that what is kept now matches what is loaded later. An
 * empty name or a failed write leaves the dialog open for another try.
 */
#include "main/schedule/zul_export_schedule.h"

#include "foundation/clock.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "main/settings/dialog_buttons.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace zul {

namespace {

const QString kSuffix = QStringLiteral(".ics");

// The kept file when there is one, else a file among the user's documents.
QString DefaultFile(const std::optional<KeptScheduleFile> &kept)
{
    if (kept)
        return kept->path;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Whistlebook games.ics"));
}

} // namespace

// Holds the data module and the keeper by reference, so both must outlive the dialog.
TfrmExportSchedule::TfrmExportSchedule(TDataMod &dataModule, ScheduleFileKeeper &keeper,
                                       std::optional<ScheduleScope> currentView, const QString &viewCaption,
                                       QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
    , m_keeper(keeper)
    , m_currentView(std::move(currentView))
{
    setWindowTitle(QStringLiteral("Export Schedule"));

    auto *which = new QGroupBox(QStringLiteral("Which games"));
    rbCurrentView = new QRadioButton(m_currentView ? QStringLiteral("The games of the current view (%1)").arg(viewCaption)
                                                   : QStringLiteral("The games of the current view"));
    rbFromDate = new QRadioButton(QStringLiteral("Every game &from"));
    edFromDate = new QDateEdit(Clock::today());
    edFromDate->setCalendarPopup(true);
    auto *fromRow = new QHBoxLayout;
    fromRow->addWidget(rbFromDate);
    fromRow->addWidget(edFromDate);
    fromRow->addWidget(new QLabel(QStringLiteral("on")));
    fromRow->addStretch();
    auto *whichLayout = new QVBoxLayout(which);
    whichLayout->addWidget(rbCurrentView);
    whichLayout->addLayout(fromRow);
    // Without a view its button is greyed and the date button takes the check, so one of the two
    // is chosen from the start.
    rbCurrentView->setEnabled(m_currentView.has_value());
    (m_currentView ? rbCurrentView : rbFromDate)->setChecked(true);

    const std::optional<KeptScheduleFile> kept = KeptScheduleFile::load();
    edFile = new QLineEdit(DefaultFile(kept));
    auto *browse = new QPushButton(QStringLiteral("&Browse..."));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(edFile, 1);
    fileRow->addWidget(browse);
    auto *fileLabel = new QLabel(QStringLiteral("&Calendar file"));
    fileLabel->setBuddy(edFile);

    cbKeepCurrent = new QCheckBox(QStringLiteral("&Keep this file up to date after every change to a game"));
    cbKeepCurrent->setToolTip(QStringLiteral("A calendar that subscribes to the file then always shows your games"));
    cbKeepCurrent->setChecked(kept.has_value());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(which);
    layout->addWidget(fileLabel);
    layout->addLayout(fileRow);
    layout->addWidget(cbKeepCurrent);
    layout->addStretch();
    layout->addWidget(SettingsButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this));

    connect(browse, &QPushButton::clicked, this, &TfrmExportSchedule::browse);
    // Both buttons end up as children of the group box and exclude each other, so the toggling of
    // one tells of a change to either.
    connect(rbCurrentView, &QRadioButton::toggled, this, &TfrmExportSchedule::updateEnabling);
    // Called once by hand, as the buttons were set before the connection existed.
    updateEnabling();
    resize(sizeHint().expandedTo(QSize(520, 0)));
}

void TfrmExportSchedule::updateEnabling()
{
    // A kept file holds every game from a day on: a view's filter is a
    // moment's choice, not a calendar to subscribe to.
    const bool fromDate = rbFromDate->isChecked();
    edFromDate->setEnabled(fromDate);
    cbKeepCurrent->setEnabled(fromDate);
    if (!fromDate)
        cbKeepCurrent->setChecked(false);
}

void TfrmExportSchedule::browse()
{
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Export Schedule"), edFile->text(),
                                                        QStringLiteral("Calendar files (*.ics)"));
    if (!chosen.isEmpty())
        edFile->setText(QDir::toNativeSeparators(chosen));
}

ScheduleScope TfrmExportSchedule::chosenScope() const
{
    // The second test guards the dereference; with no view the choice falls to the date.
    if (rbCurrentView->isChecked() && m_currentView)
        return *m_currentView;
    return {std::nullopt, edFromDate->date()};
}

void TfrmExportSchedule::accept()
{
    // Forward slashes are used from here on and native ones only in messages, so that the
    // separator does not upset the comparison with the kept path below.
    QString path = QDir::fromNativeSeparators(edFile->text().trimmed());
    if (path.isEmpty()) {
        Messages::error(QStringLiteral("Please enter the name of the calendar file to write."));
        edFile->setFocus();
        return;
    }
    // "games" becomes "games.ics", while "games.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += kSuffix;

    const ScheduleScope scope = chosenScope();
    const ScheduleWriteResult result = WriteScheduleFile(m_data, scope, path);
    if (!result.ok()) {
        // Path and reason go in with one arg() call, so a "%2" within the path is not taken for a
        // placeholder.
        Messages::error(QStringLiteral("Unable to write the calendar file %1: %2")
                            .arg(QDir::toNativeSeparators(path), result.error));
        return;
    }
    // updateEnabling() clears this box for a view, so a file to keep comes with a chosen day.
    if (cbKeepCurrent->isChecked()) {
        const KeptScheduleFile kept{path, scope.from};
        kept.store();
        m_keeper.keep(kept);
    } else if (m_keeper.kept() && m_keeper.kept()->path == path) {
        // The kept file itself was written with the box clear, so its upkeep ends. A kept file
        // under another path goes on: exporting once to B does not stop the keeping of A.
        KeptScheduleFile::clear();
        m_keeper.keep(std::nullopt);
    }
    const QString done = QStringLiteral("%1 written to %2.")
                             .arg(result.games == 1 ? QStringLiteral("1 game was")
                                                    : QStringLiteral("%1 games were").arg(result.games),
                                  QDir::toNativeSeparators(path));
    WriteLog(QStringLiteral("Schedule exported: ") + done);
    Messages::information(done);
    QDialog::accept();
}

} // namespace zul
