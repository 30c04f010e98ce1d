/*
 * Fills a database with a reproducible history of games, expenses and sanctions, and sets up a
 * scratch folder to hold it. FillSampleData draws a day and time for each game through
 * GameCalendar and startOn, sorts them, and passes them one by one to GameWriter, which makes up
 * the rest of the game and writes its rows. One Dice, seeded from the options, serves all these
 * steps, so the order of the draws is part of the result: adding, removing or moving one changes
 * the data after it. Reference data comes first, because the games are played at its venues.
 */
#include "tools/sample_data/sample_data.h"

#include "database/table_definitions.h"
#include "database/table_names.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "platform/dbengine/database.h"
#include "tools/sample_data/sample_profiles.h"
#include "tools/sample_data/sample_reference.h"
#include "tools/sample_data/sample_support.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zul::sample {

namespace {

// Multiplied by the number of seasons when the options give no total: 3 seasons make 360 games.
constexpr int GamesPerSeason = 120;
constexpr int BookedDaysAhead = 42;

// The days on which games fall, with each day's share of them: weekends more
// than weekdays, busy months more than quiet ones.
class GameCalendar
{
public:
    // Stores a running total of day weights, one entry per day, so that day() can find a date by
    // binary search. `first` must not be after `last`, or the table stays empty and day() has no
    // last entry to read.
    GameCalendar(const QDate &first, const QDate &last)
        : m_first(first)
    {
        // The month weights of all sports added up: May gets 4 + 0 + 5 + 0 = 9, January 0 + 5 + 0
        // + 1 = 6.
        std::array<int, 12> monthly{};
        for (const SportProfile &sport : Sports()) {
            for (int month = 0; month < 12; ++month)
                monthly[month] += sport.months[month];
        }
        // Monday comes first, since dayOfWeek() counts from 1 for Monday. A Saturday in May weighs
        // 9 * 3.5 = 31.5, a Monday in January 6 * 1.0 = 6.
        static constexpr std::array<double, 7> weekday{1.0, 1.0, 1.0, 1.0, 1.3, 3.5, 2.0};
        double total = 0;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            total += monthly[day.month() - 1] * weekday[day.dayOfWeek() - 1];
            m_cumulative.push_back(total);
        }
    }

    QDate day(Dice &dice) const
    {
        // A point on the line from 0 to the total weight. The day whose stretch of the line holds
        // it is chosen, so a day with twice the weight comes up twice as often.
        const double mark = dice.real(0, m_cumulative.back());
        const auto found = std::upper_bound(m_cumulative.cbegin(), m_cumulative.cend(), mark);
        // The index of the first total above the mark is the number of days after m_first. If the
        // mark equals the grand total, the search runs off the end, and the minimum brings it back
        // to the last day.
        return m_first.addDays(std::min<qint64>(found - m_cumulative.cbegin(), qint64(m_cumulative.size()) - 1));
    }

private:
    QDate m_first;
    std::vector<double> m_cumulative;
};

QTime startOn(const QDate &day, Dice &dice)
{
    // Qt numbers Saturday 6 and Sunday 7, so this covers both weekend days.
    if (day.dayOfWeek() >= Qt::Saturday)
        return QTime(8, 0).addSecs(1800 * dice.below(18));  // 8:00 to 16:30
    return QTime(17, 0).addSecs(1800 * dice.below(6));      // 17:00 to 19:30
}

