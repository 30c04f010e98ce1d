/*
 * Adapts an engine cursor to the import and export's interface, turning field texts into engine
 * values and back. Between beginAppends and endAppends, the calls append, setFieldText and post go
 * to a record appender; outside such a run they act on the cursor itself. Whether an appender is
 * present is what selects the path. Text conversions share one set of remembered formats and
 * values, renewed at the start of a run or of a walk.
 */
#include "tablexfer/engine_table_cursor.h"

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/record_appender.h"

#include <stdexcept>

namespace tablexfer {

namespace {

using dbengine::FieldType;

// Runs an engine call, raising its failures as the library's engine errors;
// a field the table lacks or a value it cannot take are not the engine's
// failures but the caller's, and stay plain exceptions.
template<typename Call>
auto engineCall(Call &&call)
{
    try {
        return call();
    } catch (const dbengine::EngineError &error) {
        if (error.errorCode() == dbengine::ErrorCode::FieldNotFound
            || error.errorCode() == dbengine::ErrorCode::InvalidValue)
            throw std::invalid_argument(error.message().toStdString());
        // EngineError here is the library's own class, so callers can catch it without knowing the
        // engine's headers.
        throw EngineError(error.code(), error.message());
    }
}

// Holds what links() read from the cursor until setLinks() gives it back; callers see just the
// empty base class.
class CursorLinks : public TableCursor::Links
{
public:
    dbengine::Cursor::MasterLink masterLink;
    bool filtered = false;
    dbengine::RowFilter filter;
};

} // namespace

EngineTableCursor::EngineTableCursor(dbengine::Cursor &cursor)
    : m_cursor(cursor)
{
}

EngineTableCursor::~EngineTableCursor() = default;

int EngineTableCursor::fieldPosition(const QString &field) const
{
    return m_cursor.fieldIndex(field);
}

void EngineTableCursor::beginAppends()
{
    // The new object reads the locale and the current year again and forgets the values remembered
    // for each field.
    m_forms = TextForms();
    engineCall([&] { m_appender = std::make_unique<dbengine::RecordAppender>(m_cursor); });
}

void EngineTableCursor::endAppends()
{
    // Done with, whether it finishes or not: a failed finish has undone it.
    const std::unique_ptr<dbengine::RecordAppender> appender = std::move(m_appender);
    // A call outside a run finds no appender and does nothing.
    if (appender)
        engineCall([&] { appender->finish(); });
}

void EngineTableCursor::append()
{
    engineCall([&] {
        if (m_appender)
            m_appender->start();
        else
            m_cursor.append();
    });
}

void EngineTableCursor::setFieldText(int field, QStringView text)
{
    engineCall([&] {
        // The position also selects the field's remembered value. A text the field cannot take
        // raises std::invalid_argument, which engineCall lets through unchanged.
        const QVariant value = m_forms.valueOf(m_cursor.tableDef().fields.at(field), field, text);
        if (m_appender)
            m_appender->setValue(field, value);
        else
            m_cursor.setValue(field, value);
    });
}

void EngineTableCursor::post()
{
    engineCall([&] {
        if (m_appender)
            m_appender->post();
        else
            m_cursor.post();
    });
}

void EngineTableCursor::cancel()
{
    // In a run of appends the next append starts a new record anyway.
    if (!m_appender)
        engineCall([&] { m_cursor.cancel(); });
}

int EngineTableCursor::recordCount() const
{
    return engineCall([&] { return m_cursor.recordCount(); });
}

void EngineTableCursor::first()
{
    m_forms = TextForms();
    engineCall([&] { m_cursor.first(); });
}

void EngineTableCursor::next()
{
    engineCall([&] { m_cursor.next(); });
}

bool EngineTableCursor::eof() const
{
    return m_cursor.eof();
}

QString EngineTableCursor::fieldText(int field) const
{
    return engineCall([&] { return m_forms.textOf(m_cursor.tableDef().fields.at(field), field, m_cursor.value(field)); });
}

std::unique_ptr<TableCursor::Links> EngineTableCursor::links() const
{
    auto links = std::make_unique<CursorLinks>();
    links->masterLink = m_cursor.masterLink();
    links->filtered = m_cursor.isFiltered();
    links->filter = m_cursor.filter();
    return links;
}

void EngineTableCursor::setLinks(const Links &links)
{
    // Links made by another kind of cursor make this reference cast throw std::bad_cast.
    const auto &saved = dynamic_cast<const CursorLinks &>(links);
    engineCall([&] {
        if (saved.masterLink.isActive())
            m_cursor.setMasterLink(saved.masterLink);
        else
            m_cursor.clearMasterLink();
        // The filter goes in before the flag, so switching the flag on does not apply the filter
        // set before.
        m_cursor.setFilter(saved.filter);
        m_cursor.setFiltered(saved.filtered);
    });
}

} // namespace tablexfer
