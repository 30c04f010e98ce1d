#pragma once

#include "main/main_actions.h"
#include "main/paint_probe.h"
#include "main/view_modes.h"

#include <QDate>
#include <QMainWindow>
#include <QSize>
#include <QStringList>
#include <QTime>

#include <memory>
#include <optional>

class QLabel;
class QPrinter;
class QSplitter;

namespace zul {

class CalendarPanel;
class GridPanel;
class MainStatusBar;
class NavigationBar;
class PrintLinks;
class TDataMod;
class ScheduleFileKeeper;
class TfrmEditGame;
class ViewSettings;

// What the main window takes from its surroundings; tests set them.
struct MainWindowOptions
{
    // The command-line arguments, the program name left out.
    QStringList arguments;
    // The screen the window sizes itself by; the primary screen when unset.
    std::optional<QSize> screenSize;
};

// The main window of the record keeper: checks at its first showing that it
// may run, opens the data and shows the calendar, the game, expense and
// location views of the shared cursors.
class TfrmZULMain : public QMainWindow
{
    Q_OBJECT

public:
    TfrmZULMain(TDataMod &data, MainWindowOptions options, QWidget *parent = nullptr);
    ~TfrmZULMain() override;

    void SetViewMode(ViewMode mode);
    void UpdateGameCount();

    // A new game at a date and, when given, a time of day (else the
    // configured weekday or weekend start time), with the configured
    // duration and, when only one sport exists, that sport, in the game
    // editor. Offers the sports window instead while no sport exists.
    void NewGameAt(const QDate &date, std::optional<QTime> time);
    // The game editor, created at its first use and kept for the run.
    TfrmEditGame &gameEditor();

    ViewMode currentView() const { return m_currentView; }
    QString captionText() const;
    const MainActions &actions() const { return m_actions; }
    // True once the show sequence has run to its end.
    bool isReady() const { return m_ready; }

    NavigationBar *navigationBar() const { return m_navigation; }
    MainStatusBar *mainStatusBar() const { return m_statusBar; }
    CalendarPanel *calendarPanel() const { return m_calendarPanel; }
    GridPanel *gamesPanel() const { return m_gamesPanel; }
    GridPanel *expensesPanel() const { return m_expensesPanel; }
    GridPanel *locationsPanel() const { return m_locationsPanel; }
    PrintLinks &printLinks() const { return *m_printLinks; }
    QPrinter *printer() const { return m_printer.get(); }
    QSplitter *splitter() const { return m_splitter; }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildNavigation();
    void connectActions();
    void placeWindow();
    void FormShow();
    bool loadCountryList();
    void enterCalendar(ViewMode mode);
    void enterGrid(const ViewDefinition &view, GridPanel *panel);
    void showPanel(QWidget *panel);
    void updateCalendarRecordButtons();
    void GameNewExecute();
    void GameEditExecute();
    bool offerSportsWhenNone(const QString &task);
    void gameEditorClosed();
    void GameDeleteExecute();
    void PrintExecute();
    void PrintSetupExecute();
    void GameImportExecute();
    void ScheduleExportExecute();

    TDataMod &m_data;
    MainWindowOptions m_options;
    MainActions m_actions;
    ViewMode m_currentView = ViewMode::Startup;
    ViewMode m_lastCalendar = ViewMode::CalendarMonth;
    QString m_programVersion;
    bool m_shown = false;
    bool m_configurationRead = false;
    bool m_ready = false;

    QSplitter *m_splitter;
    NavigationBar *m_navigation;
    QLabel *m_caption;
    CalendarPanel *m_calendarPanel;
    GridPanel *m_gamesPanel;
    GridPanel *m_expensesPanel;
    GridPanel *m_locationsPanel;
    MainStatusBar *m_statusBar;
    TfrmEditGame *m_gameEditor = nullptr;
    std::unique_ptr<ViewSettings> m_gameSettings;
    std::unique_ptr<ViewSettings> m_expenseSettings;
    std::unique_ptr<ViewSettings> m_locationSettings;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<ScheduleFileKeeper> m_scheduleKeeper;
    std::unique_ptr<PrintLinks> m_printLinks;
    PaintProbe m_paintProbe;
};

} // namespace zul