// Makes up games and writes them with the rows that depend on them. It keeps references to the
// dice and the venue list, so both must outlive it.
class GameWriter
{
public:
    GameWriter(dbengine::Database &db, Dice &dice, const QList<Venue> &venues, const QDate &today)
        : m_dice(dice)
        , m_venues(venues)
        , m_today(today)
        , m_games(db, tables::Games,
                  {QStringLiteral("GameDate"), QStringLiteral("GameYear"), QStringLiteral("GameTime"),
                   QStringLiteral("Duration"), QStringLiteral("Location"), QStringLiteral("LocationMiles"),
                   QStringLiteral("Division"), QStringLiteral("Sport"), QStringLiteral("OrgName"),
                   QStringLiteral("AssocName"), QStringLiteral("Category"), QStringLiteral("GameNumber"),
                   QStringLiteral("Position"), QStringLiteral("Home"), QStringLiteral("HomeColor"),
                   QStringLiteral("HomeScore"), QStringLiteral("Visitor"), QStringLiteral("VisitorColor"),
                   QStringLiteral("VisitorScore"), QStringLiteral("Contracted"), QStringLiteral("ContractDate"),
                   QStringLiteral("FeeAmount"), QStringLiteral("FeePaid"), QStringLiteral("FeePaidDate"),
                   QStringLiteral("Notes"), QStringLiteral("StartTime"), QStringLiteral("EndTime"),
                   QStringLiteral("Description"), QStringLiteral("Type"), QStringLiteral("Options")})
        , m_expenses(db, tables::Expenses,
                     {fields::GameKey, QStringLiteral("Description"), QStringLiteral("ExpYear"),
                      QStringLiteral("ExpDate"), QStringLiteral("ExpAmount"), QStringLiteral("IsMileageExpense"),
                      QStringLiteral("ExpNumMiles"), QStringLiteral("ExpMileageRate"), QStringLiteral("isReimbursed"),
                      QStringLiteral("Category"), QStringLiteral("Sport")})
        , m_sanctions(db, tables::Sanctions,
                      {fields::GameKey, QStringLiteral("SanctionName"), QStringLiteral("Team"),
                       QStringLiteral("PlayerName"), QStringLiteral("PlayerNumber"), QStringLiteral("Period"),
                       QStringLiteral("Time")})
    {
    }

    // A game with its expenses and sanctions.
    void write(const QDate &day, const QTime &start);
    // The expenses of no game in a year, those between `first` and `last`.
    void writeStandAloneExpenses(int year, const QDate &first, const QDate &last);

    int games() const { return m_games.rows(); }
    int expenses() const { return m_expenses.rows(); }
    int sanctions() const { return m_sanctions.rows(); }

private:
    // Fields of an expense that a game shares with it.
    struct ExpenseOf
    {
        int gameKey;  // 0 for none
        QDate day;
        QString category;
        QString sport;
    };

    void writeExpense(const ExpenseOf &of, const QString &description, double amount, int miles = 0, double rate = 0);
    void writeGameExpenses(const ExpenseOf &of, const Venue &venue);
    // `periodMinutes` is the upper limit for the time of a sanction within its period.
    void writeSanctions(int gameKey, const SportProfile &sport, double periodMinutes);
    QString team(const QString &town);

    Dice &m_dice;
    const QList<Venue> &m_venues;
    QDate m_today;
    RowWriter m_games;
    RowWriter m_expenses;
    RowWriter m_sanctions;
    // Numbered games so far for each sport; a sport not yet seen starts at 0.
    QHash<QString, int> m_gameNumbers;
};

