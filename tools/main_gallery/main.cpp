// The main window gallery: the main window over a sample official's history
// in a scratch folder (its settings too), started as the start program would
// start it, so that the views can be tried by hand. With --screenshots it
// saves the Month calendar and a grouped game view as PNG files instead.
//
//   zul_main_gallery [--screenshots] [--folder DIR]

#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "foundation/launcher.h"
#include "foundation/single_instance.h"
#include "main/grid_panel.h"
#include "main/zul_datamodule.h"
#include "main/zul_main_main.h"
#include "platform/dbengine/database.h"
#include "platform/grid/grid_view.h"
#include "tools/sample_data/sample_data.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

using namespace zul;

namespace {

void prepareFolder(const QString &folder)
{
    sample::InstallSampleFolders(folder, QStringLiteral(ZUL_PROGRAM_DIR "/zul_main"));
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale::system()));

    dbengine::Database db(folder, QStringLiteral("ZUL"));
    if (!db.fileExists()) {
        db.open();
        sample::FillSampleData(db);
        WriteConfigText(QStringLiteral("UserName"), QStringLiteral("Jordan Avery"));
        WriteConfigBool(QStringLiteral("ShowWelcomeWizard"), false);
    }
}

void saveScreenshots(TfrmZULMain &window)
{
    QTextStream out(stdout);
    window.grab().save(QStringLiteral("/tmp/main_calendar.png"));
    out << "Saved /tmp/main_calendar.png\n";

    window.SetViewMode(ViewMode::AllGames);
    grid::GridView *games = window.gamesPanel()->grid();
    games->resetView();
    games->groupBy(QStringLiteral("Sport"));
    games->setSortOrder({{QStringLiteral("GameDate"), true}});
    // Open the first two sports.
    QTreeView *tree = games->treeView();
    tree->expand(tree->model()->index(0, 0));
    tree->expand(tree->model()->index(1, 0));
    QCoreApplication::processEvents();
    window.grab().save(QStringLiteral("/tmp/main_grouped.png"));
    out << "Saved /tmp/main_grouped.png\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("screenshots"), QStringLiteral("Save two views as PNG files and end.")});
    parser.addOption({QStringLiteral("folder"), QStringLiteral("Scratch folder."), QStringLiteral("dir")});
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
    const QString folder = QDir(parser.isSet(QStringLiteral("folder")) ? parser.value(QStringLiteral("folder"))
                                                                       : QDir::tempPath() + QStringLiteral("/zul_main_gallery"))
                               .absolutePath()
        + u'/';
    QDir().mkpath(folder + QStringLiteral("settings"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("settings")));

    Application app(argc, argv);
    CreateInstanceLock(QStringLiteral("zul_main_gallery"));
    prepareFolder(folder);
    TDataMod data;
    TfrmZULMain window(data, {{MakeStartToken()}, screenshots ? std::optional<QSize>(QSize(1400, 1000)) : std::nullopt});
    window.show();
    if (screenshots) {
        while (!window.isReady() && window.isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        saveScreenshots(window);
        return 0;
    }
    return app.exec();
}
