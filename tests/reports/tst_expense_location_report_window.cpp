/*
 * Tests the expense and location reports, both through their option windows and by calling the
 * report printers directly. The fixture database is filled once; for each test function or data
 * row the database, two cursors and two grids are opened over it and closed again afterwards. In
 * place of a printer, the framework's output handler stores the recorded document in m_printed,
 * and the checks look there for texts, their page and their position. The location details
 * question is answered from m_details, and the messages shown are read back from m_script.
 */
#include "report_fixture.h"

#include "foundation/display_formats.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/query.h"
#include "platform/grid/grid_view.h"
#include "platform/report/report_canvas.h"
#include "reports/zul_rep_expenses.h"
#include "reports/zul_rep_locations.h"
#include "tests/shared/message_script.h"
#include "tests/shared/test_database.h"

#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace zul;

namespace {

// The texts of a printed document with the page each is on.
struct PlacedText
{
    // Counts from 0, as it is the index into the document's page list.
    int page;
    ReportText text;
};

// Flattens the document in page order and, within a page, in the order the items were recorded.
// Tests that join or compare neighbouring texts rely on that order.
QList<PlacedText> placedTexts(const ReportDocument &document)
{
    QList<PlacedText> texts;
    for (std::size_t page = 0; page < document.pages.size(); ++page) {
        for (const ReportItem &item : document.pages.at(page).items) {
            // An item can hold something other than text; get_if gives null for those, so they are
            // left out and do not count as texts.
            if (const auto *text = std::get_if<ReportText>(&item))
                texts.append({int(page), *text});
        }
    }
    return texts;
}

// Drops page and position, for checks that ask just whether a text was printed. Each printed piece
// stays a separate entry, so contains() on the result matches a whole piece and not a part of one.
QStringList textsOf(const ReportDocument &document)
{
    QStringList texts;
    for (const PlacedText &placed : placedTexts(document))
        texts << placed.text.text;
    return texts;
}

// Compares the whole text, so "Trip 4" does not match "Trip 40". With duplicates the first one in
// page order wins. The result is a copy, because the list it is taken from is gone when the
// function returns; an absent text gives nullopt, which callers must check before they dereference
// it.
std::optional<PlacedText> find(const ReportDocument &document, const QString &text)
{
    for (const PlacedText &placed : placedTexts(document)) {
        if (placed.text.text == text)
            return placed;
    }
    return std::nullopt;
}

// A grid over a cursor, as the main window's views walk it.
std::unique_ptr<grid::GridView> gridOver(dbengine::Cursor &cursor, const QString &sortField)
{
    auto view = std::make_unique<grid::GridView>();
    // The view is given the address of the cursor and does not own it, so the caller must keep the
    // cursor alive longer than the view. cleanup() and the local variables in the tests both
    // follow that order.
    view->setDataCursor(&cursor);
    view->setColumns({{QStringLiteral("Key"), QStringLiteral("Key")}, {sortField, sortField}});
    view->setSortOrder({{sortField}});
    return view;
}

// Replaces the selection by the shown rows with the given keys. A key that the view does not show,
// because of a filter for instance, is passed over without a failure.
void selectKeys(grid::GridView &view, const QList<int> &keys)
{
    QItemSelectionModel *selection = view.treeView()->selectionModel();
    selection->clearSelection();
    for (const grid::GridRow &row : view.shownRows()) {
        // Group rows are headings and not records, so they are skipped before their key is read.
        // Select without Clear adds the row to those already selected, which lets several keys
        // build up one selection.
        if (!row.isGroup && keys.contains(row.key.toInt()))
            selection->select(row.index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

} // namespace

// QtTest runs initTestCase() once, then init() and cleanup() around every test function, and
// around every row where a _data function supplies rows. What a test leaves in the database folder
// is therefore still there for the next one, while cursors, grids and messages start anew.
class TestExpenseLocationReportWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void expenseScopeAndTypeSteps_data();
    void expenseScopeAndTypeSteps();
    void locationScopeAndTypeSteps_data();
    void locationScopeAndTypeSteps();
    void taxYearSummaryListsTheYearAndLeavesTheViewWithoutConditions();
    void listingColumns_data();
    void listingColumns();
    void listingEntriesWrapOneInchInAndStayWholeAcrossPages();
    void emptyScopesSayWhy_data();
    void emptyScopesSayWhy();
    void unexpectedOptionsAreReported_data();
    void unexpectedOptionsAreReported();
    void contactsBesideTheirPhonesOnlyWhenThePhonesFit_data();
    void contactsBesideTheirPhonesOnlyWhenThePhonesFit();
    void longMapAddressWrapsWithinThePage();
    void simpleListingShowsContactsOfTheLastDetailsAnswer();
    void cancelledDetailsPrintNothing();

private:
    // Built afresh on each call, because init() replaces the cursor and the grid for every test. A
    // stored copy would refer to objects that cleanup() has already destroyed.
    ExpenseReportSources expenseSources() { return {*m_expenses, m_framework, m_expenseGrid.get()}; }
    LocationReportSources locationSources() { return {*m_locations, m_framework, m_locationGrid.get()}; }

    // Declared before the database and cursors, so it is destroyed after them and the folder is
    // removed once they are closed.
    QTemporaryDir m_dir;
    test::ReportFixtureRecords m_keys;
    std::unique_ptr<dbengine::Database> m_database;
    std::unique_ptr<dbengine::Cursor> m_expenses;
    std::unique_ptr<dbengine::Cursor> m_locations;
    std::unique_ptr<grid::GridView> m_expenseGrid;
    std::unique_ptr<grid::GridView> m_locationGrid;
    // Lives as long as the test object, unlike the cursors and grids. Settings made by one test
    // would carry over to the next, so init() sets orientation and output again.
    ReportFramework m_framework;
    // One entry for each time a report reached the output handler, oldest first. An empty list
    // means that nothing was printed.
    std::vector<ReportDocument> m_printed;
    // The answer given to the location details question. An empty optional stands for a question
    // that was cancelled.
    std::optional<LocationDetailOptions> m_details;
    std::unique_ptr<test::MessageScript> m_script;
};

void TestExpenseLocationReportWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    test::FillReportFixture(m_dir.path());
    m_keys = test::FillExpenseAndLocationFixture(m_dir.path());
    // The expected texts hold amounts such as $125.00, so the formats are fixed to US English and
    // do not follow the settings of the machine that runs the tests.
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    // The lambda reads m_details when the question is asked, not when it is installed. Setting it
    // once is enough, and a test can change the answer between two reports.
    m_framework.setLocationDetailsQuestion([this](QWidget *) { return m_details; });
}

// Opens everything anew over the folder filled by initTestCase(). The order matters: the cursors
// need the database, and the grids need the cursors.
void TestExpenseLocationReportWindow::init()
{
    m_database = test::OpenDataModelDatabase(m_dir.path());
    m_expenses = test::OpenCursor(*m_database, QStringLiteral("zul_expenses"));
    m_locations = test::OpenCursor(*m_database, QStringLiteral("zul_locations"));
    m_expenseGrid = gridOver(*m_expenses, QStringLiteral("ExpDate"));
    m_locationGrid = gridOver(*m_locations, QStringLiteral("Location"));
    m_printed.clear();
    // Page width and height decide where entries wrap and pages break, so each test starts from
    // the same orientation.
    m_framework.setOrientation(QPageLayout::Portrait);
    // Installed again for every test, because a test may put in a handler that refers to its own
    // local variables. Such a handler must not be called after that test has returned.
    m_framework.setOutput([this](ReportSystem &system, QWidget *) {
        m_printed.push_back(system.record());
        // Tells the framework that the output succeeded, so the report ends as a printed one.
        return true;
    });
    // A default answer, not a cancelled one: a test that wants to cancel has to empty the optional
    // itself.
    m_details = LocationDetailOptions{};
    m_script = std::make_unique<test::MessageScript>();
}

// Releases the users before what they use: grids before the cursors they walk, cursors before
// their database. The members' own destruction would come only at the end of the whole run, which
// is too late for the next init().
void TestExpenseLocationReportWindow::cleanup()
{
    m_script.reset();
    m_expenseGrid.reset();
    m_locationGrid.reset();
    m_expenses.reset();
    m_locations.reset();
    m_database.reset();
}

// Each row picks a scope and a type by list position and gives the expected state of the window. A
// type of -1 means that no type is clicked, and "types" is the number of entries the type list
// must then offer; 0 belongs to scopes that need no type.
void TestExpenseLocationReportWindow::expenseScopeAndTypeSteps_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("types");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<bool>("endEnabled");
    QTest::addColumn<QString>("hint");
    // With two types on offer and none picked, OK must stay disabled and the hint says what is
    // missing.
    QTest::newRow("selected, no type") << 0 << -1 << 2 << false << false << false
                                       << QStringLiteral("No report type is selected.");
    QTest::newRow("selected detail") << 0 << 0 << 2 << true << false << false
                                     << QStringLiteral("Print a detailed report for the current or all selected "
                                                       "expenses. This will generate a separate report for each expense.");
    QTest::newRow("current view") << 1 << -1 << 0 << true << false << false
                                  << QStringLiteral("Print an exact representation of the currently displayed expenses "
                                                    "view.");
    QTest::newRow("visible listing") << 2 << 1 << 2 << true << false << false
                                     << QStringLiteral("Print a simple listing of all of the expenses displayed in the "
                                                       "view (grouped or filtered records).");
    // This scope uses both dates, so it is the row where start and end are enabled together.
    QTest::newRow("date range listing") << 3 << 1 << 2 << true << true << true
                                        << QStringLiteral("Print a listing report for the specified date range");
    QTest::newRow("all expenses detail") << 4 << 0 << 2 << true << false << false
                                         << QStringLiteral("Print a detailed report for all expenses. This will generate "
                                                           "a separate report for each Expense.");
    // The year is taken from the start date alone, so the start field is enabled while the end
    // field stays disabled. There is no type to pick, and OK is available at once.
    QTest::newRow("tax year summary") << 5 << -1 << 0 << true << true << false
                                      << QStringLiteral("Print a summary or non-reimbursable expenses for the year "
                                                        "selected in Range Start");
}

