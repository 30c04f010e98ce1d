#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace dbengine {
class Database;
}

namespace zul::guide {

// What every table of a database holds, one digest per table, independent
// of the order of the rows: two fingerprints differ exactly where a row was
// added, removed or changed.
using DataFingerprint = QMap<QString, QByteArray>;

DataFingerprint FingerprintOf(dbengine::Database &db);

// The tables whose contents differ between the two, in name order.
QStringList ChangedTables(const DataFingerprint &before, const DataFingerprint &after);

} // namespace zul::guide
