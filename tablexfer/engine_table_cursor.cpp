#include "tablexfer/engine_table_cursor.h"

#include "foundation/clock.h"
#include "foundation/display_formats.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/record_appender.h"

#include <QLocale>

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
        throw EngineError(error.code(), error.message());
    }
}

// The regional number format, without group separators.
QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

[[noreturn]] void cannotTake(const QString &field, QStringView text)
{
    throw std::invalid_argument(
        QStringLiteral("'%1' is not a valid value for field '%2'.").arg(text, field).toStdString());
}

QVariant valueOfText(const dbengine::FieldDef &def, QStringView text, const QLocale &numbers)
{
    if (text.isEmpty() && def.type != FieldType::Text && def.type != FieldType::Memo)
        return QVariant();
    bool ok = true;
    switch (def.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return text.toString();
    case FieldType::Integer:
    case FieldType::AutoInc: {
        const int value = numbers.toInt(text.trimmed(), &ok);
        if (!ok)
            cannotTake(def.name, text);
        return value;
    }
    case FieldType::Float:
    case FieldType::Currency: {
        const double value = numbers.toDouble(text.trimmed(), &ok);
        if (!ok)
            cannotTake(def.name, text);
        return value;
    }
    case FieldType::Boolean:
        if (text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        cannotTake(def.name, text);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        const zul::LocaleFormat &regional = zul::DisplayFormats::locale();
        const auto value = zul::ParseDateTime(text.toString(), regional.shortDateFormat, regional,
                                              zul::Clock::today().year());
        if (!value)
            cannotTake(def.name, text);
        if (def.type == FieldType::Date)
            return value->date();
        if (def.type == FieldType::Time)
            return value->time();
        return *value;
    }
    }
    cannotTake(def.name, text);
}

class CursorLinks : public TableCursor::Links
{
public:
    dbengine::Cursor::MasterLink masterLink;
    bool filtered = false;
    QString filterText;
    QVariantMap filterParameters;
};

} // namespace

EngineTableCursor::EngineTableCursor(dbengine::Cursor &cursor)
    : m_cursor(cursor)
    , m_numbers(numberLocale())
{
}

EngineTableCursor::~EngineTableCursor() = default;

int EngineTableCursor::fieldPosition(const QString &field) const
{
    return m_cursor.fieldIndex(field);
}

void EngineTableCursor::beginAppends()
{
    m_numbers = numberLocale();
    engineCall([&] { m_appender = std::make_unique<dbengine::RecordAppender>(m_cursor); });
}

void EngineTableCursor::endAppends()
{
    // Done with, whether it finishes or not: a failed finish has undone it.
    const std::unique_ptr<dbengine::RecordAppender> appender = std::move(m_appender);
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
        const QVariant value = valueOfText(m_cursor.tableDef().fields.at(field), text, m_numbers);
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
    m_numbers = numberLocale();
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
    return engineCall([&] {
        const QVariant value = m_cursor.value(field);
        if (!value.isValid() || value.isNull())
            return QString();
        switch (m_cursor.tableDef().fields.at(field).type) {
        case FieldType::Boolean:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case FieldType::Float:
        case FieldType::Currency:
            return m_numbers.toString(value.toDouble(), 'g', 15);
        case FieldType::Integer:
        case FieldType::AutoInc:
            return QString::number(value.toInt());
        case FieldType::Date:
            return zul::DisplayFormats::localeDateTimeToText(
                QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
        case FieldType::DateTime:
            return zul::DisplayFormats::localeDateTimeToText(value.toDateTime());
        case FieldType::Time:
            return zul::DisplayFormats::localeTimeToText(value.toTime());
        case FieldType::Text:
        case FieldType::Memo:
            break;
        }
        return value.toString();
    });
}

std::unique_ptr<TableCursor::Links> EngineTableCursor::links() const
{
    auto links = std::make_unique<CursorLinks>();
    links->masterLink = m_cursor.masterLink();
    links->filtered = m_cursor.isFiltered();
    links->filterText = m_cursor.filterText();
    links->filterParameters = m_cursor.filterParameters();
    return links;
}

void EngineTableCursor::setLinks(const Links &links)
{
    const auto &saved = dynamic_cast<const CursorLinks &>(links);
    engineCall([&] {
        if (saved.masterLink.isActive())
            m_cursor.setMasterLink(saved.masterLink);
        else
            m_cursor.clearMasterLink();
        m_cursor.setFilterText(saved.filterText, saved.filterParameters);
        m_cursor.setFiltered(saved.filtered);
    });
}

} // namespace tablexfer
