#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The fixed reference lists of the sample official: the sports they work with
// their positions, sanction types and seasons, the organizations and
// associations, the towns with their venues, the divisions and categories.
namespace zul::sample {

// What a venue offers; a sport is played only where its kind is offered.
enum VenueKind : unsigned {
    Field = 1,    // soccer pitches
    Gym = 2,      // basketball and volleyball courts
    Diamond = 4,  // baseball diamonds
};

struct PositionProfile
{
    QString name;
    int weight;        // how often the official works it
    double feeFactor;  // share of the division's fee
};

struct SportProfile
{
    QString name;
    QChar numberPrefix;  // of the organizers' game numbers
    VenueKind venue;
    QList<PositionProfile> positions;
    QStringList sanctionTypes;     // the most frequent first
    QStringList divisions;         // names of Divisions() played in the sport
    std::array<int, 12> months;    // games in each month, relative
    int fullLength;                // minutes of an adult game
    int periods;                   // halves, quarters, innings, sets
    double sanctionChance;         // that a played game has any sanction
    int highScore;                 // a typical high score of one team
    QStringList organizations;     // names of Organizations() serving the sport
    QStringList associations;      // names of Associations() serving the sport
};

struct DivisionProfile
{
    QString name;
    double fee;          // the referee's fee
    double lengthShare;  // of the sport's full length
};

struct BodyProfile  // an organization or an association
{
    QString name;
    QString abbreviation;
    QString city;
    QString state;
    QString postalCode;
    QString phone;
    QString url;
    QString grade;  // the official's grade (organizations only)
};

struct TownProfile
{
    QString name;
    QString state;
    QString postalCode;
    QString country;
    int distance;       // from the official's home
    QString phoneArea;  // first digits of its telephone numbers
};

struct VenueTemplate
{
    QString suffix;  // appended to the town's name
    unsigned kinds;  // VenueKind flags
    QString contact;
    int fields;      // numbered fields or courts, 0 for none
};

struct StandAloneExpense
{
    QString description;
    QString category;
    int sport;  // index into Sports(), -1 for none
    double lowest;
    double highest;
    int miles;  // a drive, priced as mileage, 0 for none
};

const QList<SportProfile> &Sports();
const QList<DivisionProfile> &Divisions();
const QList<BodyProfile> &Organizations();
const QList<BodyProfile> &Associations();
const QList<TownProfile> &Towns();
const QList<VenueTemplate> &VenueTemplates();
// Categories of games with their relative frequency, then those of expenses.
const QList<std::pair<QString, int>> &GameCategories();
const QStringList &ExpenseCategories();
// Expenses of no game, each of which occurs at most once a season.
const QList<StandAloneExpense> &StandAloneExpenses();
const QStringList &TeamNames();
const QStringList &TeamColors();
const QStringList &FirstNames();
const QStringList &LastNames();
const QStringList &Streets();
const QStringList &GameNotes();
// The price of a mile driven in a year.
double MileageRate(int year);

} // namespace zul::sample
