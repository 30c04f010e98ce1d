#include "platform/dbengine/cursor_private.h"

#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/sqlite_access.h"

#include <QMetaObject>

#include <sqlite3.h>

namespace dbengine {

Cursor::Private::Private(Database &database, Cursor *owner)
    : db(database)
    , q(owner)
    , keyset(database.connection())
{
}

void Cursor::Private::requireOpen() const
{
    if (state == State::Inactive)
        throw EngineError(ErrorCode::NotOpen, QStringLiteral("The cursor on table %1 is not open").arg(table));
}

int Cursor::Private::requireField(const QString &name) const
{
    const int field = q->fieldIndex(name);
    if (field < 0)
        throw EngineError(ErrorCode::FieldNotFound, QStringLiteral("Field %1 not found in table %2").arg(name, def.name));
    return field;
}

QString Cursor::Private::fieldRef(const QString &field) const
{
    const QString &name = def.fields[requireField(field.trimmed())].name;
    QString ref = QuoteIdentifier(name);
    if (index && index->caseInsensitive && index->fields.contains(name, Qt::CaseInsensitive))
        ref += QStringLiteral(" COLLATE ") + QLatin1String(CaseInsensitiveCollation);
    return ref;
}

void Cursor::Private::checkFilter(const RowFilter &filter) const
{
    for (const QString &field : filter.fieldNames())
        requireField(field.trimmed());
}

// ---- Set-up ---------------------------------------------------------------

void Cursor::Private::loadDefinition()
{
    def = db.tableDef(table);
    postContext = QStringLiteral("Posting to table %1").arg(def.name);
    fieldByName.clear();
    for (qsizetype i = 0; i < def.fields.size(); ++i)
        fieldByName.insert(def.fields[i].name, int(i));
    index = def.index(indexName);
    if (!indexName.isEmpty() && !index)
        throw EngineError(ErrorCode::InvalidDefinition,
                          QStringLiteral("Index %1 not found in table %2").arg(indexName, def.name));
}

void Cursor::Private::applySource()
{
    RowOrder order;
    if (index) {
        order.descending = index->descending;
        for (const QString &field : std::as_const(index->fields)) {
            order.fields << requireField(field.trimmed());
            order.columns << fieldRef(field);
        }
    }
    condition.masterValues = currentMasterValues();
    const QString sql = condition.sql([this](const QString &field) { return fieldRef(field); });
    keyset.setSource(def, order, sql, [this](const QString &name) { return parameter(name); });
    position = -1;
}

QVariant Cursor::Private::parameter(const QString &name) const
{
    return condition.parameter(name, def.name);
}

// The master's current values of the link, converted to the detail fields.
Values Cursor::Private::currentMasterValues() const
{
    Values result;
    if (!condition.linkActive())
        return result;
    const Cursor::MasterLink &link = condition.link;
    const QStringList detail = condition.detailFields();
    for (qsizetype i = 0; i < link.masterFields.size(); ++i) {
        QVariant value;
        if (link.master->isOpen() && (link.master->d->hasCurrent || link.master->isEditing()))
            value = link.master->value(link.masterFields[i]);
        result << ToFieldValue(value, def.fields[requireField(detail[i])]);
    }
    return result;
}

// ---- Rows and the current record ------------------------------------------

std::optional<qint64> Cursor::Private::rowAt(int row, Values *out)
{
    const std::optional<qint64> rowid = keyset.rowidAt(row, out);
    scheduleRelease();
    return rowid;
}

void Cursor::Private::scheduleRelease()
{
    if (releaseScheduled)
        return;
    releaseScheduled = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            releaseScheduled = false;
            keyset.release();
        },
        Qt::QueuedConnection);
}

int Cursor::Private::currentPosition()
{
    if (!hasCurrent)
        return -1;
    if (position < 0)
        position = keyset.positionOf(currentRowid, values);
    return position;
}

bool Cursor::Private::setCurrentAt(int row)
{
    // Reads straight into the current values: a row that is not there
    // leaves them untouched.
    const std::optional<qint64> rowid = rowAt(row, &values);
    if (!rowid)
        return false;
    hasCurrent = true;
    currentRowid = *rowid;
    position = row;
    return true;
}

void Cursor::Private::clearCurrent()
{
    hasCurrent = false;
    currentRowid = 0;
    position = -1;
    values = Values(def.fields.size());
}

void Cursor::Private::goFirst()
{
    if (!setCurrentAt(0))
        clearCurrent();
    bof = true;
    eof = !hasCurrent;
}

