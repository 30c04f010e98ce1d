/*
 * Drives a GridView over a six-row table in a real database file and checks what it shows, what it
 * stores and how it moves together with the cursor. Each test function, and each data row of one,
 * starts from a new database, cursor and grid made by init(). Most checks reduce the grid to a
 * list of strings through shown() and compare it with a list written by hand or built by keys().
 * Changes arrive from three sides: calls on the grid, moves and edits of the cursor, and simulated
 * mouse, keyboard and drop events. Refused input is also looked up in the log file.
 */
#include "grid_fixture.h"

#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/settings_key.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"
#include "platform/grid/filter_list.h"
#include "platform/grid/grid_bars.h"
#include "platform/grid/grid_header.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/grid_view.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace zul::grid;

// Test data columns and QFETCH pass their values through Qt's metatype system, so these list types
// are declared to it. The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(QList<SortKey>)
Q_DECLARE_METATYPE(QList<FilterCondition>)

namespace {

// The rows as shown, a group row as its text and a data row as "#key".
QStringList shown(const GridView &grid)
{
    // Records inside a closed group are not among the shown rows, so a test that wants to see them
    // under their groups has to call expandAll() first.
    QStringList rows;
    for (const GridRow &row : grid.shownRows())
        rows << (row.isGroup ? row.text : QStringLiteral("#%1").arg(row.key.toInt()));
    return rows;
}

// Writes expected rows in the same "#key" form as shown(), for lists without group rows: keys({4,
// 3}) gives "#4", "#3".
QStringList keys(std::initializer_list<int> list)
{
    QStringList rows;
    for (int key : list)
        rows << QLatin1Char('#') + QString::number(key);
    return rows;
}

// Leaves the display text of the condition empty, so filterText() has to word the value itself.
// Without value2 the end of a Between stays an invalid QVariant, which the grid is expected to
// refuse.
FilterCondition condition(const QString &field, FilterOperator op, const QVariant &value = {}, const QVariant &value2 = {})
{
    return FilterCondition{field, op, value, value2, {}};
}

// Opens the filter list of a column by a click on its header's arrow.
FilterList *openFilterList(GridView &grid, const QString &field)
{
    // The click goes to the header's viewport at the place of the arrow, so the grid has to be
    // shown before. The section is the column's logical index, which stays the same when columns
    // are moved. A list that exists but is not visible counts as not opened and gives null, which
    // callers check with QVERIFY.
    auto *header = static_cast<GridHeader *>(grid.treeView()->header());
    const int section = grid.model()->columnOfField(field);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->filterButtonRect(section).center());
    auto *list = grid.findChild<FilterList *>();
    return list && list->isVisible() ? list : nullptr;
}

// The values a filter list offers, after its fixed choices.
QStringList listedValues(FilterList &list)
{
    QStringList values;
    const QListWidget *entries = list.findChild<QListWidget *>();
    // The first four entries are the fixed choices, "(All)" and "(Blanks)" among them, so the
    // values of the column start at row 4.
    for (int row = 4; row < entries->count(); ++row)
        values << entries->item(row)->text();
    return values;
}

// Picks an entry as a user would, by a click in the middle of its rectangle. QVERIFY returns from
// this helper only: when the text is not listed the test is marked as failed, but its caller
// carries on with the next check.
void clickEntry(FilterList &list, const QString &text)
{
    QListWidget *entries = list.findChild<QListWidget *>();
    const QList<QListWidgetItem *> found = entries->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(found.first()).center());
}

// Inserts through a query of its own and not through the fixture's cursor, so the callers refresh
// the cursor afterwards. Only Name and Year are set. The number is padded to three digits, so that
// the order of the texts is also the order of the numbers: "Row 002" comes before "Row 010".
void addNamedRows(dbengine::Database &db, int count)
{
    // One transaction takes in all the inserts, and they are kept together by the commit after the
    // loop.
    dbengine::Transaction transaction(db);
    dbengine::Query insert(db);
    insert.setSql(QStringLiteral("INSERT INTO zul_items (Name, Year) VALUES (:Name, 2030)"));
    for (int i = 0; i < count; ++i) {
        insert.bindValue(QStringLiteral("Name"), QStringLiteral("Row %1").arg(i, 3, 10, QLatin1Char('0')));
        insert.execute();
    }
    transaction.commit();
}