void TestExpenseLocationReportWindow::expenseScopeAndTypeSteps()
{
    QFETCH(int, scope);
    QFETCH(int, type);
    QFETCH(int, types);
    QFETCH(bool, ok);
    QFETCH(bool, startEnabled);
    QFETCH(bool, endEnabled);
    QFETCH(QString, hint);
    TfrmRepExpenses window(expenseSources(), nullptr);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Expense Reports"));
    // No scope has been chosen yet, so there is nothing that could be printed.
    QVERIFY(!window.okButton()->isEnabled());
    // The range is preset to the whole current year, from 1 January to 31 December.
    QCOMPARE(window.editRangeStart->date(), QDate(QDate::currentDate().year(), 1, 1));
    QCOMPARE(window.editRangeEnd->date(), QDate(QDate::currentDate().year(), 12, 31));
    window.lstReportScope->setCurrentRow(scope);
    // The type list is filled by the choice of scope, so its length can be checked only after that
    // choice and before a type is picked.
    QCOMPARE(window.lstReportType->count(), types);
    // For -1 the list is left alone, which tests the state right after the scope was chosen.
    if (type >= 0)
        window.lstReportType->setCurrentRow(type);
    QCOMPARE(window.okButton()->isEnabled(), ok);
    QCOMPARE(window.editRangeStart->isEnabled(), startEnabled);
    // The label must follow its date field, so both are compared with the same expected value.
    QCOMPARE(window.labelRangeStart->isEnabled(), startEnabled);
    QCOMPARE(window.editRangeEnd->isEnabled(), endEnabled);
    QCOMPARE(window.labelRangeEnd->isEnabled(), endEnabled);
    QCOMPARE(window.PanelHint->text(), hint);
}

