#pragma once

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"

#include <QList>
#include <QTemporaryDir>

#include <memory>

namespace zul::test {

// A real database file holding the given tables, in a temporary folder of
// its own, open while it lives (a new one per test function gives each a
// fresh file).
class ScratchDatabase
{
public:
    explicit ScratchDatabase(const QList<dbengine::TableDef> &tables = {},
                             const QString &name = QStringLiteral("ZUL"));
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    dbengine::Database &db() const { return *m_db; }
    // The folder, with a closing separator.
    QString folder() const;
    QString name() const { return m_name; }
    QString filePath() const;

    // An open cursor over a table (in the order of an index, "" = primary).
    std::unique_ptr<dbengine::Cursor> openCursor(const QString &table, const QString &index = QString()) const;

private:
    QTemporaryDir m_dir;
    QString m_name;
    std::unique_ptr<dbengine::Database> m_db;
};

} // namespace zul::test
