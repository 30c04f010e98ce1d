#pragma once

#include <QDate>
#include <QTime>
#include <QWidget>

#include <optional>

class QAction;
class QMenu;
class QToolButton;

namespace scheduler {
class Scheduler;
struct HitResult;
struct TimeSpan;
}

namespace zul {

class TDataMod;
struct MainActions;

// The calendar panel: every game as an event of the Day, Week or Month
// calendar, with its tool row (print, Today, Day, Week, Month, New, Edit,
// Delete, and the month navigator shown or hidden) and its context menu. It
// maps what the user does on the calendar to the games: a new game at a day
// (and, in the Day arrangement, a time), editing, deleting and duplicating
// the game of an event, and printing the calendar. A game moved or resized
// on the calendar gets its date, year, time and duration from the event's
// new start and finish.
class CalendarPanel : public QWidget
{
    Q_OBJECT

public:
    CalendarPanel(TDataMod &data, const MainActions &actions, QWidget *parent = nullptr);

    scheduler::Scheduler *calendar() const { return m_calendar; }
    // Connects the calendar to the games cursor (once the data is open).
    void showGames();

    // The tool row's Edit and Delete buttons.
    void setRecordButtonsEnabled(bool enabled);
    // Both are enabled exactly when an event is selected.
    void updateRecordButtons();
    QToolButton *editButton() const { return m_edit; }
    QToolButton *deleteButton() const { return m_delete; }

    // Moves the calendar to today in the arrangement that suits the shown
    // range, and selects the whole of today.
    void goToToday();

    // Asks for a range of days and shows the printed calendar.
    void printCalendar();

signals:
    // A new game is to be made on the date; without a time the day's
    // default start time applies.
    void newGameRequested(const QDate &date, std::optional<QTime> time);
    // The current game of the games cursor is to be deleted (it was located
    // from an event of the calendar).
    void deleteGameRequested();

private:
    void newGameAt(const QDateTime &cell);
    void newGameUnderMouse();
    // False, after offering the sports window, while no sport exists.
    bool offerSportsForEditing() const;
    void editGame(const QVariant &id);
    // The event under the mouse at the last click or context menu, else the
    // first selected one (invalid when there is neither).
    QVariant eventUnderMouse() const;
    void editSelectedGame();
    void editGameUnderMouse();
    void duplicateGameUnderMouse();
    void doubleClicked(const scheduler::HitResult &hit);
    void deleteSelectedGame();
    void deleteGameUnderMouse();
    void showContextMenu(const scheduler::HitResult &hit, const QPoint &globalPos);
    void gameSpanChanged(const QVariant &id, const scheduler::TimeSpan &span);
    void failed(const QString &message);

    TDataMod &m_data;
    const MainActions &m_actions;
    scheduler::Scheduler *m_calendar;
    QToolButton *m_edit;
    QToolButton *m_delete;
    QToolButton *m_navigatorButton;
    QMenu *m_menu;
};

} // namespace zul
