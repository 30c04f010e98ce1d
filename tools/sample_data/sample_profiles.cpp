/*
 * Supplies the fixed vocabulary of the sample data: sports with their seasons, divisions,
 * positions and sanctions, the bodies and towns around them, expenses, names and mileage rates.
 * The list functions each build a static list on the first call and return a reference to it, so
 * callers share one copy that lives until the program ends. The lists refer to each other by plain
 * text and, for expenses, by position in Sports(), so a name or an order changed in one place has
 * to be followed in the others. Weights are relative and need not add up to 100.
 */
#include "tools/sample_data/sample_profiles.h"

namespace zul::sample {

namespace {

// Shared by Sports() and the lists of bodies, so that the name in a game matches the body's own
// entry letter for letter. These strings are built at program start, so the lists that copy them
// shouldn't be called from static initializers elsewhere.
const QString HighSchoolAssociation = QStringLiteral("State High School Athletic Association");
const QString MetroOfficials = QStringLiteral("Metro Sports Officials Group");

} // namespace

// The order counts: stand-alone expenses name a sport by its index here, 0 for soccer, 1 for
// basketball, 2 for baseball and 3 for volleyball. A new sport goes at the end, or those indexes
// have to move with it.
const QList<SportProfile> &Sports()
{
    // The prefixes differ between sports, which keeps their game numbers apart although each sport
    // counts from 1001; baseball has D because basketball has B. The twelve month weights start
    // with January, and each month needs at least one sport above 0, or no sport could be picked
    // for a game in it. Sanctions are listed from the most to the least frequent. A position has a
    // weight and then a share of the division's fee: a soccer referee comes up in 6 of 12 games at
    // the full fee, a crew chief in basketball gets 1.15 times the fee.
    static const QList<SportProfile> sports{
        {QStringLiteral("Soccer"), QLatin1Char('S'), Field,
         {{QStringLiteral("Referee"), 6, 1.0}, {QStringLiteral("Assistant Referee"), 5, 0.65},
          {QStringLiteral("Fourth Official"), 1, 0.5}},
         {QStringLiteral("Caution"), QStringLiteral("Second Caution"), QStringLiteral("Send-Off")},
         {QStringLiteral("U10"), QStringLiteral("U12"), QStringLiteral("U14"), QStringLiteral("U16"), QStringLiteral("U19"),
          QStringLiteral("JV"), QStringLiteral("Varsity"), QStringLiteral("Adult"), QStringLiteral("College")},
         {0, 0, 3, 4, 4, 2, 1, 3, 5, 5, 3, 0}, 100, 2, 0.3, 4,
         {QStringLiteral("Tri-County Youth Soccer League"), QStringLiteral("Metro Adult Soccer League"), HighSchoolAssociation},
         {QStringLiteral("Lakeside Referee Association"), MetroOfficials}},
        {QStringLiteral("Basketball"), QLatin1Char('B'), Gym,
         {{QStringLiteral("Referee"), 5, 1.0}, {QStringLiteral("Umpire"), 4, 0.9}, {QStringLiteral("Crew Chief"), 2, 1.15}},
         {QStringLiteral("Technical Foul"), QStringLiteral("Flagrant Foul"), QStringLiteral("Ejection")},
         {QStringLiteral("U12"), QStringLiteral("U14"), QStringLiteral("U16"), QStringLiteral("JV"), QStringLiteral("Varsity"),
          QStringLiteral("Adult"), QStringLiteral("College")},
         {5, 5, 3, 0, 0, 0, 1, 0, 0, 0, 3, 5}, 90, 4, 0.12, 70,
         {QStringLiteral("Valley Youth Basketball League"), HighSchoolAssociation},
         {QStringLiteral("Valley Officials Association"), MetroOfficials}},
        {QStringLiteral("Baseball"), QLatin1Char('D'), Diamond,
         {{QStringLiteral("Plate Umpire"), 1, 1.0}, {QStringLiteral("Base Umpire"), 1, 0.8}},
         {QStringLiteral("Warning"), QStringLiteral("Ejection")},
         {QStringLiteral("U12"), QStringLiteral("U14"), QStringLiteral("JV"), QStringLiteral("Varsity"), QStringLiteral("College")},
         {0, 0, 1, 4, 5, 5, 5, 2, 0, 0, 0, 0}, 150, 9, 0.06, 9,
         {QStringLiteral("Summer Collegiate Baseball League"), HighSchoolAssociation},
         {QStringLiteral("Blue Ridge Umpires Association"), MetroOfficials}},
        {QStringLiteral("Volleyball"), QLatin1Char('V'), Gym,
         {{QStringLiteral("First Referee"), 4, 1.0}, {QStringLiteral("Second Referee"), 3, 0.8},
          {QStringLiteral("Line Judge"), 1, 0.5}},
         {QStringLiteral("Yellow Card"), QStringLiteral("Red Card"), QStringLiteral("Expulsion")},
         {QStringLiteral("U14"), QStringLiteral("U16"), QStringLiteral("JV"), QStringLiteral("Varsity"), QStringLiteral("College")},
         {1, 1, 1, 0, 0, 0, 0, 2, 4, 4, 2, 1}, 90, 5, 0.05, 3,
         {QStringLiteral("Regional Volleyball Club League"), HighSchoolAssociation},
         {QStringLiteral("Valley Officials Association")}},
    };
    return sports;
}

// Looked up by name when a game is written, so the order is free, but a name used by a sport must
// not be missing here.
const QList<DivisionProfile> &Divisions()
{
    // After the name come the full fee and the share of the sport's full length. Varsity plays the
    // full length, while U10 soccer plays 100 * 0.6 = 60 minutes for a fee of 25, and college
    // soccer 100 * 1.1 = 110 minutes for 95.
    static const QList<DivisionProfile> divisions{
        {QStringLiteral("U10"), 25, 0.6},     {QStringLiteral("U12"), 30, 0.7},   {QStringLiteral("U14"), 38, 0.8},
        {QStringLiteral("U16"), 45, 0.9},     {QStringLiteral("U19"), 55, 1.0},   {QStringLiteral("JV"), 50, 0.9},
        {QStringLiteral("Varsity"), 70, 1.0}, {QStringLiteral("Adult"), 60, 1.0}, {QStringLiteral("College"), 95, 1.1},
    };
    return divisions;
}

// Holds an entry for each organization that a sport in Sports() names. A league added to a sport
// belongs here too, spelled the same.
const QList<BodyProfile> &Organizations()
{
    // The phone numbers lie in the 555-01xx range set aside for fiction, and the web addresses
    // under a domain reserved for examples, so none of them reaches a real body.
    static const QList<BodyProfile> organizations{
        {HighSchoolAssociation, QStringLiteral("SHSAA"), QStringLiteral("Columbus"), QStringLiteral("OH"),
         QStringLiteral("43215"), QStringLiteral("(614) 555-0140"), QStringLiteral("https://www.shsaa.example.org"),
         QStringLiteral("Class 1")},
        {QStringLiteral("Tri-County Youth Soccer League"), QStringLiteral("TCYSL"), QStringLiteral("Fairview"), QStringLiteral("OH"),
         QStringLiteral("44126"), QStringLiteral("(440) 555-0182"), QStringLiteral("https://www.tcysl.example.org"),
         QStringLiteral("Grade 7")},
        {QStringLiteral("Metro Adult Soccer League"), QStringLiteral("MASL"), QStringLiteral("Lakewood"), QStringLiteral("OH"),
         QStringLiteral("44107"), QStringLiteral("(216) 555-0117"), QStringLiteral("https://www.masl.example.org"),
         QStringLiteral("Grade 6")},
        {QStringLiteral("Valley Youth Basketball League"), QStringLiteral("VYBL"), QStringLiteral("Millbrook"), QStringLiteral("OH"),
         QStringLiteral("44240"), QStringLiteral("(330) 555-0163"), QStringLiteral("https://www.vybl.example.org"),
         QStringLiteral("Level 2")},
        {QStringLiteral("Summer Collegiate Baseball League"), QStringLiteral("SCBL"), QStringLiteral("Erie"), QStringLiteral("PA"),
         QStringLiteral("16501"), QStringLiteral("(814) 555-0125"), QStringLiteral("https://www.scbl.example.org"),
         QStringLiteral("Tier 2")},
        {QStringLiteral("Regional Volleyball Club League"), QStringLiteral("RVCL"), QStringLiteral("Riverton"), QStringLiteral("OH"),
         QStringLiteral("44333"), QStringLiteral("(330) 555-0199"), QStringLiteral("https://www.rvcl.example.org"),
         QStringLiteral("Regional")},
    };
    return organizations;
}

// The counterpart of Organizations() for the associations that the sports name. One association
// can serve several sports: the one in Millbrook is listed for both basketball and volleyball.
const QList<BodyProfile> &Associations()
{
    // The last field, which holds a grade or level for the organizations, is left empty here.
    static const QList<BodyProfile> associations{
        {QStringLiteral("Lakeside Referee Association"), QStringLiteral("LRA"), QStringLiteral("Lakewood"), QStringLiteral("OH"),
         QStringLiteral("44107"), QStringLiteral("(216) 555-0151"), QStringLiteral("https://www.lakesiderefs.example.org"), {}},
        {QStringLiteral("Valley Officials Association"), QStringLiteral("VOA"), QStringLiteral("Millbrook"), QStringLiteral("OH"),
         QStringLiteral("44240"), QStringLiteral("(330) 555-0108"), QStringLiteral("https://www.valleyofficials.example.org"), {}},
        {QStringLiteral("Blue Ridge Umpires Association"), QStringLiteral("BRUA"), QStringLiteral("Erie"), QStringLiteral("PA"),
         QStringLiteral("16501"), QStringLiteral("(814) 555-0174"), QStringLiteral("https://www.blueridgeumps.example.org"), {}},
        {MetroOfficials, QStringLiteral("MSOG"), QStringLiteral("Cleveland"), QStringLiteral("OH"), QStringLiteral("44114"),
         QStringLiteral("(216) 555-0136"), QStringLiteral("https://www.metroofficials.example.org"), {}},
    };
    return associations;
}

// Besides placing the venues, the towns name the teams: a home team takes the town of its venue,
// and a visitor may come from any town in the list, however far away.
const QList<TownProfile> &Towns()
{
    // Sorted from near to far, with the distance after the country. The phone entry is only the
    // start of a number and lacks its last two digits. Postal codes are text because the Canadian
    // one has letters and a space, which a numeric field would lose.
    static const QList<TownProfile> towns{
        {QStringLiteral("Fairview"), QStringLiteral("OH"), QStringLiteral("44126"), QStringLiteral("US"), 4, QStringLiteral("(440) 555-01")},
        {QStringLiteral("Lakewood"), QStringLiteral("OH"), QStringLiteral("44107"), QStringLiteral("US"), 9, QStringLiteral("(216) 555-02")},
        {QStringLiteral("Millbrook"), QStringLiteral("OH"), QStringLiteral("44240"), QStringLiteral("US"), 14, QStringLiteral("(330) 555-03")},
        {QStringLiteral("Cedar Falls"), QStringLiteral("OH"), QStringLiteral("44022"), QStringLiteral("US"), 18, QStringLiteral("(440) 555-04")},
        {QStringLiteral("Riverton"), QStringLiteral("OH"), QStringLiteral("44333"), QStringLiteral("US"), 23, QStringLiteral("(330) 555-05")},
        {QStringLiteral("Brookfield"), QStringLiteral("OH"), QStringLiteral("44403"), QStringLiteral("US"), 31, QStringLiteral("(330) 555-06")},
        {QStringLiteral("Oak Ridge"), QStringLiteral("OH"), QStringLiteral("44870"), QStringLiteral("US"), 38, QStringLiteral("(419) 555-07")},
        {QStringLiteral("Hampton"), QStringLiteral("PA"), QStringLiteral("16146"), QStringLiteral("US"), 52, QStringLiteral("(724) 555-08")},
        {QStringLiteral("Erie"), QStringLiteral("PA"), QStringLiteral("16501"), QStringLiteral("US"), 96, QStringLiteral("(814) 555-09")},
        {QStringLiteral("Windsor"), QStringLiteral("ON"), QStringLiteral("N9A 6J3"), QStringLiteral("CA"), 168, QStringLiteral("(519) 555-01")},
    };
    return towns;
}

// The kinds are bit flags, and a venue suits a sport when it shares a bit with the sport's own
// kind. Each kind needs at least one venue, or a sport that depends on it would find only weights
// of 0.
const QList<VenueTemplate> &VenueTemplates()
{
    // A high school combines all three flags, so it can host any of the four sports, while the
    // other places serve one kind each.
    static const QList<VenueTemplate> templates{
        {QStringLiteral("High School"), Field | Gym | Diamond, QStringLiteral("Athletic Director"), 0},
        {QStringLiteral("Community Park"), Field, QStringLiteral("Parks Department"), 4},
        {QStringLiteral("Recreation Center"), Gym, QStringLiteral("Front Desk"), 2},
        {QStringLiteral("Youth Ballpark"), Diamond, QStringLiteral("Field Manager"), 3},
    };
    return templates;
}

// Pairs of a name and its weight. GameWriter compares some names literally: a scrimmage gets no
// game number, a tournament is always contracted, and tournaments and cups can add a meal.
// Renaming one here without changing it there would silently switch that off.
const QList<std::pair<QString, int>> &GameCategories()
{
    // The weights add up to 95, so a league game comes up in 60 of 95 cases, about 63 percent, and
    // a cup game in 5 of 95.
    static const QList<std::pair<QString, int>> categories{
        {QStringLiteral("League"), 60}, {QStringLiteral("Tournament"), 15}, {QStringLiteral("Playoff"), 8},
        {QStringLiteral("Scrimmage"), 7}, {QStringLiteral("Cup"), 5},
    };
    return categories;
}

// Contains each category that StandAloneExpenses() uses. Expenses that belong to a game carry the
// category of the game instead, such as League or Cup.
const QStringList &ExpenseCategories()
{
    static const QStringList categories{QStringLiteral("Dues"), QStringLiteral("Equipment"), QStringLiteral("Training"),
                                        QStringLiteral("Travel"), QStringLiteral("Uniform")};
    return categories;
}

// Costs of a year that belong to no game. Entries in the category Dues occur with a chance of 95
// percent a year, the others with 50, and that test compares the word itself.
const QList<StandAloneExpense> &StandAloneExpenses()
{
    // After the category come the index of the sport, with -1 for none, then the lowest and
    // highest price and the miles. An entry has either a price range or miles: with miles above 0
    // the prices are ignored and the amount is miles times the year's rate, so the recertification
    // clinic costs 64 * 0.67 = 42.88 in 2024. Otherwise a price in the range is drawn and rounded
    // to a whole number.
    static const QList<StandAloneExpense> expenses{
        {QStringLiteral("Soccer referee registration"), QStringLiteral("Dues"), 0, 55, 75, 0},
        {QStringLiteral("Soccer recertification clinic"), QStringLiteral("Training"), 0, 0, 0, 64},
        {QStringLiteral("Basketball officials' board dues"), QStringLiteral("Dues"), 1, 60, 85, 0},
        {QStringLiteral("Basketball rules meeting"), QStringLiteral("Training"), 1, 0, 0, 42},
        {QStringLiteral("Umpire association dues"), QStringLiteral("Dues"), 2, 45, 65, 0},
        {QStringLiteral("Volleyball rating session"), QStringLiteral("Training"), 3, 30, 50, 0},
        {QStringLiteral("High school officials' licence"), QStringLiteral("Dues"), -1, 40, 55, 0},
        {QStringLiteral("Referee jerseys"), QStringLiteral("Uniform"), 0, 45, 90, 0},
        {QStringLiteral("Striped shirts"), QStringLiteral("Uniform"), 1, 35, 60, 0},
        {QStringLiteral("Plate gear"), QStringLiteral("Equipment"), 2, 80, 160, 0},
        {QStringLiteral("Flags and whistles"), QStringLiteral("Equipment"), -1, 15, 40, 0},
        {QStringLiteral("Officiating shoes"), QStringLiteral("Uniform"), -1, 60, 130, 0},
        {QStringLiteral("Rule books"), QStringLiteral("Training"), -1, 10, 25, 0},
        {QStringLiteral("Fitness test"), QStringLiteral("Training"), 0, 0, 0, 28},
    };
    return expenses;
}

// Put after a town to name a team, as in Erie Hawks. Twelve names and ten towns make 120 teams.
// The search for a visitor ends only because more than one combination exists.
const QStringList &TeamNames()
{
    static const QStringList names{QStringLiteral("Rovers"), QStringLiteral("United"), QStringLiteral("Eagles"),
                                   QStringLiteral("Hawks"), QStringLiteral("Lions"), QStringLiteral("Comets"),
                                   QStringLiteral("Storm"), QStringLiteral("Thunder"), QStringLiteral("Pioneers"),
                                   QStringLiteral("Wildcats"), QStringLiteral("Mustangs"), QStringLiteral("Falcons")};
    return names;
}

// Needs at least two entries: the visitor's color is chosen among those left after the home color
// is taken.
const QStringList &TeamColors()
{
    static const QStringList colors{QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("White"),
                                    QStringLiteral("Green"), QStringLiteral("Gold"), QStringLiteral("Black"),
                                    QStringLiteral("Orange"), QStringLiteral("Purple"), QStringLiteral("Navy"),
                                    QStringLiteral("Maroon"), QStringLiteral("Sky Blue"), QStringLiteral("Yellow")};
    return colors;
}

// Combined with LastNames() to name sanctioned players. The two are drawn separately, so 16 first
// and 16 last names give 256 combinations.
const QStringList &FirstNames()
{
    static const QStringList names{QStringLiteral("Alex"), QStringLiteral("Jordan"), QStringLiteral("Sam"),
                                   QStringLiteral("Chris"), QStringLiteral("Taylor"), QStringLiteral("Morgan"),
                                   QStringLiteral("Jamie"), QStringLiteral("Casey"), QStringLiteral("Riley"),
                                   QStringLiteral("Drew"), QStringLiteral("Avery"), QStringLiteral("Quinn"),
                                   QStringLiteral("Evan"), QStringLiteral("Maria"), QStringLiteral("Luis"),
                                   QStringLiteral("Hannah")};
    return names;
}

// One name contains an apostrophe, so code that puts these into SQL text has to bind or escape
// them.
const QStringList &LastNames()
{
    static const QStringList names{QStringLiteral("Carter"), QStringLiteral("Nguyen"), QStringLiteral("Patel"),
                                   QStringLiteral("Kowalski"), QStringLiteral("Brooks"), QStringLiteral("Ramirez"),
                                   QStringLiteral("O'Neill"), QStringLiteral("Schmidt"), QStringLiteral("Johnson"),
                                   QStringLiteral("Okafor"), QStringLiteral("Lindqvist"), QStringLiteral("Murphy"),
                                   QStringLiteral("Rossi"), QStringLiteral("Hughes"), QStringLiteral("Tanaka"),
                                   QStringLiteral("Fischer")};
    return names;
}

// Street names alone, without house numbers.
const QStringList &Streets()
{
    static const QStringList streets{QStringLiteral("Maple Avenue"), QStringLiteral("Center Street"),
                                     QStringLiteral("Lake Road"), QStringLiteral("Church Street"),
                                     QStringLiteral("Park Drive"), QStringLiteral("Oak Boulevard"),
                                     QStringLiteral("Mill Road"), QStringLiteral("School Lane"),
                                     QStringLiteral("Ridge Road"), QStringLiteral("Washington Street")};
    return streets;
}

// Given to about one in twenty played games and drawn without regard to the sport.
const QStringList &GameNotes()
{
    static const QStringList notes{
        QStringLiteral("Assessor present; good feedback on positioning."),
        QStringLiteral("Started 20 minutes late: the previous game ran over."),
        QStringLiteral("Lightning delay of 30 minutes in the second half."),
        QStringLiteral("Field lines faded at one end; reported to the league."),
        QStringLiteral("Partner arrived late; worked the first half alone."),
        QStringLiteral("Coach warned for dissent from the bench."),
        QStringLiteral("Very sporting game; thanked by both captains."),
    };
    return notes;
}

// The amount per mile, used for trips to games and for stand-alone expenses alike. A trip of 28
// miles in 2023 comes to 28 * 0.655 = 18.34.
double MileageRate(int year)
{
    // Also covers all earlier years, so a long history of seasons uses this one rate for its older
    // part.
    if (year <= 2022)
        return 0.585;
    if (year == 2023)
        return 0.655;
    if (year == 2024)
        return 0.67;
    // Applies from 2025 on without an end. A different rate for a later year needs its own branch
    // above this line.
    return 0.70;
}

} // namespace zul::sample
