/*
 * Fills a combo from either a cursor or a lookup query. Choosing one source drops the other, and
 * the source's signals call refill, which rebuilds the list and then has the binding show the
 * record's value again.
 */
#include "main/kit/lookup_combo.h"

#include "main/lookup_query.h"
#include "platform/dbengine/binding/binding_group.h"
#include "platform/dbengine/cursor.h"

#include <QSignalBlocker>

namespace zul {

LookupCombo::LookupCombo(QWidget *parent)
    : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
}

void LookupCombo::listField(dbengine::Cursor &cursor, const QString &field)
{
    // Without this, the former source would go on triggering refills.
    for (const auto &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_cursor = &cursor;
    m_field = field;
    m_query = nullptr;
    m_sourceConnections = {connect(&cursor, &dbengine::Cursor::rowsReset, this, &LookupCombo::refill)};
    refill();
}

void LookupCombo::listQuery(LookupQuery &query)
{
    for (const auto &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_cursor = nullptr;
    m_query = &query;
    m_sourceConnections = {connect(&query, &LookupQuery::reopened, this, &LookupCombo::refill),
                           connect(&query, &LookupQuery::closed, this, &LookupCombo::refill)};
    refill();
}

dbengine::ComboBoxBinding *LookupCombo::bindTo(dbengine::BindingGroup &group, const QString &field)
{
    m_binding = group.bind(this, field, dbengine::ComboMode::Text);
    return m_binding;
}

QStringList LookupCombo::readEntries() const
{
    QStringList entries;
    // The sources are held by QPointer, so a destroyed or closed one simply gives an empty list.
    if (m_cursor && m_cursor->isOpen()) {
        const int field = m_cursor->fieldIndex(m_field);
        const int rows = m_cursor->recordCount();
        for (int row = 0; row < rows; ++row)
            entries << m_cursor->valueAt(row, field).toString();
    } else if (m_query && m_query->isOpen()) {
        dbengine::Query &rows = m_query->query();
        // This moves the query's current row and leaves it at the end.
        for (rows.first(); !rows.eof(); rows.next())
            entries << rows.value(0).toString();
    }
    return entries;
}

void LookupCombo::refill()
{
    const QStringList entries = readEntries();
    // Read before clear, which would wipe what the user has typed.
    const QString typed = isEditable() ? currentText() : QString();
    {
        // Blocks the combo's signals, so emptying and filling the list does not look like a
        // choice. The block ends before the binding loads and entriesChanged is emitted.
        const QSignalBlocker quiet(this);
        clear();
        addItems(entries);
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(typed);
    }
    // The record's value shows again among the new entries.
    if (m_binding)
        m_binding->load();
    emit entriesChanged();
}

} // namespace zul
