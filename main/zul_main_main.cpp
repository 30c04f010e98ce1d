/*
 * Builds the main window and carries it from construction through a deferred start-up to closing.
 * The constructor makes panels, menus and connections without touching the database; FormShow,
 * queued by the first show event, then checks the instance and the start program, reads the
 * configuration, opens the data and attaches the grids. From then on view changes go through
 * SetViewMode, which records the view that New, Print and the schedule export later consult. The
 * game commands change the data module's shared games cursor in place and afterwards refresh the
 * game count and the calendar's buttons.
 */
#include "main/zul_main_main.h"

#include "database/table_names.h"
#include "foundation/application.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/instance_activation.h"
#include "foundation/messages.h"
#include "foundation/single_instance.h"
#include "main/calendar_panel.h"
#include "main/editors/zul_edit_expense.h"
#include "main/editors/zul_edit_game.h"
#include "main/editors/zul_edit_location.h"
#include "main/grid_columns.h"
#include "main/grid_panel.h"
#include "main/help_actions.h"
#include "main/main_status_bar.h"
#include "main/navigation_bar.h"
#include "main/print_links.h"
#include "main/record_deletion.h"
#include "main/settings/zul_about.h"
#include "main/settings/zul_config.h"
#include "main/settings/zul_options.h"
#include "main/settings/zul_sport_mgmt.h"
#include "main/settings/zul_tutorials.h"
#include "main/import/zul_import_games.h"
#include "main/schedule/zul_export_schedule.h"
#include "main/settings/zul_welcome_wizard.h"
#include "main/start_check.h"
#include "main/view_settings.h"
#include "main/zul_datamodule.h"
#include "platform/grid/grid_view.h"
#include "platform/scheduler/scheduler.h"
#include "reports/zul_rep_expenses.h"
#include "reports/zul_rep_game.h"
#include "reports/zul_rep_locations.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zul {

namespace {

constexpr int kNavigationWidth = 150;
constexpr int kNavigationMinimum = 100;
constexpr int kMinimumWidth = 700;
constexpr int kMinimumHeight = 600;
constexpr int kLowResolutionWidth = 640;
constexpr int kNarrowScreenWidth = 1024;
// Wide enough for every column of the games grid beside the navigation bar.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 700;
// In milliseconds, counted from the end of start-up by the single-shot timer in FormShow.
constexpr int kWelcomeDelay = 250;

// Used both to add the group and to pick the one that starts expanded, so the two titles cannot
// drift apart.
const QString kViewGroup = QStringLiteral("View");

// Used where the window options give no screen size. Without a primary screen it answers
// 1280x1024, so the size calculations still have something to work with.
QSize primaryScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1280, 1024);
}

} // namespace