void Cursor::Private::landAt(int row)
{
    if (!setCurrentAt(std::max(row, 0)) && !setCurrentAt(row - 1))
        clearCurrent();
    bof = row <= 0;
    eof = !hasCurrent;
}

// Reads the current record again after its rows changed; when it is gone,
// the first record becomes current.
void Cursor::Private::reloadCurrent()
{
    position = -1;
    if (hasCurrent && keyset.fetch(currentRowid, values) && currentPosition() >= 0) {
        bof = eof = false;
        return;
    }
    goFirst();
}

void Cursor::Private::announceMove()
{
    emit q->currentChanged();
    const QList<QPointer<Cursor>> list = details;
    for (const QPointer<Cursor> &detail : list) {
        if (detail && detail->isOpen())
            detail->d->followMaster();
    }
}

// ---- Editing --------------------------------------------------------------

void Cursor::Private::setState(State next)
{
    if (state == next)
        return;
    state = next;
    emit q->stateChanged(next);
}

void Cursor::Private::checkBrowseMode()
{
    settleDetails();
    if (state == State::Edit || state == State::Insert) {
        if (modified)
            q->post();
        else
            q->cancel();
    }
}

// A detail record being edited is posted before its master moves or is
// written, so that a failed post stops the master where it is.
void Cursor::Private::settleDetails()
{
    const QList<QPointer<Cursor>> list = details;
    for (const QPointer<Cursor> &detail : list) {
        if (detail && detail->isOpen())
            detail->d->checkBrowseMode();
    }
}

void Cursor::Private::prepareWrites()
{
    if (insertRow)
        return;
    insertRow.emplace(connection(), def);
    deleteRow.emplace(connection(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuoteIdentifier(def.name)));
}

// An UPDATE writes only the fields that were set: SQLite then leaves alone
// the indexes over the other fields.
Statement &Cursor::Private::updateOf(const QByteArray &fields)
{
    auto found = updates.find(fields);
    if (found != updates.end())
        return found->second;
    QStringList assignments;
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        if (fields.at(i) == '1')
            assignments << QStringLiteral("%1 = ?%2").arg(QuoteIdentifier(def.fields[i].name)).arg(i + 1);
    }
    return updates
        .emplace(fields, Statement(connection(), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                                     .arg(QuoteIdentifier(def.name),
                                                          assignments.join(QStringLiteral(", ")))
                                                     .arg(def.fields.size() + 1)))
        .first->second;
}

// The values of a record about to be appended: none, but the detail
// fields of the master link, which get the master's values.
Values Cursor::Private::newRecord() const
{
    Values record(def.fields.size());
    if (condition.linkActive()) {
        const QStringList detail = condition.detailFields();
        const Values master = currentMasterValues();
        for (qsizetype i = 0; i < detail.size(); ++i)
            record[requireField(detail[i])] = master[i];
    }
    return record;
}

void Cursor::Private::fillAutoInc(Values &record, qint64 rowid) const
{
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        if (def.fields[i].type == FieldType::AutoInc)
            record[i] = int(rowid);
    }
}

// Writes the record being edited and keeps the keyset current: a record
// whose key is unchanged and that is still shown stays where it is; one
// that moved goes to its new position; one that is no longer shown (a
// filter or the master link no longer holds) leaves the rows, and the
// record now at its place becomes current.
void Cursor::Private::writeRecord()
{
    prepareWrites();
    const bool inserting = state == State::Insert;
    const bool conditional = condition.isActive();
    const bool moves = inserting || keyset.keyDiffers(values, buffer);
    // Where the record was, needed when it may leave that place.
    const int before = !inserting && (moves || conditional) ? currentPosition() : -1;
    qint64 rowid = currentRowid;
    if (inserting) {
        rowid = insertRow->insert(buffer, postContext);
        fillAutoInc(buffer, rowid);
    } else {
        CheckRequiredFields(def, buffer);
        // Nothing set: every field is written, which still proves the record there.
        QByteArray fields = changedFields.contains('1') ? changedFields : QByteArray(def.fields.size(), '1');
        for (qsizetype i = 0; i < def.fields.size(); ++i) {
            if (def.fields[i].type == FieldType::AutoInc)
                fields[i] = '0';
        }
        Statement &write = updateOf(fields);
        for (qsizetype i = 0; i < def.fields.size(); ++i) {
            if (fields.at(i) == '1')
                write.bind(int(i + 1), buffer[i]);
        }
        write.bindInt64(int(def.fields.size() + 1), rowid);
        write.step(postContext);
        write.reset();
        if (sqlite3_changes(connection().handle()) == 0)
            throw EngineError(ErrorCode::NoCurrentRecord,
                              QStringLiteral("%1: the record was deleted in the meantime").arg(postContext));
    }
    const bool shown = !conditional || keyset.shows(rowid);
    Values written = std::exchange(buffer, {});
    if (!inserting && (moves || !shown))
        keyset.removed(rowid, before, true);
    if (shown) {
        if (moves)
            position = keyset.inserted(rowid, written);
        hasCurrent = true;
        currentRowid = rowid;
        values = std::move(written);
        bof = eof = false;
    } else if (inserting) {
        // A new record that the rows do not show: the record that was
        // current stays so.
        reloadCurrent();
    } else {
        landAt(before);
    }
    announceWrite(rowid);
}

