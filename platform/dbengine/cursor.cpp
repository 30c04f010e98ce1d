/*
 * Moves through, searches and edits the records of one table. The current record is kept in
 * d->values and d->currentRowid, and d->keyset serves the rows by number; append() and edit() fill
 * a separate d->buffer, which setValue() changes, post() writes and cancel() drops. The moves,
 * from first() to locate(), call checkBrowseMode() before they touch the position and
 * announceMove() once they have landed. Master and detail cursors point at each other, so linking,
 * relinking and destruction must update both sides.
 */
#include "platform/dbengine/cursor.h"

#include "platform/dbengine/cursor_private.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/sqlite_access.h"

#include <QMetaMethod>

namespace dbengine {

Cursor::Cursor(Database &db, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(db, this))
{
    // Having this as the context object ends the connection with the cursor, so no lambda runs on
    // a destroyed one.
    connect(&db, &Database::rowChanged, this,
            [this](const QString &table, qint64 rowid, QObject *origin) { d->rowChangedElsewhere(table, rowid, origin); });
    connect(&db, &Database::tablesChanged, this,
            [this](const QSet<QString> &tables, QObject *origin) { d->tablesChangedElsewhere(tables, origin); });
    connect(&db, &Database::indexesChanged, this, [this](const QString &table) { d->structureChanged(table); });
    connect(&db, &Database::statementsReleased, this, [this] {
        // Only the cached rows, the statements and the row number go; the current record's values
        // and rowid stay, so the cursor remains open on its record.
        d->keyset.reset();
        d->keyset.dropStatements();
        d->position = -1;
    });
    // Closing drops this cursor's statements; SQLite refuses to drop a table that a running
    // statement still reads.
    connect(&db, &Database::tableDropping, this, [this](const QString &table) {
        if (d->isOnTable(table))
            close();
    });
    connect(&db, &Database::closing, this, &Cursor::close);
}

Cursor::~Cursor()
{
    // Details outlive their master as plain cursors: only the pointer is cleared, their field
    // lists stay and no rows are re-read here.
    for (const QPointer<Cursor> &detail : std::as_const(d->details)) {
        if (detail)
            detail->d->condition.link.master = nullptr;
    }
    if (d->condition.link.master)
        d->condition.link.master->d->details.removeAll(QPointer<Cursor>(this));
    d->dropStatements();
}

Database &Cursor::database() const
{
    return d->db;
}

void Cursor::setTableName(const QString &table)
{
    if (isOpen())
        throw EngineError(ErrorCode::General,
                          QStringLiteral("The table of an open cursor cannot change (%1)").arg(d->table));
    d->table = table;
}

QString Cursor::tableName() const
{
    return d->table;
}

// On a closed cursor the name is just stored, unchecked. On an open one an unknown name throws
// before anything has changed, so the old order stays in force.
void Cursor::setIndexName(const QString &indexName)
{
    if (!isOpen()) {
        d->indexName = indexName;
        return;
    }
    const std::optional<IndexDef> next = d->def.index(indexName);
    if (!next)
        throw EngineError(ErrorCode::InvalidDefinition,
                          QStringLiteral("Index %1 not found in table %2").arg(indexName, d->def.name));
    d->checkBrowseMode();
    d->indexName = indexName;
    d->index = next;
    d->applySource();
    d->reloadCurrent();
    emit rowsReset();
    d->announceMove();
}

QString Cursor::indexName() const
{
    return d->indexName;
}

QStringList Cursor::indexFields() const
{
    return d->index ? d->index->fields : QStringList();
}

// Does nothing when already open. The signals go out only after the first record is loaded, so
// listeners never see a half-opened cursor.
void Cursor::open()
{
    if (isOpen())
        return;
    if (!d->db.isOpen())
        throw EngineError(ErrorCode::NotOpen,
                          QStringLiteral("The database %1 is not open").arg(d->db.databaseName()));
    d->loadDefinition();
    d->modified = false;
    // Set directly rather than through setState(), because opening can still fail below; the
    // handler then puts Inactive back without a stateChanged having been sent from here.
    d->state = State::Browse;
    try {
        d->applySource();
        d->goFirst();
    } catch (...) {
        d->state = State::Inactive;
        d->dropStatements();
        throw;
    }
    emit stateChanged(State::Browse);
    emit rowsReset();
    d->announceMove();
}

// Unposted input is discarded, not written. Both bof and eof end up true, as for a table without
// rows.
void Cursor::close()
{
    if (!isOpen())
        return;
    d->dropStatements();
    d->keyset.reset();
    d->clearCurrent();
    d->buffer.clear();
    d->modified = false;
    d->bof = d->eof = true;
    d->setState(State::Inactive);
    emit rowsReset();
    d->announceMove();
}

bool Cursor::isOpen() const
{
    return d->state != State::Inactive;
}

Cursor::State Cursor::state() const
{
    return d->state;
}

bool Cursor::isEditing() const
{
    return d->state == State::Edit || d->state == State::Insert;
}

const TableDef &Cursor::tableDef() const
{
    return d->def;
}

int Cursor::fieldCount() const
{
    return int(d->def.fields.size());
}

int Cursor::fieldIndex(const QString &field) const
{
    // The hash answers exact spellings quickly; a name it misses goes to the table definition,
    // whose answer also stands for unknown fields.
    const auto exact = d->fieldByName.constFind(field);
    if (exact != d->fieldByName.cend())
        return exact.value();
    return d->def.fieldIndex(field);
}

FieldDef Cursor::fieldDef(int field) const
{
    return d->def.fields.value(field);
}

int Cursor::recordCount() const
{
    d->requireOpen();
    return d->keyset.count();
}

bool Cursor::isEmpty() const
{
    d->requireOpen();
    const bool empty = d->keyset.isEmpty();
    d->scheduleRelease();
    return empty;
}

void Cursor::first()
{
    d->requireOpen();
    d->checkBrowseMode();
    d->goFirst();
    d->announceMove();
}

// Reaching the last row does not set eof; only the attempt to go beyond it does. With three rows,
// the step from row 1 to row 2 leaves eof false, and the next call tries row 3, fails and sets it,
// so a loop until eof() handles the last record too. No move is announced then.
void Cursor::next()
{
    d->requireOpen();
    d->checkBrowseMode();
    // Read after checkBrowseMode(), since settling an edit may change where the record stands.
    const int here = d->currentPosition();
    if (here < 0) {
        d->bof = d->eof = true;
        return;
    }
    if (d->setCurrentAt(here + 1)) {
        d->bof = d->eof = false;
        d->announceMove();
    } else {
        d->eof = true;
    }
}

void Cursor::prior()
{
    d->requireOpen();
    d->checkBrowseMode();
    const int here = d->currentPosition();
    // Covers the first row and a negative position, which means there is no row to step back from.
    if (here <= 0) {
        d->bof = true;
        return;
    }
    if (d->setCurrentAt(here - 1)) {
        d->bof = d->eof = false;
        d->announceMove();
    }
}

// Sets eof at once, unlike next(). bof follows only when no record could be loaded, so an empty
// table has both flags set.
void Cursor::last()
{
    d->requireOpen();
    d->checkBrowseMode();
    const int count = d->keyset.count();
    if (count == 0 || !d->setCurrentAt(count - 1))
        d->clearCurrent();
    d->eof = true;
    d->bof = !d->hasCurrent;
    d->announceMove();
}

bool Cursor::bof() const
{
    return d->bof;
}

bool Cursor::eof() const
{
    return d->eof;
}

// Gives -1 while inserting, because the new record has no row yet, and while closed.
int Cursor::recNo() const
{
    if (d->state != State::Browse && d->state != State::Edit)
        return -1;
    return d->currentPosition();
}

bool Cursor::moveTo(int row)
{
    d->requireOpen();
    d->checkBrowseMode();
    // Staying on the same row succeeds without an announcement and leaves bof and eof alone. The
    // hasCurrent test keeps a negative row from matching when there is no record.
    if (row == d->currentPosition() && d->hasCurrent)
        return true;
    if (!d->setCurrentAt(row))
        return false;
    d->bof = d->eof = false;
    d->announceMove();
    return true;
}

// Finds the first match in the cursor's own order, searching from the top and not from the current
// record. On false, the search itself has left the current record and the flags as they were.
bool Cursor::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    d->requireOpen();
    if (fields.size() != values.size())
        throw EngineError(ErrorCode::General,
                          QStringLiteral("Locate on table %1 needs one value per field").arg(d->def.name));
    d->checkBrowseMode();
    QStringList terms;
    QVariantMap sought;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDef &def = d->def.fields[d->requireField(fields[i])];
        const bool isText = def.type == FieldType::Text || def.type == FieldType::Memo;
        const QVariant value = isText && values[i].isValid() ? QVariant(values[i].toString())
                                                             : ToFieldValue(values[i], def);
        QString column = QuoteIdentifier(def.name);
        // In SQL a comparison with NULL is never true, so a null value needs IS NULL and binds no
        // parameter.
        if (!value.isValid()) {
            terms << column + QStringLiteral(" IS NULL");
            continue;
        }
        if (isText && options.caseInsensitive)
            column += QStringLiteral(" COLLATE ") + QLatin1String(CaseInsensitiveCollation);
        // Numbered by position in the list, so a null leaves a gap: for the values 5, null, 7 the
        // slots are :zul_locate1 and :zul_locate3. Binding goes by name, so the gap does no harm.
        const QString slot = QStringLiteral(":zul_locate%1").arg(i + 1);
        // Compares as many leading characters as were sought: "Mey" has length 3, and the first
        // three characters of "Meyer" equal it. An empty text therefore matches each value that is
        // not null.
        if (isText && options.partialKey)
            terms << QStringLiteral("substr(%1, 1, length(%2)) = %2").arg(column, slot);
        else
            terms << QStringLiteral("%1 = %2").arg(column, slot);
        sought.insert(slot, value);
    }
    Statement find(d->connection(), QStringLiteral("SELECT rowid FROM %1").arg(QuoteIdentifier(d->def.name))
                                         + d->keyset.where(terms.join(QStringLiteral(" AND ")))
                                         + OrderClause(d->keyset.order()) + QStringLiteral(" LIMIT 1"));
    // The statement also carries the parameters of the cursor's own conditions; names that are not
    // search slots get their values from d->parameter().
    BindByName(find, [&](const QString &name) {
        const auto found = sought.constFind(name);
        return found != sought.cend() ? found.value() : d->parameter(name);
    });
    if (!find.step(QStringLiteral("Locating a record of table %1").arg(d->def.name)))
        return false;
    // Must be copied out before the reset, after which the statement's columns can no longer be
    // read.
    const qint64 rowid = find.int64(0);
    find.reset();
    // Fetched into a local first, so that a failed fetch does not damage the current record.
    Values found;
    if (!d->keyset.fetch(rowid, found))
        return false;
    d->hasCurrent = true;
    d->currentRowid = rowid;
    // The row number is not known after a search by rowid. valueAt() refuses negative rows, so -1
    // cannot match one there.
    d->position = -1;
    d->values = std::move(found);
    d->bof = d->eof = false;
    d->announceMove();
    return true;
}

