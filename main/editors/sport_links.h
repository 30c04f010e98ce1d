#pragma once

#include <QString>

class QWidget;

namespace dbengine {
class Cursor;
}

namespace zul {

class LookupQuery;
class TDataMod;

// What links a sport with organizations, or with associations: the table
// of the linked records, the link table and the query of the linked names.
struct LinkKind
{
    QString word;        // "Organization", "Association"
    QString table;       // the linked records' table
    QString keyField;    // "OrgKey"
    QString nameField;   // "OrgName"
    QString linkTable;   // "zul_lnk_so"
    QString errorCode;   // "DOAQ", "DAAQ"
    dbengine::Cursor *records;
    dbengine::Cursor *links;
    LookupQuery *names;

    static LinkKind organizations(TDataMod &data);
    static LinkKind associations(TDataMod &data);
};

// Links the current sport with a record chosen in the kind's picker (whose
// Add creates one). A link that exists already is refused with "Unable to
// associate '%s' with '%s', that association is already defined".
void LinkToSport(TDataMod &data, const LinkKind &kind, QWidget *parent);

// Removes the current sport's link with the record of that name, after
// asking; the record itself stays.
void UnlinkFromSport(TDataMod &data, const LinkKind &kind, const QString &name);

} // namespace zul
