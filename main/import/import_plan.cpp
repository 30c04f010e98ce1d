/*
 * Works out what importing a list of events would do to the games. PlanImport builds a Planner,
 * whose constructor loads the known venues, sports, links and games; the events are then added one
 * by one in file order, and the finished plan is moved out. The order matters, because each event
 * sees the UIDs, claimed games and proposed names that earlier ones left behind. An event finds
 * its game through its link or, failing that, through date, minute and venue, and a digest of its
 * fields tells whether it changed.
 */
#include "main/import/import_plan.h"

#include "database/table_names.h"
#include "main/import/import_links.h"
#include "platform/dbengine/query.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace zul {

namespace {

constexpr int kLongestDuration = 1439; // minutes, as the game editor allows
// Characters kept of the name of a proposed venue and, below, of a sport.
constexpr qsizetype kLocationSize = 50;
constexpr qsizetype kSportSize = 30;

// Names are compared in this form, so both the stored key and the text looked up have to pass
// through it.
QString Folded(const QString &text)
{
    return text.trimmed().toCaseFolded();
}

// What `find` gave for a text before, else what it gives now, kept: a file
// names the same venue and sport for many games.
template<typename Find>
QString Remembered(QHash<QString, QString> &given, const QString &text, Find find)
{
    // The key is the exact text, so two spellings of one venue each call `find` once; matching
    // them is left to `find`.
    if (const auto known = given.constFind(text); known != given.cend())
        return *known;
    return *given.insert(text, find(text));
}

// The names of a reference table by their folded form.
QHash<QString, QString> NamesOf(dbengine::Database &db, const QString &table, const QString &field)
{
    QHash<QString, QString> names;
    dbengine::Query query(db);
    query.setSql(QStringLiteral("SELECT %1 FROM %2").arg(field, table));
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const QString name = query.value(0).toString();
        // Of two names with the same folded form, the row read last stays.
        names.insert(Folded(name), name);
    }
    return names;
}

// Two digits of a number below 100.
void PutTwoDigits(QChar *out, int number)
{
    out[0] = QChar(u'0' + number / 10);
    out[1] = QChar(u'0' + number % 10);
}

// The date as QDate::toString(Qt::ISODate) writes it ("2027-03-06"), without
// its cost of a calendar and a locale for every date.
QString IsoDate(const QDate &date)
{
    // The digits below fit four-digit years only; other dates take Qt's own way.
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
        return date.toString(Qt::ISODate);
    // Starts as ten hyphens; the digits go to 0-3, 5-6 and 8-9, which leaves the hyphens at 4 and
    // 7. 2027-03-06 is written as 20, 27, 03 and 06.
    QString text(10, u'-');
    PutTwoDigits(text.data(), date.year() / 100);
    PutTwoDigits(text.data() + 2, date.year() % 100);
    PutTwoDigits(text.data() + 5, date.month());
    PutTwoDigits(text.data() + 8, date.day());
    return text;
}

// The time as QTime::toString("HH:mm") writes it ("09:30").
QString HoursAndMinutes(const QTime &time)
{
    if (!time.isValid())
        return QString();
    QString text(5, u':');
    PutTwoDigits(text.data(), time.hour());
    PutTwoDigits(text.data() + 3, time.minute());
    return text;
}

// A game's date, time to the minute and venue, as a game is matched.
struct MatchKey
{
    qint64 day = 0;
    int minute = -1; // none without a time
    QString location; // folded

    bool operator==(const MatchKey &) const = default;
};

// QHash finds this function through the key's namespace. It has to use no field that operator==
// leaves out, or equal keys could land in different places.
size_t qHash(const MatchKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.day, key.minute, key.location);
}

MatchKey MatchKeyOf(const QDate &date, const QTime &time, const QString &location)
{
    // 09:30:45 gives minute 570, the same as 09:30:00. Midnight is 0, so a missing time needs the
    // -1 to stay apart from it.
    return {date.toJulianDay(), time.isValid() ? time.hour() * 60 + time.minute() : -1, Folded(location)};
}

