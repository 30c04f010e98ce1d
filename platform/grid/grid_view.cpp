/*
 * Assembles the grid widget from a tree, a header, a footer and two bars, and keeps it in step
 * with a cursor. Changes to sorting, grouping and filter end in applyScope(), which hands the
 * model its new scope and then updates the bars, the footer and the current row. Slow work, the
 * footer sums and the search for a row not yet given to the tree, is only marked as due; a paint
 * event queues settleAfterPaint() to do it, and methods that report state call settle() to finish
 * it at once. Cursor and current row follow each other, with m_following keeping one from
 * answering the other.
 */
#include "platform/grid/grid_view.h"

#include "foundation/db_log.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"
#include "platform/grid/filter_dialog.h"
#include "platform/grid/filter_list.h"
#include "platform/grid/grid_bars.h"
#include "platform/grid/grid_header.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/grid_source.h"
#include "platform/grid/summary_pass.h"
#include "platform/grid/value_format.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace zul::grid {

namespace {

// Values listed in a column's filter list at most.
constexpr int FilterListLimit = 500;
// Summing the footer after a paint, per turn of the event loop.
constexpr std::chrono::milliseconds FooterSlice(40);

// Lists the row numbers from the top level down to the index. Comparing two such lists gives the
// order on screen: a group at (2) comes before its first child at (2, 0), and that before (3).
QList<int> displayPath(const QModelIndex &index)
{
    QList<int> path;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        path.prepend(i.row());
    return path;
}

bool sameField(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

GridView::GridView(QWidget *parent)
    : QWidget(parent)
    , m_groupPanel(new GroupPanel(this))
    , m_tree(new QTreeView(this))
    , m_header(new GridHeader(m_tree))
    , m_footer(new FooterBar(*m_header, this))
    , m_filterBar(new FilterBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupPanel);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_filterBar);

    m_tree->setHeader(m_header);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the tree measure one row for all of them instead of asking the model about each.
    m_tree->setUniformRowHeights(true);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(true);
    m_tree->setIndentation(12);
    m_tree->setAlternatingRowColors(false);
    // Key presses arrive at the tree but paint events at its viewport, so eventFilter() has to
    // watch both.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    // Focus given to the grid goes to its rows, where the keys act.
    setFocusProxy(m_tree);
    m_footer->hide();
    m_filterBar->hide();

    connect(m_header, &GridHeader::sortRequested, this, &GridView::sortClicked);
    connect(m_header, &GridHeader::filterButtonClicked, this, &GridView::showFilterMenu);
    connect(m_header, &QWidget::customContextMenuRequested, this, &GridView::showColumnMenu);
    connect(m_header, &QHeaderView::sectionMoved, this, &GridView::arrangementChanged);
    // Hiding a section reports a new size of 0, which is not a width anyone has set.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int, int, int newSize) {
        if (newSize > 0)
            emit arrangementChanged();
    });
    connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (m_model && !m_model->isGroup(index))
            emit rowActivated();
    });
    // The rows under a group just opened may be groups themselves, and they need their spans too.
    connect(m_tree, &QTreeView::expanded, this, &GridView::spanGroupRows);
    // Scrolled down to the last row the view has: the next window follows.
    const auto atLastRow = [this] {
        // If the rows fill less than the view, the bar stands at 0 of 0 and can never be moved.
        // Listening to range changes as well as to the value lets the next rows come in that case
        // too.
        const QScrollBar *bar = m_tree->verticalScrollBar();
        if (m_model && bar->value() == bar->maximum() && m_model->rowCount() > 0)
            m_model->giveNextRows();
    };
    connect(m_tree->verticalScrollBar(), &QScrollBar::valueChanged, this, atLastRow);
    connect(m_tree->verticalScrollBar(), &QScrollBar::rangeChanged, this, atLastRow);
    connect(m_groupPanel, &GroupPanel::groupDropped, this, &GridView::groupBy);
    connect(m_groupPanel, &GroupPanel::ungroupRequested, this, &GridView::ungroupBy);
    connect(m_filterBar, &FilterBar::activeToggled, this, &GridView::setFilterActive);
    connect(m_filterBar, &FilterBar::clearRequested, this, &GridView::clearFilter);
}

// The model is a member and is destroyed before the tree, a child widget that the QWidget base
// deletes later. The tree therefore lets go of it first.
GridView::~GridView()
{
    m_tree->setModel(nullptr);
}