// Uses the same meaning of scope, type and types as the expense rows, but without date columns,
// since this window has no range to enter. Three types are offered here instead of two.
void TestExpenseLocationReportWindow::locationScopeAndTypeSteps_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("types");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("hint");
    QTest::newRow("selected, no type") << 0 << -1 << 3 << false << QStringLiteral("No report type is selected.");
    QTest::newRow("selected detailed listing")
        << 0 << 2 << 3 << true
        << QStringLiteral("Print a detailed listing (including directions and notes) for all selected locations.");
    QTest::newRow("current view") << 1 << -1 << 0 << true
                                  << QStringLiteral("Print an exact representation of the currently displayed "
                                                    "locations view.");
    QTest::newRow("visible detailed") << 2 << 0 << 3 << true
                                      << QStringLiteral("Print detailed information for all of the locations displayed "
                                                        "in the view (grouped or filtered records).");
    QTest::newRow("all simple listing") << 3 << 1 << 3 << true << QStringLiteral("Print a simple listing of all locations.");
}

void TestExpenseLocationReportWindow::locationScopeAndTypeSteps()
{
    QFETCH(int, scope);
    QFETCH(int, type);
    QFETCH(int, types);
    QFETCH(bool, ok);
    QFETCH(QString, hint);
    TfrmRepLocations window(locationSources(), nullptr);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Location Reports"));
    QVERIFY(!window.okButton()->isEnabled());
    // The location window does not create the date field, so the pointer stays null. Code shared
    // by both windows must test it before use.
    QVERIFY(!window.editRangeStart);
    window.lstReportScope->setCurrentRow(scope);
    QCOMPARE(window.lstReportType->count(), types);
    if (type >= 0)
        window.lstReportType->setCurrentRow(type);
    QCOMPARE(window.okButton()->isEnabled(), ok);
    QCOMPARE(window.PanelHint->text(), hint);
}

