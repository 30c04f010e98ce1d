#pragma once

// The inner state of a Cursor, shared by its source files. Engine-internal.

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/cursor_condition.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/keyset.h"
#include "platform/dbengine/row_insert.h"

#include <QHash>

#include <map>
#include <optional>

namespace dbengine {

struct Cursor::Private
{
    Private(Database &database, Cursor *owner);

    Database &db;
    Cursor *q;

    QString table;
    QString indexName;
    TableDef def;
    std::optional<IndexDef> index;
    QHash<QString, int> fieldByName;
    QString postContext;
    State state = State::Inactive;

    RowCondition condition;
    QList<QPointer<Cursor>> details;
    Keyset keyset;
    std::optional<RowInserter> insertRow;
    // UPDATEs by the fields they write, one character per field ('1' = written).
    std::map<QByteArray, Statement> updates;
    std::optional<Statement> deleteRow;
    bool releaseScheduled = false;

    // The current record and the record being edited.
    bool hasCurrent = false;
    qint64 currentRowid = 0;
    int position = -1;  // -1 while unknown
    Values values;
    Values buffer;
    QByteArray changedFields;  // '1' for each field set while editing
    bool modified = false;
    bool bof = true;
    bool eof = true;

    Connection &connection() { return db.connection(); }
    void requireOpen() const;
    int requireField(const QString &name) const;
    QString fieldRef(const QString &field) const;
    // Raises the engine's error for a filter naming a field the table lacks.
    void checkFilter(const RowFilter &filter) const;

    // Set-up.
    void loadDefinition();
    // Gives the keyset the order and condition in force; forgets the rows.
    void applySource();
    Values currentMasterValues() const;
    QVariant parameter(const QString &name) const;

    // Rows and the current record.
    std::optional<qint64> rowAt(int row, Values *out);
    // Lets go of a half-read statement once the program is idle again, so
    // that an open cursor holds no lock on the file between events.
    void scheduleRelease();
    int currentPosition();
    bool setCurrentAt(int row);
    void clearCurrent();
    void goFirst();
    // After the current record left the rows shown from `row`: the record
    // now there becomes current, or the one before it, or none.
    void landAt(int row);
    void reloadCurrent();
    void announceMove();

    // Editing.
    void setState(State next);
    void checkBrowseMode();
    void settleDetails();
    void prepareWrites();
    Statement &updateOf(const QByteArray &fields);
    Values newRecord() const;
    void fillAutoInc(Values &record, qint64 rowid) const;
    void writeRecord();
    // Tells the database and its other cursors of a row written here.
    void announceWrite(qint64 rowid);
    void dropStatements();

    // Told by the database.
    void rowChangedElsewhere(const QString &changedTable, qint64 rowid, QObject *origin);
    void tablesChangedElsewhere(const QSet<QString> &tables, QObject *origin);
    void structureChanged(const QString &changedTable);
    void followMaster();
    void rebuildAndReread();
    bool isOnTable(const QString &name) const;
};

} // namespace dbengine