// Reads the whole log as it stands on disk, one string per line without the empty ones. A log that
// cannot be opened gives an empty list, so a check for one matching line then fails rather than
// passes.
QStringList logLines()
{
    QFile file(zul::LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each data row of it, so
// no test sees the rows or the arrangement left by another. A slot ending in _data fills the table
// for the slot of the same name without that ending. Slots run in the order of their declaration.
class TestGridView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelPassesTheTester();
    void sorting_data();
    void sorting();
    void filtering_data();
    void filtering();
    void refusedConditionsLeaveTheFilter_data();
    void refusedConditionsLeaveTheFilter();
    void filterBarTextAndSwitch();
    void grouping_data();
    void grouping();
    void cellsShowDisplayFormats();
    void footerSummariesFollowTheFilter();
    void focusingARowMovesTheCursor();
    void filteredKeysIgnoreGrouping();
    void theGridFollowsTheCursor();
    void theGridStillFollowsAfterAFailedLocate();
    void postedRecordShowsAndDeletedGoes();
    void selectedRowsInDisplayOrder();
    void resetViewRemovesSortFilterAndGrouping();
    void arrangementRoundTrip();
    void restoreAddsMissingColumns();
    void brokenArrangementIsIgnored_data();
    void brokenArrangementIsIgnored();
    void keysRaiseTheirSignals();
    void rowsPastTheFirstKeysAreRead();
    void droppingAHeaderOnTheGroupAreaGroups_data();
    void droppingAHeaderOnTheGroupAreaGroups();
    void filterListOffersTheValuesOfTheOtherConditions_data();
    void filterListOffersTheValuesOfTheOtherConditions();
    void filterListTakesATypedValue_data();
    void filterListTakesATypedValue();
    void cutFilterListSaysSo();

private:
    // The grid is declared after the fixture, so it is also destroyed first if cleanup() has not
    // reset the two. It uses the fixture's cursor through a plain pointer.
    std::unique_ptr<GridFixture> m_fixture;
    std::unique_ptr<GridView> m_grid;
};

// The shared settings and the log come first, so that the grid can already write to the log while
// it is built. The columns are set before the cursor is attached. The grid is given a size but is
// not shown; tests that click, type or check visibility call show() themselves.
void TestGridView::init()
{
    zul::CommonVarsValues values;
    values.tempFolder = QDir::tempPath() + QLatin1Char('/');
    zul::InstallCommonVars(values);
    zul::OpenLog();
    m_fixture = std::make_unique<GridFixture>();
    m_grid = std::make_unique<GridView>();
    m_grid->setColumns(GridFixture::columns());
    m_grid->setDataCursor(m_fixture->cursor.get());
    m_grid->resize(800, 400);
}

// Undoes init() in reverse: the grid lets go of the cursor before the fixture destroys it, and the
// log closes once both are gone.
void TestGridView::cleanup()
{
    m_grid.reset();
    m_fixture.reset();
    zul::CloseLog();
}

void TestGridView::modelPassesTheTester()
{
    // The tester listens to the model's signals and reports a broken index, parent or row count as
    // a test failure. It is attached before the changes below, so that sorting, grouping,
    // filtering, adding and deleting all happen under its eyes.
    QAbstractItemModelTester tester(m_grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_grid->setSortOrder({{QStringLiteral("Amount"), true}});
    m_grid->setGroupFields({QStringLiteral("Sport"), QStringLiteral("Paid")});
    m_grid->expandAll();
    m_grid->refresh();
    m_grid->addFilterCondition(condition(QStringLiteral("Year"), FilterOperator::Equal, 2026));
    m_grid->setFilterActive(true);
    m_fixture->addRow(QStringLiteral("Foxtrot"), QStringLiteral("Hockey"), QDate(2026, 2, 2), 1.0, true, 2026, 1);
    m_grid->setGroupFields({});
    // deleteRecord() acts on the cursor's current record, so the cursor is first moved to key 2.
    m_fixture->cursor->locate(QStringLiteral("Key"), 2);
    m_fixture->cursor->deleteRecord();
    // With Year = 2026 and key 2 deleted, the amounts run 40.00, 30.50, 5.25 and 1.00 downwards.
    // The added record has key 7 and the smallest amount, so it comes last.
    QCOMPARE(shown(*m_grid), keys({4, 3, 6, 7}));
}

// The flag of a sort key means descending. The expected orders rest on blanks coming first when
// ascending and last when descending, and on false coming before true. Where two records tie on
// the first key the second one decides.
void TestGridView::sorting_data()
{
    QTest::addColumn<QList<SortKey>>("sort");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none: key order") << QList<SortKey>{} << keys({1, 2, 3, 4, 5, 6});
    // An order by character codes would put "Bravo Field", "Delta Arena" and "Echo Court" before
    // "alpha park", because capital letters have the lower codes. The empty name of key 6 comes
    // before them all.
    QTest::newRow("text ignores letter case") << QList<SortKey>{{QStringLiteral("Name"), false}} << keys({6, 1, 2, 3, 4, 5});
    QTest::newRow("text descending") << QList<SortKey>{{QStringLiteral("Name"), true}} << keys({5, 4, 3, 2, 1, 6});
    QTest::newRow("blank first, then amount descending")
        << QList<SortKey>{{QStringLiteral("Sport"), false}, {QStringLiteral("Amount"), true}} << keys({5, 4, 3, 2, 1, 6});
    // Key 5 has no value for Paid and leads. The unpaid records follow with the later date first,
    // 3 then 2, and then the paid ones as 4, 6 and 1.
    QTest::newRow("boolean, then date descending")
        << QList<SortKey>{{QStringLiteral("Paid"), false}, {QStringLiteral("ItemDate"), true}} << keys({5, 3, 2, 4, 6, 1});
    QTest::newRow("year descending, then name")
        << QList<SortKey>{{QStringLiteral("Year"), true}, {QStringLiteral("Name"), false}} << keys({5, 6, 2, 3, 4, 1});
    // The unknown key is skipped and the rest of the list still counts. By Miles the order is
    // null, 0, 5, 7, 12 and 1500.
    QTest::newRow("unknown field ignored") << QList<SortKey>{{QStringLiteral("Nope"), false}, {QStringLiteral("Miles"), false}}
                                           << keys({5, 4, 1, 6, 2, 3});
}

void TestGridView::sorting()
{
    QFETCH(QList<SortKey>, sort);
    QFETCH(QStringList, expected);
    m_grid->setSortOrder(sort);
    QCOMPARE(shown(*m_grid), expected);
}

// Rows that pass are listed in key order, since no sorting is set. The comparisons leave out key 5
// when the field is null there; the exception is NotEqual, which keeps blanks.
void TestGridView::filtering_data()
{
    QTest::addColumn<QList<FilterCondition>>("conditions");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("expected");
    const QString sport = QStringLiteral("Sport");
    const QString date = QStringLiteral("ItemDate");
    QTest::newRow("equal text ignores letter case") << QList{condition(sport, FilterOperator::Equal, QStringLiteral("soccer"))} << true << keys({1, 2, 6});
    QTest::newRow("switched off shows all") << QList{condition(sport, FilterOperator::Equal, QStringLiteral("Soccer"))} << false << keys({1, 2, 3, 4, 5, 6});
    // A plain SQL comparison with null is not true and would drop key 5. The grid treats a blank
    // as different from "Soccer" and keeps it.
    QTest::newRow("not equal keeps blanks") << QList{condition(sport, FilterOperator::NotEqual, QStringLiteral("Soccer"))} << true << keys({3, 4, 5});
    // The value 20 is exactly the amount of key 2, so this row and the next one tell the strict
    // comparison from the one that includes its bound.
    QTest::newRow("greater") << QList{condition(QStringLiteral("Amount"), FilterOperator::Greater, 20)} << true << keys({3, 4});
    QTest::newRow("greater or equal") << QList{condition(QStringLiteral("Amount"), FilterOperator::GreaterOrEqual, 20)} << true << keys({2, 3, 4});
    QTest::newRow("less") << QList{condition(QStringLiteral("Year"), FilterOperator::Less, 2026)} << true << keys({1});
    QTest::newRow("less or equal date") << QList{condition(date, FilterOperator::LessOrEqual, QDate(2026, 1, 1))} << true << keys({1, 2});
    // Both ends belong to the range: key 2 lies on the first day and key 4 on the last.
    QTest::newRow("between dates") << QList{condition(date, FilterOperator::Between, QDate(2026, 1, 1), QDate(2026, 12, 31))} << true << keys({2, 3, 4, 6});
    // The field holds plain dates while the bounds carry a time of day. The record of December 31
    // must still fall within the last moment of that day, and the one of January 1, 2027 must not.
    QTest::newRow("year of a date range, bounds as moments")
        << QList{condition(date, FilterOperator::GreaterOrEqual, QDateTime(QDate(2026, 1, 1), QTime(0, 0))),
                 condition(date, FilterOperator::LessOrEqual, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)))}
        << true << keys({2, 3, 4, 6});
    QTest::newRow("schedule: after yesterday") << QList{condition(date, FilterOperator::Greater, QDate(2026, 12, 30))} << true << keys({4, 5});
    QTest::newRow("year condition") << QList{condition(QStringLiteral("Year"), FilterOperator::Equal, 2026)} << true << keys({2, 3, 4, 6});
    // A null Paid is not the same as false, so key 5 stays out.
    QTest::newRow("boolean false") << QList{condition(QStringLiteral("Paid"), FilterOperator::Equal, false)} << true << keys({2, 3});
    QTest::newRow("boolean as engine text") << QList{condition(QStringLiteral("Paid"), FilterOperator::Equal, QStringLiteral("True"))} << true << keys({1, 4, 6});
    QTest::newRow("blank") << QList{condition(sport, FilterOperator::Blank)} << true << keys({5});
    // An empty text counts as blank just as null does, so key 6 is found here and left out of the
    // next row.
    QTest::newRow("blank text") << QList{condition(QStringLiteral("Name"), FilterOperator::Blank)} << true << keys({6});
    QTest::newRow("not blank") << QList{condition(QStringLiteral("Name"), FilterOperator::NotBlank)} << true << keys({1, 2, 3, 4, 5});
    QTest::newRow("conditions combine by and")
        << QList{condition(sport, FilterOperator::Equal, QStringLiteral("Soccer")), condition(QStringLiteral("Paid"), FilterOperator::Equal, true)}
        << true << keys({1, 6});
    // The quotes must be compared as part of the text. No record has this name, so the result is
    // empty; read as part of a condition, the value would let every row through.
    QTest::newRow("quote in a value is only a value")
        << QList{condition(QStringLiteral("Name"), FilterOperator::Equal, QStringLiteral("x' OR '1'='1"))} << true << QStringList{};
}

