/*
 * Creates and removes the link rows between the current sport and an organization or association.
 * A LinkKind carries the tables, fields and cursors of one of the two, so the same code serves
 * both. Linking takes the row chosen in a picker and appends to the link table; unlinking looks up
 * the record by name, then its link row, and deletes that. Both close the query of linked names
 * before the change and open it again afterwards, even when the change failed.
 */
#include "main/editors/sport_links.h"

#include "database/table_names.h"
#include "foundation/messages.h"
#include "main/editors/zul_pick_assoc.h"
#include "main/editors/zul_pick_org.h"
#include "main/kit/logged_query.h"
#include "main/lookup_query.h"
#include "main/zul_datamodule.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/definitions.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"

#include <memory>

namespace zul {

namespace {

// Keeps a cursor open while in use; one that was open already stays open.
class OpenWhileInUse
{
public:
    // The state is noted before opening, so the destructor knows whether the cursor was closed on
    // entry.
    explicit OpenWhileInUse(dbengine::Cursor &cursor)
        : m_cursor(cursor)
        , m_opened(!cursor.isOpen())
    {
        if (m_opened)
            m_cursor.open();
    }
    ~OpenWhileInUse()
    {
        if (m_opened)
            m_cursor.close();
    }
    // A copy would close the same cursor a second time.
    OpenWhileInUse(const OpenWhileInUse &) = delete;
    OpenWhileInUse &operator=(const OpenWhileInUse &) = delete;

private:
    dbengine::Cursor &m_cursor;
    bool m_opened;
};

// The kind is recognized by the address of its records cursor; anything but the organizations
// table gets the association picker.
std::unique_ptr<QDialog> Picker(TDataMod &data, const LinkKind &kind, QWidget *parent)
{
    if (kind.records == &data.tableOrgs)
        return std::make_unique<TfrmPickOrg>(data, parent);
    return std::make_unique<TfrmPickAssoc>(data, parent);
}

void ProcessingError(int rows, const QString &code)
{
    Messages::error(QStringLiteral("Processing Error: The query returned %1 records which is an incorrect result for "
                                   "this process. Please notify product support (%2)")
                        .arg(rows)
                        .arg(code));
}

} // namespace

// The result points into the data module, which must outlive it.
LinkKind LinkKind::organizations(TDataMod &data)
{
    return {QStringLiteral("Organization"), tables::Orgs, fields::OrgKey, QStringLiteral("OrgName"),
            tables::LinkSportOrg, QStringLiteral("DOAQ"), &data.tableOrgs, &data.tableLink_SportOrg, &data.QueryOrg};
}

LinkKind LinkKind::associations(TDataMod &data)
{
    return {QStringLiteral("Association"), tables::Associations, fields::AssocKey, QStringLiteral("AssocName"),
            tables::LinkSportAssoc, QStringLiteral("DAAQ"), &data.tableAssociations, &data.tableLink_SportAssoc,
            &data.QueryAssoc};
}

void LinkToSport(TDataMod &data, const LinkKind &kind, QWidget *parent)
{
    // Stays open beyond the picker, because the key and the name are read from its current row
    // afterwards.
    const OpenWhileInUse records(*kind.records);
    // The picker is destroyed at the end of this condition; what remains of the choice is the
    // cursor's current row.
    if (Picker(data, kind, parent)->exec() != QDialog::Accepted)
        return;

    const QVariant key = kind.records->value(kind.keyField);
    const QString name = kind.records->value(kind.nameField).toString();
    const OpenWhileInUse links(*kind.links);
    kind.links->append();
    kind.links->setValue(fields::SportKey, data.tableSports.value(fields::SportKey));
    kind.links->setValue(kind.keyField, key);
    kind.names->close();
    try {
        kind.links->post();
    } catch (const dbengine::EngineError &error) {
        // Drops the pending row, so that the links cursor is not left in insert state.
        kind.links->cancel();
        if (error.errorCode() == dbengine::ErrorCode::KeyViolation)
            Messages::error(QStringLiteral("Unable to associate '%1' with '%2', that association is already defined")
                                .arg(name, data.tableSports.value(fields::SportName).toString()));
        else
            Messages::error(QStringLiteral("Error updating table(s): %1").arg(error.message()));
    }
    // Reached after success and after a handled engine error, so the names are listed again either
    // way.
    kind.names->open();
}

void UnlinkFromSport(TDataMod &data, const LinkKind &kind, const QString &name)
{
    if (!Messages::confirm(QStringLiteral("Are you sure you want to remove the '%1' affiliation from this sport?").arg(name)))
        return;

    dbengine::Query record(data.zulDB);
    LogStatements(record);
    // Table and field names cannot be bound as parameters, so they are quoted into the text; the
    // record's name is bound.
    record.setSql(QStringLiteral("SELECT r.%1 FROM %2 r WHERE r.%3 = :Name")
                      .arg(dbengine::QuoteIdentifier(kind.keyField), dbengine::QuoteIdentifier(kind.table),
                           dbengine::QuoteIdentifier(kind.nameField)));
    record.bindValue(QStringLiteral("Name"), name);
    record.open();
    // No match or several would leave it unclear which record is meant, so nothing is removed. The
    // digit added to the code tells which lookup failed: "DOAQ1" for an organization's record,
    // "DOAQ2" for its link.
    if (record.recordCount() != 1) {
        ProcessingError(record.recordCount(), kind.errorCode + u'1');
        return;
    }
    const QVariant key = record.value(kind.keyField);
    record.close();

    dbengine::Query link(data.zulDB);
    LogStatements(link);
    // Sport and record together identify the link; its row is the one deleted below, while the
    // record found above is not touched.
    link.setSql(QStringLiteral("SELECT l.Key FROM %1 l WHERE l.SportKey = :SportKey AND l.%2 = :LinkedKey")
                    .arg(dbengine::QuoteIdentifier(kind.linkTable), dbengine::QuoteIdentifier(kind.keyField)));
    link.bindValue(fields::SportKey, data.tableSports.value(fields::SportKey));
    link.bindValue(QStringLiteral("LinkedKey"), key);
    link.open();
    if (link.recordCount() != 1) {
        ProcessingError(link.recordCount(), kind.errorCode + u'2');
        return;
    }

    kind.names->close();
    try {
        link.deleteCurrentRow();
    } catch (const dbengine::EngineError &error) {
        Messages::error(QStringLiteral("Unable to delete associated %1: %2").arg(kind.word, error.message()));
    }
    kind.names->open();
}

} // namespace zul
