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
#include "main/import/zul_import_games.h"
#include "main/settings/zul_welcome_wizard.h"
#include "main/zul_datamodule.h"
#include "main/zul_main_main.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/definitions.h"
#include "platform/dbengine/query.h"
#include "platform/grid/grid_view.h"
#include "platform/scheduler/scheduler.h"
#include "tools/guide_pictures/data_fingerprint.h"
#include "tools/guide_pictures/window_pictures.h"
#include "tools/sample_data/sample_data.h"

#include <QAction>
#include <QCommandLineParser>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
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
    sanctioned.setSql(
        QStringLiteral("SELECT MIN(GameKey) AS GameKey FROM %1").arg(dbengine::QuoteIdentifier(tables::Sanctions)));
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

// The first `count` names of a reference table, in name order.
QStringList NamesOf(TDataMod &data, const QString &table, const QString &field, int count)
{
    dbengine::Query names(data.zulDB);
    names.setSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT :Count")
                     .arg(dbengine::QuoteIdentifier(field), dbengine::QuoteIdentifier(table)));
    names.bindValue(QStringLiteral("Count"), count);
    names.open();
    QStringList result;
    for (names.first(); !names.eof(); names.next())
        result << names.value(field).toString();
    return result;
}

bool WriteFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// What an assigning service offers: a calendar of next month's games at the
// sample official's venues and a new one, one game cancelled and a
// tournament day that cannot be a game; and the same games as CSV.
bool WriteServiceFiles(TDataMod &data, const QString &calendarPath, const QString &csvPath)
{
    const QStringList venues = NamesOf(data, tables::Locations, fields::Location, 2);
    if (venues.size() < 2)
        return false;
    const QDate month = QDate::currentDate().addMonths(1);
    const QString day1 = QDate(month.year(), month.month(), 6).toString(QStringLiteral("yyyyMMdd"));
    const QString day2 = QDate(month.year(), month.month(), 13).toString(QStringLiteral("yyyyMMdd"));
    const QString day3 = QDate(month.year(), month.month(), 20).toString(QStringLiteral("yyyyMMdd"));
    const auto event = [](const QString &uid, const QString &start, const QString &end, const QString &summary,
                          const QString &location, const QString &extra = {}) {
        return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTART:%2\r\nDTEND:%3\r\nSUMMARY:%4\r\nLOCATION:%5\r\n%6"
                              "END:VEVENT\r\n")
            .arg(uid, start, end, summary, location, extra);
    };
    const QString calendar = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Valley Referees//EN\r\n")
        + event(QStringLiteral("vr-1041"), day1 + QStringLiteral("T180000"), day1 + QStringLiteral("T193000"),
                QStringLiteral("Hawks vs Comets"), venues[0], QStringLiteral("DESCRIPTION:Fee: 45.00\r\n"))
        + event(QStringLiteral("vr-1042"), day2 + QStringLiteral("T100000"), day2 + QStringLiteral("T113000"),
                QStringLiteral("Lions @ Tigers"), venues[1], QStringLiteral("DESCRIPTION:Fee: 45.00\r\n"))
        + event(QStringLiteral("vr-1043"), day3 + QStringLiteral("T140000"), day3 + QStringLiteral("T153000"),
                QStringLiteral("Rovers vs Pioneers"), QStringLiteral("Oak Hall\\, 4 Elm Rd\\, Shelbyville\\, KY"))
        + event(QStringLiteral("vr-1044"), day3 + QStringLiteral("T170000"), day3 + QStringLiteral("T183000"),
                QStringLiteral("Comets vs Hawks"), venues[0], QStringLiteral("STATUS:CANCELLED\r\n"))
        + event(QStringLiteral("vr-1045"), day2, day2, QStringLiteral("Tournament day"), venues[1])
              .replace(QStringLiteral("DTSTART:"), QStringLiteral("DTSTART;VALUE=DATE:"))
              .replace(QStringLiteral("DTEND:"), QStringLiteral("DTEND;VALUE=DATE:"))
        + QStringLiteral("END:VCALENDAR\r\n");
    const QString csvDay = QDate(month.year(), month.month(), 6).toString(QStringLiteral("M/d/yyyy"));
    const QString csv = QStringLiteral("Game,Date,Time,Venue,Home,Away,Fee\r\n")
        + QStringLiteral("2201,%1,6:00 PM,\"%2\",Hawks,Comets,45.00\r\n").arg(csvDay, venues[0])
        + QStringLiteral("2202,%1,8:00 PM,\"%2\",Lions,Tigers,45.00\r\n").arg(csvDay, venues[1]);
    return WriteFile(calendarPath, calendar) && WriteFile(csvPath, csv);
}

// The import window over a service's calendar, and the column choice of a
// CSV file met for the first time; both closed without importing.
bool saveImportWindows(TfrmZULMain &window, TDataMod &data, guide::WindowPictures &pictures, const QString &folder)
{
    const QString calendarPath = folder + QStringLiteral("Valley Referees.ics");
    const QString csvPath = folder + QStringLiteral("League.csv");
    const QStringList sports = NamesOf(data, tables::Sports, fields::SportName, 1);
    if (sports.isEmpty() || !WriteServiceFiles(data, calendarPath, csvPath))
        return false;
    bool shown = true;
    {
        TfrmImportGames preview(data, &window);
        preview.cboSport->setCurrentText(sports.first());
        preview.edFile->setText(calendarPath);
        preview.show();
        shown = preview.readFile();
        // The file as the made-up user would have saved it.
        preview.edFile->setText(QStringLiteral("/home/jordan/Downloads/Valley Referees.ics"));
        if (shown)
            pictures.save(&preview, QStringLiteral("import-games"));
        preview.reject();
    }
    TfrmImportGames columns(data, &window);
    columns.edFile->setText(csvPath);
    columns.show();
    shown = pictures.saveModal(QStringLiteral("import-columns"), [&columns] { columns.readFile(); }) && shown;
    columns.reject();
    if (!shown)
        QTextStream(stderr) << "zul_guide_pictures: the import windows did not show\n";
    return shown;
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
    const bool importShown = saveImportWindows(window, data, pictures, folder);
    QTextStream(stdout) << "Saved " << pictures.saved().size() << " pictures in "
                        << parser.value(QStringLiteral("out")) << '\n';
    // Every window closed as Cancel would: the sample data is as it was.
    const QStringList changed = guide::ChangedTables(before, guide::FingerprintOf(data.zulDB));
    if (!changed.isEmpty())
        QTextStream(stderr) << "zul_guide_pictures: the pictures changed the tables " << changed.join(QStringLiteral(", "))
                            << '\n';
    return windowsShown && nestedShown && importShown && changed.isEmpty() ? 0 : 1;
}