// The data module is held by reference and must outlive the window. The year handed to the actions
// is the one at construction; it is not renewed here if the program runs past New Year.
TfrmZULMain::TfrmZULMain(TDataMod &dataModule, MainWindowOptions options, QWidget *parent)
    : QMainWindow(parent)
    , m_data(dataModule)
    , m_options(std::move(options))
    , m_actions(CreateMainActions(this, Clock::today().year()))
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_navigation(new NavigationBar(m_splitter))
    , m_caption(new QLabel(this))
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmZULMain"));
    setWindowTitle(QStringLiteral("Whistlebook"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    // The panels take their buttons from m_actions, so the actions must exist first. The window is
    // only their first parent; the loop below moves them into the content area.
    m_calendarPanel = new CalendarPanel(m_data, m_actions, this);
    m_gamesPanel = new GridPanel(QStringLiteral("Game"), QStringLiteral("Description"),
                                 {m_actions.PrintView, m_actions.GameNew, m_actions.GameEdit, m_actions.GameDelete}, this);
    m_expensesPanel = new GridPanel(QStringLiteral("Expense"), QStringLiteral("Description"),
                                    {m_actions.PrintView, m_actions.ExpenseNew, m_actions.ExpenseEdit, m_actions.ExpenseDelete}, this);
    m_locationsPanel = new GridPanel(QStringLiteral("Location"), QStringLiteral("Location"),
                                     {m_actions.PrintView, m_actions.LocationNew, m_actions.LocationEdit, m_actions.LocationDelete}, this);
    // These work on the panels' grids and so come after them. Saving is off until FormShow turns
    // it on, so setting up the grids does not count as a change by the user.
    m_gameSettings = std::make_unique<ViewSettings>(*m_gamesPanel->grid(), QStringLiteral("Game"));
    m_expenseSettings = std::make_unique<ViewSettings>(*m_expensesPanel->grid(), QStringLiteral("Expense"));
    m_locationSettings = std::make_unique<ViewSettings>(*m_locationsPanel->grid(), QStringLiteral("Location"));
    m_printLinks = std::make_unique<PrintLinks>(*m_gamesPanel->grid(), *m_expensesPanel->grid(), *m_locationsPanel->grid());
    // Reports print to the printer that Print Setup chooses.
    m_data.RvSystem.setPrinter(m_printer.get());

    m_caption->setObjectName(QStringLiteral("CaptionPanel"));
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    // Half as large again as the label's normal font: 9 points become 13.5.
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.5);
    m_caption->setFont(captionFont);
    m_caption->setContentsMargins(8, 6, 8, 6);
    // A label does not paint its own background by default, so the background role below would
    // have no visible effect without this.
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::AlternateBase);

    auto *content = new QWidget(m_splitter);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(4, 0, 4, 4);
    contentLayout->setSpacing(4);
    contentLayout->addWidget(m_caption);
    // The casts give the list one element type. All four panels share the layout with the same
    // stretch, but hidden widgets take no space, so the one that showPanel makes visible fills
    // everything below the caption.
    for (QWidget *panel : {static_cast<QWidget *>(m_calendarPanel), static_cast<QWidget *>(m_gamesPanel),
                           static_cast<QWidget *>(m_expensesPanel), static_cast<QWidget *>(m_locationsPanel)}) {
        panel->setParent(content);
        panel->hide();
        contentLayout->addWidget(panel, 1);
    }

    m_navigation->setMinimumWidth(kNavigationMinimum);
    m_splitter->addWidget(m_navigation);
    m_splitter->addWidget(content);
    // Together with the minimum width this keeps the navigation bar from being dragged shut. The
    // stretch factor then gives extra width to the content when the window grows.
    m_splitter->setCollapsible(0, false);
    m_splitter->setStretchFactor(1, 1);
    // The two numbers act as proportions: the splitter spreads any difference from its real width
    // over both sides.
    m_splitter->setSizes({kNavigationWidth, kMinimumWidth});
    setCentralWidget(m_splitter);

    // Read once here for the status bar, and kept for the log and the About window.
    m_programVersion = ProgramVersion();
    m_statusBar = new MainStatusBar(m_programVersion, this);
    setStatusBar(m_statusBar);

    buildMenus();
    buildNavigation();
    connectActions();
    placeWindow();
}

// Defined here rather than in the header because destroying the unique_ptr members needs their
// complete classes, which this file includes.
TfrmZULMain::~TfrmZULMain() = default;

// The menus hold the same QAction objects as the navigation bar and the panels, so disabling an
// action disables it everywhere at once.
void TfrmZULMain::buildMenus()
{
    const MainActions &a = m_actions;
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu *configuration = file->addMenu(QStringLiteral("&Configuration"));
    configuration->addActions({a.ConfigPreferences, a.ConfigOptions, a.ConfigSports});
    file->addAction(a.Print);
    file->addAction(a.PrintSetup);
    file->addSeparator();
    file->addAction(a.GameImport);
    file->addAction(a.ScheduleExport);
    file->addSeparator();
    file->addAction(a.Exit);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(a.ViewGotoToday);
    view->addSeparator();
    view->addActions({a.ViewCalendar, a.ViewSchedule, a.ViewCurrentYearSchedule, a.ViewAllGames});
    view->addSeparator();
    view->addAction(a.ViewLocations);
    view->addSeparator();
    view->addActions({a.ViewPaymentDue, a.ViewPaymentPaid, a.ViewCurrentYearExpenses, a.ViewExpenses});

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addActions({a.HelpAbout, a.HelpContents, a.HelpUserGuide, a.ViewTutorials});
    help->addSeparator();
    help->addActions({a.HelpSupportRequest, a.HelpSendEmailToSupport});
    help->addSeparator();
    help->addActions({a.CheckForUpdates, a.HelpMSWHome});
}

