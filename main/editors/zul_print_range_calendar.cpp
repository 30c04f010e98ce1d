/*
 * Works out which days to propose for printing the calendar and lets the user change them in a
 * small dialog. ProposedPrintRange supplies the start values, the dialog fills its two date boxes
 * with them, and range() reads the boxes back after the user is done.
 */
#include "main/editors/zul_print_range_calendar.h"

#include "foundation/display_formats.h"
#include "main/settings/dialog_buttons.h"
#include "platform/scheduler/scheduler.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QVBoxLayout>

namespace zul {

namespace {

QDateEdit *dateEntry(const QDate &date)
{
    auto *edit = new QDateEdit(date);
    edit->setDisplayFormat(DisplayFormats::qtShortDateFormat());
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

PrintRange ProposedPrintRange(scheduler::Arrangement arrangement, const QDate &selectionStart, const QDate &firstShown,
                              const QDate &lastShown)
{
    switch (arrangement) {
    case scheduler::Arrangement::Day:
        return {selectionStart, selectionStart};
    case scheduler::Arrangement::Week:
        return {firstShown, lastShown};
    case scheduler::Arrangement::Month:
        // Month leaves the switch for the calculation below, which also serves a value outside the
        // three cases.
        break;
    }
    // The last day is found by going to the first of the next month and back one day, which
    // handles month lengths and leap years: a selection on 15 February 2024 gives 1 February, then
    // 1 March, then 29 February.
    const QDate first(selectionStart.year(), selectionStart.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

TfrmPrintRange::TfrmPrintRange(const PrintRange &proposed, QWidget *parent)
    : QDialog(parent)
    , edtStartDate(dateEntry(proposed.start))
    , edtEndDate(dateEntry(proposed.end))
{
    setObjectName(QStringLiteral("frmPrintRange"));
    setWindowTitle(QStringLiteral("Select Print Range"));

    auto *dates = new QFormLayout;
    dates->addRow(QStringLiteral("Start Date"), edtStartDate);
    dates->addRow(QStringLiteral("End Date"), edtEndDate);

    QDialogButtonBox *buttons =
        SettingsButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addStretch(1);
    layout->addWidget(buttons);
    edtStartDate->setFocus();
}

PrintRange TfrmPrintRange::range() const
{
    return {edtStartDate->date(), edtEndDate->date()};
}

} // namespace zul