// Replaces the model and the source for another cursor; null leaves an empty grid that keeps its
// column list and its filter.
void GridView::setDataCursor(dbengine::Cursor *cursor)
{
    if (m_cursor)
        disconnect(m_cursor, nullptr, this, nullptr);
    // Taken apart from the outside in: the tree uses the model, and the model holds on to the
    // source.
    m_tree->setModel(nullptr);
    m_model.reset();
    m_source.reset();
    m_cursor = cursor;
    if (!cursor)
        return;
    m_source = std::make_unique<GridSource>(*cursor);
    m_model = std::make_unique<GridModel>(*m_source);
    m_tree->setModel(m_model.get());
    // The tree gets a new selection model with each model, so this connection is made here and not
    // in the constructor.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { currentRowChanged(current); });
    connect(cursor, &dbengine::Cursor::rowsReset, this, &GridView::refresh);
    // Moves that the grid itself causes in the cursor arrive here too; the flag keeps them from
    // being answered.
    connect(cursor, &dbengine::Cursor::currentChanged, this, [this] {
        if (!m_following)
            followCursor(GridModel::KeyLookup::ReadKeys);
    });
    // Checks the kept columns against the new table and gives the new model its scope.
    setColumns(m_shippedColumns);
}

dbengine::Cursor *GridView::dataCursor() const
{
    return m_cursor;
}

// Fields are checked only when there is a source. A list set before the cursor is kept as it is
// and checked when setDataCursor() passes it in again.
void GridView::setColumns(const QList<GridColumn> &wanted)
{
    const QList<GridColumn> columns = wanted;  // may be m_shippedColumns itself
    m_shippedColumns.clear();
    for (const GridColumn &column : columns) {
        if (m_source && !m_source->field(column.field)) {
            WriteLog(QStringLiteral("Grid column \"%1\" left out: table %2 has no field %3")
                         .arg(column.caption, m_source->tableDef().name, column.field));
            continue;
        }
        m_shippedColumns << column;
    }
    if (!m_model)
        return;
    // Read before the model gets its new columns, then applied again below.
    const QStringList groups = groupFields();
    m_model->setColumns(m_shippedColumns);
    QStringList fields{QString()};  // the tree column carries no field
    for (int i = 0; i < m_shippedColumns.size(); ++i) {
        // Section 0 is the tree column, so column i lives in section i + 1.
        const int section = i + 1;
        // Undoes moves made in the header, from left to right. If sections 1, 2, 3 are shown as 3,
        // 1, 2, moving 1 to its place gives 1, 3, 2, and moving 2 then gives 1, 2, 3.
        m_header->moveSection(m_header->visualIndex(section), section);
        m_header->resizeSection(section, m_shippedColumns.at(i).width);
        m_header->setSectionHidden(section, !m_shippedColumns.at(i).visible);
        fields << m_shippedColumns.at(i).field;
    }
    m_header->setFieldNames(fields);
    // applyScope() clears the footer only when the filter has changed, so new columns need the
    // extra call after it.
    applyScope(groups, sortOrder(), m_filter);
    invalidateFooter();
}

// Describes the columns as arranged now, in the order on screen, which makes the result fit to be
// given back to setColumns().
QList<GridColumn> GridView::columns() const
{
    QList<GridColumn> result;
    if (!m_model)
        return m_shippedColumns;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        // The tree column has no grid column behind it and is left out.
        if (!m_model->columnAt(logical))
            continue;
        GridColumn column = *m_model->columnAt(logical);
        column.visible = !m_header->isSectionHidden(logical);
        // A hidden section reports a size of 0, so a hidden column keeps the width known to the
        // model.
        if (column.visible)
            column.width = m_header->sectionSize(logical);
        result << column;
    }
    return result;
}

void GridView::setCaption(const QString &caption)
{
    m_caption = caption;
}

// Falls back to the field name, because grouping, for instance, also accepts fields that have no
// column.
QString GridView::captionOf(const QString &field) const
{
    const GridColumn *column = m_model ? m_model->columnAt(m_model->columnOfField(field)) : nullptr;
    return column ? column->caption : field;
}

// Keys on unknown fields are dropped without a message, and the others take the spelling of the
// table definition. Without a cursor nothing is kept, since the sort order lives in the model's
// scope.
void GridView::setSortOrder(const QList<SortKey> &sort)
{
    QList<SortKey> valid;
    for (const SortKey &key : sort) {
        if (m_source && m_source->field(key.field))
            valid << SortKey{m_source->field(key.field)->name, key.descending};
    }
    applyScope(groupFields(), valid, m_filter);
}

QList<SortKey> GridView::sortOrder() const
{
    return m_model ? m_model->scope().sort : QList<SortKey>();
}

void GridView::clearSorting()
{
    setSortOrder({});
}

