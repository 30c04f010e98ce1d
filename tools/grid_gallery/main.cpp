// A small program that shows the grid over a sample database of made-up
// games: for screenshots and trying the grid by hand.
//
//   zul_grid_gallery [--rows N] [--group Field]... [--sort Field[:desc]]...
//                    [--filter-year YYYY] [--expand] [--screenshot file.png]

#include "games_grid.h"

#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/settings_key.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/grid/grid_print.h"
#include "platform/grid/grid_view.h"
#include "tools/sample_data/sample_data.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

using namespace zul;

namespace {

// Ends in a backslash because the key names are appended to it directly.
const QString SettingsRoot = QStringLiteral("Software\\Quillmoor\\ZUL Grid Gallery\\");

// Shows the games of a cursor it does not own, so the cursor must outlive the window. The
// arrangement lives under two keys: the default one, rewritten at each start, and the current one,
// which follows the user's changes into the next run.
class GalleryWindow : public QWidget
{
public:
    explicit GalleryWindow(dbengine::Cursor &cursor)
        : m_grid(new grid::GridView(this))
    {
        setWindowTitle(QStringLiteral("Grid Gallery"));
        auto *layout = new QVBoxLayout(this);
        auto *caption = new QLabel(QStringLiteral("Sample - All Games"), this);
        QFont bold = caption->font();
        bold.setBold(true);
        // Relative to the system font: 10 points become 14.
        bold.setPointSizeF(bold.pointSizeF() * 1.4);
        caption->setFont(bold);
        layout->addWidget(caption);
        auto *tools = new QHBoxLayout;
        auto *print = new QPushButton(QStringLiteral("Print..."), this);
        auto *expand = new QPushButton(QStringLiteral("Expand All"), this);
        auto *collapse = new QPushButton(QStringLiteral("Collapse All"), this);
        auto *reset = new QPushButton(QStringLiteral("Reset View"), this);
        for (QPushButton *button : {print, expand, collapse, reset})
            tools->addWidget(button);
        tools->addStretch();
        layout->addLayout(tools);
        // The stretch of 1 gives the grid the height left over when the window grows.
        layout->addWidget(m_grid, 1);

        m_grid->setColumns(gallery::GameColumns());
        m_grid->setDataCursor(&cursor);
        m_grid->setFooterSummaries(gallery::GameFooter());
        m_grid->setCaption(caption->text());
        SettingsKey shipped(SettingsRoot + QStringLiteral("DefaultViewSettings\\Game"));
        // Stored before the saved arrangement is restored. The other way round, the user's own
        // arrangement would become the default and Reset View would have nothing to return to.
        m_grid->storeArrangement(shipped);
        m_grid->restoreArrangement(SettingsKey(SettingsRoot + QStringLiteral("CurrentViewSettings\\Game")));

        const auto updateGroupButtons = [this, expand, collapse] {
            expand->setEnabled(m_grid->isGrouped());
            collapse->setEnabled(m_grid->isGrouped());
        };
        // Called once by hand because the restored arrangement may already be grouped, and the
        // signal is not connected until the next line.
        updateGroupButtons();
        connect(m_grid, &grid::GridView::groupingChanged, this, updateGroupButtons);
        connect(expand, &QPushButton::clicked, m_grid, &grid::GridView::expandAll);
        connect(collapse, &QPushButton::clicked, m_grid, &grid::GridView::collapseAll);
        connect(reset, &QPushButton::clicked, this, [this] {
            m_grid->restoreArrangement(SettingsKey(SettingsRoot + QStringLiteral("DefaultViewSettings\\Game")));
        });
        connect(print, &QPushButton::clicked, this, [this] {
            grid::GridPrintLink link(*m_grid);
            link.options().title = QStringLiteral("Sample - All Games");
            link.options().documentCaption = QStringLiteral("Games Report");
            SettingsKey formats(SettingsRoot + QStringLiteral("Report Links\\Games"));
            link.preview(formats, this);
        });
        // Connected after the restore above, so building the window does not write the arrangement
        // back. Later changes are saved as they happen, including a Reset View.
        connect(m_grid, &grid::GridView::arrangementChanged, this, [this] {
            SettingsKey current(SettingsRoot + QStringLiteral("CurrentViewSettings\\Game"));
            m_grid->storeArrangement(current);
        });
        resize(1000, 640);
    }