// Follows the tax year scope from the window through to the grid: the view is narrowed while the
// report prints and is without conditions afterwards. The two states need two separate
// measurements, one inside the output handler and one after the click.
void TestExpenseLocationReportWindow::taxYearSummaryListsTheYearAndLeavesTheViewWithoutConditions()
{
    TfrmRepExpenses window(expenseSources(), nullptr);
    window.show();
    // Row 5 is the tax year summary, as in the data rows for the scope steps. It offers no types,
    // so OK can be clicked straight away.
    window.lstReportScope->setCurrentRow(5);
    window.editRangeStart->setDate(QDate(2025, 6, 1));
    int rowsWhilePrinting = -1;
    // The row count has to be taken here, while the report is being output, because the condition
    // on the year is already gone when click() returns. The lambda refers to a local variable, so
    // it is valid for this test only.
    m_framework.setOutput([&](ReportSystem &system, QWidget *) {
        rowsWhilePrinting = int(m_expenseGrid->shownRows().size());
        m_printed.push_back(system.record());
        return true;
    });
    window.okButton()->click();
    // One row remains under the condition; the start value of -1 would show that the handler never
    // ran.
    QCOMPARE(rowsWhilePrinting, 1);
    QCOMPARE(m_printed.size(), std::size_t(1));
    const QStringList texts = textsOf(m_printed.front());
    QVERIFY(texts.contains(QStringLiteral("Referee clinic registration, books and course fees")));
    QVERIFY(!texts.contains(QStringLiteral("Dinner")));
    QVERIFY(texts.contains(QStringLiteral("Expenses: 1 totaling $125.00")));
    QVERIFY(m_expenseGrid->filter().conditions.isEmpty());
    // All five expenses of the fixture are back in the view.
    QCOMPARE(m_expenseGrid->shownRows().size(), 5);
}

// "right" is the right edge of the print area in inches, "descriptionLine" the line of an entry on
// which the description lands, and "lines" the line of the last column. Lines count from 1.
void TestExpenseLocationReportWindow::listingColumns_data()
{
    QTest::addColumn<double>("right");
    QTest::addColumn<int>("descriptionLine");
    QTest::addColumn<int>("lines");
    // Letter paper: the description fits beside the date; a narrow print
    // area moves it to a further line.
    QTest::newRow("portrait") << 8.0 << 1 << 2;
    QTest::newRow("landscape") << 10.5 << 1 << 2;
    // With the right edge at 3.5 inches the eight columns need six lines, and the description
    // already falls on the second.
    QTest::newRow("narrow") << 3.5 << 2 << 6;
}