void TfrmZULMain::buildNavigation()
{
    const MainActions &a = m_actions;
    m_navigation->addGroup(kViewGroup, {a.ViewCalendar, a.ViewSchedule, a.ViewCurrentYearSchedule, a.ViewAllGames,
                                        nullptr, a.ViewLocations});
    m_navigation->addGroup(QStringLiteral("Finances"),
                           {a.ViewPaymentDue, a.ViewPaymentPaid, nullptr, a.ViewCurrentYearExpenses, a.ViewExpenses});
    m_navigation->addGroup(QStringLiteral("Configuration"), {a.ConfigPreferences, a.ConfigOptions, a.ConfigSports});
    m_navigation->addGroup(QStringLiteral("Help"), {a.HelpAbout, a.HelpContents, a.HelpUserGuide, a.ViewTutorials});
    // Leaves the View group open and closes the others.
    for (const QString &title : m_navigation->groupTitles())
        m_navigation->setGroupExpanded(title, title == kViewGroup);
}

void TfrmZULMain::connectActions()
{
    const MainActions &a = m_actions;
    // The mode is captured by value because the helper's parameters are gone by the time the
    // action is triggered.
    const auto view = [this](QAction *action, ViewMode mode) {
        connect(action, &QAction::triggered, this, [this, mode] { SetViewMode(mode); });
    };
    view(a.CalendarMonthView, ViewMode::CalendarMonth);
    view(a.CalendarWeekView, ViewMode::CalendarWeek);
    view(a.CalendarDayView, ViewMode::CalendarDay);
    view(a.ViewSchedule, ViewMode::Schedule);
    view(a.ViewCurrentYearSchedule, ViewMode::CurrentYearGames);
    view(a.ViewAllGames, ViewMode::AllGames);
    view(a.ViewLocations, ViewMode::Locations);
    view(a.ViewPaymentDue, ViewMode::GameFeeDue);
    view(a.ViewPaymentPaid, ViewMode::GameFeePaid);
    view(a.ViewCurrentYearExpenses, ViewMode::CurrentYearExpenses);
    view(a.ViewExpenses, ViewMode::AllExpenses);
    // m_lastCalendar is read when the action is triggered, not when it is connected, so the user
    // comes back to the arrangement used last: after Day and then All Games, this opens Day again.
    connect(a.ViewCalendar, &QAction::triggered, this, [this] { SetViewMode(m_lastCalendar); });
    connect(a.ViewGotoToday, &QAction::triggered, m_calendarPanel, &CalendarPanel::goToToday);

    connect(a.GameNew, &QAction::triggered, this, &TfrmZULMain::GameNewExecute);
    connect(a.GameEdit, &QAction::triggered, this, &TfrmZULMain::GameEditExecute);
    connect(a.GameDelete, &QAction::triggered, this, &TfrmZULMain::GameDeleteExecute);
    connect(m_calendarPanel, &CalendarPanel::deleteGameRequested, this, &TfrmZULMain::GameDeleteExecute);
    connect(m_calendarPanel, &CalendarPanel::newGameRequested, this, &TfrmZULMain::NewGameAt);
    // Runs the given editor function and then puts the focus back on the grid, so that the
    // keyboard keeps working there. The connections below copy this lambda, as the local one ends
    // with this method.
    const auto inExpenseEditor = [this](int (*open)(TDataMod &, QWidget *)) {
        open(m_data, this);
        m_expensesPanel->grid()->setFocus();
    };
    connect(a.ExpenseNew, &QAction::triggered, this, [inExpenseEditor] { inExpenseEditor(&ShowNewExpenseEditor); });
    connect(a.ExpenseEdit, &QAction::triggered, this, [inExpenseEditor] { inExpenseEditor(&ShowExpenseEditor); });
    const auto inLocationEditor = [this](int (*open)(TDataMod &, QWidget *)) {
        open(m_data, this);
        m_locationsPanel->grid()->setFocus();
    };
    connect(a.LocationNew, &QAction::triggered, this, [inLocationEditor] { inLocationEditor(&ShowNewLocationEditor); });
    connect(a.LocationEdit, &QAction::triggered, this, [inLocationEditor] { inLocationEditor(&ShowLocationEditor); });
    connect(a.ExpenseDelete, &QAction::triggered, this, [this] {
        DeleteCurrentExpense(m_data);
        m_expensesPanel->grid()->setFocus();
    });
    connect(a.LocationDelete, &QAction::triggered, this, [this] {
        DeleteCurrentLocation(m_data);
        m_locationsPanel->grid()->setFocus();
    });

    connect(m_gamesPanel, &GridPanel::resetViewRequested, m_gameSettings.get(), &ViewSettings::resetToDefault);
    connect(m_expensesPanel, &GridPanel::resetViewRequested, m_expenseSettings.get(), &ViewSettings::resetToDefault);
    connect(m_locationsPanel, &GridPanel::resetViewRequested, m_locationSettings.get(), &ViewSettings::resetToDefault);

    connect(a.ConfigSports, &QAction::triggered, this, [this] { ShowSportMgmt(this, m_data); });
    connect(a.ConfigOptions, &QAction::triggered, this, [this] { ShowSportOptions(this, m_data); });
    connect(a.Print, &QAction::triggered, this, &TfrmZULMain::PrintExecute);
    connect(a.PrintView, &QAction::triggered, this, &TfrmZULMain::PrintExecute);
    connect(a.PrintSetup, &QAction::triggered, this, &TfrmZULMain::PrintSetupExecute);
    connect(a.GameImport, &QAction::triggered, this, &TfrmZULMain::GameImportExecute);
    connect(a.ScheduleExport, &QAction::triggered, this, &TfrmZULMain::ScheduleExportExecute);
    // Leaves through close() so that closeEvent still writes the configuration and closes the log.
    connect(a.Exit, &QAction::triggered, this, &QWidget::close);
    connect(a.HelpContents, &QAction::triggered, this, &OpenHelpContents);
    connect(a.HelpUserGuide, &QAction::triggered, this, &OpenUserGuide);
    // The program ends only when the launch reports success; otherwise the window stays open and
    // work can go on. The update check below follows the same rule.
    connect(a.HelpSupportRequest, &QAction::triggered, this, [this] {
        if (LaunchSupportRequest())
            close();
    });
    connect(a.CheckForUpdates, &QAction::triggered, this, [this] {
        if (RunCheckForUpdates())
            close();
    });
    connect(a.HelpSendEmailToSupport, &QAction::triggered, this, &SendEmailToSupport);
    connect(a.HelpMSWHome, &QAction::triggered, this, &OpenMakerWebSite);
    connect(a.ConfigPreferences, &QAction::triggered, this, [this] { ShowPreferences(this); });
    connect(a.ViewTutorials, &QAction::triggered, this, [this] { ShowTutorials(this); });
    connect(a.HelpAbout, &QAction::triggered, this,
            [this] { ShowAbout(m_programVersion, m_statusBar->legalNotice(), this); });
    // Connected in the constructor, before FormShow opens the data, so that the signal sent on
    // opening the games already reaches the status bar.
    connect(&m_data, &TDataMod::gamesOpened, this, &TfrmZULMain::UpdateGameCount);
}

