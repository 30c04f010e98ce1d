#pragma once

#include <QVariant>

#include <memory>

namespace dbengine {

class Cursor;

// Appends many records to the table of an open cursor quickly: one prepared
// statement for all of them, fields set by number, and none of the cursor's
// signals per record. The records go into one transaction (a save point when
// the caller has one open); finish() commits them, after which the cursor
// reads its rows again and stands on the last record appended, and the other
// cursors on the table are told. An appender that is not finished undoes
// what it wrote, as a Transaction does. The cursor is not used meanwhile.
//
// Each post is whole or nothing: one that fails (a key violation, a required
// field without a value) leaves the table as it was and keeps the record, so
// the caller can go on with start() and the next one.
class RecordAppender
{
public:
    // Posts or cancels an edit under way first, as Cursor::append does.
    explicit RecordAppender(Cursor &cursor);
    ~RecordAppender();
    RecordAppender(const RecordAppender &) = delete;
    RecordAppender &operator=(const RecordAppender &) = delete;

    // A new record without values, but for the fields of the cursor's master
    // link, which get the master's values.
    void start();
    // As Cursor::setValue: converts to the field's type, raises InvalidValue,
    // FieldNotFound or ReadOnlyField.
    void setValue(int field, const QVariant &value);
    // The value of a field of the record under way, as converted.
    QVariant value(int field) const;
    // Writes the record; gives its row number (the value of an
    // auto-increment key).
    qint64 post();
    // Commits the records posted; a failed commit undoes them and raises.
    void finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace dbengine
