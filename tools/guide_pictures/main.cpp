// Pictures of the record keeper's windows for the help file, the user guide
// and the tutorials: the main window over a made-up official's season, and
// every window the guide describes, each opened through the main window's
// own command (and, for a window that opens from inside another, the
// buttons that open it) and pictured page by page.
//
//   zul_guide_pictures --out DIR --folder SCRATCH
//
// Ends with 1 (and names it) when a window did not show, so a broken window
// never leaves the guide with an old picture, and when the windows changed
// the sample data, which every window is to leave as Cancel does.

#include "database/table_names.h"
#include "foundation/application.h"
#include "foundation/launcher.h"
#include "foundation/single_instance.h"
#include "main/calendar_panel.h"
#include "main/grid_panel.h"
#include "main/settings/zul_welcome_wizard.h"
#include "main/zul_datamodule.h"
#include "main/zul_main_main.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/query.h"
#include "platform/grid/grid_view.h"
#include "platform/scheduler/scheduler.h"
#include "tools/guide_pictures/data_fingerprint.h"
#include "tools/guide_pictures/window_pictures.h"
#include "tools/sample_data/sample_data.h"

#include <QAction>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

using namespace zul;

namespace {

void saveViews(TfrmZULMain &window, guide::WindowPictures &pictures)
{
    const struct
    {
        ViewMode mode;
        const char *name;
    } views[] = {
        {ViewMode::CalendarMonth, "main-month"}, {ViewMode::CalendarWeek, "main-week"},
        {ViewMode::CalendarDay, "main-day"},     {ViewMode::AllGames, "main-all-games"},
        {ViewMode::AllExpenses, "main-expenses"}, {ViewMode::Locations, "main-locations"},
    };
    for (const auto &view : views) {
        window.SetViewMode(view.mode);
        window.gamesPanel()->grid()->settle();
        window.expensesPanel()->grid()->settle();
        window.locationsPanel()->grid()->settle();
        pictures.save(&window, QString::fromLatin1(view.name));
    }
}

// The windows opened by a command of the main window, in the view the
// command needs (an editor edits the current record of its view).
bool saveWindows(TfrmZULMain &window, guide::WindowPictures &pictures)
{
    const struct
    {
        const char *picture;
        const char *command;
        ViewMode view;
    } windows[] = {
        {"preferences", "ConfigPreferences", ViewMode::CalendarMonth},
        {"options", "ConfigOptions", ViewMode::CalendarMonth},
        {"sports", "ConfigSports", ViewMode::CalendarMonth},
        {"tutorials", "ViewTutorials", ViewMode::CalendarMonth},
        {"about", "HelpAbout", ViewMode::CalendarMonth},
        {"game", "GameEdit", ViewMode::AllGames},
        {"game-reports", "Print", ViewMode::AllGames},
        {"print-range", "Print", ViewMode::CalendarWeek},
        {"export-schedule", "ScheduleExport", ViewMode::AllGames},
        {"expense", "ExpenseEdit", ViewMode::AllExpenses},
        {"expense-reports", "Print", ViewMode::AllExpenses},
        {"location", "LocationEdit", ViewMode::Locations},
        {"location-reports", "Print", ViewMode::Locations},
    };
    QTextStream err(stderr);
    bool allShown = true;
    for (const auto &entry : windows) {
        window.SetViewMode(entry.view);
        auto *command = window.findChild<QAction *>(QString::fromLatin1(entry.command));
        const bool shown = command && command->isEnabled()
            && pictures.saveModal(QString::fromLatin1(entry.picture), [command] { command->trigger(); });
        if (!shown) {
            err << "zul_guide_pictures: the window of " << entry.command << " did not show\n";
            allShown = false;
        }
    }
    const auto commandNamed = [&](const char *name) { return window.findChild<QAction *>(QString::fromLatin1(name)); };
    const WelcomeCommands welcome{commandNamed("ConfigPreferences"), commandNamed("ConfigOptions"),
                                  commandNamed("ConfigSports")};
    if (!pictures.saveModal(QStringLiteral("welcome"), [&] { RunWelcomeWizard(welcome, &window); })) {
        err << "zul_guide_pictures: the welcome wizard did not show\n";
        allShown = false;
    }
    return allShown;
}

// The current game becomes one with sanctions, so that the sanction editor
// opens on a sanction of it.
bool CurrentGameWithSanctions(TfrmZULMain &, TDataMod &data)
{
    dbengine::Query sanctioned(data.zulDB);
    sanctioned.setSql(QStringLiteral("SELECT MIN(GameKey) AS GameKey FROM %1").arg(tables::Sanctions));
    sanctioned.open();
    return !sanctioned.isNull(fields::GameKey) && data.LocateGameByKey(sanctioned.value(fields::GameKey).toInt());
}

// The calendar's commands act on its selected game: the current one.
bool CurrentGameSelectedOnCalendar(TfrmZULMain &window, TDataMod &data)
{
    if (data.tableGames.isEmpty())
        return false;
    window.calendarPanel()->calendar()->selectEvent(data.tableGames.value(fields::GameKey));
    return true;
}

// The windows that open from inside other windows: the outer one through the
// main window's command, then each button in the window the one before it
// opened; the last window is pictured.
bool saveNestedWindows(TfrmZULMain &window, TDataMod &data, guide::WindowPictures &pictures)
{
    const QStringList viaSport{QStringLiteral("btnEdit")};
    const struct
    {
        const char *picture;
        const char *command;
        ViewMode view;
        QStringList buttons;
        bool (*prepare)(TfrmZULMain &, TDataMod &) = nullptr;
    } windows[] = {
        {"sport-new", "ConfigSports", ViewMode::CalendarMonth, {QStringLiteral("btnAdd")}},
        {"sport", "ConfigSports", ViewMode::CalendarMonth, viaSport},
        {"position", "ConfigSports", ViewMode::CalendarMonth, viaSport + QStringList{QStringLiteral("btnEditPos")}},
        {"sanction-type", "ConfigSports", ViewMode::CalendarMonth,
         viaSport + QStringList{QStringLiteral("btnEditSanction")}},
        {"pick-org", "ConfigSports", ViewMode::CalendarMonth, viaSport + QStringList{QStringLiteral("btnAddOrg")}},
        {"pick-assoc", "ConfigSports", ViewMode::CalendarMonth, viaSport + QStringList{QStringLiteral("btnAddAssoc")}},
        {"organization", "ConfigOptions", ViewMode::CalendarMonth, {QStringLiteral("btnEditOrg")}},
        {"association", "ConfigOptions", ViewMode::CalendarMonth, {QStringLiteral("btnEditAssoc")}},
        {"division", "ConfigOptions", ViewMode::CalendarMonth, {QStringLiteral("btnEditDiv")}},
        {"category", "ConfigOptions", ViewMode::CalendarMonth, {QStringLiteral("btnEditCat")}},
        {"game-sanction", "GameEdit", ViewMode::AllGames, {QStringLiteral("btnEditSanction")},
         &CurrentGameWithSanctions},
        {"duplicate-game", "CalendarGameDuplicate", ViewMode::CalendarMonth, {}, &CurrentGameSelectedOnCalendar},
    };
    QTextStream err(stderr);
    bool allShown = true;
    for (const auto &entry : windows) {
        window.SetViewMode(entry.view);
        auto *command = window.findChild<QAction *>(QString::fromLatin1(entry.command));
        const bool shown = command && command->isEnabled() && (!entry.prepare || entry.prepare(window, data))
            && pictures.saveNested(QString::fromLatin1(entry.picture), [command] { command->trigger(); },
                                   entry.buttons);
        if (!shown) {
            err << "zul_guide_pictures: the window " << entry.picture << " (" << entry.command << ", "
                << entry.buttons.join(QStringLiteral(", ")) << ") did not show\n";
            allShown = false;
        }
    }
    return allShown;
}

} // namespace

