// The main window gallery: the main window over a sample official's history
// in a scratch folder (its settings too), started as the start program would
// start it, so that the views can be tried by hand. With --screenshots it
// saves every view, and a grouped game view, as PNG files instead, for a
// window placed as on a screen of the given size.
//
//   zul_main_gallery [--screenshots] [--screen 1280x1024] [--out DIR] [--folder DIR]

#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/launcher.h"
#include "foundation/messages.h"
#include "foundation/single_instance.h"
#include "main/grid_panel.h"
#include "main/zul_datamodule.h"
#include "main/zul_main_main.h"
#include "reports/zul_rep_game.h"
#include "reports/zul_rep_games_pick_detail.h"
#include "platform/grid/grid_view.h"
#include "tools/sample_data/sample_data.h"

#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QListWidget>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

using namespace zul;

namespace {

// Runs unattended: before each call that blocks on a window, a timer is queued that pictures and
// closes it. `folder` must end in a slash, since file names are appended to it directly.
void saveScreenshots(TfrmZULMain &window, const QString &folder)
{
    QTextStream out(stdout);
    const auto save = [&](const QString &name) {
        QCoreApplication::processEvents();
        window.gamesPanel()->grid()->settle();
        window.expensesPanel()->grid()->settle();
        window.locationsPanel()->grid()->settle();
        const QString path = folder + name + QStringLiteral(".png");
        window.grab().save(path);
        out << "Saved " << path << '\n';
    };
    const struct
    {
        ViewMode mode;
        const char *name;
    } views[] = {
        {ViewMode::CalendarMonth, "main_month"},     {ViewMode::CalendarWeek, "main_week"},
        {ViewMode::CalendarDay, "main_day"},         {ViewMode::Schedule, "main_schedule"},
        {ViewMode::CurrentYearGames, "main_year_games"}, {ViewMode::AllGames, "main_all_games"},
        {ViewMode::GameFeeDue, "main_fee_due"},      {ViewMode::GameFeePaid, "main_fee_paid"},
        {ViewMode::Locations, "main_locations"},     {ViewMode::CurrentYearExpenses, "main_year_expenses"},
        {ViewMode::AllExpenses, "main_all_expenses"},
    };
    for (const auto &view : views) {
        window.SetViewMode(view.mode);
        save(QString::fromLatin1(view.name));
    }

    window.SetViewMode(ViewMode::AllGames);
    grid::GridView *games = window.gamesPanel()->grid();
    games->resetView();
    games->groupBy(QStringLiteral("Sport"));
    games->setSortOrder({{QStringLiteral("GameDate"), true}});
    // Open the first two sports.
    QTreeView *tree = games->treeView();
    // Grouping by Sport makes the top-level rows groups, so rows 0 and 1 are sports. With a single
    // sport index(1, 0) is invalid, and expand() ignores it.
    tree->expand(tree->model()->index(0, 0));
    tree->expand(tree->model()->index(1, 0));
    save(QStringLiteral("main_grouped"));

    // The message boxes, each grabbed once it shows and then closed.
    const auto grabBox = [&](const QString &name) {
        // The timer fires after this lambda has returned, so `folder` and `name` are captured by
        // value; `out` lives until saveScreenshots ends. When no modal window is up after 200 ms,
        // no picture is saved.
        QTimer::singleShot(200, [&out, folder, name] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                const QString path = folder + name + QStringLiteral(".png");
                box->grab().save(path);
                out << "Saved " << path << '\n';
                box->close();
            }
        });
    };
    // grabBox must come before the call that shows the box: that call blocks until the box closes,
    // and here only the queued timer closes it.
    grabBox(QStringLiteral("message_error"));
    Messages::error(QStringLiteral("Unable to delete location record: the location is in use."));
    grabBox(QStringLiteral("message_confirm"));
    Messages::confirm(QStringLiteral("Are you sure you wish to remove \"Riverside Park\"?"));

    // The game reports window with a date-range listing chosen, and the
    // details picker of the detailed report.
    window.SetViewMode(ViewMode::AllGames);
    // grabBox does not fit here, because the choices must be made before the grab. The cast yields
    // null when another window or none is active, and then nothing is touched.
    QTimer::singleShot(200, [&out, folder] {
        if (auto *reports = qobject_cast<TfrmRepGames *>(QApplication::activeModalWidget())) {
            // Rows count from 0, so these are the fourth scope and the second type.
            reports->lstReportScope->setCurrentRow(3);
            reports->lstReportType->setCurrentRow(1);
            reports->chkIncludeSummary->setChecked(true);
            const QString path = folder + QStringLiteral("report_games.png");
            reports->grab().save(path);
            out << "Saved " << path << '\n';
            reports->reject();
        }
    });
    // What Print opens depends on the view, so AllGames must be current here.
    window.actions().Print->trigger();
    grabBox(QStringLiteral("report_game_details"));
    TfrmGameDetails::Ask(&window);
}

} // namespace

// The order of the setup matters: options, environment variables, Application, sample folder, data
// module, window. Qt picks its platform plugin while the application object is built, so the
// variables must be set before it.
int main(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("screenshots"), QStringLiteral("Save two views as PNG files and end.")});
    parser.addOption({QStringLiteral("folder"), QStringLiteral("Scratch folder."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("screen"), QStringLiteral("Screen size to place the window for."),
                      QStringLiteral("WxH"), QStringLiteral("1400x1000")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder of the pictures."), QStringLiteral("dir"),
                      QDir::tempPath()});
    // QCoreApplication::arguments() needs an application object, which does not exist yet, so the
    // list is built by hand. The program name stays in front, where parse() expects it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    const bool screenshots = parser.isSet(QStringLiteral("screenshots"));
    if (screenshots)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pictures in one regional format wherever they are taken.
    if (screenshots)
        qputenv("LANG", "en_US.UTF-8");
    // absolutePath() gives no trailing slash, so one is added for the names joined on later:
    // `--folder work` started in /tmp gives /tmp/work/.
    const QString folder = QDir(parser.isSet(QStringLiteral("folder")) ? parser.value(QStringLiteral("folder"))
                                                                       : QDir::tempPath() + QStringLiteral("/zul_main_gallery"))
                               .absolutePath()
        + u'/';
    QDir().mkpath(folder + QStringLiteral("settings"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("settings")));

    Application app(argc, argv);
    CreateInstanceLock(QStringLiteral("zul_main_gallery"));
    sample::PrepareSampleFolder(folder, QStringLiteral(ZUL_PROGRAM_DIR "/zul_main"));
    // Declared before the window, which is given this object, so that it is destroyed after the
    // window.
    TDataMod data;
    // "1280x1024" gives QSize(1280, 1024). value() returns an empty string for a missing part, so
    // "1280" alone gives a height of 0 instead of reading past the list.
    const QStringList size = parser.value(QStringLiteral("screen")).split(u'x');
    const QSize screen(size.value(0).toInt(), size.value(1).toInt());
    TfrmZULMain window(data, {{MakeStartToken()}, screenshots ? std::optional<QSize>(screen) : std::nullopt});
    window.show();
    if (screenshots) {
        // exec() is not running in this mode, so events are pumped here until the window is ready;
        // the visibility test ends the wait if the window closes first.
        while (!window.isReady() && window.isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        saveScreenshots(window, QDir(parser.value(QStringLiteral("out"))).absolutePath() + u'/');
        return 0;
    }
    return app.exec();
}