bool Cursor::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

void Cursor::refresh()
{
    d->requireOpen();
    d->checkBrowseMode();
    d->keyset.reset();
    d->reloadCurrent();
    emit rowsReset();
    d->announceMove();
}

QVariant Cursor::value(const QString &field) const
{
    return value(d->requireField(field));
}

// While editing, reads the buffer and so shows unposted input; otherwise the stored record.
QVariant Cursor::value(int field) const
{
    const Values &source = isEditing() ? d->buffer : d->values;
    return source.value(field);
}

bool Cursor::isNull(const QString &field) const
{
    return !value(field).isValid();
}

void Cursor::setValue(const QString &field, const QVariant &value)
{
    setValue(d->requireField(field), value);
}

// The index must be valid, as it is not checked here. The value is converted before the flags are
// set, so a refused value does not mark the field as changed; setting an equal value does.
void Cursor::setValue(int field, const QVariant &value)
{
    if (!isEditing())
        throw EngineError(ErrorCode::NotEditing,
                          QStringLiteral("Table %1 is not in edit or insert mode").arg(d->def.name));
    d->buffer[field] = WritableFieldValue(d->def, field, value);
    d->changedFields[field] = '1';
    d->modified = true;
    // A cursor without bound editors (an import, a batch) skips the signal.
    static const QMetaMethod changedSignal = QMetaMethod::fromSignal(&Cursor::fieldChanged);
    if (isSignalConnected(changedSignal))
        emit fieldChanged(field);
}

