/*
 * Fills the reference tables of the sample database from the fixed profile lists and returns the
 * venues, which the games need later. Sports go first, because their new keys, held by name, are
 * what positions, sanction types and the links of organizations and associations refer to. Every
 * varied value comes from the one Dice passed along by reference, so adding, dropping or moving a
 * throw changes all data drawn after it for the same seed.
 */
#include "tools/sample_data/sample_reference.h"

#include "database/table_names.h"
#include "tools/sample_data/sample_profiles.h"
#include "tools/sample_data/sample_support.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>

namespace zul::sample {

namespace {

// The sports with their positions and sanction types; gives their keys by name.
QHash<QString, int> writeSports(dbengine::Database &db)
{
    // The three writers stay open together, so each sport's positions and sanction types can be
    // written as soon as that sport's key is known.
    RowWriter sports(db, tables::Sports, {fields::SportName});
    RowWriter positions(db, tables::Positions, {fields::SportKey, QStringLiteral("PositionName")});
    RowWriter sanctionTypes(db, tables::SanctionList, {fields::SportKey, QStringLiteral("SanctionName")});
    QHash<QString, int> keys;
    for (const SportProfile &sport : Sports()) {
        const int key = sports.write({sport.name});
        // Callers know sports by name only, so the names in Sports() must be unique: a second one
        // would replace the first key here.
        keys.insert(sport.name, key);
        for (const PositionProfile &position : sport.positions)
            positions.write({key, position.name});
        for (const QString &sanction : sport.sanctionTypes)
            sanctionTypes.write({key, sanction});
    }
    return keys;
}

// Organizations or associations, then their links to the sports they serve.
void writeBodies(dbengine::Database &db, Dice &dice, const QHash<QString, int> &sportKeys, int firstYear,
                 bool organizations)
{
    // One routine serves both kinds of body; the flag picks the table, the field names and the
    // source list, and all three must agree.
    const QString keyField = organizations ? QStringLiteral("OrgKey") : QStringLiteral("AssocKey");
    QStringList fields{organizations ? QStringLiteral("OrgName") : QStringLiteral("AssocName"),
                       organizations ? QStringLiteral("OrgAbbr") : QStringLiteral("AssocAbbr"),
                       QStringLiteral("Address1"), QStringLiteral("City"), QStringLiteral("State"),
                       QStringLiteral("PostalCode"), QStringLiteral("Country"), QStringLiteral("PhoneMain"),
                       QStringLiteral("URL")};
    // These three fields come last because their values are appended last below; RowWriter matches
    // values to fields by position alone.
    if (organizations)
        fields << QStringLiteral("RegistDate") << QStringLiteral("Grade") << QStringLiteral("GradeDate");
    RowWriter bodies(db, organizations ? tables::Orgs : tables::Associations, fields);
    QHash<QString, int> bodyKeys;
    for (const BodyProfile &body : organizations ? Organizations() : Associations()) {
        QVariantList values{body.name, body.abbreviation,
                            QStringLiteral("%1 %2").arg(dice.between(10, 990)).arg(dice.pick(Streets())),
                            body.city, body.state, body.postalCode, QStringLiteral("US"), body.phone, body.url};
        if (organizations) {
            // Registration falls two to eight years before the first season: with a first year of
            // 2020, a throw of 5 gives 2015. Days stop at 28 so that the date is valid in every
            // month, February included.
            const QDate registered(firstYear - dice.between(2, 8), dice.between(1, 12), dice.between(1, 28));
            // The grade follows the registration by one to nearly two years, so it can't precede
            // it.
            const QDate graded = registered.addDays(dice.between(365, 700));
            values << QDateTime(registered, QTime(0, 0)) << body.grade << QDateTime(graded, QTime(0, 0));
        }
        bodyKeys.insert(body.name, bodies.write(values));
    }

    // The links need both keys, so they wait until all bodies are written. QHash::value gives 0
    // for a name it doesn't hold, so the names in a sport's lists must match those of the bodies
    // exactly.
    RowWriter links(db, organizations ? tables::LinkSportOrg : tables::LinkSportAssoc,
                    {fields::SportKey, keyField});
    for (const SportProfile &sport : Sports()) {
        for (const QString &body : organizations ? sport.organizations : sport.associations)
            links.write({sportKeys.value(sport.name), bodyKeys.value(body)});
    }
}

// Stores only names: the fees of the divisions and the frequencies of the game categories stay in
// the profiles. Categories of games and of expenses share one table, so a name in both lists would
// appear twice.
void writeLists(dbengine::Database &db)
{
    RowWriter divisions(db, tables::Divisions, {QStringLiteral("Division")});
    for (const DivisionProfile &division : Divisions())
        divisions.write({division.name});
    RowWriter categories(db, tables::Categories, {QStringLiteral("Category")});
    for (const auto &category : GameCategories())
        categories.write({category.first});
    for (const QString &category : ExpenseCategories())
        categories.write({category});
}

// Makes one venue for each pair of town and template, so 5 towns and 4 templates would give 20
// rows. The returned list has the same order as the rows.
QList<Venue> writeVenues(dbengine::Database &db, Dice &dice)
{
    RowWriter locations(db, tables::Locations,
                        {QStringLiteral("Location"), QStringLiteral("FieldNumber"), QStringLiteral("Address1"),
                         QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("PostalCode"),
                         QStringLiteral("Country"), QStringLiteral("Distance"), QStringLiteral("Contact1"),
                         QStringLiteral("PhoneMain"), QStringLiteral("MapURL"), QStringLiteral("Directions")});
    QList<Venue> venues;
    for (const TownProfile &town : Towns()) {
        for (const VenueTemplate &venue : VenueTemplates()) {
            const QString name = town.name + QLatin1Char(' ') + venue.suffix;
            // Kept apart from the house number because the directions name the same street.
            const QString street = dice.pick(Streets());
            const QString address = QStringLiteral("%1 %2").arg(dice.between(100, 4999)).arg(street);
            // Adds 0 to 3 to the town's distance, so venues of a town at 12 lie at 12 to 15. The
            // row and the returned Venue share this one throw.
            const int distance = town.distance + dice.below(4);
            // "Courts" needs a venue that is a gym and nothing else; a mix of kinds gets "Fields".
            // A gym with 3 gives "Courts 1-3", and a count of 0 leaves the text empty, which is
            // stored as null below.
            const QString fields = venue.fields == 0 ? QString()
                : QStringLiteral("%1 1-%2").arg(venue.kinds == Gym ? QStringLiteral("Courts") : QStringLiteral("Fields"))
                      .arg(venue.fields);
            // Spaces and commas of the address must be encoded to fit in a query, as in
            // "12%20Elm". The encoded bytes are plain ASCII, so reading them as Latin-1 loses
            // nothing.
            const QString map = QStringLiteral("https://www.openstreetmap.org/search?query=")
                + QString::fromLatin1(QUrl::toPercentEncoding(
                    QStringLiteral("%1, %2, %3 %4").arg(address, town.name, town.state, town.postalCode)));
            // About four venues in ten get directions; the others keep a null field.
            const QVariant directions = dice.chance(0.4)
                ? QVariant(QStringLiteral("Take %1 into %2; parking is behind the building, enter by the east gate.")
                               .arg(street, town.name))
                : QVariant();
            // Values stand in the order of the fields given to the writer. The telephone number
            // ends in two digits padded with a zero, so a throw of 7 adds "07".
            locations.write({name, fields.isEmpty() ? QVariant() : QVariant(fields), address, town.name, town.state,
                             town.postalCode, town.country, distance, venue.contact,
                             QString(town.phoneArea + QStringLiteral("%1").arg(dice.below(100), 2, 10, QLatin1Char('0'))),
                             map, directions});
            venues << Venue{name, town.name, venue.kinds, distance};
        }
    }
    return venues;
}

} // namespace

// The order of these calls matters twice: writeBodies needs the keys from writeSports, and the
// bodies draw from the dice before the venues do.
ReferenceData WriteReferenceData(dbengine::Database &db, Dice &dice, int firstYear)
{
    const QHash<QString, int> sportKeys = writeSports(db);
    writeBodies(db, dice, sportKeys, firstYear, true);
    writeBodies(db, dice, sportKeys, firstYear, false);
    writeLists(db);
    return {writeVenues(db, dice), int(Sports().size())};
}

} // namespace zul::sample
