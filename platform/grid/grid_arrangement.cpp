// Storing and restoring a grid's arrangement under a settings key: one JSON
// text in the value "Arrangement", marked with the format it was written in.

#include "platform/grid/grid_view.h"

#include "foundation/db_log.h"
#include "foundation/settings_key.h"
#include "platform/grid/grid_header.h"
#include "platform/grid/grid_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeView>

namespace zul::grid {

namespace {

// The restore accepts only this exact format name and version. A missing version reads as 0, so an
// unmarked text is refused rather than read as version 1.
const QString ValueName = QStringLiteral("Arrangement");
const QString FormatName = QStringLiteral("whistlebook-grid");
constexpr int FormatVersion = 1;

// Ties an operator to the word stored for it, so that the stored text does not depend on the order
// of the enumerators.
struct Named
{
    FilterOperator op;
    const char *name;
};

// Both directions of the translation use this table, so an operator has to be listed here to
// survive storing and restoring. The words are part of the stored format: after renaming one, a
// stored filter that uses it makes the restore refuse the entire arrangement.
constexpr Named OperatorNames[] = {
    {FilterOperator::Equal, "equal"},
    {FilterOperator::NotEqual, "notEqual"},
    {FilterOperator::Greater, "greater"},
    {FilterOperator::GreaterOrEqual, "greaterOrEqual"},
    {FilterOperator::Less, "less"},
    {FilterOperator::LessOrEqual, "lessOrEqual"},
    {FilterOperator::Between, "between"},
    {FilterOperator::Blank, "blank"},
    {FilterOperator::NotBlank, "notBlank"},
};

// A typed value: {"type": "date", "value": "2026-01-31"}.
QJsonValue encodeValue(const QVariant &value)
{
    // A null value of any type is written as JSON null, which decodeValue turns into an invalid
    // QVariant. The type of a null is therefore not kept.
    if (!value.isValid() || value.isNull())
        return QJsonValue();
    QJsonObject object;
    switch (value.typeId()) {
    case QMetaType::Bool:
        object[QStringLiteral("type")] = QStringLiteral("bool");
        object[QStringLiteral("value")] = value.toBool();
        break;
    // Both integer widths are stored as "int" and come back as 64-bit, so an Int of 5 returns as a
    // LongLong of 5.
    case QMetaType::Int:
    case QMetaType::LongLong:
        object[QStringLiteral("type")] = QStringLiteral("int");
        object[QStringLiteral("value")] = value.toLongLong();
        break;
    case QMetaType::Double:
        object[QStringLiteral("type")] = QStringLiteral("double");
        object[QStringLiteral("value")] = value.toDouble();
        break;
    case QMetaType::QDate:
        object[QStringLiteral("type")] = QStringLiteral("date");
        object[QStringLiteral("value")] = value.toDate().toString(Qt::ISODate);
        break;
    case QMetaType::QTime:
        object[QStringLiteral("type")] = QStringLiteral("time");
        // The format with milliseconds is needed here and for date-times, because plain ISODate
        // would cut 10:15:30.250 to 10:15:30 and an equality condition would then compare another
        // value.
        object[QStringLiteral("value")] = value.toTime().toString(Qt::ISODateWithMs);
        break;
    case QMetaType::QDateTime:
        object[QStringLiteral("type")] = QStringLiteral("datetime");
        object[QStringLiteral("value")] = value.toDateTime().toString(Qt::ISODateWithMs);
        break;
    // Types without a case of their own are kept only as their string form and come back as a
    // QString.
    default:
        object[QStringLiteral("type")] = QStringLiteral("text");
        object[QStringLiteral("value")] = value.toString();
        break;
    }
    return object;
}

// Picks the conversion by the stored type word. Anything that is not an object, or has an unknown
// type, gives an invalid QVariant instead of an error, since an operator such as "blank" may come
// without a value. Whether a condition can do without one is left to checkedCondition in the
// restore.
QVariant decodeValue(const QJsonValue &json)
{
    if (!json.isObject())
        return {};
    const QJsonObject object = json.toObject();
    const QString type = object.value(QStringLiteral("type")).toString();
    const QJsonValue value = object.value(QStringLiteral("value"));
    if (type == QLatin1String("bool"))
        return value.toBool();
    if (type == QLatin1String("int"))
        return value.toInteger();
    if (type == QLatin1String("double"))
        return value.toDouble();
    if (type == QLatin1String("date"))
        return QDate::fromString(value.toString(), Qt::ISODate);
    if (type == QLatin1String("time"))
        return QTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (type == QLatin1String("datetime"))
        return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (type == QLatin1String("text"))
        return value.toString();
    return {};
}

// Gives an empty name for an operator that the table lacks; operatorOf finds no operator for an
// empty name.
QString operatorName(FilterOperator op)
{
    for (const Named &named : OperatorNames) {
        if (named.op == op)
            return QString::fromLatin1(named.name);
    }
    return {};
}

// The comparison is case-sensitive. An unknown name gives no value, which the caller must check
// before using the result.
std::optional<FilterOperator> operatorOf(const QString &name)
{
    for (const Named &named : OperatorNames) {
        if (name == QLatin1String(named.name))
            return named.op;
    }
    return std::nullopt;
}

// Why a stored arrangement cannot be used, for the log.
struct Broken
{
    // Completes the log line that restoreArrangement writes when it catches this.
    QString reason;
};

// `what` names the part in the error, as in "a column is not an object".
QJsonObject member(const QJsonValue &value, const QString &what)
{
    if (!value.isObject())
        throw Broken{QStringLiteral("%1 is not an object").arg(what)};
    return value.toObject();
}

// An absent list counts as empty, so a stored text may leave out whole sections. A member that is
// present with another type, null included, is an error.
QJsonArray list(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        throw Broken{QStringLiteral("\"%1\" is not a list").arg(name)};
    return value.toArray();
}

// For members that must be there, such as field names. An empty string is treated like a missing
// one, as no column could be looked up by it.
QString text(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    if (!value.isString() || value.toString().isEmpty())
        throw Broken{QStringLiteral("\"%1\" is missing").arg(name)};
    return value.toString();
}

} // namespace

// Collects columns, sort, groups, filter and footer into one object and writes it in a single
// call. A failed write is only logged, so the caller does not learn of it.
void GridView::storeArrangement(SettingsKey &key) const
{
    QJsonObject root;
    root[QStringLiteral("format")] = FormatName;
    root[QStringLiteral("version")] = FormatVersion;
    // No position is stored with a column: its place in this array is the place the restore gives
    // it.
    QJsonArray columnList;
    for (const GridColumn &column : columns()) {
        columnList.append(QJsonObject{{QStringLiteral("field"), column.field},
                                      {QStringLiteral("width"), column.width},
                                      {QStringLiteral("visible"), column.visible}});
    }
    root[QStringLiteral("columns")] = columnList;
    // Array order matters here too, as it carries the order of the sort keys.
    QJsonArray sortList;
    for (const SortKey &sortKey : sortOrder())
        sortList.append(QJsonObject{{QStringLiteral("field"), sortKey.field}, {QStringLiteral("descending"), sortKey.descending}});
    root[QStringLiteral("sort")] = sortList;
    root[QStringLiteral("group")] = QJsonArray::fromStringList(groupFields());
    // The conditions are stored even when the filter is switched off. The separate "active" flag
    // keeps that state, so the filter can be switched on again after a restore.
    QJsonArray conditions;
    for (const FilterCondition &condition : m_filter.conditions) {
        conditions.append(QJsonObject{{QStringLiteral("field"), condition.field},
                                      {QStringLiteral("operator"), operatorName(condition.op)},
                                      {QStringLiteral("value"), encodeValue(condition.value)},
                                      {QStringLiteral("value2"), encodeValue(condition.value2)},
                                      {QStringLiteral("text"), condition.displayText}});
    }
    root[QStringLiteral("filter")] = QJsonObject{{QStringLiteral("active"), m_filter.active}, {QStringLiteral("conditions"), conditions}};
    QJsonArray summaries;
    for (const FooterSummary &summary : m_summaries) {
        summaries.append(QJsonObject{{QStringLiteral("field"), summary.field},
                                     {QStringLiteral("kind"), summary.kind == SummaryKind::Count ? QStringLiteral("count") : QStringLiteral("sum")},
                                     {QStringLiteral("format"), summary.format}});
    }
    root[QStringLiteral("footer")] = summaries;
    if (!key.write(ValueName, QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact))))
        WriteLog(QStringLiteral("Unable to store the grid arrangement under %1").arg(key.registryKey()));
}

