/*
 * Turns the calendar's present view into a print job and opens its preview. Arrangement, selection
 * and visible dates propose a range, the dialog lets the user change it, and the job gets its
 * style from the arrangement and its days from the dialog. Nothing is built when the dialog is
 * cancelled.
 */
#include "main/calendar_printing.h"

#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "main/editors/zul_print_range_calendar.h"
#include "platform/dbengine/engine_error.h"
#include "platform/scheduler/calendar_print.h"
#include "platform/scheduler/scheduler.h"

#include <utility>

namespace zul {

namespace {

scheduler::PrintStyle printStyleOf(scheduler::Arrangement arrangement)
{
    switch (arrangement) {
    case scheduler::Arrangement::Day:
        return scheduler::PrintStyle::Daily;
    case scheduler::Arrangement::Week:
        return scheduler::PrintStyle::Weekly;
    case scheduler::Arrangement::Month:
        break;
    }
    // Month arrives here through its break, so a value outside the enumeration gives the monthly
    // style as well.
    return scheduler::PrintStyle::Monthly;
}

} // namespace

void PrintCalendar(const scheduler::Scheduler &calendar, QWidget *parent)
{
    const scheduler::EventSource *events = calendar.eventSource();
    // Without a source there is nothing to print, so the user is not asked for a range.
    if (!events)
        return;
    TfrmPrintRange dialog(ProposedPrintRange(calendar.arrangement(), calendar.selection().start.date(),
                                             calendar.firstVisibleDate(), calendar.lastVisibleDate()),
                          parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    PrintRange range = dialog.range();
    if (!accepted)
        return;

    scheduler::CalendarPrintJob job;
    job.style = printStyleOf(calendar.arrangement());
    job.title = UserTitle(Config().UserName, QStringLiteral("Game Calendar"));
    job.firstDayOfWeek = calendar.firstDayOfWeek();
    // The job needs its first day no later than its last: 20 May to 10 May becomes 10 May to 20
    // May.
    if (range.end < range.start) {
        Messages::information(QStringLiteral("The end date you entered is earlier than the start date - switching values."));
        std::swap(range.start, range.end);
    }
    job.first = range.start;
    job.last = range.end;
    try {
        // A false result is only logged, while a database error is shown to the user.
        if (!scheduler::previewCalendar(job, *events, CalendarLinkKey(), parent))
            WriteLog(QStringLiteral("Unable to store the calendar's print settings under %1").arg(CalendarLinkKey()));
    } catch (const dbengine::EngineError &error) {
        Messages::error(error.message());
    }
}

} // namespace zul