    grid::GridView *grid() const { return m_grid; }

private:
    // A child of the window, which deletes it.
    grid::GridView *m_grid;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitCommonVars();
    OpenLog();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the grid over a sample database of made-up games."));
    parser.addHelpOption();
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Games in a new sample database (default 500)."), QStringLiteral("count"), QStringLiteral("500"));
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Folder of the sample database."), QStringLiteral("folder"),
                                    QDir::tempPath() + QStringLiteral("/zul_grid_gallery/"));
    const QCommandLineOption group(QStringLiteral("group"), QStringLiteral("Group by a field (repeatable)."), QStringLiteral("field"));
    const QCommandLineOption sort(QStringLiteral("sort"), QStringLiteral("Sort by a field, \":desc\" for descending (repeatable)."), QStringLiteral("field"));
    const QCommandLineOption year(QStringLiteral("filter-year"), QStringLiteral("Show the games of one year."), QStringLiteral("year"));
    const QCommandLineOption expand(QStringLiteral("expand"), QStringLiteral("Expand every group."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save a picture of the window and end."), QStringLiteral("file"));
    parser.addOptions({rows, folder, group, sort, year, expand, screenshot});
    // Ends the program itself for --help or an unknown option, before a folder or database is
    // made.
    parser.process(app);

    QDir().mkpath(parser.value(folder));
    // absolutePath() drops the final slash, and the database name is to follow the folder
    // directly, so one is added.
    const QString folderPath = QDir(parser.value(folder)).absolutePath() + QLatin1Char('/');
    // The count is part of the name, so --rows 500 uses gallery500 again on the next run while
    // another count gets its own file. A text that is no number counts as 0.
    const QString name = QStringLiteral("gallery%1").arg(parser.value(rows).toInt());
    // Has to be asked before open(), which creates a missing file.
    const bool fresh = !dbengine::Database(folderPath, name).fileExists();
    dbengine::Database db(folderPath, name);
    db.open();
    // Only a new file is filled, since a second fill is refused. The minimum of one matters
    // because zero games would ask for the usual number per season instead.
    if (fresh)
        sample::FillSampleData(db, {.games = std::max(1, parser.value(rows).toInt())});
    // Declared before the window, so it is destroyed after it.
    dbengine::Cursor cursor(db);
    cursor.setTableName(QStringLiteral("zul_games"));
    cursor.open();

    GalleryWindow window(cursor);
    grid::GridView &gridView = *window.grid();
    QList<grid::SortKey> sortKeys;
    for (const QString &value : parser.values(sort)) {
        const QStringList parts = value.split(QLatin1Char(':'));
        // GameDate:desc splits into the field and desc. Without a colon value(1) is empty, so the
        // sort is ascending, as it is for any other suffix.
        sortKeys << grid::SortKey{parts.first(), parts.value(1) == QLatin1String("desc")};
    }
    // With no --sort the order from the restored arrangement stays.
    if (!sortKeys.isEmpty())
        gridView.setSortOrder(sortKeys);
    for (const QString &field : parser.values(group))
        gridView.groupBy(field);
    if (parser.isSet(year)) {
        gridView.setFilter({{grid::FilterCondition{QStringLiteral("GameYear"), grid::FilterOperator::Equal,
                                                   parser.value(year).toInt(), {}, parser.value(year)}},
                            true});
    }
    // Comes after the grouping, because there must be groups to expand.
    if (parser.isSet(expand))
        gridView.expandAll();
    window.show();
    if (parser.isSet(screenshot)) {
        // The timer runs out only inside exec(), which leaves the window 200 milliseconds to be
        // laid out and drawn. The references it captures stay valid because main() is still in
        // exec() then. A picture that cannot be saved makes the exit code 1.
        QTimer::singleShot(200, &app, [&] {
            const bool saved = window.grab().save(parser.value(screenshot));
            QTextStream(stdout) << (saved ? "Saved " : "Unable to save ") << parser.value(screenshot) << Qt::endl;
            app.exit(saved ? 0 : 1);
        });
    }
    const int result = app.exec();
    CloseLog();
    return result;
}