// Works in two phases. The stored text is first read completely into local variables, and only
// then is the grid changed, so a broken text found halfway leaves the grid as it was. Returns
// false when nothing is stored, when there is no model or when the text is refused; true still
// allows for single entries having been skipped.
bool GridView::restoreArrangement(const SettingsKey &key)
{
    const std::optional<QVariant> stored = key.read(ValueName);
    if (!stored)
        return false;
    // The stored fields are matched against the model's columns, so a table must be shown before
    // this is called.
    if (!m_model) {
        WriteLog(QStringLiteral("Grid arrangement under %1 not restored: the grid shows no table").arg(key.registryKey()));
        return false;
    }
    QList<GridColumn> restoredColumns;
    QList<SortKey> sort;
    QStringList groups;
    GridFilter restoredFilter;
    QList<FooterSummary> summaries;
    try {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(stored->toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            throw Broken{error.errorString()};
        // A valid JSON text whose top level is an array is passed on as a null value, so that
        // member reports it like any other wrong type.
        const QJsonObject root = member(document.isObject() ? QJsonValue(document.object()) : QJsonValue(), QStringLiteral("the arrangement"));
        if (root.value(QStringLiteral("format")).toString() != FormatName)
            throw Broken{QStringLiteral("it is not a grid arrangement")};
        if (root.value(QStringLiteral("version")).toInt() != FormatVersion)
            throw Broken{QStringLiteral("format version %1 is unknown").arg(root.value(QStringLiteral("version")).toInt())};

        // Columns in their stored order, then those the stored arrangement lacks.
        const QList<GridColumn> &defined = m_model->columns();
        // One flag per defined column, to place each at most once. The model counts the tree
        // column as 0, hence the minus one below: a field in model column 3 has index 2 here. An
        // unknown field ends up negative and is skipped, as is a field listed a second time.
        QList<bool> placed(defined.size(), false);
        for (const QJsonValue &value : list(root, QStringLiteral("columns"))) {
            const QJsonObject object = member(value, QStringLiteral("a column"));
            const int column = m_model->columnOfField(text(object, QStringLiteral("field"))) - 1;
            if (column < 0 || placed.at(column)) {
                WriteLog(QStringLiteral("Stored grid column %1 skipped: the grid has no such column").arg(object.value(QStringLiteral("field")).toString()));
                continue;
            }
            GridColumn restored = defined.at(column);
            // A missing or non-integer width falls back to the defined one. The limits keep a
            // column from becoming too narrow to grab or absurdly wide: 3 becomes 10 and 9000
            // becomes 4000.
            restored.width = std::clamp(object.value(QStringLiteral("width")).toInt(restored.width), 10, 4000);
            restored.visible = object.value(QStringLiteral("visible")).toBool(true);
            restoredColumns << restored;
            placed[column] = true;
        }
        // With columns A, B, C defined and C, A stored, the result is C, A, B. After this loop the
        // list holds every defined column exactly once, which the moves in the header rely on.
        for (int column = 0; column < defined.size(); ++column) {
            if (!placed.at(column))
                restoredColumns << defined.at(column);
        }
        for (const QJsonValue &value : list(root, QStringLiteral("sort"))) {
            const QJsonObject object = member(value, QStringLiteral("a sort key"));
            sort << SortKey{text(object, QStringLiteral("field")), object.value(QStringLiteral("descending")).toBool()};
        }
        for (const QJsonValue &value : list(root, QStringLiteral("group"))) {
            if (!value.isString())
                throw Broken{QStringLiteral("a grouped column is not a name")};
            groups << value.toString();
        }
        // Without a stored filter the empty object gives an inactive filter with no conditions.
        const QJsonObject filter = root.contains(QStringLiteral("filter")) ? member(root.value(QStringLiteral("filter")), QStringLiteral("the filter")) : QJsonObject();
        restoredFilter.active = filter.value(QStringLiteral("active")).toBool();
        for (const QJsonValue &value : list(filter, QStringLiteral("conditions"))) {
            const QJsonObject object = member(value, QStringLiteral("a filter condition"));
            const std::optional<FilterOperator> op = operatorOf(object.value(QStringLiteral("operator")).toString());
            // An unknown operator refuses the whole arrangement, whereas an unknown column is
            // merely skipped: a filter with one condition silently gone would show other rows.
            if (!op)
                throw Broken{QStringLiteral("filter operator \"%1\" is unknown").arg(object.value(QStringLiteral("operator")).toString())};
            restoredFilter.conditions << FilterCondition{text(object, QStringLiteral("field")), *op,
                                                         decodeValue(object.value(QStringLiteral("value"))),
                                                         decodeValue(object.value(QStringLiteral("value2"))),
                                                         object.value(QStringLiteral("text")).toString()};
        }
        for (const QJsonValue &value : list(root, QStringLiteral("footer"))) {
            const QJsonObject object = member(value, QStringLiteral("a footer summary"));
            const QString kind = object.value(QStringLiteral("kind")).toString();
            // The kind is checked first because the choice below takes everything but "count" as a
            // sum.
            if (kind != QLatin1String("sum") && kind != QLatin1String("count"))
                throw Broken{QStringLiteral("footer summary kind \"%1\" is unknown").arg(kind)};
            summaries << FooterSummary{text(object, QStringLiteral("field")),
                                       kind == QLatin1String("count") ? SummaryKind::Count : SummaryKind::Sum,
                                       object.value(QStringLiteral("format")).toString()};
        }
    } catch (const Broken &broken) {
        WriteLog(QStringLiteral("Ignoring the grid arrangement stored under %1: %2").arg(key.registryKey(), broken.reason));
        return false;
    }

    // Conditions the table cannot hold are left out, each with a log line.
    GridFilter usable{{}, restoredFilter.active};
    for (const FilterCondition &condition : std::as_const(restoredFilter.conditions)) {
        // The condition that checkedCondition returns is used, not the stored one.
        if (const std::optional<FilterCondition> checked = checkedCondition(condition))
            usable.conditions << *checked;
    }
    m_summaries.clear();
    for (const FooterSummary &summary : std::as_const(summaries)) {
        // Summaries of fields that the source no longer has are dropped without a log line.
        if (m_source->field(summary.field))
            m_summaries << summary;
    }
    // Column order, widths and visibility through the header.
    for (int visual = 0; visual < restoredColumns.size(); ++visual) {
        // Places are filled from left to right, so a move never disturbs those already filled. The
        // visual index is asked for anew each time because earlier moves shift the remaining
        // sections. For C, A, B from A, B, C, the first step moves C from 3 to 1, and the other
        // two are then in place.
        const int logical = m_model->columnOfField(restoredColumns.at(visual).field);
        m_header->moveSection(m_header->visualIndex(logical), visual + 1);  // after the tree column
        m_header->resizeSection(logical, restoredColumns.at(visual).width);
        m_header->setSectionHidden(logical, !restoredColumns.at(visual).visible);
    }
    QStringList validGroups;
    for (const QString &field : std::as_const(groups)) {
        // A field grouped twice, even in different case, is taken once. The name comes from the
        // source, so its spelling replaces the stored one.
        if (m_source->field(field) && !validGroups.contains(field, Qt::CaseInsensitive))
            validGroups << m_source->field(field)->name;
    }
    QList<SortKey> validSort;
    for (const SortKey &sortKey : std::as_const(sort)) {
        if (m_source->field(sortKey.field))
            validSort << SortKey{m_source->field(sortKey.field)->name, sortKey.descending};
    }
    // Groups, sort and filter are handed over together, after the header has its final layout. The
    // footer follows, since m_summaries was replaced directly above.
    applyScope(validGroups, validSort, usable);
    invalidateFooter();
    return true;
}

} // namespace zul::grid
