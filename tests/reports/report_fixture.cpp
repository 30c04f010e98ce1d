/*
 * Fills a test database with fixed games, expenses, a sanction and locations, and returns their
 * keys so that tests can select single records. Each of the two fill functions opens the database
 * of the folder itself and inserts its rows through the add helpers, which bind the varying values
 * and keep the rest as literals in the SQL. The golden texts are rendered from these rows, so a
 * changed value, or a row added or dropped, can change several of them at once.
 */
#include "report_fixture.h"

#include "tests/shared/test_database.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace zul::test {

namespace {

// One row for addGame. The games below are written as positional initialisers, so the order of the
// fields matters: two neighbouring strings in the wrong order would still compile.
struct FixtureGame
{
    QDate date;
    QTime time;
    int duration;
    QString home;
    // A variant rather than an int, so that a game without a score differs from one that ended
    // with 0, as the long-notes game did for its home team.
    QVariant homeScore;
    QString visitor;
    QVariant visitorScore;
    double fee;
    bool paid;
    // Independent of the paid flag: the fixture has a paid game without a date and an unpaid game
    // with one.
    QVariant paidDate;
    QString gameNumber;
    bool contracted;
    QString notes;
};

// Inserts a game and returns its key, which addExpense and the sanction need as their GameKey.
// Place, sport, division, position and league are the same for each game, so the games differ only
// in the bound values.
int addGame(dbengine::Database &db, const FixtureGame &game)
{
    // StartTime and EndTime are derived from date, time and duration, so they can't disagree with
    // them: 19:00 with 90 minutes ends at 20:30. The minutes are widened before being turned into
    // the seconds that addSecs takes.
    const QDateTime start(game.date, game.time);
    return int(InsertRow(
        db,
        QStringLiteral("INSERT INTO zul_games (GameDate, GameYear, GameTime, Duration, Location, Sport, Division, "
                       "Category, Position, Home, HomeScore, Visitor, VisitorScore, OrgName, AssocName, GameNumber, "
                       "Contracted, FeeAmount, FeePaid, FeePaidDate, Notes, StartTime, EndTime, Description, Type, "
                       "Options) VALUES (:date, :year, :time, :duration, 'Riverside Park', 'Soccer', 'U12', 'Boys', "
                       "'Referee', :home, :homeScore, :visitor, :visitorScore, 'Metro League', 'County Referees', "
                       ":number, :contracted, :fee, :paid, :paidDate, :notes, :start, :end, :description, 0, 0)"),
        {{QStringLiteral("date"), game.date},
         {QStringLiteral("year"), game.date.year()},
         {QStringLiteral("time"), game.time},
         {QStringLiteral("duration"), game.duration},
         {QStringLiteral("home"), game.home},
         {QStringLiteral("homeScore"), game.homeScore},
         {QStringLiteral("visitor"), game.visitor},
         {QStringLiteral("visitorScore"), game.visitorScore},
         {QStringLiteral("number"), game.gameNumber},
         {QStringLiteral("contracted"), game.contracted},
         {QStringLiteral("fee"), game.fee},
         {QStringLiteral("paid"), game.paid},
         {QStringLiteral("paidDate"), game.paidDate},
         {QStringLiteral("notes"), game.notes},
         {QStringLiteral("start"), start},
         {QStringLiteral("end"), start.addSecs(qint64(game.duration) * 60)},
         {QStringLiteral("description"), QString(game.home + QStringLiteral(" vs ") + game.visitor)}}));
}

// Inserts an expense and returns its key; a game key of 0 marks an expense of no game. The year is
// taken from the date and the mileage flag from the miles (24 sets it, 0 clears it). The amount is
// stored as given and not worked out from miles and rate, so a caller must pass a matching one,
// such as 12.0 for 24 miles at 0.5.
int addExpense(dbengine::Database &db, int gameKey, const QDate &date, const QString &description, double amount,
               int miles, double rate, bool reimbursed, const QString &notes)
{
    return int(InsertRow(db,
              QStringLiteral("INSERT INTO zul_expenses (GameKey, ExpDate, ExpYear, Description, ExpAmount, "
                             "IsMileageExpense, ExpNumMiles, ExpMileageRate, isReimbursed, Notes) VALUES (:game, :date, "
                             ":year, :description, :amount, :mileage, :miles, :rate, :reimbursed, :notes)"),
              {{QStringLiteral("game"), gameKey},
               {QStringLiteral("date"), date},
               {QStringLiteral("year"), date.year()},
               {QStringLiteral("description"), description},
               {QStringLiteral("amount"), amount},
               {QStringLiteral("mileage"), miles > 0},
               {QStringLiteral("miles"), miles},
               {QStringLiteral("rate"), rate},
               {QStringLiteral("reimbursed"), reimbursed},
               {QStringLiteral("notes"), notes}}));
}

// One row for addLocation, filled by position like FixtureGame. As nearly all fields are strings,
// a value left out in the middle would shift the later ones, so an absent value is written as an
// empty QString.
struct FixtureLocation
{
    QString name;
    QString fieldNumber;
    QString address1;
    QString city;
    QString state;
    QString postalCode;
    int distance;
    QString contact1;
    QString contact2;
    QString phoneMain;
    QString phoneAlt;
    QString phoneFax;
    QString mapUrl;
    QString directions;
    QString notes;
};

// Inserts a location and returns its key. The country is the same for each location and therefore
// stands in the SQL.
int addLocation(dbengine::Database &db, const FixtureLocation &location)
{
    return int(InsertRow(
        db,
        QStringLiteral("INSERT INTO zul_locations (Location, FieldNumber, Address1, City, State, PostalCode, Country, "
                       "Distance, Contact1, Contact2, PhoneMain, PhoneAlt, PhoneFax, MapURL, Directions, Notes) VALUES "
                       "(:name, :field, :address1, :city, :state, :postal, 'US', :distance, :contact1, :contact2, "
                       ":main, :alt, :fax, :url, :directions, :notes)"),
        {{QStringLiteral("name"), location.name},
         {QStringLiteral("field"), location.fieldNumber},
         {QStringLiteral("address1"), location.address1},
         {QStringLiteral("city"), location.city},
         {QStringLiteral("state"), location.state},
         {QStringLiteral("postal"), location.postalCode},
         {QStringLiteral("distance"), location.distance},
         {QStringLiteral("contact1"), location.contact1},
         {QStringLiteral("contact2"), location.contact2},
         {QStringLiteral("main"), location.phoneMain},
         {QStringLiteral("alt"), location.phoneAlt},
         {QStringLiteral("fax"), location.phoneFax},
         {QStringLiteral("url"), location.mapUrl},
         {QStringLiteral("directions"), location.directions},
         {QStringLiteral("notes"), location.notes}}));
}

} // namespace

