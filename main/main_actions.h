#pragma once

#include <QList>

class QAction;
class QObject;

namespace zul {

// The named commands of the main window, with their captions and hints.
// Menus, navigation entries and tool-row buttons are bound to them.
struct MainActions
{
    QAction *ViewCalendar;
    QAction *CalendarMonthView;
    QAction *CalendarWeekView;
    QAction *CalendarDayView;
    QAction *ViewSchedule;
    QAction *ViewCurrentYearSchedule;
    QAction *ViewAllGames;
    QAction *ViewLocations;
    QAction *ViewPaymentDue;
    QAction *ViewPaymentPaid;
    QAction *ViewCurrentYearExpenses;
    QAction *ViewExpenses;
    QAction *ViewGotoToday;
    QAction *GameNew;
    QAction *GameEdit;
    QAction *GameDelete;
    QAction *ExpenseNew;
    QAction *ExpenseEdit;
    QAction *ExpenseDelete;
    QAction *LocationNew;
    QAction *LocationEdit;
    QAction *LocationDelete;
    QAction *CalendarGameNew;
    QAction *CalendarGameEdit;
    QAction *CalendarGameDelete;
    QAction *CalendarGameDuplicate;
    QAction *Print;
    // The print buttons of the grid panels.
    QAction *PrintView;
    QAction *PrintSetup;
    QAction *GameImport;
    QAction *ScheduleExport;
    QAction *Exit;
    QAction *ConfigPreferences;
    QAction *ConfigOptions;
    QAction *ConfigSports;
    QAction *HelpAbout;
    QAction *HelpContents;
    QAction *HelpUserGuide;
    QAction *ViewTutorials;
    QAction *HelpSupportRequest;
    QAction *HelpSendEmailToSupport;
    QAction *CheckForUpdates;
    QAction *HelpMSWHome;
};

// Creates the actions, owned by `owner`; the two current-year captions name
// the year.
MainActions CreateMainActions(QObject *owner, int currentYear);

} // namespace zul
