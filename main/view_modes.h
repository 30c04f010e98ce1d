#pragma once

#include "platform/grid/grid_types.h"

#include <QDate>
#include <QString>

#include <optional>

namespace zul {

// The views of the main window.
enum class ViewMode {
    Startup,
    CalendarMonth,
    CalendarWeek,
    CalendarDay,
    AllGames,
    CurrentYearGames,
    GameFeeDue,
    GameFeePaid,
    Schedule,
    AllExpenses,
    CurrentYearExpenses,
    Locations,
};

// The four panels of the content area; a view shows exactly one.
enum class ContentPanel { Calendar, Games, Expenses, Locations };

// What a view shows: its panel, its caption and, for the grid views, the
// one filter condition that selects its rows (none: all rows).
struct ViewDefinition
{
    ContentPanel panel = ContentPanel::Calendar;
    QString caption;
    std::optional<grid::FilterCondition> condition;
};

// The definition of a view entered on `today` by the named user; in
// alternate-data mode the caption says so. Not for the start-up mode.
ViewDefinition DefineView(ViewMode mode, const QDate &today, const QString &userName, bool altDataMode);

bool IsCalendarView(ViewMode mode);
bool IsGamesView(ViewMode mode);
bool IsExpensesView(ViewMode mode);

} // namespace zul