// Drops unknown fields and repeated ones, whatever their letter case, so a field can form only one
// group level.
void GridView::setGroupFields(const QStringList &fields)
{
    QStringList valid;
    for (const QString &field : fields) {
        if (m_source && m_source->field(field) && !valid.contains(field, Qt::CaseInsensitive))
            valid << m_source->field(field)->name;
    }
    applyScope(valid, sortOrder(), m_filter);
}

QStringList GridView::groupFields() const
{
    return m_model ? m_model->scope().groupFields : QStringList();
}

bool GridView::isGrouped() const
{
    return !groupFields().isEmpty();
}

// Adds the field as the innermost level. Its column is hidden, since the group rows already show
// the value.
void GridView::groupBy(const QString &field)
{
    if (!m_model || groupFields().contains(field, Qt::CaseInsensitive))
        return;
    const int column = m_model->columnOfField(field);
    if (column >= 0)
        m_header->setSectionHidden(column, true);
    setGroupFields(groupFields() << field);
}

// Shows the field's column again, even if it had been hidden before it was grouped.
void GridView::ungroupBy(const QString &field)
{
    if (!m_model)
        return;
    QStringList groups = groupFields();
    groups.removeIf([&](const QString &group) { return sameField(group, field); });
    const int column = m_model->columnOfField(field);
    if (column >= 0)
        m_header->setSectionHidden(column, false);
    setGroupFields(groups);
}

void GridView::expandAll()
{
    m_tree->expandAll();
}

void GridView::collapseAll()
{
    m_tree->collapseAll();
}

// Returns a copy of the condition with the field's proper name and with values of its stored type,
// or nothing when the grid cannot apply it. Without a cursor there is no field to check against,
// so each condition is refused.
std::optional<FilterCondition> GridView::checkedCondition(const FilterCondition &condition) const
{
    if (!m_source)
        return std::nullopt;
    const std::optional<dbengine::FieldDef> field = m_source->field(condition.field);
    if (!field) {
        WriteLog(QStringLiteral("Grid filter condition refused: table %1 has no field %2")
                     .arg(m_source->tableDef().name, condition.field));
        return std::nullopt;
    }
    FilterCondition checked = condition;
    checked.field = field->name;
    const bool needsValue = condition.op != FilterOperator::Blank && condition.op != FilterOperator::NotBlank;
    if (needsValue) {
        const std::optional<QVariant> value = ConditionValue(condition.value, *field);
        // For the other operators this holds an invalid QVariant rather than nothing, so it can be
        // dereferenced below without counting as a failed conversion.
        const std::optional<QVariant> value2 = condition.op == FilterOperator::Between
            ? ConditionValue(condition.value2, *field) : std::optional<QVariant>(QVariant());
        const bool missing = !value || !value->isValid()
                             || (condition.op == FilterOperator::Between && (!value2 || !value2->isValid()));
        if (missing) {
            WriteLog(QStringLiteral("Grid filter condition refused: \"%1\" cannot be compared with field %2")
                         .arg(condition.value.toString(), field->name));
            return std::nullopt;
        }
        checked.value = *value;
        checked.value2 = *value2;
    } else {
        // Blank and NotBlank use no value. Leftovers would make two filters that mean the same
        // compare as different.
        checked.value = QVariant();
        checked.value2 = QVariant();
    }
    return checked;
}

// All or nothing: the first condition refused returns false and leaves the present filter
// untouched. An empty filter is accepted even without a cursor.
bool GridView::setFilter(const GridFilter &filter)
{
    GridFilter checked;
    checked.active = filter.active;
    for (const FilterCondition &condition : filter.conditions) {
        const std::optional<FilterCondition> valid = checkedCondition(condition);
        if (!valid)
            return false;
        checked.conditions << *valid;
    }
    applyScope(groupFields(), sortOrder(), checked);
    return true;
}

GridFilter GridView::filter() const
{
    return m_filter;
}

// Keeps the filter's active flag as it is, so a condition added to an inactive filter has no
// effect on the rows until the filter is switched on.
bool GridView::addFilterCondition(const FilterCondition &condition)
{
    GridFilter filter = m_filter;
    filter.conditions << condition;
    return setFilter(filter);
}

void GridView::clearFilter()
{
    setFilter({});
}

// The conditions were checked when they were set, so they go straight to applyScope().
void GridView::setFilterActive(bool active)
{
    GridFilter filter = m_filter;
    filter.active = active;
    applyScope(groupFields(), sortOrder(), filter);
}

bool GridView::isFilterActive() const
{
    return m_filter.isApplied();
}

