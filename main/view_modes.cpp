/*
 * Turns a view mode into plain data: the panel to show, its caption and at most one filter
 * condition. DefineView gets the date, user name and data mode as arguments, so it reads neither
 * clock nor configuration and equal arguments select the same rows. The tests at the end sort the
 * modes into groups for callers that act on a kind of view.
 */
#include "main/view_modes.h"

#include "foundation/config.h"
#include "foundation/display_formats.h"

namespace zul {

namespace {

// The engine's texts for the two boolean values, as the filter bar shows them.
const QString kFalseText = QStringLiteral("False");
const QString kTrueText = QStringLiteral("True");

// The year is given twice, as the number to compare with and as its text: 2024 and "2024".
grid::FilterCondition yearCondition(const QString &field, int year)
{
    return {field, grid::FilterOperator::Equal, year, {}, QString::number(year)};
}

grid::FilterCondition feePaidCondition(bool paid)
{
    return {QStringLiteral("FeePaid"), grid::FilterOperator::Equal, paid, {}, paid ? kTrueText : kFalseText};
}

} // namespace

ViewDefinition DefineView(ViewMode mode, const QDate &today, const QString &userName, bool altDataMode)
{
    ViewDefinition view;
    QString title;
    switch (mode) {
    // Start-up shares the calendar's case only so that the switch covers each mode; SetViewMode
    // returns before it would ask for this definition.
    case ViewMode::Startup:
    case ViewMode::CalendarMonth:
    case ViewMode::CalendarWeek:
    case ViewMode::CalendarDay:
        view.panel = ContentPanel::Calendar;
        title = QStringLiteral("Game Calendar");
        break;
    case ViewMode::AllGames:
        view.panel = ContentPanel::Games;
        title = QStringLiteral("All Games");
        break;
    case ViewMode::CurrentYearGames:
        view.panel = ContentPanel::Games;
        title = QStringLiteral("Current Year Games");
        view.condition = yearCondition(QStringLiteral("GameYear"), today.year());
        break;
    case ViewMode::GameFeeDue:
        view.panel = ContentPanel::Games;
        title = QStringLiteral("Payment Due");
        view.condition = feePaidCondition(false);
        break;
    case ViewMode::GameFeePaid:
        view.panel = ContentPanel::Games;
        title = QStringLiteral("Fee Paid");
        view.condition = feePaidCondition(true);
        break;
    case ViewMode::Schedule: {
        view.panel = ContentPanel::Games;
        title = QStringLiteral("Game Schedule");
        // Being later than yesterday means today or after: on 10 May the limit is 9 May, so games
        // of the 10th are kept and those of the 9th are not.
        const QDate yesterday = today.addDays(-1);
        view.condition = grid::FilterCondition{QStringLiteral("GameDate"), grid::FilterOperator::Greater, yesterday, {},
                                               DisplayFormats::formatShortDate(yesterday)};
        break;
    }
    case ViewMode::AllExpenses:
        view.panel = ContentPanel::Expenses;
        title = QStringLiteral("Expenses");
        break;
    case ViewMode::CurrentYearExpenses:
        view.panel = ContentPanel::Expenses;
        title = QStringLiteral("%1 Expenses").arg(today.year());
        view.condition = yearCondition(QStringLiteral("ExpYear"), today.year());
        break;
    case ViewMode::Locations:
        view.panel = ContentPanel::Locations;
        title = QStringLiteral("Locations");
        break;
    }
    view.caption = UserTitle(userName, title);
    // Added after the user title is made, so the mark stands at the very end of the caption.
    if (altDataMode)
        view.caption = QStringLiteral("%1 [Alt. Data]").arg(view.caption);
    return view;
}

// Startup is not counted here, although DefineView gives it the calendar panel.
bool IsCalendarView(ViewMode mode)
{
    return mode == ViewMode::CalendarMonth || mode == ViewMode::CalendarWeek || mode == ViewMode::CalendarDay;
}

bool IsGamesView(ViewMode mode)
{
    return mode == ViewMode::AllGames || mode == ViewMode::CurrentYearGames || mode == ViewMode::GameFeeDue
        || mode == ViewMode::GameFeePaid || mode == ViewMode::Schedule;
}

// Locations belongs to none of the three groups, so callers compare with that mode directly.
bool IsExpensesView(ViewMode mode)
{
    return mode == ViewMode::AllExpenses || mode == ViewMode::CurrentYearExpenses;
}

} // namespace zul
