#pragma once

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/grid/grid_types.h"
#include "tests/shared/scratch_database.h"

#include <memory>

// A small table in a real database file, with an open cursor over it:
//
//  Key  Name           Sport   ItemDate    Amount  Paid   Year  Miles
//   1   "alpha park"   Soccer  2025-12-31  10.00   true   2025  5
//   2   "Bravo Field"  Soccer  2026-01-01  20.00   false  2026  12
//   3   "charlie gym"  Hockey  2026-06-15  30.50   false  2026  1500
//   4   "Delta Arena"  Hockey  2026-12-31  40.00   true   2026  0
//   5   "Echo Court"   null    2027-01-01  null    null   2027  null
//   6   ""             Soccer  2026-03-03  5.25    true   2026  7
struct GridFixture
{
    GridFixture();
    ~GridFixture();

    static dbengine::TableDef tableDef();
    static QList<zul::grid::GridColumn> columns();
    // Appends and posts a record; gives its key.
    int addRow(const QString &name, const QVariant &sport, const QDate &date, const QVariant &amount,
               const QVariant &paid, int year, const QVariant &miles);

    zul::test::ScratchDatabase scratch{{tableDef()}, QStringLiteral("gridtest")};
    dbengine::Database &db = scratch.db();
    std::unique_ptr<dbengine::Cursor> cursor = scratch.openCursor(QStringLiteral("zul_items"));
};