// Gives texts such as "City = Oslo" or "Total between 10 and 20". The condition's own displayText
// replaces the value in comparisons with one value; Between formats both of its values instead.
QString GridView::conditionText(const FilterCondition &condition) const
{
    const auto valueText = [&](const QVariant &value) {
        return m_model ? m_model->displayText(condition.field, value) : value.toString();
    };
    const QString caption = captionOf(condition.field);
    const QString shown = condition.displayText.isEmpty() ? valueText(condition.value) : condition.displayText;
    switch (condition.op) {
    case FilterOperator::Between:
        return QStringLiteral("%1 between %2 and %3").arg(caption, valueText(condition.value), valueText(condition.value2));
    case FilterOperator::Blank:
        return QStringLiteral("%1 is blank").arg(caption);
    case FilterOperator::NotBlank:
        return QStringLiteral("%1 is not blank").arg(caption);
    default:
        return QStringLiteral("%1 %2 %3").arg(caption, OperatorSymbol(condition.op), shown);
    }
}

QString GridView::filterText() const
{
    QStringList parts;
    for (const FilterCondition &condition : m_filter.conditions)
        parts << conditionText(condition);
    return parts.join(QStringLiteral(" and "));
}

// Without a source the summaries are kept unchecked. Those on fields missing from the table are
// logged and left out.
void GridView::setFooterSummaries(const QList<FooterSummary> &summaries)
{
    m_summaries.clear();
    for (const FooterSummary &summary : summaries) {
        if (m_source && !m_source->field(summary.field)) {
            WriteLog(QStringLiteral("Grid footer summary left out: no field %1").arg(summary.field));
            continue;
        }
        m_summaries << summary;
    }
    invalidateFooter();
    emit arrangementChanged();
}

QList<FooterSummary> GridView::footerSummaries() const
{
    return m_summaries;
}

// Finishes sums still due first; otherwise the text could be empty simply because no paint has
// come yet.
QString GridView::footerText(const QString &field) const
{
    settle();
    return m_model ? m_footer->textOf(m_model->columnOfField(field)) : QString();
}

// Blanks the footer and marks its sums as due. Call it whenever the rows, the columns or the
// summaries change.
void GridView::invalidateFooter()
{
    m_footer->setVisible(!m_summaries.isEmpty());
    // A pass already begun was made for the old scope and summaries, so it is dropped and not
    // continued.
    m_summaryPass.reset();
    if (!m_model)
        return;
    m_footer->setTexts({}, {});
    m_footerStale = !m_summaries.isEmpty();
    // The sums are calculated after a paint, so one is asked for; an idle grid would otherwise
    // keep an empty footer.
    m_tree->viewport()->update();
}

// Returns true when no sums are left to calculate. The pass stays in m_summaryPass between calls,
// so a later call goes on where the last one stopped; without a budget it runs to the end.
bool GridView::advanceFooter(std::optional<std::chrono::milliseconds> budget) const
{
    if (!m_model) {
        m_footerStale = false;
        return true;
    }
    if (!m_summaryPass)
        m_summaryPass = std::make_unique<SummaryPass>(*m_source, m_model->scope(), m_summaries);
    if (!m_summaryPass->advance(budget.value_or(std::chrono::milliseconds::max())))
        return false;
    const QVariantList values = m_summaryPass->values();
    m_summaryPass.reset();
    m_footerStale = false;
    showFooter(values);
    return true;
}

// Values stand in the order of m_summaries. Several summaries on one field become several texts
// under its column, and the last of them decides the alignment.
void GridView::showFooter(const QVariantList &values) const
{
    QList<QStringList> texts(m_model->columnCount());
    QList<Qt::Alignment> alignments(m_model->columnCount(), Qt::AlignLeft);
    for (int i = 0; i < m_summaries.size(); ++i) {
        const FooterSummary &summary = m_summaries.at(i);
        const int column = m_model->columnOfField(summary.field);
        // A summary may name a field of the table that has no column; it is calculated but has no
        // place to be shown.
        if (column < 0)
            continue;
        const QVariant &value = values.at(i);
        QString text;
        // The summary's own pattern comes first, so "# Locations" turns 12 into "12 Locations".
        // Without one, a count is plain digits and a sum follows the column's format, with a
        // missing value shown as 0.
        if (!summary.format.isEmpty())
            text = FormatNumberPattern(value.toDouble(), summary.format);
        else if (summary.kind == SummaryKind::Count)
            text = QString::number(value.toLongLong());
        else
            text = FormatValue(value.isValid() ? value : QVariant(0), m_model->columnAt(column)->format,
                               m_source->field(summary.field)->type);
        texts[column] << text;
        alignments[column] = summary.kind == SummaryKind::Count ? Qt::AlignLeft : Qt::AlignRight;
    }
    m_footer->setTexts(texts, alignments);
}