// The games of the file's days by date, time (to the minute) and location.
QMultiHash<MatchKey, qint32> GamesOfDays(dbengine::Database &db, const QList<ImportedEvent> &events)
{
    QMultiHash<MatchKey, qint32> games;
    QDate first;
    QDate last;
    // The span from the earliest to the latest valid date lets one query serve the whole file. It
    // may also bring games of days between that no event names; the day in the key keeps them from
    // matching.
    for (const ImportedEvent &event : events) {
        if (!event.date.isValid())
            continue;
        if (!first.isValid() || event.date < first)
            first = event.date;
        if (!last.isValid() || event.date > last)
            last = event.date;
    }
    if (!first.isValid())
        return games;
    dbengine::Query query(db);
    // sameGame relies on the order by GameKey to prefer the lowest key.
    query.setSql(QStringLiteral("SELECT GameKey, GameDate, GameTime, Location FROM %1 "
                                "WHERE GameDate BETWEEN :first AND :last ORDER BY GameKey")
                     .arg(tables::Games));
    query.bindValue(QStringLiteral("first"), first);
    query.bindValue(QStringLiteral("last"), last);
    query.open();
    for (query.first(); !query.eof(); query.next())
        games.insert(MatchKeyOf(query.value(1).toDate(), query.value(2).toTime(), query.value(3).toString()),
                     query.value(0).toInt());
    return games;
}

// "Riverside Park, 12 Main St, Springfield, IL 62701" as a venue.
NewLocation LocationOf(const QString &text)
{
    QStringList parts = text.split(u',');
    for (QString &part : parts)
        part = part.trimmed();
    NewLocation location;
    location.name = parts.value(0).left(kLocationSize);
    if (parts.size() >= 3) {
        location.address1 = parts.value(1);
        location.city = parts.value(2);
    } else if (parts.size() == 2) {
        location.address1 = parts.value(1);
    }
    // For "Riverside Park, 12 Main St, Springfield, IL 62701" the last part splits at its last
    // blank into state "IL" and code "62701". Without a digit in the last word, as in "New York",
    // the whole part is the state. The city is taken as the part before the last, wherever that
    // stands.
    if (parts.size() >= 4) {
        const QString last = parts.constLast();
        const qsizetype space = last.lastIndexOf(u' ');
        const QStringView code = QStringView(last).mid(space + 1);
        const bool hasCode = space > 0 && std::any_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); });
        location.state = hasCode ? last.left(space) : last;
        location.postalCode = hasCode ? last.mid(space + 1) : QString();
        location.city = parts.value(parts.size() - 2);
    }
    return location;
}