ReportFixtureRecords FillExpenseAndLocationFixture(const QString &folder)
{
    const auto db = OpenDataModelDatabase(folder);
    ReportFixtureRecords keys;
    // The amount is the product of the miles and the rate: 40 × 0.485 = 19.40.
    keys.countyCupMileage = addExpense(*db, 0, QDate(2026, 4, 4), QStringLiteral("Mileage to the county cup final"),
                                       19.40, 40, 0.485, true, QStringLiteral("Claimed on the April form."));
    keys.clinicFees = addExpense(*db, 0, QDate(2025, 2, 10), QStringLiteral("Referee clinic registration, books and course fees"),
                                 125.0, 0, 0.0, false, QString());
    // addExpense has no parameters for sport and category, so they are set afterwards by key.
    // InsertRow serves here just to run a statement with bound values, and its result is ignored.
    InsertRow(*db, QStringLiteral("UPDATE zul_expenses SET Sport = 'Soccer', Category = 'Boys' WHERE Key = :key"),
              {{QStringLiteral("key"), keys.countyCupMileage}});
    // The category stays unset here, which gives the reports an expense with a sport alone.
    InsertRow(*db, QStringLiteral("UPDATE zul_expenses SET Sport = 'Soccer' WHERE Key = :key"),
              {{QStringLiteral("key"), keys.clinicFees}});
    // The full record: each field has a value, so each optional part of a location report has
    // something to print.
    keys.riverside = addLocation(
        *db, {QStringLiteral("Riverside Park"), QStringLiteral("3"), QStringLiteral("100 River Road"),
              QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701"), 12, QStringLiteral("Pat Lee"),
              QStringLiteral("Chris Day"), QStringLiteral("555-0100"), QStringLiteral("555-0101"),
              QStringLiteral("555-0102"), QStringLiteral("https://maps.example.com/riverside"),
              QStringLiteral("Take exit 4 and follow the river to the second gate."),
              QStringLiteral("Parking behind the clubhouse.")});
    // The sparse counterpart: the empty strings stand, in order, for field number, postal code,
    // second contact, main and alternative phone, map URL, directions and notes. The fax number is
    // the only phone.
    keys.hilltop = addLocation(*db, {QStringLiteral("Hilltop Field"), QString(), QStringLiteral("2 Summit Way"),
                                     QStringLiteral("Lakeview"), QStringLiteral("OH"), QString(), 0,
                                     QStringLiteral("Dana Fox"), QString(), QString(), QString(),
                                     QStringLiteral("555-0199"), QString(), QString(), QString()});
    return keys;
}