void GridView::updateBars()
{
    QStringList captions;
    for (const QString &field : groupFields())
        captions << captionOf(field);
    m_groupPanel->setGroups(captions, groupFields());
    m_filterBar->setVisible(!m_filter.isEmpty());
    m_filterBar->setFilter(filterText(), m_filter.active);
    QSet<int> filtered;
    if (m_model) {
        // Marks each column that has a condition, also while the filter is inactive.
        for (const FilterCondition &condition : m_filter.conditions)
            filtered.insert(m_model->columnOfField(condition.field));
    }
    m_header->setFilteredSections(filtered);
    m_tree->setRootIsDecorated(isGrouped());
    // The tree column is as wide as the indentation of a record under the
    // innermost group (the root decoration adds one step), so the grid's
    // own columns keep their widths; without grouping it is not shown.
    if (m_model) {
        m_header->setSectionResizeMode(GridModel::TreeColumn, QHeaderView::Fixed);
        m_header->setSectionHidden(GridModel::TreeColumn, !isGrouped());
        // With the indentation of 12 set in the constructor and two group levels, the column is 12
        // * 3 = 36 pixels wide.
        m_header->resizeSection(GridModel::TreeColumn, m_tree->indentation() * int(groupFields().size() + 1));
    }
}

// The one way to a new scope. Callers pass all three parts and repeat the current value for those
// they do not change.
void GridView::applyScope(const QStringList &groups, const QList<SortKey> &sort, const GridFilter &filter)
{
    // Kept even without a model, so the filter is there when a cursor arrives; sorting and
    // grouping are lost in that case.
    m_filter = filter;
    if (!m_model) {
        updateBars();
        return;
    }
    // Both comparisons need the old scope and must come before setScope(). Switching the filter on
    // or off counts as a change of rows too, since the active flag is part of the comparison.
    const bool groupingChanges = groups != groupFields();
    const bool rowsChange = m_model->scope().filter != filter;
    m_model->setScope({filter, sort, groups});
    spanGroupRows({});
    updateBars();
    // The footer sums follow the rows of the filter; sorting and grouping
    // leave them as they are.
    if (rowsChange)
        invalidateFooter();
    // Looks for the cursor's record only among rows the model has already given out, which keeps a
    // change of scope quick; a miss may be followed up after the next paint.
    followCursor(GridModel::KeyLookup::RowsGiven);
    emit arrangementChanged();
    if (groupingChanges)
        emit groupingChanged();
}

void GridView::refresh()
{
    if (!m_model)
        return;
    // Keep the open groups and the focused record across the reload.
    QList<QVariantList> expanded;
    // Walks the open groups and notes the values that lead to each, because model indexes do not
    // outlive the reload. A group is noted before the groups inside it, so reopening goes from the
    // outside in.
    std::function<void(const QModelIndex &)> collect = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            if (m_model->isGroup(index) && m_tree->isExpanded(index)) {
                expanded << m_model->groupPath(index);
                collect(index);
            }
        }
    };
    if (isGrouped())
        collect({});
    m_model->reload();
    spanGroupRows({});
    for (const QVariantList &path : std::as_const(expanded)) {
        // A group whose last row has gone is no longer found and is passed over.
        const QModelIndex index = m_model->indexOfGroupPath(path);
        if (index.isValid())
            m_tree->expand(index);
    }
    invalidateFooter();
    followCursor(GridModel::KeyLookup::RowsGiven);
}

// Finishes the waiting work at once, without a time limit. Methods that report or set the focus,
// the selection, the rows or the footer call it first, so their result does not depend on whether
// a paint has happened.
void GridView::settle() const
{
    if (m_footerStale)
        advanceFooter(std::nullopt);
    if (m_followPending)
        followCursor(GridModel::KeyLookup::ReadKeys);
}

void GridView::settleAfterPaint()
{
    // Cleared before the work starts, so a paint that comes later can queue another turn.
    m_settleQueued = false;
    if (m_followPending)
        followCursor(GridModel::KeyLookup::ReadKeys);
    // The sums of a large table take several turns; input is answered in between.
    if (m_footerStale && !advanceFooter(FooterSlice)) {
        // Set again for the next turn, so a paint in between does not start a second chain of
        // calls. The timer of 0 ms returns to the event loop first; sums that need about 100 ms
        // take some three turns of 40 ms.
        m_settleQueued = true;
        QTimer::singleShot(0, this, &GridView::settleAfterPaint);
    }
}