void TestGridView::filtering()
{
    QFETCH(QList<FilterCondition>, conditions);
    QFETCH(bool, active);
    QFETCH(QStringList, expected);
    // Conditions are accepted whether or not the filter is switched on. While it is off they are
    // kept but hide nothing, which the "switched off" row relies on.
    QVERIFY(m_grid->setFilter({conditions, active}));
    QCOMPARE(shown(*m_grid), expected);
    QCOMPARE(m_grid->isFilterActive(), active);
}

// Each row gives a condition the grid must turn down and a piece of the log line it must write.
// The last one is a Between with an invalid end value, so only the part of the message after the
// value is compared.
void TestGridView::refusedConditionsLeaveTheFilter_data()
{
    QTest::addColumn<FilterCondition>("refused");
    QTest::addColumn<QString>("logged");
    QTest::newRow("unknown field") << condition(QStringLiteral("Missing"), FilterOperator::Equal, 1) << QStringLiteral("has no field Missing");
    QTest::newRow("text for a date") << condition(QStringLiteral("ItemDate"), FilterOperator::Equal, QStringLiteral("soon"))
                                     << QStringLiteral("\"soon\" cannot be compared with field ItemDate");
    QTest::newRow("between without its end") << condition(QStringLiteral("Amount"), FilterOperator::Between, 1)
                                             << QStringLiteral("cannot be compared with field Amount");
}

void TestGridView::refusedConditionsLeaveTheFilter()
{
    QFETCH(FilterCondition, refused);
    QFETCH(QString, logged);
    // A working filter is set first, so that a refused condition which replaced, cleared or
    // extended it would show in the count and in the rows.
    QVERIFY(m_grid->setFilter({{condition(QStringLiteral("Year"), FilterOperator::Equal, 2026)}, true}));
    QVERIFY(!m_grid->addFilterCondition(refused));
    QCOMPARE(m_grid->filter().conditions.size(), 1);
    QCOMPARE(shown(*m_grid), keys({2, 3, 4, 6}));
    // The refusal has to be logged once, not once for each attempt to rebuild the rows.
    QVERIFY(logLines().filter(logged).size() == 1);
}

void TestGridView::filterBarTextAndSwitch()
{
    m_grid->show();
    // Only the Year condition brings its own display text. The other two are worded by the grid
    // from the column's title and format: ItemDate appears as "Date", and the text "False" appears
    // as "No".
    FilterCondition year = condition(QStringLiteral("Year"), FilterOperator::Equal, 2026);
    year.displayText = QStringLiteral("2026");
    QVERIFY(m_grid->setFilter({{year, condition(QStringLiteral("ItemDate"), FilterOperator::GreaterOrEqual, QDate(2026, 3, 1)),
                                condition(QStringLiteral("Paid"), FilterOperator::Equal, QStringLiteral("False"))},
                               true}));
    QCOMPARE(m_grid->filterText(), QStringLiteral("Year = 2026 and Date >= 03/01/2026 and Paid = No"));
    auto *check = m_grid->findChild<QCheckBox *>();
    QVERIFY(check && check->isVisible() && check->isChecked());
    // Of the records of 2026, key 2 is dated before March 1 and the keys 4 and 6 are paid, which
    // leaves key 3.
    QCOMPARE(shown(*m_grid), keys({3}));
    check->click();
    QVERIFY(!m_grid->isFilterActive());
    QCOMPARE(shown(*m_grid), keys({1, 2, 3, 4, 5, 6}));
    // Clearing removes the conditions themselves and with them the need for the switch. The check
    // box is hidden and not destroyed, so the pointer to it can still be asked.
    m_grid->clearFilter();
    QVERIFY(m_grid->filter().isEmpty());
    QVERIFY(!check->isVisible());
}

// A group row reads "title: value (count)", where the count is the number of records below it.
// Blank values form a group of their own, which comes first unless the grouped field is sorted
// descending.
void TestGridView::grouping_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QList<SortKey>>("sort");
    QTest::addColumn<QList<FilterCondition>>("conditions");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QStringList>("expected");
    const QString sport = QStringLiteral("Sport");
    QTest::newRow("collapsed groups show no records") << QStringList{sport} << QList<SortKey>{} << QList<FilterCondition>{} << false
        << QStringList{"Sport: (blank) (1)", "Sport: Hockey (2)", "Sport: Soccer (3)"};
    // Sorting by Amount orders the records within each group but leaves the groups in the order of
    // their own values: 40.00 before 30.50 under Hockey, and 20.00, 10.00, 5.25 under Soccer.
    QTest::newRow("expanded, records sorted inside") << QStringList{sport} << QList<SortKey>{{QStringLiteral("Amount"), true}}
        << QList<FilterCondition>{} << true
        << QStringList{"Sport: (blank) (1)", "#5", "Sport: Hockey (2)", "#4", "#3", "Sport: Soccer (3)", "#2", "#1", "#6"};
    QTest::newRow("group order follows its sort") << QStringList{sport} << QList<SortKey>{{sport, true}} << QList<FilterCondition>{} << false
        << QStringList{"Sport: Soccer (3)", "Sport: Hockey (2)", "Sport: (blank) (1)"};
    // The count on each level covers that level only. Soccer has three records, and its inner
    // groups split them into one unpaid and two paid.
    QTest::newRow("two levels") << QStringList{sport, QStringLiteral("Paid")} << QList<SortKey>{} << QList<FilterCondition>{} << true
        << QStringList{"Sport: (blank) (1)", "Paid: (blank) (1)", "#5",
                       "Sport: Hockey (2)", "Paid: No (1)", "#3", "Paid: Yes (1)", "#4",
                       "Sport: Soccer (3)", "Paid: No (1)", "#2", "Paid: Yes (2)", "#1", "#6"};
    // Key 5 is of 2027, so its group disappears altogether instead of staying with a count of 0,
    // and Soccer drops from 3 to 2 without key 1.
    QTest::newRow("counts follow the filter") << QStringList{sport} << QList<SortKey>{}
        << QList{condition(QStringLiteral("Year"), FilterOperator::Equal, 2026)} << true
        << QStringList{"Sport: Hockey (2)", "#3", "#4", "Sport: Soccer (2)", "#2", "#6"};
    QTest::newRow("date groups in the short date format") << QStringList{QStringLiteral("ItemDate")} << QList<SortKey>{}
        << QList{condition(QStringLiteral("Year"), FilterOperator::Less, 2026)} << false << QStringList{"Date: 12/31/2025 (1)"};
}