void GameWriter::write(const QDate &day, const QTime &start)
{
    const int month = day.month() - 1;
    // Weighted by month, so a sport out of season has weight 0. In March soccer has 3 of 8 parts,
    // basketball 3, baseball 1 and volleyball 1.
    const SportProfile &sport = m_dice.pick(Sports(), [month](const SportProfile &s) { return s.months[month]; });
    // Venues that lack the kind of place the sport needs get weight 0. Among the others, one 14
    // miles away weighs 46, and from 59 miles on the weight stays at 1, so that far venues still
    // occur.
    const Venue &venue = m_dice.pick(m_venues, [&sport](const Venue &v) {
        return (v.kinds & sport.venue) ? std::max(1, 60 - v.distance) : 0;  // the nearer the more often
    });
    const QString divisionName = m_dice.pick(sport.divisions);
    // The result is dereferenced without a check for the end, so each division a sport lists must
    // also be in Divisions().
    const DivisionProfile &division = *std::find_if(Divisions().cbegin(), Divisions().cend(),
                                                    [&](const DivisionProfile &d) { return d.name == divisionName; });
    const PositionProfile &position = m_dice.pick(sport.positions, [](const PositionProfile &p) { return p.weight; });
    const QString category = m_dice.pick(GameCategories(), [](const auto &c) { return c.second; }).first;

    const QString organization = m_dice.chance(0.9) ? m_dice.pick(sport.organizations) : QString();
    const QString association = m_dice.chance(0.85) ? m_dice.pick(sport.associations) : QString();
    QString number;
    // Scrimmages stay without a number and use none up. The others count on per sport across all
    // seasons: S1001, S1002 and so on for soccer.
    if (category != QLatin1String("Scrimmage"))
        number = QStringLiteral("%1%2").arg(sport.numberPrefix).arg(1001 + m_gameNumbers[sport.name]++);

    const QString home = team(venue.town);
    QString visitor = team(m_dice.pick(Towns()).name);
    // Two teams of the same town may meet, but a team can't play itself, so the visitor is drawn
    // again until the names differ.
    while (visitor == home)
        visitor = team(m_dice.pick(Towns()).name);
    const int homeColor = m_dice.below(int(TeamColors().size()));
    // Steps 1 to 11 places on from the home color around the 12 colors, so the two never match.
    // With home color 10 and a draw of 4 it is (10 + 1 + 4) % 12 = 3.
    const int visitorColor = (homeColor + 1 + m_dice.below(int(TeamColors().size()) - 1)) % int(TeamColors().size());

    // A game today doesn't count as played yet: it gets no score, payment, notes, expenses or
    // sanctions.
    const bool played = day < m_today;
    // Keeps scores believable in high-scoring sports: basketball, with a high score of 70, ranges
    // from 35, the others from 0.
    const int low = sport.highScore > 20 ? sport.highScore / 2 : 0;
    const int homeScore = played ? m_dice.between(low, sport.highScore) : 0;
    const int visitorScore = played ? m_dice.between(low, sport.highScore) : 0;

    const bool contracted = category == QLatin1String("Tournament") || division.name == QLatin1String("College");
    const QVariant contractDate = contracted ? QVariant(day.addDays(-m_dice.between(7, 60))) : QVariant();

    // Rounded to whole units: an assistant referee in a college game gets 95 * 0.65 = 61.75,
    // stored as 62.
    const double fee = std::round(division.fee * position.feeFactor);
    // Negative for booked games. That does no harm, as `played` rules out payment before the age
    // matters.
    const qint64 age = day.daysTo(m_today);
    const double unpaidChance = age <= 14 ? 0.7 : age <= 45 ? 0.35 : age <= 120 ? 0.1 : 0.02;
    const bool paid = played && !m_dice.chance(unpaidChance);
    const int latestDelay = int(std::min<qint64>(45, age));  // paid by today
    // The lower bound shrinks along with the upper one, so the range never turns around. A game 2
    // days old is paid after 2 days, one 10 days old after 3 to 10, and one 200 days old after 3
    // to 45.
    const QVariant paidDate = paid ? QVariant(day.addDays(m_dice.between(std::min(3, latestDelay), latestDelay))) : QVariant();
    const QVariant notes = played && m_dice.chance(0.05) ? QVariant(m_dice.pick(GameNotes())) : QVariant();

    // Rounded to the nearest 5 minutes: a U12 basketball game takes 90 * 0.7 = 63, which becomes
    // 65.
    const int minutes = 5 * int(std::lround(sport.fullLength * division.lengthShare / 5.0));
    const QDateTime startTime(day, start);
    // The values go by position and must keep the order of the column list in the constructor. The
    // game is written before its expenses and sanctions because they carry its key.
    const int key = m_games.write({day, day.year(), start, minutes, venue.name, venue.distance, division.name, sport.name,
                   organization, association, category, number, position.name, home, TeamColors().at(homeColor),
                   homeScore, visitor, TeamColors().at(visitorColor), visitorScore, contracted, contractDate, fee,
                   paid, paidDate, notes, startTime, startTime.addSecs(60 * minutes),
                   QStringLiteral("%1 - %2 %3").arg(sport.name, division.name, position.name), 0, 0});

    if (played) {
        writeGameExpenses({key, day, category, sport.name}, venue);
        if (m_dice.chance(sport.sanctionChance))
            writeSanctions(key, sport, double(minutes) / sport.periods);
    }
}

