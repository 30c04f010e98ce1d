#include "platform/dbengine/cursor.h"

#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/row_insert.h"
#include "platform/dbengine/sqlite_access.h"

#include <QHash>

#include <sqlite3.h>

#include <optional>
#include <vector>

namespace dbengine {

namespace {

using Values = QList<QVariant>;

// Rows that a view read by position are kept up to this many.
constexpr qsizetype rowCacheLimit = 1024;

} // namespace

struct Cursor::Private
{
    Private(Database &database, Cursor *owner)
        : db(database)
        , q(owner)
    {
    }

    Database &db;
    Cursor *q;

    QString table;
    QString indexName;
    TableDef def;
    std::optional<IndexDef> index;
    QHash<QString, int> fieldByName;
    QString readContext;  // what a failed read says it was doing
    QString postContext;
    State state = State::Inactive;

    MasterLink link;
    QList<QPointer<Cursor>> details;
    Values masterValues;  // the master's values the rows were read for
    QString filterText;
    QVariantMap filterParameters;
    bool filtered = false;

    // Rows in order: the result of `stream` gives rows from position
    // rowids.size() on; every row stepped over leaves its rowid behind.
    QString whereSql;
    QString orderSql;
    std::optional<Statement> stream;
    std::vector<qint64> rowids;
    bool streamDone = false;
    std::optional<int> count;
    std::optional<Statement> byRowid;
    std::optional<RowInserter> insertRow;
    std::optional<Statement> updateRow;
    std::optional<Statement> deleteRow;
    QHash<int, Values> rowCache;

    // The current record and the record being edited.
    bool hasCurrent = false;
    qint64 currentRowid = 0;
    int position = -1;  // -1 while unknown
    Values values;
    Values buffer;
    bool modified = false;
    bool bof = true;
    bool eof = true;

    Connection &connection() { return db.connection(); }

    void requireOpen() const
    {
        if (state == State::Inactive)
            throw EngineError(ErrorCode::NotOpen, QStringLiteral("The cursor on table %1 is not open").arg(table));
    }

    int requireField(const QString &name) const
    {
        const int field = q->fieldIndex(name);
        if (field < 0)
            throw EngineError(ErrorCode::FieldNotFound,
                              QStringLiteral("Field %1 not found in table %2").arg(name, def.name));
        return field;
    }

    bool foldsField(const QString &field) const
    {
        return index && index->caseInsensitive && index->fields.contains(field, Qt::CaseInsensitive);
    }

    QString fieldRef(int field) const
    {
        const QString &name = def.fields[field].name;
        QString ref = QuoteIdentifier(name);
        if (foldsField(name))
            ref += QStringLiteral(" COLLATE ") + QLatin1String(CaseInsensitiveCollation);
        return ref;
    }

    QString columnList() const
    {
        QStringList columns;
        for (const FieldDef &field : def.fields)
            columns << QuoteIdentifier(field.name);
        return columns.join(QStringLiteral(", "));
    }

    void buildOrder()
    {
        QStringList terms;
        const QString direction = index && index->descending ? QStringLiteral(" DESC") : QString();
        if (index) {
            for (const QString &field : index->fields)
                terms << fieldRef(def.fieldIndex(field.trimmed())) + direction;
        }
        terms << QStringLiteral("rowid") + direction;
        orderSql = terms.join(QStringLiteral(", "));
    }

    bool linkActive() const { return link.isActive() && !link.masterFields.isEmpty(); }

    void buildWhere()
    {
        QStringList terms;
        if (linkActive()) {
            const QStringList detail = link.detailFields.isEmpty() ? link.masterFields : link.detailFields;
            for (qsizetype i = 0; i < detail.size(); ++i)
                terms << QStringLiteral("%1 = ?%2").arg(fieldRef(requireField(detail[i]))).arg(i + 1);
        }
        if (filtered && !filterText.trimmed().isEmpty())
            terms << QLatin1Char('(') + filterText + QLatin1Char(')');
        whereSql = terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    }