void TestGridView::grouping()
{
    QFETCH(QStringList, groups);
    QFETCH(QList<SortKey>, sort);
    QFETCH(QList<FilterCondition>, conditions);
    QFETCH(bool, expand);
    QFETCH(QStringList, expected);
    // The spy is connected before the first grouping, so each groupBy() must account for exactly
    // one signal. Setting the sort order and the filter in between must raise none.
    QSignalSpy grouped(m_grid.get(), &GridView::groupingChanged);
    m_grid->setSortOrder(sort);
    QVERIFY(m_grid->setFilter({conditions, true}));
    for (const QString &field : groups)
        m_grid->groupBy(field);
    QCOMPARE(grouped.size(), groups.size());
    QVERIFY(m_grid->isGrouped());
    if (expand)
        m_grid->expandAll();
    QCOMPARE(shown(*m_grid), expected);
    // A grouped column is hidden while grouped and shows again when ungrouped.
    const int column = m_grid->model()->columnOfField(groups.first());
    QVERIFY(m_grid->treeView()->header()->isSectionHidden(column));
    // With two levels only the outer one is removed and the grid stays grouped by the other field.
    m_grid->ungroupBy(groups.first());
    QVERIFY(!m_grid->treeView()->header()->isSectionHidden(column));
    m_grid->collapseAll();
}

void TestGridView::cellsShowDisplayFormats()
{
    const GridModel &model = *m_grid->model();
    // Rows are counted from the root of the model, where the records lie directly as long as
    // nothing is grouped. In key order row 2 is therefore key 3 and row 4 is key 5, whose nulls
    // must show as empty text rather than as $0.00 or No.
    const auto cell = [&](int row, const QString &field) {
        return model.index(row, model.columnOfField(field)).data().toString();
    };
    QCOMPARE(cell(2, QStringLiteral("Name")), QStringLiteral("charlie gym"));
    QCOMPARE(cell(2, QStringLiteral("ItemDate")), QStringLiteral("06/15/2026"));
    QCOMPARE(cell(2, QStringLiteral("Amount")), QStringLiteral("$30.50"));
    QCOMPARE(cell(2, QStringLiteral("Paid")), QStringLiteral("No"));
    QCOMPARE(cell(2, QStringLiteral("Year")), QStringLiteral("2026"));
    QCOMPARE(cell(2, QStringLiteral("Miles")), QStringLiteral("1,500"));
    QCOMPARE(cell(4, QStringLiteral("Amount")), QString());
    QCOMPARE(cell(4, QStringLiteral("Paid")), QString());
    const int amount = model.columnOfField(QStringLiteral("Amount"));
    QCOMPARE(model.headerData(amount, Qt::Horizontal).toString(), QStringLiteral("Amount"));
    m_grid->setSortOrder({{QStringLiteral("Amount"), true}, {QStringLiteral("Name"), false}});
    // A sorted column's title gains an arrow for the direction and its place in the sort order:
    // Amount is sorted first and descending, Name second and ascending.
    QCOMPARE(model.headerData(amount, Qt::Horizontal).toString(), QStringLiteral("Amount \u25BC1"));
    QCOMPARE(model.headerData(model.columnOfField(QStringLiteral("Name")), Qt::Horizontal).toString(), QStringLiteral("Name \u25B22"));
    QCOMPARE(model.headerData(GridModel::TreeColumn, Qt::Horizontal).toString(), QString());
}

// Summaries cover the records that pass the filter. An empty format falls back to the format of
// the column, which gives the dollar sign, while ",0" asks for thousands separators and "#" is
// replaced by the count.
void TestGridView::footerSummariesFollowTheFilter()
{
    m_grid->show();
    m_grid->setFooterSummaries({{QStringLiteral("Amount"), SummaryKind::Sum, {}},
                                {QStringLiteral("Miles"), SummaryKind::Sum, QStringLiteral(",0")},
                                {QStringLiteral("Name"), SummaryKind::Count, QStringLiteral("# Items")}});
    // The null amount of key 5 adds nothing: 10.00 + 20.00 + 30.50 + 40.00 + 5.25 = 105.75. The
    // miles are 5 + 12 + 1500 + 0 + 7 = 1524, and the filter below takes away key 1 with its 10.00
    // and 5 miles.
    QCOMPARE(m_grid->footerText(QStringLiteral("Amount")), QStringLiteral("$105.75"));
    QCOMPARE(m_grid->footerText(QStringLiteral("Miles")), QStringLiteral("1,524"));
    QCOMPARE(m_grid->footerText(QStringLiteral("Name")), QStringLiteral("6 Items"));
    QVERIFY(m_grid->setFilter({{condition(QStringLiteral("Year"), FilterOperator::Equal, 2026)}, true}));
    QCOMPARE(m_grid->footerText(QStringLiteral("Amount")), QStringLiteral("$95.75"));
    QCOMPARE(m_grid->footerText(QStringLiteral("Miles")), QStringLiteral("1,519"));
    QCOMPARE(m_grid->footerText(QStringLiteral("Name")), QStringLiteral("4 Items"));
    // A sum over no records must read as zero and not as an empty text.
    m_grid->setFilter({{condition(QStringLiteral("Year"), FilterOperator::Equal, 1999)}, true});
    QCOMPARE(m_grid->footerText(QStringLiteral("Amount")), QStringLiteral("$0.00"));
    QCOMPARE(m_grid->footerText(QStringLiteral("Name")), QStringLiteral("0 Items"));
}

void TestGridView::focusingARowMovesTheCursor()
{
    QSignalSpy focused(m_grid.get(), &GridView::focusedRowChanged);
    m_grid->setSortOrder({{QStringLiteral("Name"), true}});
    const QList<GridRow> rows = m_grid->shownRows();
    // By descending name the keys run 5, 4, 3, 2, 1, 6, so the third row is key 3. The cursor and
    // the grid's own focus both have to arrive there.
    QVERIFY(m_grid->focusRow(rows.at(2)));
    QCOMPARE(m_fixture->cursor->value(QStringLiteral("Key")).toInt(), 3);
    QCOMPARE(m_grid->focusedRow().key.toInt(), 3);
    QVERIFY(!focused.isEmpty());
    // A group row moves nothing.
    m_grid->groupBy(QStringLiteral("Sport"));
    // Groups are closed after groupBy(), so the first row is a group row. Focusing it succeeds,
    // yet the cursor keeps its record.
    QVERIFY(m_grid->focusRow(m_grid->shownRows().at(0)));
    QCOMPARE(m_fixture->cursor->value(QStringLiteral("Key")).toInt(), 3);
    // A record being edited is never moved off by the grid.
    m_grid->setGroupFields({});
    m_fixture->cursor->edit();
    m_fixture->cursor->setValue(QStringLiteral("Name"), QStringLiteral("changed"));
    // The first row is key 5 again. focusRow() still reports success, but the cursor stays in its
    // Edit state on key 3, so that the changed name is neither posted nor lost.
    QVERIFY(m_grid->focusRow(m_grid->shownRows().at(0)));
    QCOMPARE(m_fixture->cursor->state(), dbengine::Cursor::State::Edit);
    QCOMPARE(m_fixture->cursor->value(QStringLiteral("Key")).toInt(), 3);
    // Ends the edit, so that cleanup() does not take down a cursor with an unposted record.
    m_fixture->cursor->cancel();
}

