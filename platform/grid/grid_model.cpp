/*
 * Serves the records of a GridSource to Qt views as a tree that is read piece by piece. Each Node
 * is the root or a group row, and a model index carries a pointer to the node that contains its
 * row, so records need no object of their own. rowCount() and index() have load() fill a node on
 * first use; data() then turns a row into a key and the key into cached values. The top level may
 * know more keys than the view has rows, and giveRows() closes that gap. reload() replaces all
 * nodes, which ends the life of earlier indexes.
 */
#include "platform/grid/grid_model.h"

#include "platform/grid/value_format.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

#include <algorithm>

namespace zul::grid {

namespace {

// Records read around a row that is painted, and the most kept at once.
constexpr int BlockBefore = 32;
constexpr int BlockAfter = 96;
constexpr int CacheLimit = 4096;
// Keys read at first, and the top-level rows given to the view at a time:
// enough for the first screens, so that the view's layout of its rows, like
// the reading of keys, does not grow with the table. More follow as the view
// scrolls down or a row past them is asked for.
constexpr int FirstWindow = 256;

} // namespace

// The root or one group row. After load() it has either groups or keys, not both.
struct GridModel::Node
{
    Node *parent = nullptr;
    int row = 0;      // position among the parent's groups
    int level = -1;   // -1 for the root
    QVariant value;   // the group value
    // Comes from the source together with the group, so a closed group can show its count and its
    // expander without being read. The root leaves it at 0.
    int count = 0;    // rows in the group
    bool loaded = false;
    std::vector<std::unique_ptr<Node>> groups;
    QVector<int> keys;     // the first window, or all keys once complete
    // For a group this is its count until all keys are read. For an incomplete root it is just the
    // number of keys read so far.
    int total = 0;         // records under a node of records
    int given = 0;         // of them, the rows the view has
    bool complete = false;

    QVariantList path() const
    {
        QVariantList values;
        // Climbs to the root, whose level of -1 ends the walk, and prepends, so the outermost
        // value comes first: group B inside group A gives A, B.
        for (const Node *node = this; node && node->level >= 0; node = node->parent)
            values.prepend(node->value);
        return values;
    }
};

GridModel::GridModel(GridSource &source, QObject *parent)
    : QAbstractItemModel(parent)
    , m_source(source)
    , m_root(std::make_unique<Node>())
{
}

// Defined here because the unique_ptr to Node can only be destroyed where Node is a complete type.
GridModel::~GridModel() = default;

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // Cached values are lists in column order, so they are of no use under other columns. Keys do
    // not depend on the columns, and the nodes stay.
    m_rowCache.clear();
    endResetModel();
}

int GridModel::columnOfField(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Model column 0 is the tree column, so the first grid column answers 1. If two columns
        // show the same field, the first one wins.
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return -1;
}

const GridColumn *GridModel::columnAt(int section) const
{
    return section > TreeColumn && section <= m_columns.size() ? &m_columns.at(section - 1) : nullptr;
}

void GridModel::setScope(const RowScope &scope)
{
    m_scope = scope;
    reload();
}

void GridModel::reload()
{
    beginResetModel();
    // The new root is not loaded; the next rowCount() or index() reads it. Indexes from before
    // point to deleted nodes, so a caller that wants to return to a row has to remember its key or
    // group path and look it up again.
    m_root = std::make_unique<Node>();
    m_rowCache.clear();
    endResetModel();
}

