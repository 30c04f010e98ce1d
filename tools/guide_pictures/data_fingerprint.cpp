/*
 * Reduces the contents of each table to a SHA-256 digest, so that changes between two moments show
 * without keeping the rows. FingerprintOf turns rows into byte strings with RowText, then sorts
 * and hashes them. ChangedTables compares two such maps.
 */
#include "tools/guide_pictures/data_fingerprint.h"

#include "platform/dbengine/database.h"
#include "platform/dbengine/definitions.h"
#include "platform/dbengine/query.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>

namespace zul::guide {

namespace {

QByteArray RowText(const dbengine::Query &rows, int fields)
{
    QByteArray text;
    for (int field = 0; field < fields; ++field) {
        const QVariant value = rows.value(field);
        // A null differs from an empty text.
        text += value.isNull() ? QByteArrayLiteral("\x01") : value.toString().toUtf8();
        // The terminator marks the field borders: "ab", "c" and "a", "bc" would otherwise give the
        // same text.
        text += '\0';
    }
    return text;
}

} // namespace

DataFingerprint FingerprintOf(dbengine::Database &db)
{
    DataFingerprint fingerprint;
    for (const QString &table : db.tableNames()) {
        dbengine::Query rows(db);
        rows.setSql(QStringLiteral("SELECT * FROM %1").arg(dbengine::QuoteIdentifier(table)));
        rows.open();
        const int fields = int(rows.fieldNames().size());
        QByteArrayList texts;
        for (rows.first(); !rows.eof(); rows.next())
            texts << RowText(rows, fields);
        // Without ORDER BY the rows may come in any order, so sorting makes the digest repeatable;
        // equal rows stay, so their number counts too.
        std::sort(texts.begin(), texts.end());
        QCryptographicHash digest(QCryptographicHash::Sha256);
        for (const QByteArray &text : std::as_const(texts)) {
            digest.addData(text);
            digest.addData(QByteArrayView("\n"));
        }
        fingerprint.insert(table, digest.result());
    }
    return fingerprint;
}

QStringList ChangedTables(const DataFingerprint &before, const DataFingerprint &after)
{
    QSet<QString> names(before.keyBegin(), before.keyEnd());
    names.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
    QStringList changed;
    for (const QString &name : std::as_const(names)) {
        // value() gives an empty array for a table missing on one side, which differs even from
        // the digest of an empty table, so created and dropped tables are reported.
        if (before.value(name) != after.value(name))
            changed << name;
    }
    changed.sort();
    return changed;
}

} // namespace zul::guide
