#pragma once

#include "platform/dbengine/query.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace dbengine {
class Cursor;
class Database;
}

namespace zul {

// A query with one parameter taken from a field of a master cursor's current
// record. While it is open it runs again whenever another master record
// becomes current or the master's rows are read again.
class LookupQuery : public QObject
{
    Q_OBJECT

public:
    LookupQuery(dbengine::Database &db, const QStringList &lines, dbengine::Cursor &master,
                const QString &parameter, QObject *parent = nullptr);

    // The statement text: the lines joined by line breaks.
    QString sql() const { return m_query.sql(); }

    void open();
    void close();
    bool isOpen() const { return m_query.isOpen(); }
    // The query's rows, for the windows that list them.
    dbengine::Query &query() { return m_query; }

signals:
    // The query ran again; its rows may differ.
    void reopened();

private:
    void bindAndOpen();
    void masterMoved();

    dbengine::Query m_query;
    QPointer<dbengine::Cursor> m_master;
    QString m_parameter;
    QVariant m_boundValue;
};

} // namespace zul