void GridModel::load(Node &node) const
{
    if (node.loaded)
        return;
    // Set even if the read finds nothing, so an empty level is not asked for again until reload().
    node.loaded = true;
    const QVariantList path = node.path();
    // The path is as long as the node is deep. With two group fields the root (0) and the first
    // level (1) read groups, and the second level (2) reads record keys.
    if (path.size() < m_scope.groupFields.size()) {
        const QList<GroupCount> groups = m_source.groups(m_scope, path);
        node.groups.reserve(groups.size());
        for (const GroupCount &group : groups) {
            auto child = std::make_unique<Node>();
            child->parent = &node;
            child->row = int(node.groups.size());
            child->level = node.level + 1;
            child->value = group.value;
            child->count = group.count;
            node.groups.push_back(std::move(child));
        }
        return;
    }
    // Inside a group the row count came with the group, and the whole table
    // in the cursor's index order needs no count before its rest is asked
    // for: both start with the first window of keys. Any other choice or
    // order of rows reads every key in the one pass that finds them, the
    // count being their number.
    const bool insideGroup = node.level >= 0;
    const bool wholeTableInIndexOrder = !insideGroup && m_scope.sort.isEmpty() && !m_source.selectsRows(m_scope, path);
    if (insideGroup || wholeTableInIndexOrder) {
        node.keys = m_source.keys(m_scope, path, FirstWindow);
        // Fewer keys than asked for means the end was reached. Exactly 256 proves nothing, so the
        // node stays incomplete and a later full read settles it.
        node.complete = node.keys.size() < FirstWindow;
        node.total = insideGroup ? node.count : int(node.keys.size());
    } else {
        node.keys = m_source.keys(m_scope, path);
        node.complete = true;
        node.total = int(node.keys.size());
    }
    // For 1000 records: a group holds 256 keys with total and given at 1000; the table in index
    // order holds 256 keys with both at 256; a sorted table holds 1000 keys with a total of 1000
    // and 256 given.
    node.given = insideGroup ? node.total : std::min(node.total, FirstWindow);
}

void GridModel::completeKeys(Node &node) const
{
    if (node.complete)
        return;
    // Reads from the start and replaces the first window instead of appending to it. The given
    // rows are left alone, since the view must be told of any change to them.
    node.keys = m_source.keys(m_scope, node.path());
    node.complete = true;
    node.total = int(node.keys.size());
}

int GridModel::rowsOf(const Node &node) const
{
    return node.groups.empty() ? node.given : int(node.groups.size());
}

void GridModel::giveNextRows()
{
    giveRows(m_root->given + FirstWindow);
}

void GridModel::giveAllRows()
{
    giveRows(m_root->total);
}

void GridModel::giveRows(int rows)
{
    load(*m_root);
    // An incomplete root's total covers just its first window, so the remaining keys are read
    // before the request is cut to the total.
    if (rows > m_root->total)
        completeKeys(*m_root);
    const int given = std::min(rows, m_root->total);
    // A grouped top level hands over all its groups at once, and rows already given are not taken
    // back.
    if (!m_root->groups.empty() || given <= m_root->given)
        return;
    // The last row is inclusive. Going from 256 to 512 rows announces 256 to 511, and the new
    // number must be in place before endInsertRows(), when views may ask for rowCount().
    beginInsertRows({}, m_root->given, given - 1);
    m_root->given = given;
    endInsertRows();
}

int GridModel::keyAt(Node &node, int row) const
{
    if (row >= node.keys.size())
        completeKeys(node);
    // A group's row count is fixed when its parent is read, so the full key list can turn out
    // shorter; rows past its end have no key.
    return row < node.keys.size() ? node.keys.at(row) : -1;
}

GridModel::Node *GridModel::parentNodeOf(const QModelIndex &index) const
{
    // This is the node containing the row, the root for a top-level row. It is meaningful only for
    // a valid index of this model.
    return static_cast<Node *>(index.internalPointer());
}

GridModel::Node *GridModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    Node *parentNode = parentNodeOf(index);
    // A node of records has no groups, so each of its rows falls through to null.
    if (index.row() < int(parentNode->groups.size()))
        return parentNode->groups.at(index.row()).get();
    return nullptr;  // a data row
}

bool GridModel::isGroup(const QModelIndex &index) const
{
    // The validity test is needed because nodeOf() answers an invalid index with the root, which
    // is not a group row.
    return index.isValid() && index.model() == this && nodeOf(index) != nullptr;
}

QVariant GridModel::keyOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || isGroup(index))
        return {};
    const int key = keyAt(*parentNodeOf(index), index.row());
    return key < 0 ? QVariant() : QVariant(key);
}

QVariantList GridModel::groupPath(const QModelIndex &index) const
{
    Node *node = isGroup(index) ? nodeOf(index) : nullptr;
    return node ? node->path() : QVariantList();
}

