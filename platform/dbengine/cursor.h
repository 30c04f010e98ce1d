#pragma once

#include "platform/dbengine/definitions.h"
#include "platform/dbengine/row_filter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace dbengine {

class Database;

// How Cursor::locate compares text fields.
struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false;  // a text matches when it starts with the value
};

// An open, ordered view of one table with a current record and a state.
// Rows are read by key in index order as they are needed: opening a cursor
// on a large table reads nothing but the first record.
//
// Moving off a record that is being edited or inserted posts it when it was
// changed and cancels it otherwise; a failed post raises an EngineError and
// leaves the record, its state and the table as they were.
class Cursor : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    // The link of a detail cursor, as saved and restored by callers that
    // change it for a while.
    struct MasterLink
    {
        QPointer<Cursor> master;
        QStringList masterFields;  // fields of the master's current record
        QStringList detailFields;  // the fields of this cursor that equal them
        bool isActive() const { return master && !masterFields.isEmpty(); }
    };

    explicit Cursor(Database &db, QObject *parent = nullptr);
    ~Cursor() override;

    Database &database() const;

    // Set-up; changing the table needs a closed cursor, changing the index
    // reorders an open one and keeps its current record.
    void setTableName(const QString &table);
    QString tableName() const;
    void setIndexName(const QString &indexName);  // "" = the primary index
    QString indexName() const;
    // The fields of the active index, in order.
    QStringList indexFields() const;

    void open();
    void close();
    bool isOpen() const;
    State state() const;
    bool isEditing() const;  // Edit or Insert

    // Structure of the open table.
    const TableDef &tableDef() const;
    int fieldCount() const;
    int fieldIndex(const QString &field) const;  // -1 when the table has none
    FieldDef fieldDef(int field) const;

    // Navigation, in index order over the rows the cursor shows (its filter
    // and master link apply).
    int recordCount() const;
    bool isEmpty() const;
    void first();
    void next();
    void prior();
    void last();
    bool bof() const;
    bool eof() const;
    // Zero-based position of the current record, -1 when there is none (or
    // while a new record is being inserted).
    int recNo() const;
    // Makes the record at a position current; false when out of range.
    bool moveTo(int row);
    // Makes the first matching record current; false (current record kept)
    // when no record matches.
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});
    // Re-reads the rows, keeping the current record when it still exists.
    void refresh();

    // Fields of the current record (while editing: of the record being edited).
    QVariant value(const QString &field) const;
    QVariant value(int field) const;
    bool isNull(const QString &field) const;
    // Needs Edit or Insert state. Converts the value to the field's type and
    // cuts text to the field's size; raises InvalidValue when it cannot.
    void setValue(const QString &field, const QVariant &value);
    void setValue(int field, const QVariant &value);
    void setNull(const QString &field);
    bool isModified() const;

    // Rows for views: the value of a field of the row at a position, read
    // without moving the current record. An invalid QVariant for null or for
    // a position out of range.
    QVariant valueAt(int row, int field) const;

    // Editing.
    void append();   // a new empty record becomes current, state Insert
    void edit();     // state Edit on the current record
    void post();     // writes the record, state Browse
    void cancel();   // discards the changes, state Browse
    void deleteRecord();  // the next record (or the new last) becomes current

    // Detail link: the cursor shows only the rows whose detail fields equal
    // the master fields of the master's current record, follows the master
    // and fills the detail fields of a record appended to it. Detail fields
    // default to the master field names.
    void setMasterLink(Cursor *master, const QStringList &masterFields,
                       const QStringList &detailFields = {});
    void setMasterLink(const MasterLink &link);
    void clearMasterLink();
    MasterLink masterLink() const;
    Cursor *masterSource() const;
    QStringList masterFields() const;
    QStringList detailFields() const;

    // Filter: which rows show while filtered is true (row_filter.h); its
    // values are bound, never spliced. A filter naming a field the table
    // lacks is refused and the cursor keeps the one it had.
    void setFilter(const RowFilter &filter);
    RowFilter filter() const;
    void setFiltered(bool filtered);
    bool isFiltered() const;

signals:
    void stateChanged(dbengine::Cursor::State state);
    // Another record became current, or the current one was re-read.
    void currentChanged();
    // A field of the record being edited was set.
    void fieldChanged(int field);
    // The rows changed (opened, closed, refreshed, filtered, reordered,
    // posted, deleted, or changed by a statement): views read them again.
    void rowsReset();
    // Post is about to write the record: bound editors write back their input.
    void aboutToPost();

private:
    friend class RecordAppender;
    // For the appender: the record to append, after posting or cancelling an
    // edit under way; then, once it is done, the rows are read again and the
    // last record it appended (if any) becomes current.
    QList<QVariant> startAppending();
    void appendingDone(qint64 lastRowid);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace dbengine