// Lets group rows run across all columns. Only the direct children of `parent` are handled; deeper
// levels get their turn when their group is expanded.
void GridView::spanGroupRows(const QModelIndex &parent)
{
    if (!m_model || !isGrouped())
        return;
    for (int row = 0; row < m_model->rowCount(parent); ++row) {
        const QModelIndex index = m_model->index(row, 0, parent);
        // Relies on the children of one parent being either all groups or all records, so the
        // first record ends the loop.
        if (!m_model->isGroup(index))
            return;
        m_tree->setFirstColumnSpanned(row, parent, true);
    }
}

// Makes the cursor's record the current row of the tree. Nothing happens while a record is being
// inserted, as it has no row in the grid yet.
void GridView::followCursor(GridModel::KeyLookup lookup) const
{
    m_followPending = false;
    if (!m_model || !m_cursor || !m_cursor->isOpen() || m_cursor->state() == dbengine::Cursor::State::Insert
        || m_cursor->isEmpty())
        return;
    const QVariant key = m_cursor->value(m_source->keyField());
    if (!key.isValid())
        return;
    const QModelIndex index = m_model->indexOfKey(key.toInt(), lookup);
    // Not found yet does not mean absent while the model has more rows to give. The search is
    // noted and repeated with ReadKeys by settleAfterPaint() or settle(); the update makes sure
    // that a paint comes.
    if (!index.isValid() && lookup == GridModel::KeyLookup::RowsGiven && m_model->hasRowsToCome()) {
        m_followPending = true;
        m_tree->viewport()->update();
        return;
    }
    // A record that the filter hides has no row, and the tree then keeps its current one.
    if (!index.isValid() || index == m_tree->currentIndex())
        return;
    // Setting the current index calls currentRowChanged(), which would otherwise move the cursor
    // in turn. The flag returns to its former value at the end of the scope.
    const QScopedValueRollback<bool> following(m_following, true);
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tree->scrollTo(index);
}

// The way back from the tree to the cursor. Changes made by followCursor() stop here and are not
// announced by focusedRowChanged either.
void GridView::currentRowChanged(const QModelIndex &current)
{
    if (m_following)
        return;
    // A group row has no record to go to, and a cursor with an edit in progress is left where it
    // is. The signal below is sent in these cases as well.
    if (current.isValid() && !m_model->isGroup(current) && m_cursor && m_cursor->isOpen() && !m_cursor->isEditing()) {
        // Locating can raise the engine's error; the flag is reset all the same.
        const QScopedValueRollback<bool> following(m_following, true);
        m_cursor->locate(m_source->keyField(), m_model->keyOf(current));
    }
    emit focusedRowChanged();
}

GridRow GridView::rowOf(const QModelIndex &index) const
{
    GridRow row;
    if (!index.isValid())
        return row;
    // The callers' indexes may lie in any column; the row is described by its first.
    const QModelIndex first = index.siblingAtColumn(0);
    row.index = first;
    row.isGroup = m_model->isGroup(first);
    if (row.isGroup) {
        row.level = first.data(GridModel::LevelRole).toInt();
        row.text = m_model->groupText(first);
    } else {
        row.key = m_model->keyOf(first);
        // The level of a record is the number of groups above it: 0 without grouping, 2 under two
        // group levels.
        int level = 0;
        for (QModelIndex parent = first.parent(); parent.isValid(); parent = parent.parent())
            ++level;
        row.level = level;
    }
    return row;
}

// Lists the rows from top to bottom as if the grid were scrolled to its end. Rows inside closed
// groups are left out.
QList<GridRow> GridView::shownRows() const
{
    settle();
    QList<GridRow> rows;
    if (!m_model)
        return rows;
    // The model hands out its rows in portions while scrolling; without this call the list would
    // end at the last portion given.
    m_model->giveAllRows();
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        const int count = m_model->rowCount(parent);
        for (int row = 0; row < count; ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            rows << rowOf(index);
            if (m_model->isGroup(index) && m_tree->isExpanded(index))
                walk(index);
        }
    };
    walk({});
    return rows;
}

// Reads the keys from the table, not from the tree, so records in closed groups are included. With
// the grouping removed, they come in the order of the sort keys alone.
QVector<int> GridView::filteredKeys() const
{
    if (!m_source || !m_model)
        return {};
    RowScope scope = m_model->scope();
    scope.groupFields.clear();
    return m_source->keys(scope, {});
}