// Sizes and centres the window. On 1920x1080 it becomes 1440x810; on 1280x800 three quarters would
// be 960x600, so the defaults raise it to 1024x700; on 800x600 the screen itself is the limit.
void TfrmZULMain::placeWindow()
{
    const QSize screen = m_options.screenSize.value_or(primaryScreenSize());
    // Only the width is tested. At 640 or less the window is maximized, and the sizing below is
    // skipped because it would undo nothing useful on so small a screen.
    if (screen.width() <= kLowResolutionWidth) {
        Messages::information(
            QStringLiteral("You should not try to run this program with a screen resolution lower than 800x600 pixels."));
        setWindowState(Qt::WindowMaximized);
        return;
    }
    // Three quarters of the screen, but never so small that the grids'
    // columns are cut off while the screen has the room for them.
    resize(std::min(screen.width(), std::max(qRound(screen.width() * 0.75), kDefaultWidth)),
           std::min(screen.height(), std::max(qRound(screen.height() * 0.75), kDefaultHeight)));
    // Must follow resize, since it uses the new size: 1440x810 on 1920x1080 lands at 240, 135.
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

// The base class handles the event first, so the painting is done when the probe is told. Updates
// before FormShow has finished are not reported, because m_ready is still false.
bool TfrmZULMain::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // The window paints what changed, and hands it to the window system, in
    // answer to an update request.
    if (event->type() == QEvent::UpdateRequest && m_ready)
        m_paintProbe.painted();
    return handled;
}

