/*
 * Asks where a copy of a game should go and writes that copy into the games cursor.
 * DuplicateCurrentGame works out a proposed time and date, runs the dialog, and passes its
 * placement to WriteGameCopy, which relies on the original still being the current row. The dialog
 * only collects values and does not touch the database.
 */
#include "main/editors/zul_duplicate_game.h"

#include "database/table_names.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "main/settings/dialog_buttons.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

namespace zul {

namespace {

const QString kStartTime = QStringLiteral("StartTime");
const QString kEndTime = QStringLiteral("EndTime");

} // namespace

// For example 18:10 becomes 18:30, 18:30 becomes 19:00, and 18:00 stays. An invalid time comes
// back unchanged.
QTime NextHalfHour(const QTime &time)
{
    if (!time.isValid())
        return time;
    const int minute = time.minute();
    if (minute == 0)
        return time;
    if (minute < 30)
        return QTime(time.hour(), 30, time.second());
    // From 23:30 on the next full hour would be hour 24, which QTime does not accept.
    if (time.hour() == 23)
        return time;
    return QTime(time.hour() + 1, 0, time.second());
}

TfrmDuplicateGame::TfrmDuplicateGame(const QTime &proposedTime, const QDate &proposedDate, QWidget *parent)
    : QDialog(parent)
    , rbSameDate(new QRadioButton(QStringLiteral("Same date, different time")))
    , rbSameTime(new QRadioButton(QStringLiteral("Same time, different date")))
    , lblValue(new QLabel(QStringLiteral("New Time")))
    , stkValue(new QStackedWidget)
    , edtNewTime(new QTimeEdit(proposedTime))
    , edtNewDate(new QDateEdit(proposedDate))
{
    setObjectName(QStringLiteral("frmDuplicateGame"));
    setWindowTitle(QStringLiteral("Duplicate Game"));

    auto *choice = new QGroupBox(QStringLiteral("How would you like this copy created?"));
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(rbSameDate);
    choiceLayout->addWidget(rbSameTime);
    // Set before the toggled signal is connected, so choiceChanged does not run for it; the label,
    // its buddy and the first page of the stack are set up to match this choice.
    rbSameDate->setChecked(true);

    // Each entry keeps its own value: switching shows the one remembered
    // for the other choice.
    edtNewTime->setDisplayFormat(DisplayFormats::qtShortTimeFormat());
    edtNewDate->setDisplayFormat(DisplayFormats::qtShortDateFormat());
    edtNewDate->setCalendarPopup(true);
    stkValue->addWidget(edtNewTime);
    stkValue->addWidget(edtNewDate);
    lblValue->setBuddy(edtNewTime);
    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(lblValue);
    valueRow->addWidget(stkValue, 1);

    QDialogButtonBox *buttons =
        SettingsButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choice);
    layout->addLayout(valueRow);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // One button's signal is enough: the two exclude each other, so each switch toggles this one.
    connect(rbSameDate, &QRadioButton::toggled, this, &TfrmDuplicateGame::choiceChanged);
    edtNewTime->setFocus();
}

void TfrmDuplicateGame::choiceChanged()
{
    const bool sameDate = rbSameDate->isChecked();
    // The casts give both branches the common type that the conditional operator needs.
    QWidget *entry = sameDate ? static_cast<QWidget *>(edtNewTime) : static_cast<QWidget *>(edtNewDate);
    stkValue->setCurrentWidget(entry);
    lblValue->setText(sameDate ? QStringLiteral("New Time") : QStringLiteral("New Date"));
    lblValue->setBuddy(entry);
}

// Both values are handed over whatever the choice; the mode decides which one is used.
DuplicatePlacement TfrmDuplicateGame::placement() const
{
    return {rbSameDate->isChecked() ? DuplicatePlacement::Mode::SameDateDifferentTime
                                    : DuplicatePlacement::Mode::SameTimeDifferentDate,
            edtNewTime->time(), edtNewDate->date()};
}

bool WriteGameCopy(dbengine::Cursor &games, const DuplicatePlacement &placement)
{
    // The values are collected first, because append moves the cursor to a new row and the
    // original can no longer be read through it.
    QVariantList values;
    for (int field = 0; field < games.fieldCount(); ++field)
        values << games.value(field);
    const int keyField = games.fieldIndex(fields::GameKey);
    try {
        games.append();
        for (int field = 0; field < games.fieldCount(); ++field) {
            // The key is not copied, since the new row needs its own, and null fields are simply
            // not set.
            if (field != keyField && !values[field].isNull())
                games.setValue(field, values[field]);
        }
        // Rounded to whole minutes in the same way as GameEndTime does, so a copy gets the same
        // length as its original.
        const auto minutes = std::llround(games.value(QStringLiteral("Duration")).toDouble());
        QDate date = games.value(fields::GameDate).toDate();
        QTime time = games.value(fields::GameTime).toTime();
        if (placement.mode == DuplicatePlacement::Mode::SameDateDifferentTime) {
            time = placement.newTime;
            games.setValue(fields::GameTime, time);
        } else {
            date = placement.newDate;
            games.setValue(fields::GameDate, date);
            // The year follows the date, so it is rewritten only when the date changes.
            games.setValue(QStringLiteral("GameYear"), date.year());
        }
        // The end follows the start by the game's length, into the next day
        // when the game runs past midnight.
        const QDateTime start(date, time);
        games.setValue(kStartTime, start);
        // A copy at 22:30 lasting 120 minutes ends at 00:30 on the following day.
        games.setValue(kEndTime, start.addSecs(minutes * 60));
        games.setValue(QStringLiteral("FeePaid"), false);
        games.setNull(QStringLiteral("FeePaidDate"));
        games.post();
    } catch (const dbengine::EngineError &error) {
        // The error may come from append itself, before there is a pending row to cancel.
        if (games.isEditing())
            games.cancel();
        Messages::error(QStringLiteral("Error updating table(s): %1").arg(error.message()));
        return false;
    }
    return true;
}

bool DuplicateCurrentGame(TDataMod &data, QWidget *parent)
{
    dbengine::Cursor &games = data.tableGames;
    // Only the time of day of the end is used: a game that ended at 18:10 proposes 18:30.
    const QTime proposedTime = NextHalfHour(games.value(kEndTime).toDateTime().time());
    const QDate proposedDate = games.value(fields::GameDate).toDate().addDays(1);
    TfrmDuplicateGame dialog(proposedTime, proposedDate, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!WriteGameCopy(games, dialog.placement()))
        return false;
    // False also when the user declines to edit, so a false result does not mean that no copy was
    // written.
    return Messages::confirm(QStringLiteral("Would you like to edit the new game?"));
}

} // namespace zul