QList<GridRow> GridView::selectedRows() const
{
    settle();
    QList<GridRow> rows;
    if (!m_model)
        return rows;
    QModelIndexList selected = m_tree->selectionModel()->selectedRows(0);
    // The selection lists its rows in the order they were selected, so they are sorted into the
    // order on screen.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return displayPath(a) < displayPath(b); });
    for (const QModelIndex &index : std::as_const(selected))
        rows << rowOf(index);
    return rows;
}

// A follow still pending is settled first, or it would take the focus away again later.
bool GridView::focusRow(const GridRow &row)
{
    settle();
    // The row may come from an earlier call. Its index turns invalid when its row goes, and one
    // from a replaced model is refused as well.
    if (!m_model || !row.index.isValid() || row.index.model() != m_model.get())
        return false;
    // Moves the focus without touching the selection; currentRowChanged() then takes the cursor
    // along.
    m_tree->selectionModel()->setCurrentIndex(row.index, QItemSelectionModel::NoUpdate);
    m_tree->scrollTo(row.index);
    return true;
}

GridRow GridView::focusedRow() const
{
    settle();
    return m_model ? rowOf(m_tree->currentIndex()) : GridRow();
}

void GridView::resetView()
{
    if (!m_model)
        return;
    // Brings back the columns of the grouped fields. Columns hidden in other ways, as well as
    // widths and positions, stay as they are.
    for (const QString &field : groupFields()) {
        const int column = m_model->columnOfField(field);
        if (column >= 0)
            m_header->setSectionHidden(column, false);
    }
    applyScope({}, {}, {});
}

// Ctrl removes the column from the sort order, and Shift adds it at the end or flips its
// direction. A plain click sorts by this column alone.
void GridView::sortClicked(int section, Qt::KeyboardModifiers modifiers)
{
    if (!m_model || !m_model->columnAt(section))
        return;
    const QString field = m_model->columnAt(section)->field;
    QList<SortKey> sort = sortOrder();
    const auto found = std::find_if(sort.begin(), sort.end(), [&](const SortKey &key) { return sameField(key.field, field); });
    if (modifiers & Qt::ControlModifier) {
        if (found != sort.end())
            sort.erase(found);
    } else if (modifiers & Qt::ShiftModifier) {
        if (found != sort.end())
            found->descending = !found->descending;
        else
            sort << SortKey{field, false};
    } else {
        // Only a click on the sole sort key reverses it. With City descending followed by Name, a
        // click on City gives City ascending alone.
        const bool onlyThis = sort.size() == 1 && found != sort.end();
        sort = {SortKey{field, onlyThis ? !found->descending : false}};
    }
    setSortOrder(sort);
}

void GridView::showColumnMenu(const QPoint &position)
{
    if (!m_model)
        return;
    // Null beside the columns and over the tree column; the menu then leaves out the entries that
    // need a column.
    const GridColumn *clicked = m_model->columnAt(m_header->logicalIndexAt(position));
    const int section = clicked ? m_header->logicalIndexAt(position) : -1;
    QMenu menu(this);
    if (clicked) {
        const QString field = clicked->field;
        menu.addAction(tr("Sort Ascending"), this, [this, field] { setSortOrder({SortKey{field, false}}); });
        menu.addAction(tr("Sort Descending"), this, [this, field] { setSortOrder({SortKey{field, true}}); });
    }
    menu.addAction(tr("Clear Sorting"), this, &GridView::clearSorting)->setEnabled(!sortOrder().isEmpty());
    menu.addSeparator();
    if (clicked) {
        const QString field = clicked->field;
        menu.addAction(tr("Group By This Column"), this, [this, field] { groupBy(field); })
            ->setEnabled(!groupFields().contains(field, Qt::CaseInsensitive));
    }
    // groupFields() returns a copy, so the loop is not disturbed by ungroupBy() shortening the
    // list.
    menu.addAction(tr("Remove Grouping"), this, [this] {
        for (const QString &field : groupFields())
            ungroupBy(field);
    })->setEnabled(isGrouped());
    menu.addAction(tr("Expand All"), this, &GridView::expandAll)->setEnabled(isGrouped());
    menu.addAction(tr("Collapse All"), this, &GridView::collapseAll)->setEnabled(isGrouped());
    menu.addSeparator();
    if (clicked) {
        menu.addAction(tr("Hide This Column"), this, [this, section] {
            m_header->setSectionHidden(section, true);
            emit arrangementChanged();
        });
    }
    QMenu *shown = menu.addMenu(tr("Columns"));
    for (int logical = GridModel::TreeColumn + 1; logical < m_model->columnCount(); ++logical) {
        QAction *action = shown->addAction(m_model->columnAt(logical)->caption);
        action->setCheckable(true);
        action->setChecked(!m_header->isSectionHidden(logical));
        connect(action, &QAction::toggled, this, [this, logical](bool on) {
            m_header->setSectionHidden(logical, !on);
            // A column that comes back narrower than 20 pixels could hardly be seen or grasped, so
            // it gets the model's width.
            if (on && m_header->sectionSize(logical) < 20)
                m_header->resizeSection(logical, m_model->columnAt(logical)->width);
            emit arrangementChanged();
        });
    }
    menu.exec(m_header->mapToGlobal(position));
}