void Cursor::Private::announceWrite(qint64 rowid)
{
    // Tables written besides this one (by triggers) are told as a whole. The
    // marks are taken in any case, so that no later statement tells of them.
    const QSet<QString> &changed = connection().changedTables();
    const bool onlyThis = changed.isEmpty() || (changed.size() == 1 && changed.contains(def.name));
    QSet<QString> others = connection().takeChangedTables();
    if (!onlyThis) {
        others.removeIf([this](const QString &name) { return isOnTable(name); });
        db.notifyTablesChanged(others, q);
    }
    db.notifyRowChanged(def.name, rowid, q);
}

void Cursor::Private::dropStatements()
{
    keyset.dropStatements();
    insertRow.reset();
    updates.clear();
    deleteRow.reset();
}

// ---- Told by the database -------------------------------------------------

bool Cursor::Private::isOnTable(const QString &name) const
{
    return table.compare(name, Qt::CaseInsensitive) == 0 || def.name.compare(name, Qt::CaseInsensitive) == 0;
}

// Another cursor wrote a row of this table: the row leaves its place and
// comes back at its new one, as after a post here.
void Cursor::Private::rowChangedElsewhere(const QString &changedTable, qint64 rowid, QObject *origin)
{
    if (origin == q || state == State::Inactive || !isOnTable(changedTable))
        return;
    const bool wasCurrent = hasCurrent && rowid == currentRowid;
    const int before = wasCurrent ? keyset.rowsBefore(rowid, values) : -1;
    keyset.removed(rowid, wasCurrent ? position : -1, wasCurrent && position >= 0);
    Values record;
    const bool shown = keyset.fetch(rowid, record) && keyset.shows(rowid);
    const int at = shown ? keyset.inserted(rowid, record) : -1;
    if (state == State::Browse && wasCurrent) {
        if (shown) {
            values = record;
            position = at;
        } else {
            landAt(before);
        }
    } else if (state == State::Browse && !hasCurrent) {
        goFirst();
    } else {
        position = -1;
    }
    emit q->rowsReset();
    if (state == State::Browse)
        announceMove();
}

void Cursor::Private::tablesChangedElsewhere(const QSet<QString> &tables, QObject *origin)
{
    if (origin == q || state == State::Inactive)
        return;
    const bool touched = std::any_of(tables.cbegin(), tables.cend(),
                                     [this](const QString &name) { return isOnTable(name); });
    if (!touched)
        return;
    keyset.reset();
    position = -1;
    if (state == State::Browse)
        reloadCurrent();
    emit q->rowsReset();
    if (state == State::Browse)
        announceMove();
}

void Cursor::Private::structureChanged(const QString &changedTable)
{
    if (state == State::Inactive || !isOnTable(changedTable))
        return;
    dropStatements();
    if (!def.index(indexName) || !db.tableDef(table).index(indexName))
        indexName.clear();
    loadDefinition();
    applySource();
    if (state == State::Browse)
        reloadCurrent();
    emit q->rowsReset();
    announceMove();
}

// The master moved: the link's values change first, so that nothing that
// fails below leaves this cursor showing the rows of another master.
void Cursor::Private::followMaster()
{
    const Values next = currentMasterValues();
    if (next == condition.masterValues)
        return;
    condition.masterValues = next;
    keyset.reset();
    position = -1;
    checkBrowseMode();
    goFirst();
    emit q->rowsReset();
    announceMove();
}

void Cursor::Private::rebuildAndReread()
{
    applySource();
    goFirst();
    emit q->rowsReset();
    announceMove();
}

} // namespace dbengine