QString GameWriter::team(const QString &town)
{
    return town + QLatin1Char(' ') + m_dice.pick(TeamNames());
}

// Miles above 0 make it a mileage expense; otherwise the miles and the rate are left empty. The
// year column comes from the day, so the two agree.
void GameWriter::writeExpense(const ExpenseOf &of, const QString &description, double amount, int miles, double rate)
{
    const bool mileage = miles > 0;
    m_expenses.write({of.gameKey, description, of.day.year(), of.day, Cents(amount), mileage,
                      mileage ? QVariant(miles) : QVariant(), mileage ? QVariant(rate) : QVariant(),
                      m_dice.chance(0.15), of.category, of.sport.isEmpty() ? QVariant() : QVariant(of.sport)});
}

void GameWriter::writeGameExpenses(const ExpenseOf &of, const Venue &venue)
{
    if (m_dice.chance(0.75)) {
        // There and back: a venue 14 miles away makes 28 miles, at the 2024 rate of 0.67 an amount
        // of 18.76.
        const int miles = 2 * venue.distance;
        const double rate = MileageRate(of.day.year());
        writeExpense(of, QStringLiteral("Mileage - ") + venue.name, miles * rate, miles, rate);
    }
    if ((of.category == QLatin1String("Tournament") || of.category == QLatin1String("Cup")) && m_dice.chance(0.4))
        writeExpense(of, QStringLiteral("Meal"), m_dice.real(8, 22));
    if (venue.distance > 50 && m_dice.chance(0.6))
        writeExpense(of, QStringLiteral("Tolls"), m_dice.real(3, 12));
    if (m_dice.chance(0.05))
        writeExpense(of, QStringLiteral("Parking"), m_dice.between(5, 15));
}

void GameWriter::writeSanctions(int gameKey, const SportProfile &sport, double periodMinutes)
{
    // The first type of a sport's list the most often.
    QList<int> weights;
    // Squares in falling order: three types weigh 9, 4 and 1, so the first is drawn in 9 of 14
    // cases; with two types it is 4 of 5.
    for (qsizetype i = sport.sanctionTypes.size(); i > 0; --i)
        weights << int(i * i);
    const int count = m_dice.chance(0.3) ? m_dice.between(2, 3) : 1;
    for (int i = 0; i < count; ++i) {
        // The team is the side, as the sanction editor offers it.
        m_sanctions.write({gameKey, sport.sanctionTypes.at(m_dice.weighted(weights)),
                           m_dice.chance(0.5) ? QStringLiteral("Home") : QStringLiteral("Visitor"),
                           QString(m_dice.pick(FirstNames()) + QLatin1Char(' ') + m_dice.pick(LastNames())),
                           m_dice.between(1, 99), m_dice.between(1, sport.periods),
                           std::round(m_dice.real(0, periodMinutes) * 10.0) / 10.0});
    }
}

