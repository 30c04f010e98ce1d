#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QString>
#include <QVariant>

// The value types that describe what a grid shows: its columns, sorting,
// filter conditions, footer summaries and the rows as shown.
namespace zul::grid {

// How a column shows its values. Automatic follows the field's type: short
// date, short time, date and time, currency, "Yes"/"No", whole numbers as
// digits and other numbers in their shortest form.
enum class ColumnFormat {
    Automatic,
    Text,
    Number,     // whole number, digits only ("2026")
    Thousands,  // whole number with thousands separators ("1,234")
    Currency,   // regional currency with two decimals
    ShortDate,
    ShortTime,
    DateTime,
    YesNo,
};

struct GridColumn
{
    QString caption;
    QString field;
    ColumnFormat format = ColumnFormat::Automatic;
    int width = 100;  // pixels
    bool visible = true;

    friend bool operator==(const GridColumn &, const GridColumn &) = default;
};

struct SortKey
{
    QString field;
    bool descending = false;

    friend bool operator==(const SortKey &, const SortKey &) = default;
};

enum class FilterOperator {
    Equal,
    NotEqual,
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
    Between,   // value and value2, both ends included
    Blank,     // null or empty text
    NotBlank,
};

// One condition on one column. displayText is how the value reads in the
// filter bar; when empty the column's display format is used.
struct FilterCondition
{
    QString field;
    FilterOperator op = FilterOperator::Equal;
    QVariant value;
    QVariant value2;
    QString displayText;

    friend bool operator==(const FilterCondition &, const FilterCondition &) = default;
};

// The conditions of a grid, combined by AND; they apply while active.
struct GridFilter
{
    QList<FilterCondition> conditions;
    bool active = false;

    bool isEmpty() const { return conditions.isEmpty(); }
    bool isApplied() const { return active && !conditions.isEmpty(); }
    friend bool operator==(const GridFilter &, const GridFilter &) = default;
};

enum class SummaryKind { Sum, Count };

// A footer summary under a column. An empty format shows a sum in the
// column's own display format and a count as digits; otherwise the format
// is a number pattern: a run of '#', '0', ',' and '.' stands for the number
// (',' asks for thousands separators, the digits after '.' for decimals)
// and the text around it is kept: "# Locations", ",0", ",0.00".
struct FooterSummary
{
    QString field;
    SummaryKind kind = SummaryKind::Sum;
    QString format;

    friend bool operator==(const FooterSummary &, const FooterSummary &) = default;
};

// One row of the grid as shown: a group row (its level, the text it shows
// and the row count) or a data row (the record's key).
struct GridRow
{
    QPersistentModelIndex index;
    bool isGroup = false;
    int level = 0;
    QVariant key;
    QString text;
};

QString OperatorSymbol(FilterOperator op);

} // namespace zul::grid