// Gives an event without a UID the same one at each import, so that its link is found again. A
// change of duration, fee or notes keeps the UID and can show as a changed event; a change of
// date, time, venue, teams or summary makes it another event. The \x1f between the fields keeps
// neighbours such as "ab", "c" and "a", "bc" apart.
QString AutomaticUid(const ImportedEvent &event)
{
    const QString identity = QStringList{event.date.toString(Qt::ISODate), event.time.toString(Qt::ISODate),
                                         Folded(event.location), event.home, event.visitor, event.summary}
                                 .join(u'\x1f');
    return QStringLiteral("auto:")
        + QString::fromLatin1(QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Why an event (its defaults applied) cannot become a game, else empty.
QString RefusalOf(const ImportedEvent &event)
{
    // The first reason that applies is given, and one set by the file's reader comes before the
    // checks here.
    if (!event.refusal.isEmpty())
        return event.refusal;
    if (!event.date.isValid() || !event.time.isValid())
        return QStringLiteral("It has no date and time.");
    if (event.location.isEmpty())
        return QStringLiteral("It has no location.");
    if (event.sport.isEmpty())
        return QStringLiteral("It names no sport: choose the sport of this source.");
    if (event.duration < 1 || event.duration > kLongestDuration)
        return QStringLiteral("It lasts %1 minutes; a game lasts 1 to %2 minutes.").arg(event.duration).arg(kLongestDuration);
    return {};
}

// Plans the games of the events, one after the other.
class Planner
{
public:
    // All reading of the database happens here; add works on these copies alone. The events serve
    // only to find the span of days to load.
    Planner(dbengine::Database &db, const QString &source, const QList<ImportedEvent> &events)
        : m_locations(NamesOf(db, tables::Locations, fields::Location))
        , m_sports(NamesOf(db, tables::Sports, fields::SportName))
        , m_links(ReadImportLinks(db, source))
        , m_games(GamesOfDays(db, events))
    {
        m_plan.source = source;
    }

    void add(ImportedEvent event, const SourceDefaults &defaults);
    // Leaves the planner without its plan, so it is the last call.
    ImportPlan take() { return std::move(m_plan); }

private:
    // The venue and the sport a text of the file names; the ones not known
    // yet are proposed for creation.
    QString locationName(const QString &text);
    QString sportName(const QString &text);
    qint32 sameGame(const PlannedGame &game) const;

    // Folded name to the name as stored; names proposed by this plan are added as they come up.
    QHash<QString, QString> m_locations;
    QHash<QString, QString> m_sports;
    QHash<QString, ImportLink> m_links;
    QMultiHash<MatchKey, qint32> m_games;
    QHash<QString, QString> m_locationOfText; // what locationName gave for each text
    QHash<QString, QString> m_sportOfText;    // and sportName
    // UIDs met so far in this file, to notice an event that comes twice.
    QSet<QString> m_uids;
    // Games already taken by an event of this file, so that no second event is matched to them.
    QSet<qint32> m_claimed;
    ImportPlan m_plan;
};

QString Planner::locationName(const QString &text)
{
    // The whole text is tried before it is split at commas, since a stored venue name may itself
    // hold a comma.
    if (const auto whole = m_locations.constFind(Folded(text)); whole != m_locations.cend())
        return *whole;
    NewLocation location = LocationOf(text);
    if (const auto named = m_locations.constFind(Folded(location.name)); named != m_locations.cend())
        return *named;
    // Entered among the known names at once, so a later event at this venue finds it instead of
    // proposing it again.
    m_locations.insert(Folded(location.name), location.name);
    m_plan.locations << location;
    return location.name;
}

QString Planner::sportName(const QString &text)
{
    // Cut before the lookup, so that a long name matches the shortened one proposed earlier.
    const QString name = text.trimmed().left(kSportSize);
    if (const auto known = m_sports.constFind(Folded(name)); known != m_sports.cend())
        return *known;
    m_sports.insert(Folded(name), name);
    m_plan.sports << NewSport{name};
    return name;
}

qint32 Planner::sameGame(const PlannedGame &game) const
{
    const QList<qint32> keys = m_games.values(MatchKeyOf(game.event.date, game.event.time, game.location));
    // QMultiHash::values gives the latest insertion first. Walking backwards therefore starts at
    // the lowest GameKey, and 0 is returned when every match is claimed.
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        if (!m_claimed.contains(*key))
            return *key;
    }
    return 0;
}

void Planner::add(ImportedEvent event, const SourceDefaults &defaults)
{
    PlannedGame game;
    if (event.uid.isEmpty())
        event.uid = AutomaticUid(event);
    if (event.sport.isEmpty())
        event.sport = defaults.sport;
    if (event.position.isEmpty())
        event.position = defaults.position;
    if (event.duration == 0 && event.refusal.isEmpty())
        event.duration = defaults.duration;
    // Copied after the defaults are filled in, so the plan and the digest hold the completed
    // event.
    game.event = event;
    // A cancelled event with a refusal or without a valid date goes on to the checks below and is
    // refused there.
    if (event.cancelled && event.refusal.isEmpty() && event.date.isValid()) {
        // A game called off needs no sport or venue of its own: only the
        // game it was, if any.
        const auto link = m_links.constFind(StoredUid(event.uid));
        const bool linked = link != m_links.cend() && link->gameExists;
        // Looks the venue up without proposing it: the whole text first, then the name before the
        // first comma, in its stored spelling if it is known.
        game.location = m_locations.value(Folded(event.location), LocationOf(event.location).name);
        if (const auto named = m_locations.constFind(Folded(game.location)); named != m_locations.cend())
            game.location = *named;
        game.gameKey = linked ? link->gameKey : sameGame(game);
        game.action = ImportAction::Cancelled;
        // Keeps a later event in the same slot from taking the game that is called off. `chosen`
        // stays false, so a cancellation starts unticked.
        m_claimed.insert(game.gameKey);
        m_uids.insert(event.uid);
        m_plan.games << game;
        return;
    }
    game.reason = RefusalOf(event);
    // The event's own reason goes before the one about the repeated UID.
    if (m_uids.contains(event.uid) && game.reason.isEmpty())
        game.reason = QStringLiteral("The file holds this event twice.");
    m_uids.insert(event.uid);
    if (!game.reason.isEmpty()) {
        game.action = ImportAction::Refused;
        m_plan.games << game;
        return;
    }
    // Names are resolved only once the event has passed the checks, so refused events propose no
    // venues or sports. The digest covers both names and has to come after them.
    game.location = Remembered(m_locationOfText, event.location, [this](const QString &text) { return locationName(text); });
    game.sport = Remembered(m_sportOfText, event.sport, [this](const QString &text) { return sportName(text); });
    game.fieldsHash = ImportedFieldsHash(game);

    const auto link = m_links.constFind(StoredUid(event.uid));
    game.linkStored = link != m_links.cend();
    // A link to a deleted or already claimed game is passed over, and the event is then matched by
    // its slot like one never imported.
    const bool linked = game.linkStored && link->gameExists && !m_claimed.contains(link->gameKey);
    game.gameKey = linked ? link->gameKey : sameGame(game);
    // Without a usable link, an event on 2027-03-06 at 09:30 where game 17 is stored for that
    // venue becomes SameGame with key 17. A second such event finds 17 claimed and, with no other
    // game there, becomes New.
    if (linked)
        game.action = link->fieldsHash == game.fieldsHash ? ImportAction::Unchanged : ImportAction::Changed;
    else
        game.action = game.gameKey != 0 ? ImportAction::SameGame : ImportAction::New;
    game.chosen = game.action == ImportAction::New || game.action == ImportAction::Changed
                  || game.action == ImportAction::SameGame;
    // Key 0 stands for no game and is not claimed.
    if (game.gameKey != 0)
        m_claimed.insert(game.gameKey);
    m_plan.games << game;
}

} // namespace

