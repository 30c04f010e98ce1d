#include "platform/dbengine/record_appender.h"

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/row_insert.h"

#include <optional>

namespace dbengine {

struct RecordAppender::Private
{
    explicit Private(Cursor &c)
        : cursor(c)
        , db(c.database())
        , blank(c.startAppending())
        , def(c.tableDef())
        , context(QStringLiteral("Posting to table %1").arg(def.name))
        , record(blank)
    {
    }

    Cursor &cursor;
    Database &db;
    const QList<QVariant> blank;
    // Declared before inserter, which keeps a reference to it.
    const TableDef def;
    const QString context;
    QList<QVariant> record;
    std::optional<RowInserter> inserter;
    qint64 lastRowid = 0;
    bool open = false;
};

RecordAppender::RecordAppender(Cursor &cursor)
    : d(std::make_unique<Private>(cursor))
{
    // Prepared before the transaction begins, so a failure here leaves none open; the destructor
    // does not run when a constructor throws.
    d->inserter.emplace(d->db.connection(), d->def);
    d->db.beginTransaction();
    d->open = true;
}

RecordAppender::~RecordAppender()
{
    // Undoing tells every cursor on the table, this one included.
    if (d->open)
        d->db.rollback();
}

void RecordAppender::start()
{
    d->record = d->blank;
}

void RecordAppender::setValue(int field, const QVariant &value)
{
    d->record[field] = WritableFieldValue(d->def, field, value);
}

QVariant RecordAppender::value(int field) const
{
    return d->record.value(field);
}

qint64 RecordAppender::post()
{
    d->lastRowid = d->inserter->insert(d->record, d->context);
    return d->lastRowid;
}

void RecordAppender::finish()
{
    if (!d->open)
        return;
    // Cleared first, so that a commit that raises is not followed by a rollback from the
    // destructor.
    d->open = false;
    d->db.commit();
    d->db.notifyTablesChanged(d->db.connection().takeChangedTables(), &d->cursor);
    d->cursor.appendingDone(d->lastRowid);
}

} // namespace dbengine
