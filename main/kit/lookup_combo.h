#pragma once

#include <QComboBox>
#include <QMetaObject>
#include <QPointer>

namespace dbengine {
class BindingGroup;
class ComboBoxBinding;
class Cursor;
}

namespace zul {

class LookupQuery;

// A choice list whose entries come from the database: the values of one
// field over a cursor's rows (all locations, all divisions), or the first
// field of a lookup query's rows (the positions of the chosen sport). The
// list is filled again whenever those rows change or the query runs again,
// and a record field bound to the combo keeps showing its value meanwhile;
// refilling the list never writes into the record.
class LookupCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit LookupCombo(QWidget *parent = nullptr);

    // Lists the field's values over the cursor's rows, in the cursor's order.
    void listField(dbengine::Cursor &cursor, const QString &field);
    // Lists the query's first field while it is open; empty while closed.
    void listQuery(LookupQuery &query);

    // Binds the chosen text to a field of the group's record.
    dbengine::ComboBoxBinding *bindTo(dbengine::BindingGroup &group, const QString &field);

    // Reads the entries again.
    void refill();

signals:
    // The entries were read again.
    void entriesChanged();

private:
    QStringList readEntries() const;

    QPointer<dbengine::Cursor> m_cursor;
    QString m_field;
    QPointer<LookupQuery> m_query;
    QPointer<dbengine::ComboBoxBinding> m_binding;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace zul