// Show events can come more than once, for example after the window was minimized, so m_shown lets
// start-up run a single time. The queued call lets this event finish first; FormShow may show
// messages or close the window, which should not happen inside the show event.
void TfrmZULMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        QMetaObject::invokeMethod(this, &TfrmZULMain::FormShow, Qt::QueuedConnection);
    }
}

// The second half of start-up, where each step relies on those before it. A failed check closes
// the window and returns, so nothing below it runs; closeEvent then looks at m_configurationRead
// to decide what may be written.
void TfrmZULMain::FormShow()
{
    // A second instance stops before it opens the log, the configuration or the data. As
    // m_configurationRead is still false, closing it writes no configuration over that of the
    // running instance.
    if (!IsFirstInstance()) {
        ActivatePreviousInstance();
        close();
        return;
    }
    ActivatePreviousInstance();

    // The log comes before the country list, because loadCountryList writes its result there.
    OpenLog();
    WriteLog(QStringLiteral("Whistlebook"));
    WriteLog(QStringLiteral("Version: %1").arg(m_programVersion));
    WriteLogBlank();

    if (!loadCountryList()) {
        close();
        return;
    }
    ReadConfiguration();
    // Set only once the stored values are in memory. If closeEvent wrote without this, an early
    // exit would replace the user's configuration with values that were never read.
    m_configurationRead = true;

    // Comes after the configuration is read, so leaving here still writes it back, along with the
    // last-run record, but the database has not been opened.
    if (!StartedByStartProgram(m_options.arguments)) {
        OfferStartProgram();
        close();
        return;
    }

    // An engine error leaves the method at this point: the grids stay without data and m_ready
    // stays false.
    m_data.OpenDataModule();
    // Columns and footers first, so that each grid reads its rows once.
    m_gamesPanel->grid()->setColumns(GameColumns(m_data));
    m_gamesPanel->grid()->setFooterSummaries(GameFooter());
    m_gamesPanel->setDataCursor(m_data.tableGames);
    m_expensesPanel->grid()->setColumns(ExpenseColumns(m_data));
    m_expensesPanel->grid()->setFooterSummaries(ExpenseFooter());
    m_expensesPanel->setDataCursor(m_data.tableExpenses);
    m_locationsPanel->grid()->setColumns(LocationColumns());
    m_locationsPanel->grid()->setFooterSummaries(LocationFooter());
    m_locationsPanel->setDataCursor(m_data.tableLocations);
    connect(&m_data.tableGames, &dbengine::Cursor::currentChanged, this, &TfrmZULMain::updateCalendarRecordButtons);
    // Needs the open data. Until it exists, ScheduleExportExecute does nothing.
    m_scheduleKeeper = std::make_unique<ScheduleFileKeeper>(m_data);
    m_scheduleKeeper->keep(KeptScheduleFile::load());

    // Must come after the columns and footers are set, since it stores the present arrangement of
    // each grid as the shipped default before restoring the user's. Only then is a real view
    // entered.
    SetViewMode(ViewMode::Startup);
    const QSize screen = m_options.screenSize.value_or(primaryScreenSize());
    // A screen up to 1024 wide starts with the week, a wider one with the month: 1024 gives Week,
    // 1280 gives Month.
    SetViewMode(screen.width() <= kNarrowScreenWidth ? ViewMode::CalendarWeek : ViewMode::CalendarMonth);
    // The calendar reads the games once it is arranged and positioned.
    m_calendarPanel->showGames();

    if (Config().ShowWelcomeWizard) {
        // Delayed so that start-up completes and the window can appear before the modal wizard
        // covers it. With the window as context, the timer's call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(kWelcomeDelay, this, [this] {
            RunWelcomeWizard({m_actions.ConfigPreferences, m_actions.ConfigOptions, m_actions.ConfigSports}, this);
        });
    }
    m_calendarPanel->updateRecordButtons();

    // Turned on last, so that the columns, restored arrangements and first view set above are not
    // stored as the user's own changes.
    for (ViewSettings *settings : {m_gameSettings.get(), m_expenseSettings.get(), m_locationSettings.get()})
        settings->setSavingEnabled(true);
    m_ready = true;
}

