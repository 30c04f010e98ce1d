/*
 * Builds the QAction objects behind the main window's commands and hands them back as a struct of
 * plain pointers. CreateMainActions passes each command's object name, caption and optional hint
 * to the local helper action(), which creates the object as a child of the given owner. Nothing is
 * connected here: the actions carry text, and one of them a shortcut, so the receiver of the
 * struct has to connect their triggered signals. The pointers are valid only while the owner, and
 * the action itself, exist.
 */
#include "main/main_actions.h"

#include <QAction>

namespace zul {

namespace {

// Qt deletes the action together with owner; with a null owner nothing would. The name becomes the
// Qt object name, by which findChild can look the action up. It is read as Latin-1, so keep it to
// plain characters.
QAction *action(QObject *owner, const char *name, const QString &caption, const QString &hint = {})
{
    auto *created = new QAction(caption, owner);
    created->setObjectName(QString::fromLatin1(name));
    // Without a hint both tips stay unset: Qt then derives the tool tip from the caption, while
    // the status tip stays empty.
    if (!hint.isEmpty()) {
        created->setToolTip(hint);
        created->setStatusTip(hint);
    }
    return created;
}

} // namespace

// Each command needs a member in MainActions and an assignment here. Member name and object name
// are spelled alike, so rename both together.
MainActions CreateMainActions(QObject *owner, int currentYear)
{
    // The empty braces set the pointers to null, so a member added to the struct but not yet
    // assigned here reads as null instead of an undefined value.
    MainActions a{};
    a.ViewCalendar = action(owner, "ViewCalendar", QStringLiteral("Calendar"), QStringLiteral("View your games in a calendar format"));
    a.CalendarMonthView = action(owner, "CalendarMonthView", QStringLiteral("Month"), QStringLiteral("View your games in a monthly calendar"));
    a.CalendarWeekView = action(owner, "CalendarWeekView", QStringLiteral("Week"), QStringLiteral("View your games in a weekly calendar"));
    a.CalendarDayView = action(owner, "CalendarDayView", QStringLiteral("Day "), QStringLiteral("View your games in a daily calendar"));
    a.ViewSchedule = action(owner, "ViewSchedule", QStringLiteral("Schedule"),
                            QStringLiteral("View a customizable, flat view of your schedule of upcoming games"));
    // The year goes into the caption once, as plain digits: 2024 gives "2024 Games". The caption
    // doesn't change by itself when the year turns while the program runs.
    a.ViewCurrentYearSchedule = action(owner, "ViewCurrentYearSchedule", QStringLiteral("%1 Games").arg(currentYear));
    a.ViewAllGames = action(owner, "ViewAllGames", QStringLiteral("All Games"),
                            QStringLiteral("View a customizable, flat view of all of your games"));
    a.ViewLocations = action(owner, "ViewLocations", QStringLiteral("Locations"),
                             QStringLiteral("View a customizable, flat view of all locations"));
    a.ViewPaymentDue = action(owner, "ViewPaymentDue", QStringLiteral("Game Fee Due"),
                              QStringLiteral("View a customizable, flat view of all games that you have not been paid for yet"));
    a.ViewPaymentPaid = action(owner, "ViewPaymentPaid", QStringLiteral("Game Fee Paid"));
    a.ViewCurrentYearExpenses = action(owner, "ViewCurrentYearExpenses", QStringLiteral("%1 Expenses").arg(currentYear),
                                       QStringLiteral("View a customizable, flat view of this year's expenses"));
    a.ViewExpenses = action(owner, "ViewExpenses", QStringLiteral("All Expenses"),
                            QStringLiteral("View a customizable, flat view of all expenses"));
    a.ViewGotoToday = action(owner, "ViewGotoToday", QStringLiteral("&Today"), QStringLiteral("Go to Today"));
    // The ampersand marks the letter that serves as the keyboard mnemonic in a menu. "&New",
    // "&Edit" and "&Delete" come back for expenses, locations and the calendar's games, so tell
    // these actions apart by member or object name, not by caption.
    a.GameNew = action(owner, "GameNew", QStringLiteral("&New"), QStringLiteral("Create a new game"));
    a.GameEdit = action(owner, "GameEdit", QStringLiteral("&Edit"), QStringLiteral("Edit an existing game"));
    a.GameDelete = action(owner, "GameDelete", QStringLiteral("&Delete"), QStringLiteral("Delete the selected game"));
    a.ExpenseNew = action(owner, "ExpenseNew", QStringLiteral("&New"), QStringLiteral("Create a new expense"));
    a.ExpenseEdit = action(owner, "ExpenseEdit", QStringLiteral("&Edit"), QStringLiteral("Edit an existing expense"));
    a.ExpenseDelete = action(owner, "ExpenseDelete", QStringLiteral("&Delete"), QStringLiteral("Delete the selected expense"));
    a.LocationNew = action(owner, "LocationNew", QStringLiteral("&New"), QStringLiteral("Create a new location (field)"));
    a.LocationEdit = action(owner, "LocationEdit", QStringLiteral("&Edit"), QStringLiteral("Edit the selected location"));
    a.LocationDelete = action(owner, "LocationDelete", QStringLiteral("&Delete"), QStringLiteral("Delete the selected location"));
    // These are separate objects from GameNew, GameEdit and GameDelete although the captions
    // match: enabling, hiding or connecting one has no effect on its counterpart.
    a.CalendarGameNew = action(owner, "CalendarGameNew", QStringLiteral("&New"));
    a.CalendarGameEdit = action(owner, "CalendarGameEdit", QStringLiteral("&Edit"));
    a.CalendarGameDelete = action(owner, "CalendarGameDelete", QStringLiteral("&Delete"));
    a.CalendarGameDuplicate = action(owner, "CalendarGameDuplicate", QStringLiteral("Duplicate Game"));
    a.Print = action(owner, "Print", QStringLiteral("Print..."), QStringLiteral("View a list of all available reports"));
    a.PrintView = action(owner, "PrintView", QStringLiteral("Print"), QStringLiteral("Print the current view"));
    a.PrintSetup = action(owner, "PrintSetup", QStringLiteral("Print S&etup..."));
    a.GameImport = action(owner, "GameImport", QStringLiteral("Import &Games..."),
                          QStringLiteral("Add or update games from an assigning service's calendar or CSV file"));
    a.ScheduleExport = action(owner, "ScheduleExport", QStringLiteral("Export &Schedule..."),
                              QStringLiteral("Write your games to a calendar file for calendar programs and phones"));
    a.Exit = action(owner, "Exit", QStringLiteral("E&xit"));
    a.ConfigPreferences = action(owner, "ConfigPreferences", QStringLiteral("&Preferences"),
                                 QStringLiteral("Edit general program settings and preferences"));
    a.ConfigOptions = action(owner, "ConfigOptions", QStringLiteral("&Options"),
                             QStringLiteral("Edit options that can apply to multiple sports"));
    a.ConfigSports = action(owner, "ConfigSports", QStringLiteral("&Sports"),
                            QStringLiteral("Configure one or more sports that you officiate"));
    a.HelpAbout = action(owner, "HelpAbout", QStringLiteral("&About"), QStringLiteral("About this program"));
    a.HelpContents = action(owner, "HelpContents", QStringLiteral("&Online Help"),
                            QStringLiteral("Open the help file Table of Contents"));
    // Qt honours the shortcut only once the action has been added to a widget, such as a menu or
    // the window; being a child of owner isn't enough.
    a.HelpContents->setShortcut(QKeySequence(Qt::Key_F1));
    a.HelpUserGuide = action(owner, "HelpUserGuide", QStringLiteral("&User Guide"),
                             QStringLiteral("Open the program's user guide (PDF format)"));
    a.ViewTutorials = action(owner, "ViewTutorials", QStringLiteral("Tutorials"), QStringLiteral("View the list of available tutorials"));
    a.HelpSupportRequest = action(owner, "HelpSupportRequest", QStringLiteral("&Submit Support Request"),
                                  QStringLiteral("Submit a support request"));
    a.HelpSendEmailToSupport = action(owner, "HelpSendEmailToSupport", QStringLiteral("Send Email to Product Support"));
    a.CheckForUpdates = action(owner, "CheckForUpdates", QStringLiteral("&Check For Updates"),
                               QStringLiteral("Check for program updates over the Internet"));
    a.HelpMSWHome = action(owner, "HelpMSWHome", QStringLiteral("&Quillmoor on the Web"),
                           QStringLiteral("Connect to the Quillmoor website"));
    return a;
}

} // namespace zul