    // The master's current values of the link, converted to the detail fields.
    Values currentMasterValues() const
    {
        Values result;
        if (!linkActive())
            return result;
        const QStringList detail = link.detailFields.isEmpty() ? link.masterFields : link.detailFields;
        for (qsizetype i = 0; i < link.masterFields.size(); ++i) {
            QVariant value;
            if (link.master->isOpen() && (link.master->d->hasCurrent || link.master->isEditing()))
                value = link.master->value(link.masterFields[i]);
            const FieldDef &field = def.fields[requireField(detail[i])];
            result << ToFieldValue(value, field);
        }
        return result;
    }

    void bindWhere(Statement &statement) const
    {
        for (qsizetype i = 0; i < masterValues.size(); ++i)
            statement.bind(int(i + 1), masterValues[i]);
        if (!filtered)
            return;
        for (auto it = filterParameters.cbegin(); it != filterParameters.cend(); ++it) {
            const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
            const int slot = sqlite3_bind_parameter_index(statement.handle(), name.toUtf8().constData());
            if (slot > 0)
                statement.bind(slot, it.value());
        }
        for (int i = 1; i <= statement.parameterCount(); ++i) {
            const QString name = statement.parameterName(i);
            if (name.startsWith(QLatin1Char(':')) && !filterParameters.contains(name)
                && !filterParameters.contains(name.mid(1))) {
                throw EngineError(ErrorCode::ParameterMissing,
                                  QStringLiteral("The filter of table %1 has no value for %2").arg(def.name, name));
            }
        }
    }

    // Forgets every row read; the current record stays, its position unknown.
    void resetRows()
    {
        stream.reset();
        rowids.clear();
        streamDone = false;
        count.reset();
        rowCache.clear();
        position = -1;
    }

    void releaseStream()
    {
        if (!stream)
            return;
        stream.reset();
        rowids.clear();
        streamDone = false;
        position = -1;
    }

    void readValues(const Statement &statement, int firstColumn, Values &out) const
    {
        out.resize(def.fields.size());
        for (qsizetype i = 0; i < def.fields.size(); ++i)
            out[i] = statement.value(int(i + firstColumn), def.fields[i].type);
    }

    // Steps the ordered result up to a position; with `out`, reads that row.
    bool advanceTo(int target, Values *out)
    {
        if (!stream) {
            stream.emplace(connection(), QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY %4")
                                             .arg(columnList(), QuoteIdentifier(def.name), whereSql, orderSql));
            bindWhere(*stream);
        }
        while (qsizetype(rowids.size()) <= target) {
            if (streamDone || !stream->step(readContext)) {
                streamDone = true;
                count = int(rowids.size());
                return false;
            }
            rowids.push_back(stream->int64(0));
        }
        if (out)
            readValues(*stream, 1, *out);
        return true;
    }

