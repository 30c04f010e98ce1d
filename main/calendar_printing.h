#pragma once

class QWidget;

namespace scheduler {
class Scheduler;
}

namespace zul {

// Prints the games' calendar: asks for the range of days (proposed from the
// arrangement and the selection), then shows the printed calendar in the
// report preview, in the style of the arrangement (daily, weekly, monthly),
// with weeks that begin on the calendar's first day of the week and the
// format settings kept under the calendar's print key.
void PrintCalendar(const scheduler::Scheduler &calendar, QWidget *parent);

} // namespace zul