// Fills the shared country list with one entry per line. False means the file could not be opened,
// and FormShow then ends the program; a file with no entries still counts as loaded.
bool TfrmZULMain::loadCountryList()
{
    const QString path = ProgramFolder() + QStringLiteral("countries.lst");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        WriteLog(QStringLiteral("Unable to locate Country list: %1").arg(path));
        Messages::error(QStringLiteral("Unable to load country list, please reinstall the application."));
        return false;
    }
    WriteLog(QStringLiteral("Loading Country list: %1").arg(path));
    QStringList &countries = CountryList();
    // Cleared only after the file has opened, so a failure leaves the list as it was.
    countries.clear();
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        // Lines are trimmed first, so a line of spaces is skipped as well and adds no blank
        // country.
        if (!line.isEmpty())
            countries << line;
    }
    return true;
}

// Switches the window to a view: caption, panel, filter and focus. Startup is a separate case that
// shows no panel and returns early, because DefineView has no definition for it.
void TfrmZULMain::SetViewMode(ViewMode mode)
{
    if (mode == ViewMode::Startup) {
        for (QWidget *panel : {static_cast<QWidget *>(m_calendarPanel), static_cast<QWidget *>(m_gamesPanel),
                               static_cast<QWidget *>(m_expensesPanel), static_cast<QWidget *>(m_locationsPanel)})
            panel->hide();
        m_calendarPanel->calendar()->goToDate(Clock::today());
        m_expenseSettings->storeDefaultAndRestoreCurrent();
        m_gameSettings->storeDefaultAndRestoreCurrent();
        m_locationSettings->storeDefaultAndRestoreCurrent();
        m_currentView = mode;
        update();
        return;
    }

    // Today is asked for at each switch, so a view that depends on the date follows it even when
    // the program stays open overnight.
    const ViewDefinition view = DefineView(mode, Clock::today(), Config().UserName, AltDataMode());
    m_caption->setText(view.caption);
    m_gamesPanel->grid()->setCaption(view.caption);
    switch (view.panel) {
    case ContentPanel::Calendar:
        enterCalendar(mode);
        break;
    case ContentPanel::Games:
        enterGrid(view, m_gamesPanel);
        break;
    case ContentPanel::Expenses:
        enterGrid(view, m_expensesPanel);
        break;
    // Unlike the games and expenses views, this one neither sets nor clears a filter, so a filter
    // the user put on the locations grid is still there on return.
    case ContentPanel::Locations:
        showPanel(m_locationsPanel);
        m_locationsPanel->grid()->setFocus();
        break;
    }
    m_currentView = mode;
    // Grid views hide the calendar, so its buttons are brought up to date only when it is shown.
    if (IsCalendarView(mode))
        m_calendarPanel->updateRecordButtons();
    update();
}

void TfrmZULMain::enterCalendar(ViewMode mode)
{
    using scheduler::Arrangement;
    // The calendar reads the shared games cursor, so a filter left on that cursor would hide games
    // from it.
    m_data.tableGames.setFiltered(false);
    showPanel(m_calendarPanel);
    scheduler::Scheduler *calendar = m_calendarPanel->calendar();
    // Set before the visible dates are compared below, because the range shown depends on the
    // arrangement.
    calendar->setArrangement(mode == ViewMode::CalendarDay    ? Arrangement::Day
                             : mode == ViewMode::CalendarWeek ? Arrangement::Week
                                                              : Arrangement::Month);
    // Keeps the selected day in sight, or today when nothing is selected. If 12 March is selected
    // and the new range is a week in June, the calendar moves to March; if the day is already
    // visible, it does not jump.
    const QDate selected = calendar->selection().start.date();
    const QDate shown = selected.isValid() ? selected : Clock::today();
    if (shown < calendar->firstVisibleDate() || shown > calendar->lastVisibleDate())
        calendar->goToDate(shown);
    m_lastCalendar = mode;
    calendar->setFocus();
}