    bool fetch(qint64 rowid, Values &out)
    {
        if (!byRowid) {
            byRowid.emplace(connection(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                                              .arg(columnList(), QuoteIdentifier(def.name)));
        }
        byRowid->bindInt64(1, rowid);
        const bool found = byRowid->step(readContext);
        if (found)
            readValues(*byRowid, 0, out);
        byRowid->reset();
        return found;
    }

    // The rowid at a position, reading the row into `out` when given.
    std::optional<qint64> rowidAt(int row, Values *out)
    {
        if (row < 0)
            return std::nullopt;
        if (row < qsizetype(rowids.size())) {
            const qint64 rowid = rowids[size_t(row)];
            if (out && !fetch(rowid, *out))
                return std::nullopt;
            return rowid;
        }
        if (!advanceTo(row, out))
            return std::nullopt;
        return rowids[size_t(row)];
    }

    int positionOf(qint64 rowid)
    {
        for (size_t i = 0; i < rowids.size(); ++i) {
            if (rowids[i] == rowid)
                return int(i);
        }
        while (advanceTo(int(rowids.size()), nullptr)) {
            if (rowids.back() == rowid)
                return int(rowids.size() - 1);
        }
        return -1;
    }

    int currentPosition()
    {
        if (!hasCurrent)
            return -1;
        if (position < 0)
            position = positionOf(currentRowid);
        return position;
    }

    int recordCount()
    {
        if (streamDone)
            return int(rowids.size());
        if (!count) {
            Statement counter(connection(), QStringLiteral("SELECT count(*) FROM %1%2")
                                                .arg(QuoteIdentifier(def.name), whereSql));
            bindWhere(counter);
            counter.step(QStringLiteral("Counting the records of table %1").arg(def.name));
            count = int(counter.int64(0));
        }
        return *count;
    }

    bool setCurrentAt(int row)
    {
        // Reads straight into the current values: a row that is not there
        // leaves them untouched.
        const std::optional<qint64> rowid = rowidAt(row, &values);
        if (!rowid)
            return false;
        hasCurrent = true;
        currentRowid = *rowid;
        position = row;
        return true;
    }

    void clearCurrent()
    {
        hasCurrent = false;
        currentRowid = 0;
        position = -1;
        values = Values(def.fields.size());
    }

    void goFirst()
    {
        if (!setCurrentAt(0))
            clearCurrent();
        bof = true;
        eof = !hasCurrent;
    }

    // Reads the current record again after its rows changed; when it is gone,
    // the first record becomes current.
    void reloadCurrent()
    {
        if (hasCurrent && fetch(currentRowid, values) && currentPosition() >= 0) {
            bof = eof = false;
            return;
        }
        goFirst();
    }

    void announceMove()
    {
        emit q->currentChanged();
        followers();
    }

    void followers()
    {
        const QList<QPointer<Cursor>> list = details;
        for (const QPointer<Cursor> &detail : list) {
            if (detail && detail->isOpen())
                detail->d->followMaster();
        }
    }

    void followMaster()
    {
        const Values next = currentMasterValues();
        if (next == masterValues)
            return;
        checkBrowseMode();
        masterValues = next;
        resetRows();
        goFirst();
        emit q->rowsReset();
        announceMove();
    }

    void setState(State next)
    {
        if (state == next)
            return;
        state = next;
        emit q->stateChanged(next);
    }

    void checkBrowseMode()
    {
        if (state == State::Edit || state == State::Insert) {
            if (modified)
                q->post();
            else
                q->cancel();
        }
    }

    // Prepares a filter once, so that a wrong one is refused before it applies.
    void checkFilter(const QString &expression, QVariantMap parameters)
    {
        if (expression.trimmed().isEmpty())
            return;
        const QVariantMap previous = std::exchange(filterParameters, std::move(parameters));
        const bool wasFiltered = std::exchange(filtered, true);
        try {
            Statement probe(connection(), QStringLiteral("SELECT 1 FROM %1 WHERE (%2) LIMIT 0")
                                              .arg(QuoteIdentifier(def.name), expression));
            bindWhere(probe);
        } catch (...) {
            filterParameters = previous;
            filtered = wasFiltered;
            throw;
        }
        filterParameters = previous;
        filtered = wasFiltered;
    }

    void rebuildAndReread()
    {
        buildWhere();
        masterValues = currentMasterValues();
        resetRows();
        goFirst();
        emit q->rowsReset();
        announceMove();
    }

    void prepareWrites()
    {
        if (insertRow)
            return;
        QStringList assignments;
        for (qsizetype i = 0; i < def.fields.size(); ++i) {
            if (def.fields[i].type != FieldType::AutoInc)
                assignments << QStringLiteral("%1 = ?%2").arg(QuoteIdentifier(def.fields[i].name)).arg(i + 1);
        }
        const QString name = QuoteIdentifier(def.name);
        insertRow.emplace(connection(), def);
        updateRow.emplace(connection(), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                            .arg(name, assignments.join(QStringLiteral(", ")))
                                            .arg(def.fields.size() + 1));
        deleteRow.emplace(connection(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(name));
    }

    // The values of a record about to be appended: none, but the detail
    // fields of the master link, which get the master's values.
    Values newRecord() const
    {
        Values record(def.fields.size());
        if (linkActive()) {
            const QStringList detail = link.detailFields.isEmpty() ? link.masterFields : link.detailFields;
            const Values master = currentMasterValues();
            for (qsizetype i = 0; i < detail.size(); ++i)
                record[requireField(detail[i])] = master[i];
        }
        return record;
    }

    void fillAutoInc(Values &record, qint64 rowid) const
    {
        for (qsizetype i = 0; i < def.fields.size(); ++i) {
            if (def.fields[i].type == FieldType::AutoInc)
                record[i] = int(rowid);
        }
    }

    void dropStatements()
    {
        stream.reset();
        byRowid.reset();
        insertRow.reset();
        updateRow.reset();
        deleteRow.reset();
    }

    void loadDefinition()
    {
        def = db.tableDef(table);
        readContext = QStringLiteral("Reading table %1").arg(def.name);
        postContext = QStringLiteral("Posting to table %1").arg(def.name);
        fieldByName.clear();
        for (qsizetype i = 0; i < def.fields.size(); ++i)
            fieldByName.insert(def.fields[i].name, int(i));
        index = def.index(indexName);
        if (!indexName.isEmpty() && !index)
            throw EngineError(ErrorCode::InvalidDefinition,
                              QStringLiteral("Index %1 not found in table %2").arg(indexName, def.name));
        buildOrder();
    }
};

Cursor::Cursor(Database &db, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(db, this))
{
    db.registerCursor(this);
}

Cursor::~Cursor()
{
    for (const QPointer<Cursor> &detail : std::as_const(d->details)) {
        if (detail)
            detail->d->link.master = nullptr;
    }
    if (d->link.master)
        d->link.master->d->details.removeAll(QPointer<Cursor>(this));
    d->dropStatements();
    d->db.unregisterCursor(this);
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
    d->buildOrder();
    d->buildWhere();
    d->resetRows();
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

void Cursor::open()
{
    if (isOpen())
        return;
    if (!d->db.isOpen())
        throw EngineError(ErrorCode::NotOpen,
                          QStringLiteral("The database %1 is not open").arg(d->db.databaseName()));
    d->loadDefinition();
    d->buildWhere();
    d->masterValues = d->currentMasterValues();
    d->resetRows();
    d->modified = false;
    d->state = State::Browse;
    try {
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

void Cursor::close()
{
    if (!isOpen())
        return;
    d->dropStatements();
    d->resetRows();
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
    return d->recordCount();
}

bool Cursor::isEmpty() const
{
    d->requireOpen();
    if (!d->rowids.empty())
        return false;
    return !d->rowidAt(0, nullptr);
}

void Cursor::first()
{
    d->requireOpen();
    d->checkBrowseMode();
    d->goFirst();
    d->announceMove();
}

void Cursor::next()
{
    d->requireOpen();
    d->checkBrowseMode();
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
    if (here <= 0) {
        d->bof = true;
        return;
    }
    if (d->setCurrentAt(here - 1)) {
        d->bof = d->eof = false;
        d->announceMove();
    }
}

void Cursor::last()
{
    d->requireOpen();
    d->checkBrowseMode();
    const int count = d->recordCount();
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
    if (row == d->currentPosition() && d->hasCurrent)
        return true;
    if (!d->setCurrentAt(row))
        return false;
    d->bof = d->eof = false;
    d->announceMove();
    return true;
}

bool Cursor::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    d->requireOpen();
    if (fields.size() != values.size())
        throw EngineError(ErrorCode::General,
                          QStringLiteral("Locate on table %1 needs one value per field").arg(d->def.name));
    d->checkBrowseMode();
    QStringList terms;
    Values bound;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int field = d->requireField(fields[i]);
        const FieldDef &def = d->def.fields[field];
        const bool isText = def.type == FieldType::Text || def.type == FieldType::Memo;
        QVariant value = isText && values[i].isValid() ? QVariant(values[i].toString())
                                                       : ToFieldValue(values[i], def);
        QString column = QuoteIdentifier(def.name);
        if (!value.isValid()) {
            terms << column + QStringLiteral(" IS NULL");
            continue;
        }
        if (isText && options.caseInsensitive)
            column += QStringLiteral(" COLLATE ") + QLatin1String(CaseInsensitiveCollation);
        const QString slot = QStringLiteral("?%1").arg(d->masterValues.size() + bound.size() + 1);
        if (isText && options.partialKey)
            terms << QStringLiteral("substr(%1, 1, length(%2)) = %2").arg(column, slot);
        else
            terms << QStringLiteral("%1 = %2").arg(column, slot);
        bound << value;
    }
    const QString where = d->whereSql.isEmpty() ? QStringLiteral(" WHERE ") : d->whereSql + QStringLiteral(" AND ");
    Statement find(d->connection(), QStringLiteral("SELECT rowid FROM %1%2%3 ORDER BY %4 LIMIT 1")
                                        .arg(QuoteIdentifier(d->def.name), where,
                                             terms.join(QStringLiteral(" AND ")), d->orderSql));
    d->bindWhere(find);
    for (qsizetype i = 0; i < bound.size(); ++i)
        find.bind(int(d->masterValues.size() + i + 1), bound[i]);
    if (!find.step(QStringLiteral("Locating a record of table %1").arg(d->def.name)))
        return false;
    const qint64 rowid = find.int64(0);
    find.reset();
    Values found;
    if (!d->fetch(rowid, found))
        return false;
    d->hasCurrent = true;
    d->currentRowid = rowid;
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
    d->resetRows();
    d->reloadCurrent();
    emit rowsReset();
    d->announceMove();
}

QVariant Cursor::value(const QString &field) const
{
    return value(d->requireField(field));
}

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

void Cursor::setValue(int field, const QVariant &value)
{
    if (!isEditing())
        throw EngineError(ErrorCode::NotEditing,
                          QStringLiteral("Table %1 is not in edit or insert mode").arg(d->def.name));
    d->buffer[field] = WritableFieldValue(d->def, field, value);
    d->modified = true;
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

QVariant Cursor::valueAt(int row, int field) const
{
    if (!isOpen() || field < 0 || field >= fieldCount() || row < 0)
        return QVariant();
    if (d->hasCurrent && d->position == row)
        return d->values.value(field);
    const auto cached = d->rowCache.constFind(row);
    if (cached != d->rowCache.cend())
        return cached->value(field);
    Values row_values;
    if (!d->rowidAt(row, &row_values))
        return QVariant();
    if (d->rowCache.size() >= rowCacheLimit)
        d->rowCache.clear();
    const QVariant result = row_values.value(field);
    d->rowCache.insert(row, std::move(row_values));
    return result;
}

void Cursor::append()
{
    d->requireOpen();
    d->checkBrowseMode();
    d->buffer = d->newRecord();
    d->modified = false;
    d->setState(State::Insert);
    d->announceMove();
}

QList<QVariant> Cursor::startAppending()
{
    d->requireOpen();
    d->checkBrowseMode();
    return d->newRecord();
}

void Cursor::appendingDone(qint64 lastRowid)
{
    d->resetRows();
    if (lastRowid > 0 && d->fetch(lastRowid, d->values)) {
        d->hasCurrent = true;
        d->currentRowid = lastRowid;
        d->bof = d->eof = false;
    } else {
        d->reloadCurrent();
    }
    emit rowsReset();
    d->announceMove();
}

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
    d->modified = false;
    d->setState(State::Edit);
}

void Cursor::post()
{
    d->requireOpen();
    if (!isEditing())
        throw EngineError(ErrorCode::NotEditing,
                          QStringLiteral("Table %1 is not in edit or insert mode").arg(d->def.name));
    emit aboutToPost();
    d->prepareWrites();
    if (d->state == State::Insert) {
        d->currentRowid = d->insertRow->insert(d->buffer, d->postContext);
        d->fillAutoInc(d->buffer, d->currentRowid);
    } else {
        CheckRequiredFields(d->def, d->buffer);
        Statement &write = *d->updateRow;
        for (qsizetype i = 0; i < d->def.fields.size(); ++i) {
            if (d->def.fields[i].type != FieldType::AutoInc)
                write.bind(int(i + 1), d->buffer[i]);
        }
        write.bindInt64(int(d->def.fields.size() + 1), d->currentRowid);
        write.step(d->postContext);
        write.reset();
        if (sqlite3_changes(d->connection().handle()) == 0)
            throw EngineError(ErrorCode::NoCurrentRecord,
                              QStringLiteral("%1: the record was deleted in the meantime").arg(d->postContext));
    }
    d->hasCurrent = true;
    d->values = std::move(d->buffer);
    d->buffer.clear();
    d->modified = false;
    d->resetRows();
    d->bof = d->eof = false;
    d->db.notifyTablesChanged(d->connection().takeChangedTables(), this);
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

void Cursor::deleteRecord()
{
    d->requireOpen();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (!d->hasCurrent)
        throw EngineError(ErrorCode::NoCurrentRecord,
                          QStringLiteral("Table %1 has no current record to delete").arg(d->def.name));
    const int here = d->currentPosition();
    d->prepareWrites();
    d->deleteRow->bindInt64(1, d->currentRowid);
    d->deleteRow->step(QStringLiteral("Deleting from table %1").arg(d->def.name));
    d->deleteRow->reset();
    d->resetRows();
    d->db.notifyTablesChanged(d->connection().takeChangedTables(), this);
    if (!d->setCurrentAt(std::max(here, 0)) && !d->setCurrentAt(here - 1))
        d->clearCurrent();
    d->bof = here <= 0;
    d->eof = !d->hasCurrent;
    emit rowsReset();
    d->announceMove();
}

void Cursor::setMasterLink(Cursor *master, const QStringList &masterFields, const QStringList &detailFields)
{
    if (master == this)
        throw EngineError(ErrorCode::General, QStringLiteral("A cursor cannot be its own master"));
    if (d->link.master)
        d->link.master->d->details.removeAll(QPointer<Cursor>(this));
    d->link = MasterLink{master, masterFields, detailFields};
    if (master)
        master->d->details << QPointer<Cursor>(this);
    if (isOpen()) {
        d->checkBrowseMode();
        d->rebuildAndReread();
    }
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
    return d->link;
}

Cursor *Cursor::masterSource() const
{
    return d->link.master;
}

QStringList Cursor::masterFields() const
{
    return d->link.masterFields;
}

QStringList Cursor::detailFields() const
{
    return d->link.detailFields.isEmpty() ? d->link.masterFields : d->link.detailFields;
}

void Cursor::setFilterText(const QString &expression, const QVariantMap &parameters)
{
    if (isOpen() && d->filtered)
        d->checkFilter(expression, parameters);
    d->filterText = expression;
    d->filterParameters = parameters;
    if (isOpen() && d->filtered) {
        d->checkBrowseMode();
        d->rebuildAndReread();
    }
}

QString Cursor::filterText() const
{
    return d->filterText;
}

QVariantMap Cursor::filterParameters() const
{
    return d->filterParameters;
}

void Cursor::setFiltered(bool filtered)
{
    if (d->filtered == filtered)
        return;
    if (isOpen() && filtered)
        d->checkFilter(d->filterText, d->filterParameters);
    d->filtered = filtered;
    if (isOpen()) {
        d->checkBrowseMode();
        d->rebuildAndReread();
    }
}

bool Cursor::isFiltered() const
{
    return d->filtered;
}

void Cursor::tableChangedElsewhere()
{
    if (!isOpen())
        return;
    d->resetRows();
    if (d->state == State::Browse)
        d->reloadCurrent();
    emit rowsReset();
    if (d->state == State::Browse)
        d->announceMove();
}

void Cursor::structureChanged()
{
    if (!isOpen())
        return;
    d->dropStatements();
    if (!d->def.index(d->indexName) || !d->db.tableDef(d->table).index(d->indexName))
        d->indexName.clear();
    d->loadDefinition();
    d->buildWhere();
    d->resetRows();
    if (d->state == State::Browse)
        d->reloadCurrent();
    emit rowsReset();
    d->announceMove();
}

void Cursor::releaseStream()
{
    d->releaseStream();
}

} // namespace dbengine