// Every record through the filter, in sort order, even inside closed groups.
void TestGridView::filteredKeysIgnoreGrouping()
{
    m_grid->setSortOrder({{QStringLiteral("Name"), true}});
    // Without groups the shown rows are exactly the filtered records in sort order, so they can
    // serve as the expected result.
    const QList<GridRow> sorted = m_grid->shownRows();
    QVector<int> expected;
    for (const GridRow &row : sorted)
        expected << row.key.toInt();
    QCOMPARE(m_grid->filteredKeys(), expected);

    QVERIFY(m_grid->setFilter({{condition(QStringLiteral("Year"), FilterOperator::Equal, 2026)}, true}));
    const QVector<int> filtered = m_grid->filteredKeys();
    // Makes sure that the filter really removed records. Otherwise the comparison after closing
    // the groups could pass with a filter that does nothing.
    QVERIFY(!filtered.isEmpty() && filtered.size() < expected.size());
    m_grid->groupBy(QStringLiteral("Sport"));
    // Now only group rows are shown, so keys gathered from the shown rows would come out empty.
    // The list must still equal the one taken before grouping.
    m_grid->collapseAll();
    QCOMPARE(m_grid->filteredKeys(), filtered);
}

// The opposite direction to focusing a row: here the cursor moves and the grid has to focus and
// select the record, with one row selected.
void TestGridView::theGridFollowsTheCursor()
{
    QVERIFY(m_fixture->cursor->locate(QStringLiteral("Key"), 4));
    QCOMPARE(m_grid->focusedRow().key.toInt(), 4);
    QCOMPARE(m_grid->selectedRows().size(), 1);
    // Sorting by name moves key 4 from the fourth row to the fifth. The focus must stay with the
    // record and not with the row number.
    m_grid->setSortOrder({{QStringLiteral("Name"), false}});
    QCOMPARE(m_grid->focusedRow().key.toInt(), 4);
}

// Focusing a row locates it in the cursor; when the table has gone behind
// the cursor's back the engine's error reaches the caller, and once the table
// is back the grid follows the cursor again as before.
void TestGridView::theGridStillFollowsAfterAFailedLocate()
{
    // The rows are collected while the table is still there, so that the failing call below has
    // only the locate left to do.
    const QList<GridRow> rows = m_grid->shownRows();
    QCOMPARE(m_grid->focusedRow().key.toInt(), 1);
    dbengine::Query rename(m_fixture->db);
    rename.setSql(QStringLiteral("ALTER TABLE zul_items RENAME TO zul_items_away"));
    rename.execute();
    // The rename leaves the open cursor without its table, and locating key 3 fails in the engine.
    // focusRow() must pass that exception on instead of swallowing it.
    QVERIFY_THROWS_EXCEPTION(dbengine::EngineError, m_grid->focusRow(rows.at(2)));
    rename.setSql(QStringLiteral("ALTER TABLE zul_items_away RENAME TO zul_items"));
    rename.execute();
    // The failed move must not leave the cursor halfway; it is still on the record it had before.
    QCOMPARE(m_fixture->cursor->value(QStringLiteral("Key")).toInt(), 1);

    // Both directions are tried again, first cursor to grid and then grid to cursor. A grid that
    // went on ignoring cursor moves after the exception would stay on key 1 here.
    QVERIFY(m_fixture->cursor->locate(QStringLiteral("Key"), 4));
    QCOMPARE(m_grid->focusedRow().key.toInt(), 4);
    QVERIFY(m_grid->focusRow(rows.at(1)));
    QCOMPARE(m_fixture->cursor->value(QStringLiteral("Key")).toInt(), 2);
}

void TestGridView::postedRecordShowsAndDeletedGoes()
{
    m_grid->setFooterSummaries({{QStringLiteral("Name"), SummaryKind::Count, QStringLiteral("# Items")}});
    m_grid->setSortOrder({{QStringLiteral("Name"), false}});
    m_grid->groupBy(QStringLiteral("Sport"));
    m_grid->expandAll();
    // The record is posted through the cursor, so the cursor ends on it and the grid has to focus
    // it. "Aardvark" comes before "charlie gym" and so leads the Hockey group, whose count rises
    // to 3.
    const int key = m_fixture->addRow(QStringLiteral("Aardvark"), QStringLiteral("Hockey"), QDate(2026, 5, 5), 1.0, false, 2026, 3);
    QCOMPARE(shown(*m_grid), (QStringList{"Sport: (blank) (1)", "#5", "Sport: Hockey (3)", QStringLiteral("#%1").arg(key), "#3", "#4",
                                          "Sport: Soccer (3)", "#6", "#1", "#2"}));
    QCOMPARE(m_grid->focusedRow().key.toInt(), key);
    QCOMPARE(m_grid->footerText(QStringLiteral("Name")), QStringLiteral("7 Items"));
    QVERIFY(m_fixture->cursor->locate(QStringLiteral("Key"), 3));
    m_fixture->cursor->deleteRecord();
    QVERIFY(!shown(*m_grid).contains(QStringLiteral("#3")));
    // Rows changed by a statement behind the cursor's back go as well.
    dbengine::Query query(m_fixture->db);
    query.setSql(QStringLiteral("DELETE FROM zul_items WHERE Sport = :Sport"));
    query.bindValue(QStringLiteral("Sport"), QStringLiteral("Soccer"));
    // The test makes no refresh call here: the grid has to notice the deletion by itself. Of seven
    // records one was deleted before and three Soccer ones go now, which leaves three.
    query.execute();
    QCOMPARE(shown(*m_grid), (QStringList{"Sport: (blank) (1)", "#5", "Sport: Hockey (2)", QStringLiteral("#%1").arg(key), "#4"}));
    QCOMPARE(m_grid->footerText(QStringLiteral("Name")), QStringLiteral("3 Items"));
}