// Calls the column layout by itself, without printing, and checks rules that hold for any width
// besides the expected line numbers of each row.
void TestExpenseLocationReportWindow::listingColumns()
{
    QFETCH(double, right);
    QFETCH(int, descriptionLine);
    QFETCH(int, lines);
    ReportCanvas canvas;
    canvas.begin();
    PrintArea area;
    // Just the right edge varies; the other edges keep the defaults of PrintArea, which is why the
    // checks below use area.left and not a number.
    area.right = right;
    const ExpenseListingColumns columns = InitializeListingReportColumnsArray(canvas, area, m_expenses->tableDef());
    QCOMPARE(columns.size(), 8);
    QCOMPARE(columns.at(1).label, QStringLiteral("Description"));
    QCOMPARE(columns.at(1).line, descriptionLine);
    QCOMPARE(columns.constLast().line, lines);
    QCOMPARE(columns.first().x, area.left);
    for (qsizetype i = 1; i < columns.size(); ++i) {
        const ExpenseListingColumn &column = columns.at(i);
        // A column stays on the line of the one before it or moves to the next. A line that is
        // skipped would leave a gap in every entry.
        QVERIFY(column.line == columns.at(i - 1).line || column.line == columns.at(i - 1).line + 1);
        // The first column of a further line starts 1 inch right of the left edge, so it may lie
        // left of its predecessor. Within a line, x must grow from column to column.
        if (column.line != columns.at(i - 1).line)
            QCOMPARE(column.x, area.left + 1.0);
        else
            QVERIFY(column.x > columns.at(i - 1).x);
    }
    // Measured from fixed samples: the same layout every time.
    const ExpenseListingColumns again = InitializeListingReportColumnsArray(canvas, area, m_expenses->tableDef());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QCOMPARE(again.at(i).x, columns.at(i).x);
        QCOMPARE(again.at(i).line, columns.at(i).line);
    }
}

// Prints enough mileage entries to fill more than one page, then checks that the two lines of an
// entry stay together. The number of entries found on the first page is used afterwards to build a
// listing that fills one page exactly.
void TestExpenseLocationReportWindow::listingEntriesWrapOneInchInAndStayWholeAcrossPages()
{
    // A folder of its own keeps these 45 rows out of the shared fixture, where other tests count
    // on five expenses.
    QTemporaryDir folder;
    const auto database = test::OpenDataModelDatabase(folder.path());
    constexpr int Count = 45;
    // Every entry gets its own description and mileage so that it can be found by text: entry 0 is
    // "Trip 0" with 100 miles on 1 January, entry 44 is "Trip 44" with 144 miles on 14 February.
    // Date and miles rise together, so sorting by date also sorts by miles.
    for (int i = 0; i < Count; ++i)
        test::InsertRow(*database,
                        QStringLiteral("INSERT INTO zul_expenses (ExpDate, ExpYear, Description, ExpAmount, "
                                       "IsMileageExpense, ExpNumMiles, ExpMileageRate, isReimbursed, GameKey) VALUES "
                                       "(:date, 2026, :description, 10, 1, :miles, 0.5, 0, 0)"),
                        {{QStringLiteral("date"), QDate(2026, 1, 1).addDays(i)},
                         {QStringLiteral("description"), QStringLiteral("Trip %1").arg(i)},
                         {QStringLiteral("miles"), 100 + i}});
    const auto expenses = test::OpenCursor(*database, QStringLiteral("zul_expenses"));
    const auto view = gridOver(*expenses, QStringLiteral("ExpDate"));
    ExpenseReportPrinter printer({*expenses, m_framework, view.get()});
    printer.ListingRequest(ReportScope::rsAll, nullptr);
    QCOMPARE(m_printed.size(), std::size_t(1));
    const ReportDocument &document = m_printed.front();
    // With a single page the check for entries torn across pages would prove nothing.
    QVERIFY(document.pages.size() > 1);
    const double L = m_framework.area().left;
    int onFirstPage = 0;
    for (int i = 0; i < Count; ++i) {
        const auto description = find(document, QStringLiteral("Trip %1").arg(i));
        const auto miles = find(document, QString::number(100 + i));
        // Both must be present before they are dereferenced below.
        QVERIFY(description && miles);
        // The miles start the entry's second line, 1 inch right of L.
        QCOMPARE(miles->text.anchor, L + 1.0);
        QVERIFY(miles->text.baseline > description->text.baseline);
        // Both lines of the entry must be on one page. This also makes the comparison of baselines
        // meaningful, since each page has its own.
        QCOMPARE(miles->page, description->page);
        // Page 0 is the first page. The count depends on the fonts and the page size, so it is
        // measured and not written as a constant.
        onFirstPage += description->page == 0 ? 1 : 0;
    }
    // The sum of 100 + i for i from 0 to 44: 45 * 100 + 45 * 44 / 2 = 4500 + 990 = 5490.
    QCOMPARE(printer.sums().miles.Total(), Count * 100 + Count * (Count - 1) / 2);
    // 45 entries of 10 each make 450.
    QVERIFY(textsOf(document).contains(QStringLiteral("Expenses: 45 totaling $450.00")));

    // A listing that fills its page exactly prints its totals on the next.
    view->setFilter({{{QStringLiteral("ExpNumMiles"), grid::FilterOperator::Less, 100 + onFirstPage, {}, {}}}, true});
    // The scope of visible records is the one that respects the filter just set.
    printer.ListingRequest(ReportScope::rsVisible, nullptr);
    // No row is marked as reimbursed, so this total is 0. The second listing is the last document
    // in m_printed.
    const auto total = find(m_printed.back(), QStringLiteral("Reimbursed mileage total: 0"));
    QVERIFY(total);
    // The baseline must lie above the bottom edge of the print area, as positions grow downwards.
    // On failure the actual position is shown.
    QVERIFY2(total->text.baseline < m_framework.area().bottom, qPrintable(QString::number(total->text.baseline)));
}