QModelIndex GridModel::indexOfKey(int key, KeyLookup lookup)
{
    load(*m_root);
    std::vector<Node *> pending{m_root.get()};
    while (!pending.empty()) {
        Node *node = pending.back();
        pending.pop_back();
        // Levels that were not read are passed over, so a key inside a group nobody has opened is
        // not found, even with ReadKeys.
        if (!node->loaded)
            continue;
        qsizetype row = node->keys.indexOf(key);
        if (lookup == KeyLookup::ReadKeys) {
            if (row < 0 && node->groups.empty() && !node->complete) {
                completeKeys(*node);
                row = node->keys.indexOf(key);
            }
            // A key at row 700 of the top level asks for 956 rows, so the view also gets a window
            // below the one found. Groups need no such step, as all their rows are given on
            // loading.
            if (node == m_root.get() && row >= node->given && row < node->total)
                giveRows(int(row) + FirstWindow);
        }
        // With RowsGiven a key may be known and still lie past the rows the view has; no index is
        // made for it.
        if (row >= 0 && row < node->given)
            return createIndex(int(row), 0, node);
        for (const auto &group : node->groups)
            pending.push_back(group.get());
    }
    return {};
}

bool GridModel::hasRowsToCome() const
{
    std::vector<const Node *> pending{m_root.get()};
    while (!pending.empty()) {
        const Node *node = pending.back();
        pending.pop_back();
        // An incomplete root counts even when given equals total, because that total is only the
        // number of keys read.
        if (node->loaded && node->groups.empty() && (!node->complete || node->given < node->total))
            return true;
        for (const auto &group : node->groups)
            pending.push_back(group.get());
    }
    return false;
}

QModelIndex GridModel::indexOfGroupPath(const QVariantList &path) const
{
    QModelIndex index;
    for (const QVariant &value : path) {
        Node *node = nodeOf(index);
        if (!node)
            return {};
        load(*node);
        // A path longer than the grouping ends here too: the last group holds keys and no groups,
        // so nothing matches. An empty path returns the invalid index, the same answer as a path
        // that is gone.
        const auto found = std::find_if(node->groups.cbegin(), node->groups.cend(),
                                        [&](const auto &group) { return group->value == value; });
        if (found == node->groups.cend())
            return {};
        index = createIndex((*found)->row, 0, node);
    }
    return index;
}

dbengine::FieldType GridModel::fieldType(const QString &field) const
{
    const std::optional<dbengine::FieldDef> def = m_source.field(field);
    return def ? def->type : dbengine::FieldType::Text;
}

QString GridModel::displayText(const QString &field, const QVariant &value) const
{
    const GridColumn *column = columnAt(columnOfField(field));
    // A field may be grouped on without being shown as a column; it is then formatted by its type
    // alone.
    const ColumnFormat format = column ? column->format : ColumnFormat::Automatic;
    return FormatValue(value, format, fieldType(field));
}

QString GridModel::groupText(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    if (!node || !index.isValid())
        return {};
    const QString field = m_scope.groupFields.at(node->level);
    const GridColumn *column = columnAt(columnOfField(field));
    const QString caption = column ? column->caption : field;
    QString value = displayText(field, node->value);
    if (value.isEmpty())
        value = QStringLiteral("(blank)");
    return QStringLiteral("%1: %2 (%3)").arg(caption, value).arg(node->count);
}

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount() || (parent.isValid() && parent.column() != 0))
        return {};
    Node *node = nodeOf(parent);
    if (!node)
        return {};
    load(*node);
    // Keys that are read but not yet given get no index, which keeps index() in step with
    // rowCount().
    if (row >= rowsOf(*node))
        return {};
    return createIndex(row, column, node);
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    Node *parentNode = parentNodeOf(child);
    if (parentNode == m_root.get())
        return {};
    // The containing node is itself the parent row, and its own position lies in the node above
    // it. Parents are in column 0, the only column with children.
    return createIndex(parentNode->row, 0, parentNode->parent);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    Node *node = nodeOf(parent);
    if (!node)
        return 0;
    load(*node);
    return rowsOf(*node);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(m_columns.size()) + 1;
}