void TestGridView::selectedRowsInDisplayOrder()
{
    m_grid->groupBy(QStringLiteral("Sport"));
    m_grid->expandAll();
    // The expanded rows are: 0 blank group, 1 #5, 2 Hockey group, 3 #3, 4 #4, 5 Soccer group, 6
    // #1, 7 #2, 8 #6.
    const QList<GridRow> rows = m_grid->shownRows();
    auto *selection = m_grid->treeView()->selectionModel();
    // The grid selects the row of the cursor's record by itself, so this selection has to go first
    // or it would turn up in the result.
    selection->clearSelection();
    // The rows are picked as 7, 2, 3 on purpose: the answer has to come in the order on screen, 2,
    // 3, 7, and may include group rows.
    for (int row : {7, 2, 3})
        selection->select(rows.at(row).index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList picked;
    for (const GridRow &row : m_grid->selectedRows())
        picked << (row.isGroup ? row.text : QStringLiteral("#%1").arg(row.key.toInt()));
    QCOMPARE(picked, (QStringList{"Sport: Hockey (2)", "#3", "#2"}));
}

void TestGridView::resetViewRemovesSortFilterAndGrouping()
{
    m_grid->setSortOrder({{QStringLiteral("Name"), true}});
    m_grid->setFilter({{condition(QStringLiteral("Year"), FilterOperator::Equal, 2026)}, true});
    m_grid->groupBy(QStringLiteral("Sport"));
    m_grid->resetView();
    QVERIFY(m_grid->sortOrder().isEmpty());
    QVERIFY(m_grid->filter().isEmpty());
    QVERIFY(!m_grid->isFilterActive());
    QVERIFY(!m_grid->isGrouped());
    // Grouping hid the Sport column, and a reset that dropped only the grouping would leave it out
    // of sight.
    QVERIFY(!m_grid->treeView()->header()->isSectionHidden(m_grid->model()->columnOfField(QStringLiteral("Sport"))));
    QCOMPARE(shown(*m_grid), keys({1, 2, 3, 4, 5, 6}));
}

void TestGridView::arrangementRoundTrip()
{
    QHeaderView *header = m_grid->treeView()->header();
    const GridModel &model = *m_grid->model();
    // Visual place 0 belongs to the tree column, so place 1 is the first one for a data column.
    // The changes go through the header as a user's would, and storing has to pick up order, width
    // and visibility from there.
    header->moveSection(header->visualIndex(model.columnOfField(QStringLiteral("Amount"))), 1);  // Amount first
    header->resizeSection(model.columnOfField(QStringLiteral("Sport")), 140);
    header->setSectionHidden(model.columnOfField(QStringLiteral("Miles")), true);
    m_grid->setSortOrder({{QStringLiteral("ItemDate"), true}, {QStringLiteral("Name"), false}});
    m_grid->groupBy(QStringLiteral("Paid"));
    FilterCondition from = condition(QStringLiteral("ItemDate"), FilterOperator::Between, QDate(2026, 1, 1), QDate(2026, 12, 31));
    // The filter is stored switched off, so both the conditions and the switch have to come back.
    // The Between also checks that a second value survives, and that dates return as dates.
    QVERIFY(m_grid->setFilter({{from, condition(QStringLiteral("Sport"), FilterOperator::NotBlank)}, false}));
    const QList<FooterSummary> summaries{{QStringLiteral("Amount"), SummaryKind::Sum, {}},
                                         {QStringLiteral("Name"), SummaryKind::Count, QStringLiteral("# Items")}};
    m_grid->setFooterSummaries(summaries);
    zul::SettingsKey key(QStringLiteral("Software\\Quillmoor\\GridTest\\CurrentViewSettings\\Items"));
    m_grid->storeArrangement(key);

    // A second grid on the same cursor starts from the plain columns, so whatever it has in common
    // with the first beyond those comes from the stored text. It is destroyed at the end of this
    // function, before cleanup() takes away the cursor.
    GridView restored;
    restored.setColumns(GridFixture::columns());
    restored.setDataCursor(m_fixture->cursor.get());
    // The settings key is opened anew by its path, so the restore does not use the object that did
    // the writing.
    QVERIFY(restored.restoreArrangement(zul::SettingsKey(key.registryKey())));
    QCOMPARE(restored.columns(), m_grid->columns());
    QCOMPARE(restored.columns().first().field, QStringLiteral("Amount"));
    QCOMPARE(restored.sortOrder(), m_grid->sortOrder());
    QCOMPARE(restored.groupFields(), QStringList{QStringLiteral("Paid")});
    QCOMPARE(restored.filter(), m_grid->filter());
    QCOMPARE(restored.footerSummaries(), summaries);
    QCOMPARE(shown(restored), shown(*m_grid));
}

void TestGridView::restoreAddsMissingColumns()
{
    zul::SettingsKey key(QStringLiteral("Software\\Quillmoor\\GridTest\\Old"));
    // The stored text knows only three columns, one of which the grid does not have, and it has no
    // entries for sorting, grouping or filter. Restoring must still succeed.
    key.write(QStringLiteral("Arrangement"),
              QStringLiteral(R"({"format":"whistlebook-grid","version":1,"columns":[{"field":"Year","width":70,"visible":true},)"
                             R"({"field":"Gone","width":70,"visible":true},{"field":"Name","width":200,"visible":false}]})"));
    QVERIFY(m_grid->restoreArrangement(key));
    QStringList order;
    for (const GridColumn &column : m_grid->columns())
        order << column.field + (column.visible ? QString() : QStringLiteral("(hidden)"));
    // Stored columns come first in their stored order, followed by the ones the text does not
    // mention in the order of GridFixture::columns(). These show up as visible, so a column added
    // later does not go unnoticed.
    QCOMPARE(order, (QStringList{"Year", "Name(hidden)", "Sport", "ItemDate", "Amount", "Paid", "Miles"}));
    QCOMPARE(m_grid->columns().first().width, 70);
    QCOMPARE(logLines().filter(QStringLiteral("Stored grid column Gone skipped")).size(), 1);
}

// Each row pairs a stored text with the reason the log has to name. They range from text that is
// not JSON at all to valid JSON with a single wrong entry deep inside, and each of them refuses
// the arrangement as a whole.
void TestGridView::brokenArrangementIsIgnored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not JSON") << QStringLiteral("<xml/>") << QStringLiteral("illegal value");
    QTest::newRow("foreign") << QStringLiteral(R"({"layout":[1,2,3]})") << QStringLiteral("it is not a grid arrangement");
    QTest::newRow("newer version") << QStringLiteral(R"({"format":"whistlebook-grid","version":9})") << QStringLiteral("format version 9 is unknown");
    QTest::newRow("columns not a list") << QStringLiteral(R"({"format":"whistlebook-grid","version":1,"columns":7})") << QStringLiteral("\"columns\" is not a list");
    QTest::newRow("unknown operator")
        << QStringLiteral(R"({"format":"whistlebook-grid","version":1,"filter":{"active":true,"conditions":[{"field":"Year","operator":"like"}]}})")
        << QStringLiteral("filter operator \"like\" is unknown");
    QTest::newRow("column without field") << QStringLiteral(R"({"format":"whistlebook-grid","version":1,"columns":[{"width":3}]})")
                                          << QStringLiteral("\"field\" is missing");
}