// Scope 0 is the selected records and scope 2 the visible ones. Both can be empty, and each has
// its own wording.
void TestExpenseLocationReportWindow::emptyScopesSayWhy_data()
{
    QTest::addColumn<bool>("locations");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("message");
    QTest::newRow("no expense selected") << false << 0 << QStringLiteral("No expenses selected.");
    QTest::newRow("no expense visible") << false << 2 << QStringLiteral("No expenses available for printing.");
    QTest::newRow("no location selected") << true << 0 << QStringLiteral("No locations selected.");
    QTest::newRow("no location visible") << true << 2 << QStringLiteral("No locations available for printing.");
}

void TestExpenseLocationReportWindow::emptyScopesSayWhy()
{
    QFETCH(bool, locations);
    QFETCH(int, scope);
    QFETCH(QString, message);
    // The same steps serve both reports; the flag picks the grid, and further down the matching
    // printer.
    grid::GridView &view = locations ? *m_locationGrid : *m_expenseGrid;
    view.treeView()->selectionModel()->clearSelection();
    // No record has the key -1, so the filter empties the view, and with the selection cleared
    // neither scope finds a record.
    view.setFilter({{{QStringLiteral("Key"), grid::FilterOperator::Equal, -1, {}, {}}}, true});
    if (locations)
        RunLocationReport(*std::make_unique<LocationReportPrinter>(locationSources()), nullptr, {scope, 0}, nullptr);
    else
        RunExpenseReport(*std::make_unique<ExpenseReportPrinter>(expenseSources()), view, nullptr, {scope, 0, {}, {}},
                         nullptr);
    // Comparing the whole list also proves that the message appeared once and that nothing else
    // was said.
    QCOMPARE(m_script->texts(), QStringList{message});
    QVERIFY(m_printed.empty());
}

// The values lie outside the lists: expense scopes run from 0 to 5 and location scopes from 0 to
// 3, so 9 is unknown to both, and 7 is beyond the last type. For a bad type the scope is valid, so
// that the type is what gets refused.
void TestExpenseLocationReportWindow::unexpectedOptionsAreReported_data()
{
    QTest::addColumn<bool>("locations");
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("expense scope") << false << 9 << 0 << QStringLiteral("Invalid Scope Selection in zul_rep_expense.");
    QTest::newRow("expense type") << false << 4 << 7 << QStringLiteral("Invalid Type Selection.");
    QTest::newRow("location scope") << true << 9 << 0 << QStringLiteral("Invalid Scope Selection.");
    QTest::newRow("location type") << true << 3 << 7 << QStringLiteral("Invalid Type Selection.");
}

