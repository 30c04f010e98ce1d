/*
 * Fills a database with random but repeatable game rows. The single function creates the tables
 * first, then opens a transaction and runs the same INSERT once per game with newly bound values.
 * One generator started from the caller's seed feeds the random choices, so the sequence of draws
 * decides the data: adding, dropping or moving a draw changes the games that follow it.
 */
#include "sample_games.h"

#include "database/table_definitions.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/query.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

namespace zul::gallery {

void FillSampleGames(dbengine::Database &db, int count, unsigned seed)
{
    CreateDefinedTables(db);
    const QStringList locations{"Riverside Park", "Northgate Field", "Civic Arena", "Elm Street Gym", "Harbor Stadium",
                                "Lakeview Complex", "St. Mary's School", "Westfield Rink", "Oak Hollow Field", "Union Hall"};
    const QStringList sports{"Soccer", "Basketball", "Ice Hockey", "Volleyball", "Lacrosse"};
    const QStringList divisions{"U10", "U12", "U14", "U16", "Varsity", "Adult"};
    const QStringList positions{"Referee", "Assistant", "Fourth Official", "Umpire"};
    const QStringList categories{"League", "Tournament", "Friendly", "Playoff"};
    QRandomGenerator random(seed);
    // The bound is exclusive, so a list of 5 gives an index from 0 to 4; a list passed here must
    // not be empty.
    const auto pick = [&](const QStringList &list) { return list.at(int(random.bounded(quint32(list.size())))); };

    dbengine::Transaction transaction(db);
    dbengine::Query insert(db);
    insert.setSql(QStringLiteral(
        "INSERT INTO zul_games (GameDate, GameYear, GameTime, Duration, Location, Division, Sport, Category, Position, "
        "FeeAmount, FeePaid, StartTime, EndTime, Description, Type, Options) VALUES (:GameDate, :GameYear, :GameTime, "
        ":Duration, :Location, :Division, :Sport, :Category, :Position, :FeeAmount, :FeePaid, :StartTime, :EndTime, "
        ":Description, 0, 0)"));
    const QDate first(2024, 1, 1);
    for (int i = 0; i < count; ++i) {
        // Offsets run from 0 to 1459, and 2024 has a leap day, so the latest possible date is 30
        // December 2027.
        const QDate date = first.addDays(random.bounded(4 * 365));
        // Starts fall on the hour or half hour, from 9:00 to 19:30.
        const QTime time(9 + int(random.bounded(11)), random.bounded(2) ? 30 : 0);
        const QString sport = pick(sports);
        const QString location = pick(locations);
        const QDateTime start(date, time);
        insert.bindValue(QStringLiteral("GameDate"), date);
        insert.bindValue(QStringLiteral("GameYear"), date.year());
        insert.bindValue(QStringLiteral("GameTime"), time);
        insert.bindValue(QStringLiteral("Duration"), 60);
        insert.bindValue(QStringLiteral("Location"), location);
        insert.bindValue(QStringLiteral("Division"), pick(divisions));
        insert.bindValue(QStringLiteral("Sport"), sport);
        insert.bindValue(QStringLiteral("Category"), pick(categories));
        insert.bindValue(QStringLiteral("Position"), pick(positions));
        insert.bindValue(QStringLiteral("FeeAmount"), 25.0 + 5 * int(random.bounded(12)));
        // Games from 1 October 2026 on are unpaid, and for them the && skips the draw; earlier
        // ones are paid in about 8 of 10 cases.
        insert.bindValue(QStringLiteral("FeePaid"), date < QDate(2026, 10, 1) && random.bounded(10) < 8);
        insert.bindValue(QStringLiteral("StartTime"), start);
        // 3600 seconds match the Duration of 60 bound above; change them together.
        insert.bindValue(QStringLiteral("EndTime"), start.addSecs(3600));
        insert.bindValue(QStringLiteral("Description"), QStringLiteral("%1 at %2").arg(sport, location));
        insert.execute();
    }
    transaction.commit();
}

} // namespace zul::gallery