void Cursor::setNull(const QString &field)
{
    setValue(field, QVariant());
}

bool Cursor::isModified() const
{
    return isEditing() && d->modified;
}

// Returns null instead of throwing when closed or out of range. For the current row it gives the
// stored values, not the edit buffer, so unposted input does not appear here.
QVariant Cursor::valueAt(int row, int field) const
{
    if (!isOpen() || field < 0 || field >= fieldCount() || row < 0)
        return QVariant();
    if (d->hasCurrent && d->position == row)
        return d->values.value(field);
    const QVariant value = d->keyset.valueAt(row, field);
    d->scheduleRelease();
    return value;
}

// Only the buffer takes the new record; d->values keeps the previous one, to which cancel()
// returns.
void Cursor::append()
{
    d->requireOpen();
    d->checkBrowseMode();
    d->buffer = d->newRecord();
    d->changedFields.fill('0', d->def.fields.size());
    d->modified = false;
    d->setState(State::Insert);
    d->announceMove();
}

// For callers that write rows themselves: hands out a fresh record but stays in browse state. Such
// a caller ends with appendingDone(), which makes the cursor notice the new rows.
QList<QVariant> Cursor::startAppending()
{
    d->requireOpen();
    d->checkBrowseMode();
    return d->newRecord();
}

// The cached rows predate the appended ones and are dropped first. The last appended record
// becomes current; with no positive rowid, or one that cannot be fetched, the former record is
// reloaded.
void Cursor::appendingDone(qint64 lastRowid)
{
    d->keyset.reset();
    d->position = -1;
    if (lastRowid > 0 && d->keyset.fetch(lastRowid, d->values)) {
        d->hasCurrent = true;
        d->currentRowid = lastRowid;
        d->bof = d->eof = false;
    } else {
        d->reloadCurrent();
    }
    emit rowsReset();
    d->announceMove();
}

