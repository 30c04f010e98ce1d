#pragma once

#include "platform/dbengine/file_safety.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zul {

// The entries of the data folder as they are to be archived. A program may
// be writing the database while the archive is made, so each database file
// is archived as one consistent snapshot of it, taken into a working folder
// in the temporary folder (SQLite's journal and WAL files, whose content the
// snapshot holds, are left out); every other entry is archived as it is.
class DataSnapshot
{
public:
    // Snapshots the database files among the entries; `error` tells why
    // when one cannot be read (the entries are then not to be archived).
    explicit DataSnapshot(const QStringList &entries);

    QStringList files() const { return m_files; }
    std::optional<QString> error() const { return m_error; }

private:
    dbengine::WorkFolder m_work;
    QStringList m_files;
    std::optional<QString> m_error;
};

} // namespace zul
