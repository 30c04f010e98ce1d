/*
 * Creates the fixture table, describes its fields to the calendar and fills it with random
 * fixtures. createFixtureTable must run before a cursor is opened on the table, and addFixtures
 * then needs that open cursor. The field names are repeated as plain text in all three functions,
 * so renaming one means changing it in each.
 */
#include "tools/scheduler_gallery/sample_calendar.h"

#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"

#include <QRandomGenerator>

namespace sample {

namespace {

const QStringList Teams{QStringLiteral("Rovers"), QStringLiteral("United"), QStringLiteral("Athletic"),
                        QStringLiteral("Wanderers"), QStringLiteral("City"), QStringLiteral("Harriers"),
                        QStringLiteral("Rangers"), QStringLiteral("Albion"), QStringLiteral("Thistle"),
                        QStringLiteral("Villa")};
const QStringList Venues{QStringLiteral("North Field"), QStringLiteral("Riverside Park"), QStringLiteral("Memorial Stadium"),
                         QStringLiteral("Oak Lane"), QStringLiteral("Community Centre"), QString()};
const QStringList Levels{QStringLiteral("U12"), QStringLiteral("U14"), QStringLiteral("U16"), QStringLiteral("Senior"),
                         QStringLiteral("Cup")};

} // namespace

void createFixtureTable(dbengine::Database &db)
{
    using dbengine::FieldDef;
    using dbengine::FieldType;
    // Makes the call harmless on every start; an existing table is kept as it is, without a check
    // of its fields.
    if (db.tableExists(FixtureTable))
        return;
    db.createTable({FixtureTable,
                    {FieldDef{QStringLiteral("FixtureKey"), FieldType::AutoInc, 0, true},
                     FieldDef{QStringLiteral("Description"), FieldType::Text, 80, false},
                     FieldDef{QStringLiteral("StartTime"), FieldType::DateTime, 0, false},
                     FieldDef{QStringLiteral("EndTime"), FieldType::DateTime, 0, false},
                     FieldDef{QStringLiteral("Venue"), FieldType::Text, 50, false}},
                    {dbengine::IndexDef{QString(), {QStringLiteral("FixtureKey")}, true, true, false, false}}});
}

scheduler::EventFieldMapping fixtureMapping()
{
    scheduler::EventFieldMapping fields;
    fields.identifier = QStringLiteral("FixtureKey");
    fields.caption = QStringLiteral("Description");
    fields.start = QStringLiteral("StartTime");
    fields.finish = QStringLiteral("EndTime");
    fields.location = QStringLiteral("Venue");
    return fields;
}

void addFixtures(dbengine::Cursor &cursor, const QDate &first, const QDate &last, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    // Both ends count, so 45 days before to 45 days after a date give 91.
    const int days = int(first.daysTo(last)) + 1;
    // One transaction holds all the rows; commit is reached only when every post has succeeded.
    dbengine::Transaction transaction(cursor.database());
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(random.bounded(days));
        // Qt numbers Saturday 6 and Sunday 7, so this covers both.
        const bool weekend = day.dayOfWeek() >= Qt::Saturday;
        // Starts fall on the hour or half hour: 9:00 to 16:30 at weekends, 17:00 to 19:30 on
        // weekdays.
        const QTime start = weekend ? QTime(9 + random.bounded(8), random.bounded(2) * 30)
                                    : QTime(17 + random.bounded(3), random.bounded(2) * 30);
        // Gives 60, 90 or 120 minutes, so the latest fixture ends at 21:30 and none runs past
        // midnight.
        const int minutes = 60 + 30 * random.bounded(3);
        const int home = random.bounded(int(Teams.size()));
        // Steps 1 to 9 places on from the home team, wrapping around the ten, so a team never
        // meets itself. Home 8 with a draw of 4 gives 13, which wraps to 3.
        const int away = (home + 1 + random.bounded(int(Teams.size()) - 1)) % int(Teams.size());
        cursor.append();
        cursor.setValue(QStringLiteral("Description"),
                        QStringLiteral("%1 %2 v %3").arg(Levels[random.bounded(int(Levels.size()))], Teams[home], Teams[away]));
        cursor.setValue(QStringLiteral("StartTime"), QDateTime(day, start));
        cursor.setValue(QStringLiteral("EndTime"), QDateTime(day, start).addSecs(minutes * 60));
        cursor.setValue(QStringLiteral("Venue"), Venues[random.bounded(int(Venues.size()))]);
        cursor.post();
    }
    transaction.commit();
}

} // namespace sample