bool GridModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowCount(parent) > 0;
    if (parent.column() != 0)
        return false;
    const Node *node = nodeOf(parent);
    // Goes by the count, not by rowCount(), which would read every closed group just to draw its
    // expander.
    return node && node->count > 0;
}

// The pointer leads into the cache and holds only until the next call, which may insert into the
// cache or empty it.
const QVariantList *GridModel::rowValues(Node &parent, int row) const
{
    // Must come first: it may read the remaining keys, and the block below is cut from that list.
    const int key = keyAt(parent, row);
    if (key < 0)
        return nullptr;
    auto found = m_rowCache.constFind(key);
    if (found == m_rowCache.cend()) {
        // Tested before a block is added, so a cache of exactly 4096 records still takes in one
        // more block before it is emptied.
        if (m_rowCache.size() > CacheLimit)
            m_rowCache.clear();
        // A miss at row 100 reads rows 68 to 195, less those already cached; near either end of
        // the keys the block is cut short.
        const int first = std::max(0, row - BlockBefore);
        const int last = std::min(int(parent.keys.size()), row + BlockAfter);
        QVector<int> wanted;
        for (int i = first; i < last; ++i) {
            if (!m_rowCache.contains(parent.keys.at(i)))
                wanted.append(parent.keys.at(i));
        }
        QStringList fields;
        for (const GridColumn &column : m_columns)
            fields << column.field;
        const QHash<int, QVariantList> rows = m_source.rows(wanted, fields);
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            m_rowCache.insert(it.key(), it.value());
        // Looked up anew, as the inserts may have invalidated the iterator.
        found = m_rowCache.constFind(key);
        if (found == m_rowCache.cend())
            return nullptr;  // deleted meanwhile; the cursor's notice follows
    }
    return &found.value();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    if (Node *group = nodeOf(index)) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return groupText(index);
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        case Qt::BackgroundRole:
            return QPalette().brush(QPalette::AlternateBase);
        case IsGroupRole:
            return true;
        case LevelRole:
            return group->level;
        case ValueRole:
            return group->value;
        case CountRole:
            return group->count;
        default:
            return {};
        }
    }
    Node *parentNode = parentNodeOf(index);
    // These two roles are answered before the column is looked up, so they also work in the tree
    // column, which has no grid column.
    switch (role) {
    case KeyRole:
        return keyOf(index);
    case IsGroupRole:
        return false;
    default:
        break;
    }
    const GridColumn *column = columnAt(index.column());
    if (!column)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case ValueRole: {
        const QVariantList *values = rowValues(*parentNode, index.row());
        if (!values)
            return {};
        // The values follow the order of m_columns, one less than the model column.
        const QVariant value = values->at(index.column() - 1);
        if (role == ValueRole)
            return value;
        return FormatValue(value, column->format, fieldType(column->field));
    }
    case Qt::TextAlignmentRole: {
        // Needs the column and field type only, so asking for the alignment reads no record.
        switch (ResolvedFormat(column->format, fieldType(column->field))) {
        case ColumnFormat::Currency:
        case ColumnFormat::Thousands:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const GridColumn *shown = orientation == Qt::Horizontal ? columnAt(section) : nullptr;
    if (!shown || role != Qt::DisplayRole)
        return {};
    const GridColumn &column = *shown;
    for (int i = 0; i < m_scope.sort.size(); ++i) {
        if (m_scope.sort.at(i).field.compare(column.field, Qt::CaseInsensitive) != 0)
            continue;
        QString text = column.caption + (m_scope.sort.at(i).descending ? QStringLiteral(" \u25BC") : QStringLiteral(" \u25B2"));
        // The position is shown only when several fields sort: the second of two, ascending, reads
        // "Caption ▲2".
        if (m_scope.sort.size() > 1)
            text += QString::number(i + 1);
        return text;
    }
    return column.caption;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Spares the view from asking for children under records and empty groups.
    if (!hasChildren(index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

} // namespace zul::grid