void GridView::showFilterMenu(int section, const QPoint &globalPosition)
{
    if (!m_model || !m_model->columnAt(section))
        return;
    const GridColumn column = *m_model->columnAt(section);
    // setColumns() lets in only columns whose field the source knows, so this lookup finds one.
    const dbengine::FieldDef field = *m_source->field(column.field);
    // Replaces this field's conditions and keeps those on other fields. The filter becomes active
    // when any condition is left, even if it was switched off before. The field is captured as a
    // copy because the list calls back after this method has returned.
    const auto replaceConditions = [this, field](const QList<FilterCondition> &conditions) {
        GridFilter filter = m_filter;
        filter.conditions.removeIf([&](const FilterCondition &c) { return sameField(c.field, field.name); });
        filter.conditions << conditions;
        filter.active = !filter.conditions.isEmpty();
        setFilter(filter);
    };
    auto *list = new FilterList(field, this);
    connect(list, &FilterList::allChosen, this, [replaceConditions] { replaceConditions({}); });
    connect(list, &FilterList::conditionChosen, this, [replaceConditions](const FilterCondition &condition) {
        replaceConditions({condition});
    });
    connect(list, &FilterList::customChosen, this, [this, column, field, replaceConditions] {
        FilterDialog dialog(column.caption, field, this);
        for (const FilterCondition &condition : std::as_const(m_filter.conditions)) {
            if (sameField(condition.field, field.name))
                dialog.setCondition(condition, m_model->displayText(field.name, condition.value),
                                    m_model->displayText(field.name, condition.value2));
        }
        if (dialog.exec() == QDialog::Accepted)
            replaceConditions({dialog.condition()});
    });
    // The values among the rows that the other conditions select.
    RowScope others;
    // With City = Oslo and Year = 2020 applied, the list for City offers the cities of 2020 and
    // not just Oslo. A filter that is switched off does not narrow the list.
    if (m_filter.isApplied()) {
        others.filter = m_filter;
        others.filter.conditions.removeIf([&](const FilterCondition &c) { return sameField(c.field, field.name); });
    }
    const GridSource::Values values = m_source->distinctValues(others, field.name, FilterListLimit);
    QList<FilterList::Value> entries;
    for (const QVariant &value : values.values)
        entries << FilterList::Value{value, m_model->displayText(field.name, value)};
    list->setValues(entries, values.cut, FilterListLimit);
    list->move(globalPosition);
    list->show();
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    // Work left for after a paint is queued behind the paint.
    if (watched == m_tree->viewport() && event->type() == QEvent::Paint && (m_footerStale || m_followPending)
        && !m_settleQueued) {
        // One queued call at a time is enough, however many paints follow before it runs.
        m_settleQueued = true;
        QMetaObject::invokeMethod(this, &GridView::settleAfterPaint, Qt::QueuedConnection);
    }
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Insert and Delete act only without modifiers; returning true keeps them from the tree.
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            emit insertRequested();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            emit deleteRequested();
            return true;
        }
        // On a group row Enter is not taken, so the tree deals with it in its own way.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_model
            && m_tree->currentIndex().isValid() && !m_model->isGroup(m_tree->currentIndex())) {
            emit rowActivated();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString OperatorSymbol(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Equal:
        return QStringLiteral("=");
    case FilterOperator::NotEqual:
        return QStringLiteral("<>");
    case FilterOperator::Greater:
        return QStringLiteral(">");
    case FilterOperator::GreaterOrEqual:
        return QStringLiteral(">=");
    case FilterOperator::Less:
        return QStringLiteral("<");
    case FilterOperator::LessOrEqual:
        return QStringLiteral("<=");
    case FilterOperator::Between:
        return QStringLiteral("between");
    case FilterOperator::Blank:
        return QStringLiteral("is blank");
    case FilterOperator::NotBlank:
        return QStringLiteral("is not blank");
    }
    // Reached only by a value outside the enumeration. Leaving out a default lets compilers warn
    // when an operator is added without a symbol.
    return {};
}

} // namespace zul::grid
