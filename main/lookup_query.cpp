/*
 * Runs a one-parameter query and reruns it while open when the parameter's source changes. All
 * runs go through bindAndOpen(), and callers emit reopened() afterwards, so listeners find the new
 * rows in place.
 */
#include "main/lookup_query.h"

#include "main/kit/logged_query.h"
#include "platform/dbengine/cursor.h"

namespace zul {

LookupQuery::LookupQuery(dbengine::Database &db, const QStringList &lines, const QString &parameter,
                         QObject *parent)
    : QObject(parent)
    , m_query(db)
    , m_parameter(parameter)
{
    m_query.setSql(lines.join(u'\n'));
    LogStatements(m_query);
}

LookupQuery::LookupQuery(dbengine::Database &db, const QStringList &lines, dbengine::Cursor &master,
                         const QString &parameter, QObject *parent)
    : LookupQuery(db, lines, parameter, parent)
{
    m_master = &master;
    connect(&master, &dbengine::Cursor::currentChanged, this, &LookupQuery::masterMoved);
    connect(&master, &dbengine::Cursor::rowsReset, this, &LookupQuery::masterMoved);
}

void LookupQuery::open()
{
    bindAndOpen();
    emit reopened();
}

void LookupQuery::close()
{
    if (!m_query.isOpen())
        return;
    m_query.close();
    emit closed();
}

void LookupQuery::setParameterValue(const QVariant &value)
{
    // Null is compared separately, because a null variant can equal an empty or zero value.
    if (value == m_boundValue && value.isNull() == m_boundValue.isNull())
        return;
    // While the query is closed the value is only kept, for the next open().
    m_boundValue = value;
    if (m_query.isOpen()) {
        bindAndOpen();
        emit reopened();
    }
}

void LookupQuery::bindAndOpen()
{
    // A master overrides any value set by hand; a closed master binds null.
    if (m_master)
        m_boundValue = m_master->isOpen() ? m_master->value(m_parameter) : QVariant();
    // Closes the inner query directly, so a rerun does not emit closed().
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