void TestGridView::brokenArrangementIsIgnored()
{
    QFETCH(QString, stored);
    QFETCH(QString, reason);
    // A sort order of its own lets the grid show whether a refused arrangement changed anything.
    // Order and columns must both be as they were, with nothing applied halfway.
    m_grid->setSortOrder({{QStringLiteral("Name"), false}});
    zul::SettingsKey key(QStringLiteral("Software\\Quillmoor\\GridTest\\Broken"));
    key.write(QStringLiteral("Arrangement"), stored);
    QVERIFY(!m_grid->restoreArrangement(key));
    QCOMPARE(logLines().filter(QStringLiteral("Ignoring the grid arrangement stored under Software\\Quillmoor\\GridTest\\Broken: ") + reason).size(), 1);
    QCOMPARE(m_grid->sortOrder(), (QList<SortKey>{{QStringLiteral("Name"), false}}));
    QCOMPARE(m_grid->columns(), GridFixture::columns());
    // A key that holds no arrangement gives false as well, so a caller can treat a first start and
    // a broken text alike.
    QVERIFY(!m_grid->restoreArrangement(zul::SettingsKey(QStringLiteral("Software\\Quillmoor\\GridTest\\Never"))));
}

void TestGridView::keysRaiseTheirSignals()
{
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    QSignalSpy inserted(m_grid.get(), &GridView::insertRequested);
    QSignalSpy deleted(m_grid.get(), &GridView::deleteRequested);
    QSignalSpy activated(m_grid.get(), &GridView::rowActivated);
    QTreeView *tree = m_grid->treeView();
    // Key events are sent to the tree itself, which needs an exposed window and the focus to
    // handle them as it would for a user.
    tree->setFocus();
    // Starts on key 2. The Insert and Delete keys only raise signals and change no record, so the
    // Down key below goes on to key 3.
    m_grid->focusRow(m_grid->shownRows().at(1));
    QTest::keyClick(tree, Qt::Key_Insert);
    QTest::keyClick(tree, Qt::Key_Delete);
    QTest::keyClick(tree, Qt::Key_Return);
    // The arrow keys move the focused row, though the tree column that holds
    // it is not shown without grouping.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(m_grid->focusedRow().key.toInt(), 3);
    QCOMPARE(m_fixture->cursor->value(QStringLiteral("Key")).toInt(), 3);
    // Column 0 is the hidden tree column and has no rectangle to click, so the cell next to it is
    // used.
    const QRect cell = tree->visualRect(QModelIndex(m_grid->shownRows().at(1).index).siblingAtColumn(1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(deleted.size(), 1);
    // One activation comes from the Return key and one from the double click. The single click
    // must not count as one.
    QCOMPARE(activated.size(), 2);
}

void TestGridView::rowsPastTheFirstKeysAreRead()
{
    addNamedRows(m_fixture->db, 600);
    // The new rows came in through a separate query, so the cursor has to read the table again
    // before the grid can know all 606 records.
    m_fixture->cursor->refresh();
    QAbstractItemModelTester tester(m_grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_grid->setSortOrder({{QStringLiteral("Name"), true}});
    GridModel &model = *m_grid->model();
    // The view gets the rows a window at a time, as it scrolls down.
    QCOMPARE(model.rowCount(), 256);
    const int name = model.columnOfField(QStringLiteral("Name"));
    // Sorted downwards, the 600 numbered rows come before the names of the fixture, because R
    // follows the letters A to E. "Row 599" is therefore row 0.
    QCOMPARE(model.index(0, name).data().toString(), QStringLiteral("Row 599"));
    // The cursor moving to a record far down brings the grid there.
    QVERIFY(m_fixture->cursor->locate(QStringLiteral("Name"), QStringLiteral("Row 002")));
    // "Row 599" minus "Row 002" gives row 597, far beyond the first 256. The model has to read on
    // until that row exists, which here brings in all 606.
    QCOMPARE(m_grid->focusedRow().index.row(), 597);
    QCOMPARE(model.rowCount(), 606);
    // After the numbered rows, 0 to 599, come Echo, Delta, charlie, Bravo and alpha at 600 to 604,
    // and the empty name at 605.
    QCOMPARE(model.index(604, name).data().toString(), QStringLiteral("alpha park"));
    // The rows a report walks are all of them.
    m_grid->setSortOrder({{QStringLiteral("Name"), false}});
    // A new sort order starts the reading over with fewer rows than the table has. shownRows()
    // must nevertheless give all of them and not just those read so far.
    QVERIFY(model.rowCount() < 606);
    QCOMPARE(m_grid->shownRows().size(), 606);
}

// In all rows but the first the grid is already grouped by Year. A dropped column is added after
// it, dropping Year again changes nothing, and text that did not come from the grid's header is
// refused.
void TestGridView::droppingAHeaderOnTheGroupAreaGroups_data()
{
    QTest::addColumn<QString>("dragged");  // a column's field; empty for a drop from elsewhere
    QTest::addColumn<QStringList>("grouped");
    QTest::newRow("a column header") << QStringLiteral("Sport") << QStringList{QStringLiteral("Sport")};
    QTest::newRow("a second one after the first") << QStringLiteral("Paid") << QStringList{QStringLiteral("Year"), QStringLiteral("Paid")};
    QTest::newRow("the grouped column again") << QStringLiteral("Year") << QStringList{QStringLiteral("Year")};
    QTest::newRow("text from another program") << QString() << QStringList{QStringLiteral("Year")};
}

void TestGridView::droppingAHeaderOnTheGroupAreaGroups()
{
    QFETCH(QString, dragged);
    QFETCH(QStringList, grouped);
    QAbstractItemModelTester tester(m_grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    if (QTest::currentDataTag() != QLatin1String("a column header"))
        m_grid->groupBy(QStringLiteral("Year"));
    auto *header = static_cast<GridHeader *>(m_grid->treeView()->header());
    // The events below keep only a plain pointer to this data, so it has to live until both have
    // been sent. The object made by fieldMimeData() is taken over here as well.
    std::unique_ptr<QMimeData> mime;
    if (dragged.isEmpty()) {
        mime = std::make_unique<QMimeData>();
        // The text names an existing field on purpose: it is the kind of data that has to tell a
        // header apart, not its content.
        mime->setText(QStringLiteral("Sport"));
    } else {
        mime.reset(header->fieldMimeData(m_grid->model()->columnOfField(dragged)));
    }
    auto *area = m_grid->findChild<GroupPanel *>();
    const QPoint centre = area->rect().center();
    QDragEnterEvent enter(centre, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QCOMPARE(enter.isAccepted(), !dragged.isEmpty());
    // The drop is sent even when the drag was refused on entering, so the drop itself has to turn
    // foreign data away too.
    QDropEvent drop(QPointF(centre), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    QCOMPARE(m_grid->groupFields(), grouped);
    for (const QString &field : grouped)
        QVERIFY(header->isSectionHidden(m_grid->model()->columnOfField(field)));
    // The group area shows a button for each grouped column.
    QCOMPARE(area->findChildren<QToolButton *>().size(), grouped.size());
}

// The list offers the distinct values among the records that pass the conditions on the other
// columns. Blank values are not listed, since a fixed choice stands for them. The last two columns
// give the filter text and the rows after an entry was clicked.
void TestGridView::filterListOffersTheValuesOfTheOtherConditions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<FilterCondition>>("conditions");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<QStringList>("rows");
    const QString sport = QStringLiteral("Sport");
    QTest::newRow("all rows") << sport << QList<FilterCondition>{} << QStringList{"Hockey", "Soccer"} << QStringLiteral("Hockey")
                              << QStringLiteral("Sport = Hockey") << keys({3, 4});
    QTest::newRow("names of one sport") << QStringLiteral("Name") << QList{condition(sport, FilterOperator::Equal, QStringLiteral("Hockey"))}
                                        << QStringList{"charlie gym", "Delta Arena"} << QStringLiteral("Delta Arena")
                                        << QStringLiteral("Sport = Hockey and Name = Delta Arena") << keys({4});
    // The list ignores the column's own condition, so Hockey is offered although the filter shows
    // only Soccer. Picking it replaces that condition instead of adding a second one, which no
    // record could meet.
    QTest::newRow("the column's own condition is replaced")
        << sport << QList{condition(sport, FilterOperator::Equal, QStringLiteral("Soccer"))} << QStringList{"Hockey", "Soccer"}
        << QStringLiteral("Hockey") << QStringLiteral("Sport = Hockey") << keys({3, 4});
    // The only record of 2027 has no value for Paid, so there is nothing to list, but "(Blanks)"
    // can still be picked and finds it.
    QTest::newRow("booleans of one year") << QStringLiteral("Paid") << QList{condition(QStringLiteral("Year"), FilterOperator::Equal, 2027)}
                                          << QStringList{} << QStringLiteral("(Blanks)") << QStringLiteral("Year = 2027 and Paid is blank") << keys({5});
    // Amounts above 25 belong to the keys 3 and 4. Their dates are listed as the column shows
    // them, and the picked text has to be turned back into a date to filter by it.
    QTest::newRow("dates in the short date format")
        << QStringLiteral("ItemDate") << QList{condition(QStringLiteral("Amount"), FilterOperator::Greater, 25)}
        << QStringList{"06/15/2026", "12/31/2026"} << QStringLiteral("12/31/2026")
        << QStringLiteral("Amount > $25.00 and Date = 12/31/2026") << keys({4});
    // "(All)" removes the column's condition. It was the only one, so the filter text becomes
    // empty.
    QTest::newRow("all again") << sport << QList{condition(sport, FilterOperator::Equal, QStringLiteral("Soccer"))}
                               << QStringList{"Hockey", "Soccer"} << QStringLiteral("(All)") << QString() << keys({1, 2, 3, 4, 5, 6});
}

void TestGridView::filterListOffersTheValuesOfTheOtherConditions()
{
    QFETCH(QString, field);
    QFETCH(QList<FilterCondition>, conditions);
    QFETCH(QStringList, listed);
    QFETCH(QString, picked);
    QFETCH(QString, filterText);
    QFETCH(QStringList, rows);
    QAbstractItemModelTester tester(m_grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    QVERIFY(m_grid->setFilter({conditions, true}));
    FilterList *list = openFilterList(*m_grid, field);
    QVERIFY(list);
    QCOMPARE(listedValues(*list), listed);
    // The label is the note that the list was cut or a value refused, and neither is the case
    // here.
    QVERIFY(!list->findChild<QLabel *>()->isVisible());
    clickEntry(*list, picked);
    // Picking an entry applies the filter and hides the list at once, with no further
    // confirmation.
    QVERIFY(!list->isVisible());
    QCOMPARE(m_grid->filterText(), filterText);
    QCOMPARE(shown(*m_grid), rows);
}

// A typed value has to fit the type of the column but need not occur in it: "nowhere" is a valid
// name and gives an empty grid, while "soon" is no date and leaves the filter as it was.
void TestGridView::filterListTakesATypedValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filterText");  // empty when the value is refused
    QTest::addColumn<QStringList>("rows");
    // The filter text repeats the value as typed, in small letters, though the records say
    // "Hockey".
    QTest::newRow("text ignores letter case") << QStringLiteral("Sport") << QStringLiteral("hockey") << QStringLiteral("Sport = hockey") << keys({3, 4});
    QTest::newRow("date in the short date format") << QStringLiteral("ItemDate") << QStringLiteral("01/01/2026")
                                                   << QStringLiteral("Date = 01/01/2026") << keys({2});
    QTest::newRow("a value not listed") << QStringLiteral("Name") << QStringLiteral("nowhere") << QStringLiteral("Name = nowhere") << QStringList{};
    QTest::newRow("not a date") << QStringLiteral("ItemDate") << QStringLiteral("soon") << QString() << keys({1, 2, 3, 4, 5, 6});
}

void TestGridView::filterListTakesATypedValue()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, filterText);
    QFETCH(QStringList, rows);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    FilterList *list = openFilterList(*m_grid, field);
    QVERIFY(list);
    auto *input = list->findChild<QLineEdit *>();
    QTest::keyClicks(input, typed);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(m_grid->filterText(), filterText);
    QCOMPARE(shown(*m_grid), rows);
    // A refused value stays in the open list with the reason.
    QCOMPARE(list->isVisible(), filterText.isEmpty());
    if (filterText.isEmpty())
        QCOMPARE(list->findChild<QLabel *>()->text(), QStringLiteral("\"%1\" is not a valid value for this column.").arg(typed));
}

void TestGridView::cutFilterListSaysSo()
{
    addNamedRows(m_fixture->db, 600);
    m_fixture->cursor->refresh();
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    FilterList *list = openFilterList(*m_grid, QStringLiteral("Name"));
    QVERIFY(list);
    const QStringList values = listedValues(*list);
    // The 606 records have 606 different names, so 106 of them are left out. The limit applies to
    // the values and does not count the four fixed choices.
    QCOMPARE(values.size(), 500);
    // An empty name would make an invisible entry, so it is listed under a wording of its own.
    QCOMPARE(values.first(), QStringLiteral("(empty)"));
    auto *note = list->findChild<QLabel *>();
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Only the first 500 values are listed. Type a value to filter by another one."));
    // Typing narrows the list; Enter takes a value the list left out.
    auto *input = list->findChild<QLineEdit *>();
    QTest::keyClicks(input, QStringLiteral("Row 599"));
    QListWidget *entries = list->findChild<QListWidget *>();
    int visible = 0;
    for (int row = 0; row < entries->count(); ++row)
        visible += entries->item(row)->isHidden() ? 0 : 1;
    // The four fixed choices are counted too, so typing has to hide these as well. A count of 0
    // also shows that "Row 599" is not among the listed values.
    QCOMPARE(visible, 0);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(m_grid->filterText(), QStringLiteral("Name = Row 599"));
    // The typed value is looked up in the table and not in the shortened list, so its single
    // record is found.
    QCOMPARE(m_grid->shownRows().size(), 1);
}

// Creates the QApplication that the widgets need and runs the slots. The include after it brings
// in the moc output, which is needed here because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(TestGridView)
#include "tst_grid_view.moc"