void TfrmZULMain::enterGrid(const ViewDefinition &view, GridPanel *panel)
{
    // The view's condition replaces whatever filter the grid had.
    grid::GridView *grid = panel->grid();
    // Applied before the panel is shown, so the grid does not first appear with the previous
    // view's rows. A view without a condition clears the filter and shows all rows.
    if (view.condition)
        grid->setFilter({{*view.condition}, true});
    else
        grid->clearFilter();
    showPanel(panel);
    grid->setFocus();
}

// Expects one of the four panels; any other widget would leave the content area empty.
void TfrmZULMain::showPanel(QWidget *panel)
{
    for (QWidget *each : {static_cast<QWidget *>(m_calendarPanel), static_cast<QWidget *>(m_gamesPanel),
                          static_cast<QWidget *>(m_expensesPanel), static_cast<QWidget *>(m_locationsPanel)})
        each->setVisible(each == panel);
}

QString TfrmZULMain::captionText() const
{
    return m_caption->text();
}

void TfrmZULMain::UpdateGameCount()
{
    m_statusBar->setGameCount(m_data.tableGames.recordCount());
}

void TfrmZULMain::updateCalendarRecordButtons()
{
    // The calendar's buttons take their state from the GameDelete action, so that action's rule
    // for when a game can be changed holds in both places.
    m_calendarPanel->setRecordButtonsEnabled(m_actions.GameDelete->isEnabled());
}

// Created on first use and then kept, so new and edited games share one editor window. The main
// window is its parent and deletes it.
TfrmEditGame &TfrmZULMain::gameEditor()
{
    if (!m_gameEditor)
        m_gameEditor = new TfrmEditGame(m_data, this);
    return *m_gameEditor;
}

// True tells the caller to stop, even if the user has just defined a sport: the command has to be
// given again. The task completes the sentence, as in "before you can create a game".
bool TfrmZULMain::offerSportsWhenNone(const QString &task)
{
    if (!m_data.tableSports.isEmpty())
        return false;
    if (Messages::confirm(QStringLiteral("You must have at least one sport defined in the system before you can %1. "
                                         "Would you like to define a Sport now?")
                              .arg(task)))
        m_actions.ConfigSports->trigger();
    return true;
}

void TfrmZULMain::GameNewExecute()
{
    // On the calendar the game starts where the calendar's selection starts,
    // at its time in the Day arrangement.
    if (IsCalendarView(m_currentView)) {
        const scheduler::Scheduler *calendar = m_calendarPanel->calendar();
        const QDateTime start = calendar->selection().start;
        if (start.isValid()) {
            // Only the Day arrangement has a meaningful time. In Week and Month none is passed, so
            // NewGameAt uses the configured start time.
            const bool day = calendar->arrangement() == scheduler::Arrangement::Day;
            NewGameAt(start.date(), day ? std::optional<QTime>(start.time()) : std::nullopt);
            return;
        }
    }
    NewGameAt(Clock::today(), std::nullopt);
}

// Starts a game for the New command and for the calendar's own requests. A time that is passed in
// wins over the configured defaults.
void TfrmZULMain::NewGameAt(const QDate &date, std::optional<QTime> time)
{
    // Checked before append, so that refusing leaves no half-made record on the shared cursor.
    if (offerSportsWhenNone(QStringLiteral("create a game")))
        return;
    const ConfigValues &config = Config();
    // Qt numbers the days from Monday 1 to Sunday 7, so Saturday (6) and Sunday count as weekend.
    const bool weekend = date.dayOfWeek() >= Qt::Saturday;
    dbengine::Cursor &games = m_data.tableGames;
    // The cursor must be in a new record before the values below are set; otherwise they would go
    // to the current game. The editor then opens on this same record.
    games.append();
    games.setValue(fields::GameDate, date);
    games.setValue(fields::GameTime,
                   time.value_or(weekend ? config.DefaultWeekendStartTime : config.DefaultWeekdayStartTime));
    games.setValue(QStringLiteral("Duration"), config.DefaultGameDuration);
    games.setValue(QStringLiteral("Type"), 0);
    games.setValue(QStringLiteral("Options"), 0);
    // With exactly one sport there is nothing to choose, so its name is filled in. With several,
    // the field is left for the editor.
    if (m_data.tableSports.recordCount() == 1)
        games.setValue(fields::Sport, m_data.tableSports.value(QStringLiteral("SportName")));
    gameEditor().exec();
    gameEditorClosed();
}

