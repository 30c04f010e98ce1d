/*
 * Prints a small grid to report pages and to the preview window, and compares the printed text
 * with what the grid shows. Before each test function init() stops the clock, fills the table and
 * sets up a grid that is filtered, sorted, grouped and expanded; cleanup() takes this down again.
 * The tests wrap that grid in a GridPrintLink, change its options or format, and then render. Two
 * helpers turn the pages back into strings and measurements that can be compared.
 */
#include "grid_fixture.h"

#include "foundation/clock.h"
#include "foundation/settings_key.h"
#include "platform/grid/grid_print.h"
#include "platform/grid/grid_view.h"
#include "platform/report/report_preview_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <QTimer>
#include <QtTest>

using namespace zul::grid;

namespace {

// The texts of a page in reading order, one string per baseline.
QStringList pageLines(const zul::ReportPage &page)
{
    // Baselines are keyed in thousandths, so texts that differ only by a rounding error share a
    // line. QMap then hands the lines back from the smallest baseline to the largest.
    QMap<int, QList<const zul::ReportText *>> lines;
    for (const zul::ReportItem &item : page.items) {
        if (const auto *text = std::get_if<zul::ReportText>(&item))
            lines[qRound(text->baseline * 1000)] << text;
    }
    QStringList result;
    for (auto &line : lines) {
        // The left edge decides the order within a line, not the order in which the items were
        // added to the page.
        std::sort(line.begin(), line.end(), [](const auto *a, const auto *b) { return a->left < b->left; });
        QStringList texts;
        for (const auto *text : line)
            texts << text->text;
        result << texts.join(QLatin1Char('|'));
    }
    return result;
}

// Gives the largest x among both ends of the drawn lines, since a line may run in either
// direction. Texts are not measured, and a document without lines gives 0.
double rightmostEdge(const zul::ReportDocument &document)
{
    double right = 0;
    for (const zul::ReportPage &page : document.pages) {
        for (const zul::ReportItem &item : page.items) {
            if (const auto *line = std::get_if<zul::ReportLine>(&item))
                right = std::max({right, line->from.x(), line->to.x()});
        }
    }
    return right;
}

} // namespace

class TestGridPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void printsTheGridAsShown();
    void optionsLeaveOutFootersCaptionAndFilterBar();
    void longGridsRepeatTheColumnHeaders();
    void previewLoadsAndSavesTheFormatSettings();

private:
    std::unique_ptr<GridFixture> m_fixture;
    std::unique_ptr<GridView> m_grid;
};

void TestGridPrint::init()
{
    // Pages carry the current date and time, so the clock has to stand still for an exact
    // comparison.
    zul::Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(15, 30)));
    m_fixture = std::make_unique<GridFixture>();
    m_grid = std::make_unique<GridView>();
    m_grid->setColumns(GridFixture::columns());
    m_grid->setDataCursor(m_fixture->cursor.get());
    m_grid->setCaption(QStringLiteral("Items of the year"));
    m_grid->setFooterSummaries({{QStringLiteral("Amount"), SummaryKind::Sum, {}},
                                {QStringLiteral("Name"), SummaryKind::Count, QStringLiteral("# Items")}});
    m_grid->setSortOrder({{QStringLiteral("Amount"), true}});
    m_grid->setFilter({{FilterCondition{QStringLiteral("Year"), FilterOperator::Equal, 2026, {}, QStringLiteral("2026")}}, true});
    m_grid->groupBy(QStringLiteral("Sport"));
    // Groups come up closed, so expanding has to follow the grouping for the records to be among
    // the shown rows.
    m_grid->expandAll();
}

void TestGridPrint::cleanup()
{
    // The grid was given a plain pointer to the fixture's cursor, so it has to go before the
    // fixture.
    m_grid.reset();
    m_fixture.reset();
    zul::Clock::setFixedNow(std::nullopt);
}

