/*
 * Translates field types to and from their numeric codes, names them for messages, and searches a
 * table definition for fields and indexes. Name lookups ignore letter case and take the first
 * match. Indexes come back as copies, so changing one leaves the definition untouched.
 */
#include "platform/dbengine/definitions.h"

namespace dbengine {

std::optional<FieldType> FieldTypeFromCode(int code)
{
    // Codes between the listed ones, such as 2 or 4, give nothing rather than an invalid
    // enumerator.
    switch (code) {
    case 1: return FieldType::Text;
    case 3: return FieldType::Integer;
    case 5: return FieldType::Boolean;
    case 6: return FieldType::Float;
    case 7: return FieldType::Currency;
    case 9: return FieldType::Date;
    case 10: return FieldType::Time;
    case 11: return FieldType::DateTime;
    case 14: return FieldType::AutoInc;
    case 16: return FieldType::Memo;
    default: return std::nullopt;
    }
}

int FieldTypeCode(FieldType type)
{
    // The cast undoes FieldTypeFromCode only while the enum values equal its case labels: 14
    // becomes AutoInc and comes back as 14.
    return static_cast<int>(type);
}

QString FieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Integer: return QStringLiteral("integer");
    case FieldType::Boolean: return QStringLiteral("boolean");
    case FieldType::Float: return QStringLiteral("float");
    case FieldType::Currency: return QStringLiteral("currency");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Time: return QStringLiteral("time");
    case FieldType::DateTime: return QStringLiteral("date-time");
    case FieldType::AutoInc: return QStringLiteral("auto-increment");
    case FieldType::Memo: return QStringLiteral("memo");
    }
    // Reached only by a value outside the enumerators, as from an unchecked cast.
    return QString();
}

int TableDef::fieldIndex(const QString &fieldName) const
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

std::optional<IndexDef> TableDef::primaryIndex() const
{
    for (const IndexDef &index : indexes) {
        if (index.primary)
            return index;
    }
    return std::nullopt;
}

std::optional<IndexDef> TableDef::index(const QString &indexName) const
{
    if (indexName.isEmpty())
        return primaryIndex();
    // A primary index is skipped even if it carries a name, so only the empty name reaches it.
    for (const IndexDef &candidate : indexes) {
        if (!candidate.primary && candidate.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return std::nullopt;
}

} // namespace dbengine
