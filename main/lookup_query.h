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

// A query with one bound parameter, taken either from a field of a master
// cursor's current record (it runs again whenever another master record
// becomes current or the master's rows are read again) or from a value the
// window sets (it runs again when the value changes). Runs only while open.
class LookupQuery : public QObject
{
    Q_OBJECT

public:
    LookupQuery(dbengine::Database &db, const QStringList &lines, dbengine::Cursor &master,
                const QString &parameter, QObject *parent = nullptr);
    // A query whose parameter the window sets with setParameterValue().
    LookupQuery(dbengine::Database &db, const QStringList &lines, const QString &parameter,
                QObject *parent = nullptr);

    // The statement text: the lines joined by line breaks.
    QString sql() const { return m_query.sql(); }

    void open();
    void close();
    bool isOpen() const { return m_query.isOpen(); }
    // The query's rows, for the windows that list them.
    dbengine::Query &query() { return m_query; }

    // The parameter's value when no master gives it; an open query runs again
    // when it changes.
    void setParameterValue(const QVariant &value);
    QVariant parameterValue() const { return m_boundValue; }

signals:
    // The query ran (opened, or ran again for another parameter value); its
    // rows may differ.
    void reopened();
    void closed();

private:
    void bindAndOpen();
    void masterMoved();

    dbengine::Query m_query;
    QPointer<dbengine::Cursor> m_master;
    QString m_parameter;
    QVariant m_boundValue;
};

} // namespace zul
