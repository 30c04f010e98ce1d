#pragma once

#include "tablexfer/tablexfer.h"
#include "tablexfer/text_forms.h"

namespace dbengine {
class Cursor;
class RecordAppender;
}

namespace tablexfer {

// The import and export's view of an engine cursor. Values travel in their
// default text forms (see TextForms), in the regional formats in force when
// the cursor is made and at the start of each run of appends or walk through
// the records. A run of appends goes through the engine's record appender:
// in one transaction, and the cursor re-reads its rows once, at the end.
class EngineTableCursor : public TableCursor
{
public:
    explicit EngineTableCursor(dbengine::Cursor &cursor);
    ~EngineTableCursor() override;

    int fieldPosition(const QString &field) const override;
    void beginAppends() override;
    void endAppends() override;
    void append() override;
    void setFieldText(int field, QStringView text) override;
    void post() override;
    void cancel() override;
    int recordCount() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QString fieldText(int field) const override;
    std::unique_ptr<Links> links() const override;
    void setLinks(const Links &links) override;

private:
    dbengine::Cursor &m_cursor;
    std::unique_ptr<dbengine::RecordAppender> m_appender;  // during a run of appends
    mutable TextForms m_forms;
};

} // namespace tablexfer