// Hands the options straight to the run functions, because the windows cannot produce such values.
void TestExpenseLocationReportWindow::unexpectedOptionsAreReported()
{
    QFETCH(bool, locations);
    QFETCH(int, scope);
    QFETCH(int, type);
    QFETCH(QString, message);
    if (locations) {
        LocationReportPrinter printer(locationSources());
        RunLocationReport(printer, nullptr, {scope, type}, nullptr);
    } else {
        ExpenseReportPrinter printer(expenseSources());
        RunExpenseReport(printer, *m_expenseGrid, nullptr, {scope, type, {}, {}}, nullptr);
    }
    QCOMPARE(m_script->shown.size(), 1);
    // The message must be shown as an error and not as plain information, so the kind is compared
    // as well as the text.
    QCOMPARE(m_script->shown.first().first, MessageKind::Error);
    QCOMPARE(m_script->last(), message);
    QVERIFY(m_printed.empty());
}

// The second row has names and numbers long enough that a phone column beside the contacts would
// not fit on the page.
void TestExpenseLocationReportWindow::contactsBesideTheirPhonesOnlyWhenThePhonesFit_data()
{
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("twoColumns");
    QTest::newRow("short names") << QStringLiteral("Pat Lee") << QStringLiteral("555-0100") << true;
    QTest::newRow("long names and numbers") << QStringLiteral("WOLFGANG WILHELM WADSWORTH-MW")
                                            << QStringLiteral("(0044) 020 7946 0958") << false;
}

// Prints one location with contacts and phones and works out the layout from the positions: side
// by side means equal baselines, stacked means an equal left anchor.
void TestExpenseLocationReportWindow::contactsBesideTheirPhonesOnlyWhenThePhonesFit()
{
    QFETCH(QString, contact);
    QFETCH(QString, phone);
    QFETCH(bool, twoColumns);
    QTemporaryDir folder;
    const auto database = test::OpenDataModelDatabase(folder.path());
    // One name fills both contacts and one number all three phones. The printed labels tell them
    // apart, and each line is about equally long.
    test::InsertRow(*database,
                    QStringLiteral("INSERT INTO zul_locations (Location, City, State, Country, Contact1, Contact2, "
                                   "PhoneMain, PhoneAlt, PhoneFax) VALUES ('Arena', 'Lakeview', 'OH', 'US', :contact, "
                                   ":contact, :phone, :phone, :phone)"),
                    {{QStringLiteral("contact"), contact}, {QStringLiteral("phone"), phone}});
    const auto locations = test::OpenCursor(*database, QStringLiteral("zul_locations"));
    // Only the second option, contacts, is switched on.
    m_details = LocationDetailOptions{false, true, false, false};
    // The grid is left out of the sources, because the current record of the cursor is printed and
    // no view is walked.
    QVERIFY(PrintCurrentLocationDetail({*locations, m_framework}, nullptr));
    QCOMPARE(m_printed.size(), std::size_t(1));
    const auto primary = find(m_printed.front(), QStringLiteral("Primary Contact: ") + contact);
    const auto primaryPhone = find(m_printed.front(), QStringLiteral("Primary Phone: ") + phone);
    const auto fax = find(m_printed.front(), QStringLiteral("Facsmilie: ") + phone);
    QVERIFY(primary && primaryPhone && fax);
    if (twoColumns) {
        QCOMPARE(primaryPhone->text.baseline, primary->text.baseline);
        // The phone column starts at least 2.5 inches right of the contacts, and the fax number
        // lines up with it.
        QVERIFY(primaryPhone->text.anchor >= primary->text.anchor + 2.5);
        QCOMPARE(fax->text.anchor, primaryPhone->text.anchor);
    } else {
        // Stacked layout: the phones follow below the contacts and share their left edge.
        QVERIFY(primaryPhone->text.baseline > primary->text.baseline);
        QCOMPARE(primaryPhone->text.anchor, primary->text.anchor);
        QCOMPARE(fax->text.anchor, primary->text.anchor);
    }
}

