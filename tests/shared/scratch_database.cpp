/*
 * Creates a database file with the requested tables in a temporary folder and keeps it open until
 * destruction. The destructor closes the database before the members go, so the folder is removed
 * only after the file is released.
 */
#include "tests/shared/scratch_database.h"

#include "tests/shared/test_database.h"

namespace zul::test {

ScratchDatabase::ScratchDatabase(const QList<dbengine::TableDef> &tables, const QString &name)
    : m_name(name)
{
    // A constructor cannot return a failure, so qFatal ends the process here.
    if (!m_dir.isValid())
        qFatal("Unable to create a temporary folder: %s", qPrintable(m_dir.errorString()));
    m_db = std::make_unique<dbengine::Database>(folder(), name);
    m_db->open();
    for (const dbengine::TableDef &table : tables)
        m_db->createTable(table);
}

ScratchDatabase::~ScratchDatabase()
{
    m_db->close();
}

QString ScratchDatabase::folder() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString ScratchDatabase::filePath() const
{
    return dbengine::Database::filePathFor(folder(), m_name);
}

std::unique_ptr<dbengine::Cursor> ScratchDatabase::openCursor(const QString &table, const QString &index) const
{
    return OpenCursor(*m_db, table, index);
}

} // namespace zul::test
