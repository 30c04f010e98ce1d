#include "main/lookup_query.h"

#include "foundation/db_log.h"
#include "platform/dbengine/cursor.h"

namespace zul {

LookupQuery::LookupQuery(dbengine::Database &db, const QStringList &lines, dbengine::Cursor &master,
                         const QString &parameter, QObject *parent)
    : QObject(parent)
    , m_query(db)
    , m_master(&master)
    , m_parameter(parameter)
{
    m_query.setSql(lines.join(u'\n'));
    m_query.setLogger([](const QString &statement) {
        WriteLog(QStringLiteral("Executing Query: %1").arg(statement));
    });
    connect(&master, &dbengine::Cursor::currentChanged, this, &LookupQuery::masterMoved);
    connect(&master, &dbengine::Cursor::rowsReset, this, &LookupQuery::masterMoved);
}

void LookupQuery::open()
{
    bindAndOpen();
}

void LookupQuery::close()
{
    m_query.close();
}

void LookupQuery::bindAndOpen()
{
    m_boundValue = m_master && m_master->isOpen() ? m_master->value(m_parameter) : QVariant();
    m_query.close();
    m_query.bindValue(m_parameter, m_boundValue);
    m_query.open();
}

void LookupQuery::masterMoved()
{
    if (!m_query.isOpen())
        return;
    bindAndOpen();
    emit reopened();
}

} // namespace zul
