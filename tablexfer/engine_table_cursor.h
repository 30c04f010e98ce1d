#pragma once

#include "tablexfer/tablexfer.h"

namespace dbengine { class Cursor; }

namespace tablexfer {

// The import and export's view of an engine cursor. Values travel in their
// default text forms: text as stored, numbers in decimal with the regional
// decimal separator, booleans as "True" or "False", dates and date-times in
// the regional short date format with the regional long time when the time
// is not midnight, times in the regional long time format, no value as "".
class EngineTableCursor : public TableCursor
{
public:
    explicit EngineTableCursor(dbengine::Cursor &cursor);

    void append() override;
    void setFieldText(const QString &field, const QString &text) override;
    void post() override;
    void cancel() override;
    int recordCount() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QString fieldText(const QString &field) const override;
    std::unique_ptr<Links> links() const override;
    void setLinks(const Links &links) override;

private:
    dbengine::Cursor &m_cursor;
};

} // namespace tablexfer