// Goes through the list once for a year, so an entry occurs at most once in it.
void GameWriter::writeStandAloneExpenses(int year, const QDate &first, const QDate &last)
{
    for (const StandAloneExpense &expense : StandAloneExpenses()) {
        // The offset stays below the length of the year, leap years included, so the day can't
        // slip into the next one.
        const QDate day = QDate(year, 1, 1).addDays(m_dice.below(QDate(year, 1, 1).daysInYear()));
        const bool happens = m_dice.chance(expense.category == QLatin1String("Dues") ? 0.95 : 0.5);
        // A day outside the range is dropped rather than drawn again, so a year that is only
        // partly covered gets fewer expenses.
        if (!happens || day < first || day > last)
            continue;
        const ExpenseOf of{0, day, expense.category, expense.sport < 0 ? QString() : Sports().at(expense.sport).name};
        if (expense.miles > 0)
            writeExpense(of, expense.description, expense.miles * MileageRate(year), expense.miles, MileageRate(year));
        else
            writeExpense(of, expense.description, std::round(m_dice.real(expense.lowest, expense.highest)));
    }
}

} // namespace
SampleDataSummary FillSampleData(dbengine::Database &db, const SampleDataOptions &options)
{
    // Read once, so that all games share one border between played and booked even if midnight
    // passes during the run.
    const QDate today = Clock::today();
    const int seasons = std::clamp(options.seasons, 1, MostSeasons);
    const int lastYear = options.lastYear > 0 ? options.lastYear : today.year();
    const QDate first(lastYear - seasons + 1, 1, 1);
    // In the last weeks of the year, 42 days ahead lies in the next year, so `last` can be later
    // than `lastYear`.
    const QDate last = lastYear == today.year() ? today.addDays(BookedDaysAhead) : QDate(lastYear, 12, 31);
    const int count = options.games > 0 ? options.games : GamesPerSeason * seasons;

    // Opened before the tables are created, so that they belong to the same transaction as the
    // rows.
    dbengine::Transaction transaction(db);
    CreateDefinedTables(db);
    Dice dice(options.seed);
    const ReferenceData reference = WriteReferenceData(db, dice, first.year());

    // The days and times first, so that the games are written in the order
    // they are played, as an official enters them.
    const GameCalendar calendar(first, last);
    std::vector<std::pair<QDate, QTime>> starts;
    starts.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // The first draw is replaced by today when today lies in the range; the sort below then
        // puts it in its place.
        const bool bookedToday = i == 0 && today >= first && today <= last;
        const QDate day = bookedToday ? today : calendar.day(dice);
        starts.emplace_back(day, startOn(day, dice));
    }
    // Pairs compare by day first and by time within a day.
    std::sort(starts.begin(), starts.end());

    GameWriter games(db, dice, reference.venues, today);
    for (const auto &[day, start] : starts)
        games.write(day, start);
    // The cut-off at today keeps expenses out of the future. If the booked games reach into next
    // year, the loop visits that year too but writes nothing for it.
    for (int year = first.year(); year <= last.year(); ++year)
        games.writeStandAloneExpenses(year, first, std::min(last, today));
    transaction.commit();
    return {reference.sports, int(reference.venues.size()), games.games(), games.expenses(), games.sanctions()};
}

void InstallSampleFolders(const QString &dataFolder, const QString &executablePath)
{
    CommonVarsInput input;
    input.executablePath = executablePath;
    input.appDataLocation = dataFolder;
    // Joined without a separator, so `dataFolder` must end in one.
    input.tempPath = dataFolder + QStringLiteral("tmp");
    // Creates missing parent folders as well, and with them the data folder itself.
    QDir().mkpath(input.tempPath);
    CommonVarsValues values = ComputeCommonVars(input);
    // Replaces whatever folder was computed, and has to happen before the values are installed.
    values.appDataFolder = dataFolder;
    InstallCommonVars(values);
}

void PrepareSampleFolder(const QString &dataFolder, const QString &executablePath, const SampleDataOptions &options)
{
    InstallSampleFolders(dataFolder, executablePath);
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale::system()));

    dbengine::Database db(dataFolder, QStringLiteral("ZUL"));
    // An existing database is kept as it is: `options` then have no effect and the settings below
    // aren't written again.
    if (db.fileExists())
        return;
    db.open();
    FillSampleData(db, options);
    WriteConfigText(QStringLiteral("UserName"), QStringLiteral("Jordan Avery"));
    WriteConfigBool(QStringLiteral("ShowWelcomeWizard"), false);
}

} // namespace zul::sample