void TestExpenseLocationReportWindow::longMapAddressWrapsWithinThePage()
{
    QTemporaryDir folder;
    const auto database = test::OpenDataModelDatabase(folder.path());
    // 38 characters of address and 215 times x make 253 characters without a space, so the text
    // cannot be wrapped between words and has to be broken inside one.
    const QString url = QStringLiteral("https://maps.example.com/search?query=") + QString(215, u'x');
    test::InsertRow(*database,
                    QStringLiteral("INSERT INTO zul_locations (Location, City, State, Country, MapURL, Notes) VALUES "
                                   "('Arena', 'Lakeview', 'OH', 'US', :url, 'Gate B.')"),
                    {{QStringLiteral("url"), url}});
    const auto locations = test::OpenCursor(*database, QStringLiteral("zul_locations"));
    QVERIFY(PrintCurrentLocationDetail({*locations, m_framework}, nullptr));
    QString printedUrl;
    double notesBaseline = 0.0;
    double lastUrlBaseline = 0.0;
    int urlLines = 0;
    // Puts the printed pieces together again in the order they were recorded, and notes where the
    // last of them and the notes text are.
    for (const PlacedText &placed : placedTexts(m_printed.front())) {
        const ReportText &text = placed.text;
        // A piece belongs to the address if the address contains it. The minimum length keeps out
        // an empty text, which every string contains, and short texts that would match by chance.
        if (url.contains(text.text) && text.text.size() > 10) {
            printedUrl += text.text;
            lastUrlBaseline = text.baseline;
            ++urlLines;
        }
        if (text.text == QLatin1String("Gate B."))
            notesBaseline = text.baseline;
    }
    // Equality shows that no character was lost, repeated or moved at the line breaks.
    QCOMPARE(printedUrl, url);
    QVERIFY(urlLines >= 2);
    // The notes must start below the last line of the address, so the extra lines have to be
    // counted in the height used.
    QVERIFY(notesBaseline > lastUrlBaseline);
}

// Prints three listings with one framework: simple, detailed, simple. The first shows no contact;
// the detailed one asks for the details, and the last one then follows the answer that the
// framework kept.
void TestExpenseLocationReportWindow::simpleListingShowsContactsOfTheLastDetailsAnswer()
{
    // A run of the program that has not answered the details yet.
    ReportFramework framework;
    // m_framework may still hold an answer from an earlier test, so this test uses a framework of
    // its own, which needs its own output handler and question.
    framework.setOutput([this](ReportSystem &system, QWidget *) {
        m_printed.push_back(system.record());
        return true;
    });
    framework.setLocationDetailsQuestion([this](QWidget *) { return m_details; });
    LocationReportPrinter printer({*m_locations, framework, m_locationGrid.get()});
    printer.ListingRequest(ReportScope::rsAll, LocationListing::Simple, nullptr);
    QVERIFY(!textsOf(m_printed.back()).contains(QStringLiteral("Contact: Dana Fox")));
    // Contacts only. The answer has to be set before the detailed listing, as that is the one
    // which asks.
    m_details = LocationDetailOptions{false, true, false, false};
    printer.ListingRequest(ReportScope::rsAll, LocationListing::Detailed, nullptr);
    printer.ListingRequest(ReportScope::rsAll, LocationListing::Simple, nullptr);
    QCOMPARE(m_printed.size(), std::size_t(3));
    const QStringList simple = textsOf(m_printed.back());
    QVERIFY(simple.contains(QStringLiteral("Contact: Dana Fox")));
    QVERIFY(simple.contains(QStringLiteral("Facsmilie: 555-0199")));
    // The address is always part of a simple listing; directions never are.
    QVERIFY(simple.contains(QStringLiteral(" - 2 Summit Way, Lakeview, OH US")));
    QVERIFY(!simple.contains(QStringLiteral("Take exit 4 and follow the river to the second gate.")));
}

void TestExpenseLocationReportWindow::cancelledDetailsPrintNothing()
{
    // An empty optional is what the question returns when the user cancels.
    m_details.reset();
    // One record is selected so that the detail report has something to print. Without it the
    // report would stop for another reason and show a message.
    selectKeys(*m_locationGrid, {m_keys.riverside});
    LocationReportPrinter printer(locationSources());
    printer.DetailRequest(ReportScope::rsSelected, nullptr);
    printer.ListingRequest(ReportScope::rsAll, LocationListing::Detailed, nullptr);
    // The return value tells the caller that nothing was printed.
    QVERIFY(!PrintCurrentLocationDetail(locationSources(), nullptr));
    QVERIFY(m_printed.empty());
    // Cancelling is the user's own choice, so no message may follow it.
    QVERIFY(m_script->shown.isEmpty());
}

// Supplies main() with a QApplication, which the windows and grids need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestExpenseLocationReportWindow)
#include "tst_expense_location_report_window.moc"