void TestGridPrint::printsTheGridAsShown()
{
    GridPrintLink link(*m_grid);
    link.options().title = QStringLiteral("Official - All Games");
    const zul::ReportDocument document = link.render();
    QCOMPARE(document.pages.size(), size_t(1));
    QCOMPARE(document.title, QStringLiteral("Official - All Games"));
    // Year = 2026 leaves the keys 2, 3, 4 and 6, and 40.00 + 30.50 + 20.00 + 5.25 gives $95.75.
    // Sport is grouped and so has no column of its own. The line of key 6 starts with its date
    // because an empty name prints no text.
    QCOMPARE(pageLines(document.pages.front()),
             (QStringList{"Official - All Games",
                          "Name|Date|Amount|Paid|Year|Miles",
                          "Items of the year",
                          "Sport: Hockey (2)",
                          "Delta Arena|12/31/2026|$40.00|Yes|2026|0",
                          "charlie gym|06/15/2026|$30.50|No|2026|1,500",
                          "Sport: Soccer (2)",
                          "Bravo Field|01/01/2026|$20.00|No|2026|12",
                          "03/03/2026|$5.25|Yes|2026|7",
                          "4 Items|$95.75",
                          "Filter: Year = 2026",
                          "12/14/2026 03:30 PM|Page 1"}));
    // Fitted to the page width: nothing beyond the right margin.
    QVERIFY(rightmostEdge(document) <= 8.5 - 0.5 + 1e-9);
}

void TestGridPrint::optionsLeaveOutFootersCaptionAndFilterBar()
{
    m_grid->setFilterActive(false);
    // Without filter, sorting and groups all six records print, in key order.
    m_grid->resetView();
    m_grid->treeView()->header()->resizeSection(m_grid->model()->columnOfField(QStringLiteral("Name")), 1000);  // wider than the page
    GridPrintLink link(*m_grid);
    link.options().printFooters = false;
    link.options().printCaption = false;
    link.options().printFilterBar = false;
    link.options().fitToPageWidth = false;
    link.options().page.orientation = QPageLayout::Landscape;
    link.format().pageNumberFormat = QStringLiteral("- # -");
    link.format().firstPageNumber = 5;
    link.format().dateFormat = QStringLiteral("yyyy-mm-dd");
    const QStringList lines = pageLines(link.render().pages.front());
    QCOMPARE(lines.size(), 1 + 5 + 1);  // the record without a name prints no text
    QCOMPARE(lines.first(), QStringLiteral("Name"));  // the other columns fall off the page
    QVERIFY(lines.at(1).startsWith(QStringLiteral("alpha park")));
    QCOMPARE(lines.last(), QStringLiteral("2026-12-14 03:30 PM|- 5 -"));
}

void TestGridPrint::longGridsRepeatTheColumnHeaders()
{
    // The new rows pass the Year filter and join the Hockey group. With them the footer comes to 4
    // + 120 = 124 items and 95.75 + 120 x 1.00 = $215.75.
    for (int i = 0; i < 120; ++i)
        m_fixture->addRow(QStringLiteral("Row %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Hockey"),
                          QDate(2026, 2, 1), 1.0, true, 2026, 1);
    GridPrintLink link(*m_grid);
    const zul::ReportDocument document = link.render();
    QVERIFY(document.pages.size() >= 2);
    // No title is set here, so the column headers are the first line of each page.
    for (size_t page = 0; page < document.pages.size(); ++page) {
        const QStringList lines = pageLines(document.pages.at(page));
        QCOMPARE(lines.first(), QStringLiteral("Name|Date|Amount|Paid|Year|Miles"));
        QCOMPARE(lines.last(), QStringLiteral("12/14/2026 03:30 PM|Page %1").arg(page + 1));
    }
    QVERIFY(pageLines(document.pages.back()).contains(QStringLiteral("124 Items|$215.75")));
}

void TestGridPrint::previewLoadsAndSavesTheFormatSettings()
{
    zul::SettingsKey key(QStringLiteral("Software\\Quillmoor\\GridTest\\Report Links\\Items"));
    key.write(QStringLiteral("PageNumberFormat"), QStringLiteral("p. #"));
    key.write(QStringLiteral("FirstPageNumber"), QStringLiteral("not a number"));
    GridPrintLink link(*m_grid);
    int pages = 0;
    // preview() returns only once its modal window closes, so the check is queued beforehand and
    // runs in that window's event loop, where accept() ends it.
    QTimer::singleShot(0, this, [&] {
        auto *preview = qobject_cast<zul::ReportPreviewWindow *>(QApplication::activeModalWidget());
        QVERIFY(preview);
        pages = preview->pageCount();
        preview->accept();
    });
    link.preview(key);
    QCOMPARE(pages, 1);
    QCOMPARE(link.format().pageNumberFormat, QStringLiteral("p. #"));
    // An unreadable number falls back to 1, while the page number format from the same key is
    // still taken.
    QCOMPARE(link.format().firstPageNumber, 1);
    GridPrintFormat stored;
    stored.load(zul::SettingsKey(key.registryKey()));
    QCOMPARE(stored, link.format());
}

QTEST_MAIN(TestGridPrint)
#include "tst_grid_print.moc"