QString LongNotes()
{
    QStringList lines;
    // The numbers make a line that is lost or repeated at a page break visible in the golden text.
    for (int i = 1; i <= 90; ++i)
        lines << QStringLiteral("Observer remark %1 on positioning and signals.").arg(i);
    return lines.join(u'\n');
}

ReportFixtureGames FillReportFixture(const QString &folder)
{
    const auto db = OpenDataModelDatabase(folder);
    ReportFixtureGames keys;
    // Runs from 19:00 to 20:30 and is the game that carries the sanction and two of the expenses,
    // so its key must be known before those rows are inserted.
    keys.paidWithExpenses = addGame(*db, {QDate(2026, 3, 14), QTime(19, 0), 90, QStringLiteral("Lions"), 3,
                                          QStringLiteral("Tigers"), 1, 45.0, true, QDate(2026, 3, 20),
                                          QStringLiteral("A-101"), true, QStringLiteral("Cup semi-final.")});
    // Empty variants leave both scores out. The payment date is filled although the game is
    // unpaid, so a date alone doesn't mean that the fee was received.
    keys.unpaidPlain = addGame(*db, {QDate(2026, 5, 2), QTime(10, 30), 60, QStringLiteral("Hawks"), QVariant(),
                                     QStringLiteral("Eagles"), QVariant(), 30.0, false, QDate(2026, 5, 9),
                                     QStringLiteral("B-7"), false, QString()});
    // The only game of 2025, which gives the fixture a second year. It is paid but has no payment
    // date, and its home score is a real 0.
    keys.longNotes = addGame(*db, {QDate(2025, 11, 8), QTime(14, 15), 75, QStringLiteral("Rovers"), 0,
                                   QStringLiteral("United"), 2, 40.0, true, QVariant(), QStringLiteral("C-3"), false,
                                   LongNotes()});
    // A draw, with equal scores of 2, paid 15 days after the game.
    keys.paidLater = addGame(*db, {QDate(2026, 8, 15), QTime(9, 0), 60, QStringLiteral("Comets"), 2,
                                   QStringLiteral("Rockets"), 2, 50.0, true, QDate(2026, 8, 30),
                                   QStringLiteral("D-12"), true, QString()});
    // The amount is again miles times rate: 24 × 0.5 = 12.00. With the dinner below, this game has
    // expenses of 20.75, of which 12.00 are reimbursed.
    addExpense(*db, keys.paidWithExpenses, QDate(2026, 3, 14), QStringLiteral("Mileage to Riverside Park"), 12.0, 24,
               0.5, true, QString());
    addExpense(*db, keys.paidWithExpenses, QDate(2026, 3, 14), QStringLiteral("Dinner"), 8.75, 0, 0.0, false,
               QStringLiteral("Team meal after the game."));
    addExpense(*db, keys.paidLater, QDate(2026, 8, 15), QStringLiteral("Parking"), 20.0, 0, 0.0, true, QString());
    // The time of 67.5 has a fraction, and the game lasts 90 minutes. The sanction's key is not
    // kept, as nothing in the returned struct refers to it.
    InsertRow(*db,
              QStringLiteral("INSERT INTO zul_sanctions (GameKey, Period, Time, SanctionName, Team, PlayerName, "
                             "PlayerNumber, Notes) VALUES (:game, 2, 67.5, 'Caution', 'Tigers', 'Sam Ortiz', "
                             "14, 'Persistent infringement.')"),
              {{QStringLiteral("game"), keys.paidWithExpenses}});
    return keys;
}

} // namespace zul::test