int main(int argc, char *argv[])
{
    // Pictures look the same wherever they are taken: no display, one
    // regional format.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANG", "en_US.UTF-8");

    QCommandLineParser parser;
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder of the pictures."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("folder"), QStringLiteral("Scratch data folder."), QStringLiteral("dir")});
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (!parser.isSet(QStringLiteral("out")) || !parser.isSet(QStringLiteral("folder"))) {
        QTextStream(stderr) << "usage: zul_guide_pictures --out DIR --folder SCRATCH\n";
        return 2;
    }
    const QString folder = QDir(parser.value(QStringLiteral("folder"))).absolutePath() + u'/';
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("settings"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("settings")));
    // The made-up user's home as the windows name it, so that no path of
    // the machine that builds shows in a picture; whatever is written goes
    // to the scratch folder.
    qputenv("HOME", "/home/jordan");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder + QStringLiteral("cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder + QStringLiteral("data")));

    Application app(argc, argv);
    CreateInstanceLock(QStringLiteral("zul_guide_pictures"));
    sample::PrepareSampleFolder(folder, QStringLiteral(ZUL_PROGRAM_DIR "/zul_main"), {.seasons = 1});

    TDataMod data;
    TfrmZULMain window(data, {{MakeStartToken()}, QSize(1280, 1024)});
    window.show();
    while (!window.isReady() && window.isVisible())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    guide::WindowPictures pictures(parser.value(QStringLiteral("out")));
    const guide::DataFingerprint before = guide::FingerprintOf(data.zulDB);
    saveViews(window, pictures);
    const bool windowsShown = saveWindows(window, pictures);
    const bool nestedShown = saveNestedWindows(window, data, pictures);
    QTextStream(stdout) << "Saved " << pictures.saved().size() << " pictures in "
                        << parser.value(QStringLiteral("out")) << '\n';
    // Every window closed as Cancel would: the sample data is as it was.
    const QStringList changed = guide::ChangedTables(before, guide::FingerprintOf(data.zulDB));
    if (!changed.isEmpty())
        QTextStream(stderr) << "zul_guide_pictures: the pictures changed the tables " << changed.join(QStringLiteral(", "))
                            << '\n';
    return windowsShown && nestedShown && changed.isEmpty() ? 0 : 1;
}