// A second call while editing keeps the input typed so far. Without a current record it starts a
// new one instead.
void Cursor::edit()
{
    d->requireOpen();
    if (isEditing())
        return;
    if (!d->hasCurrent) {
        append();
        return;
    }
    d->buffer = d->values;
    d->changedFields.fill('0', d->def.fields.size());
    d->modified = false;
    d->setState(State::Edit);
}

void Cursor::post()
{
    d->requireOpen();
    if (!isEditing())
        throw EngineError(ErrorCode::NotEditing,
                          QStringLiteral("Table %1 is not in edit or insert mode").arg(d->def.name));
    // Comes first so that bound editors can still write waiting input into the buffer. If this or
    // one of the next two steps throws, the state is not changed here and the input stays in the
    // buffer.
    emit aboutToPost();
    d->settleDetails();
    d->writeRecord();
    d->modified = false;
    d->setState(State::Browse);
    emit rowsReset();
    d->announceMove();
}

void Cursor::cancel()
{
    if (!isEditing())
        return;
    d->buffer.clear();
    d->modified = false;
    d->setState(State::Browse);
    d->announceMove();
}

// While inserting, this only abandons the new record and deletes nothing from the table. In edit
// state the changes are dropped first, then the stored record is deleted.
void Cursor::deleteRecord()
{
    d->requireOpen();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    d->settleDetails();
    if (!d->hasCurrent)
        throw EngineError(ErrorCode::NoCurrentRecord,
                          QStringLiteral("Table %1 has no current record to delete").arg(d->def.name));
    // Both are taken before the deletion: the row can't be looked up afterwards, and landing
    // replaces currentRowid while announceWrite() still needs the deleted one. After deleting row
    // 2 of five, number 2 belongs to the former row 3.
    const int here = d->currentPosition();
    const qint64 rowid = d->currentRowid;
    d->prepareWrites();
    d->deleteRow->bindInt64(1, rowid);
    d->deleteRow->step(QStringLiteral("Deleting from table %1").arg(d->def.name));
    d->deleteRow->reset();
    d->keyset.removed(rowid, here, true);
    d->landAt(here);
    d->announceWrite(rowid);
    emit rowsReset();
    d->announceMove();
}

void Cursor::setMasterLink(Cursor *master, const QStringList &masterFields, const QStringList &detailFields)
{
    if (master == this)
        throw EngineError(ErrorCode::General, QStringLiteral("A cursor cannot be its own master"));
    if (isOpen())
        d->checkBrowseMode();
    // Leaves the old master before the link is overwritten, or that master would keep this cursor
    // among its details. It also prevents a double entry when the same master is set again.
    if (d->condition.link.master)
        d->condition.link.master->d->details.removeAll(QPointer<Cursor>(this));
    d->condition.link = MasterLink{master, masterFields, detailFields};
    if (master)
        master->d->details << QPointer<Cursor>(this);
    if (isOpen())
        d->rebuildAndReread();
}

void Cursor::setMasterLink(const MasterLink &link)
{
    setMasterLink(link.master, link.masterFields, link.detailFields);
}

void Cursor::clearMasterLink()
{
    setMasterLink(nullptr, {}, {});
}

Cursor::MasterLink Cursor::masterLink() const
{
    return d->condition.link;
}

Cursor *Cursor::masterSource() const
{
    return d->condition.link.master;
}

QStringList Cursor::masterFields() const
{
    return d->condition.link.masterFields;
}

QStringList Cursor::detailFields() const
{
    return d->condition.detailFields();
}

void Cursor::setFilter(const RowFilter &filter)
{
    // A filter in force is checked before it replaces the old one, so a rejected filter changes
    // nothing. One that is switched off is stored unchecked until setFiltered() turns it on.
    if (isOpen() && d->condition.filtered) {
        d->checkFilter(filter);
        d->checkBrowseMode();
    }
    d->condition.filter = filter;
    if (isOpen() && d->condition.filtered)
        d->rebuildAndReread();
}

RowFilter Cursor::filter() const
{
    return d->condition.filter;
}

void Cursor::setFiltered(bool filtered)
{
    if (d->condition.filtered == filtered)
        return;
    // Checked only when switching on, and before the flag changes, so a bad filter leaves the rows
    // unfiltered.
    if (isOpen() && filtered)
        d->checkFilter(d->condition.filter);
    if (isOpen())
        d->checkBrowseMode();
    d->condition.filtered = filtered;
    if (isOpen())
        d->rebuildAndReread();
}

bool Cursor::isFiltered() const
{
    return d->condition.filtered;
}

} // namespace dbengine