void TfrmZULMain::GameEditExecute()
{
    // The sports question comes first; with sports but no games the command ends silently. The
    // cursor is put into edit state only after both checks.
    if (offerSportsWhenNone(QStringLiteral("edit a game")) || m_data.tableGames.isEmpty())
        return;
    m_data.tableGames.edit();
    gameEditor().exec();
    gameEditorClosed();
}

// Runs whatever the editor's result was, since a new game may have been added or given up.
void TfrmZULMain::gameEditorClosed()
{
    UpdateGameCount();
    m_calendarPanel->updateRecordButtons();
}

void TfrmZULMain::GameDeleteExecute()
{
    // The callback lets the deletion refresh the expenses grid as well. The count and buttons
    // below are updated whether or not a game was removed.
    DeleteCurrentGame(m_data, [this] { m_expensesPanel->grid()->refresh(); });
    UpdateGameCount();
    m_calendarPanel->updateRecordButtons();
}

// Prints whatever m_currentView stands for: the calendar prints itself, while the other views open
// a report window over their cursor, grid and print link.
void TfrmZULMain::PrintExecute()
{
    if (IsCalendarView(m_currentView)) {
        m_calendarPanel->printCalendar();
    } else if (IsGamesView(m_currentView)) {
        TfrmRepGames window({m_data.zulDB, m_data.tableGames, m_data.RvSystem, m_gamesPanel->grid()},
                            &m_printLinks->games, this);
        window.exec();
    } else if (IsExpensesView(m_currentView)) {
        TfrmRepExpenses window({m_data.tableExpenses, m_data.RvSystem, m_expensesPanel->grid()},
                               &m_printLinks->expenses, this);
        window.exec();
    } else if (m_currentView == ViewMode::Locations) {
        TfrmRepLocations window({m_data.tableLocations, m_data.RvSystem, m_locationsPanel->grid()},
                                &m_printLinks->locations, this);
        window.exec();
    } else {
        // Reached when none of the tests above accepts the current mode.
        Messages::error(QStringLiteral("Invalid report option. Please notify Quillmoor product support."));
    }
}

void TfrmZULMain::PrintSetupExecute()
{
    // The dialog works on m_printer itself, so the chosen paper and margins last as long as the
    // window does.
    QPageSetupDialog dialog(m_printer.get(), this);
    dialog.exec();
}

void TfrmZULMain::GameImportExecute()
{
    TfrmImportGames dialog(m_data, this);
    dialog.exec();
}

void TfrmZULMain::ScheduleExportExecute()
{
    if (!m_scheduleKeeper)
        return;
    // The games a grid view shows through its filter; a calendar shows
    // every game, so it offers the games from a day on.
    std::optional<ScheduleScope> currentView;
    if (IsGamesView(m_currentView)) {
        // The keys are collected once, before the dialog opens, and widened to 64 bits for the
        // scope. In views other than the games ones, currentView stays empty.
        const QVector<int> keys = m_gamesPanel->grid()->filteredKeys();
        currentView = ScheduleScope{QSet<qint64>(keys.cbegin(), keys.cend()), std::nullopt};
    }
    TfrmExportSchedule dialog(m_data, *m_scheduleKeeper, currentView, captionText(), this);
    dialog.exec();
}

// Also reached by the early exits of FormShow. The log is closed after the configuration is
// written, so that anything logged on the way still finds it open.
void TfrmZULMain::closeEvent(QCloseEvent *event)
{
    if (m_configurationRead) {
        WriteConfiguration();
        WriteLastRan();
    }
    CloseLog();
    QMainWindow::closeEvent(event);
}

} // namespace zul
