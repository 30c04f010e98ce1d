#pragma once

#include "platform/dbengine/definitions.h"
#include "platform/grid/grid_types.h"

#include <QString>
#include <QVariant>

namespace zul::grid {

// The format a column of that field type shows when set to Automatic.
ColumnFormat ResolvedFormat(ColumnFormat format, dbengine::FieldType type);

// A field value as a grid cell shows it; null shows as empty text.
QString FormatValue(const QVariant &value, ColumnFormat format, dbengine::FieldType type);

// A number through a summary pattern (see FooterSummary).
QString FormatNumberPattern(double value, const QString &pattern);

} // namespace zul::grid