QString ImportActionText(ImportAction action)
{
    switch (action) {
    case ImportAction::New: return QStringLiteral("new");
    case ImportAction::Changed: return QStringLiteral("changed");
    case ImportAction::Unchanged: return QStringLiteral("unchanged");
    case ImportAction::SameGame: return QStringLiteral("same game");
    case ImportAction::Cancelled: return QStringLiteral("cancelled");
    case ImportAction::Refused: return QStringLiteral("not imported");
    }
    return {};
}

bool PlannedGame::choosable() const
{
    switch (action) {
    case ImportAction::New:
    case ImportAction::Changed:
    case ImportAction::SameGame:
        return true;
    case ImportAction::Cancelled:
        return gameKey != 0;
    case ImportAction::Unchanged:
    case ImportAction::Refused:
        return false;
    }
    return false;
}

QString ImportPlan::blockedReason(const PlannedGame &game) const
{
    if (game.action == ImportAction::Refused || game.action == ImportAction::Cancelled)
        return {};
    // Only sports can block a game; a new venue that is not to be created does not.
    for (const NewSport &sport : sports) {
        if (!sport.create && Folded(sport.name) == Folded(game.sport))
            return QStringLiteral("The sport \"%1\" does not exist and is not to be created.").arg(game.sport);
    }
    return {};
}

// The result is compared with the digest kept in the link, so a change to the order or form of
// these fields would make events imported before appear as changed. A missing fee gives an empty
// text, which differs from the "0.00" of a fee of zero.
QString ImportedFieldsHash(const PlannedGame &game)
{
    const ImportedEvent &e = game.event;
    const QString fields = QStringList{IsoDate(e.date), HoursAndMinutes(e.time),
                                       QString::number(e.duration), game.location, game.sport, e.home, e.visitor,
                                       e.position, e.gameNumber, e.notes,
                                       e.fee ? QString::number(*e.fee, 'f', 2) : QString()}
                               .join(u'\x1f');
    return QString::fromLatin1(QCryptographicHash::hash(fields.toUtf8(), QCryptographicHash::Sha1).toHex());
}

ImportPlan PlanImport(dbengine::Database &db, const QString &source, const QList<ImportedEvent> &events,
                      const SourceDefaults &defaults)
{
    Planner planner(db, source, events);
    for (const ImportedEvent &event : events)
        planner.add(event, defaults);
    return planner.take();
}

} // namespace zul
