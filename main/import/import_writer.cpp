/*
 * Carries out an import plan in a fixed order: link table, new locations and sports, distances,
 * then the games as the plan lists them. Changed, matched and cancelled games are dealt with
 * inside the loop, while new games wait in a queue and are appended after it. First links wait
 * longer still, because a new game's key is known only once its record is posted. The queues point
 * into the plan's own list, so the plan must stay alive and unaltered until the writing ends.
 * WriteImport puts the transaction around this and turns an engine error into a report.
 */
#include "main/import/import_writer.h"

#include "database/table_names.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "main/editors/game_derived.h"
#include "main/import/import_links.h"
#include "main/kit/logged_query.h"
#include "main/record_deletion.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"
#include "platform/dbengine/query.h"
#include "platform/dbengine/record_appender.h"

#include <QHash>
#include <QSet>

namespace zul {

namespace {

// The key for comparing names: " Main Field" and "main field" both give "main field". Names must
// be folded both when stored in a set or hash and when looked up there.
QString Folded(const QString &text)
{
    return text.trimmed().toCaseFolded();
}

// Writes the games of a plan inside the caller's transaction.
class ImportWriter
{
public:
    ImportWriter(dbengine::Database &db, const ImportPlan &plan)
        : m_db(db)
        , m_plan(plan)
        , m_games(db)
    {
        // Only the table and index are named here; write() opens the cursor after the references
        // and distances are done.
        m_games.setTableName(tables::Games);
        m_games.setIndexName(QStringLiteral("ByKey"));
    }

    void write(ImportReport &report);

private:
    bool wanted(const PlannedGame &game) const;
    void createReferences(ImportReport &report);
    void readDistances();
    void setFields(GameFields &record, const PlannedGame &game, bool isNew) const;
    void update(const PlannedGame &game);
    void link(const PlannedGame &game, qint32 gameKey);
    void appendNewGames();
    void appendNewLinks();

    // Both are held by reference, so the database and the plan must outlive the writer.
    dbengine::Database &m_db;
    const ImportPlan &m_plan;
    dbengine::Cursor m_games;
    QList<const PlannedGame *> m_newGames;                 // appended together after the changes
    QList<QPair<const PlannedGame *, qint32>> m_newLinks; // appended together at the end
    // Distance by folded location name, filled once by readDistances and then read for each game
    // written.
    QHash<QString, int> m_distances;
};

// A ticked game is still held back while the plan gives a reason to block it. createReferences and
// write() share this test, so a location or sport is not created for a game that is then left out.
bool ImportWriter::wanted(const PlannedGame &game) const
{
    return game.chosen && game.choosable() && m_plan.blockedReason(game).isEmpty();
}

void ImportWriter::createReferences(ImportReport &report)
{
    // The names as the plan gives them, then folded: a few for many games.
    QSet<QString> locationNames;
    QSet<QString> sportNames;
    for (const PlannedGame &game : m_plan.games) {
        // A cancelled game is about to be deleted, so it gives no cause to create its location or
        // sport.
        if (wanted(game) && game.action != ImportAction::Cancelled) {
            locationNames.insert(game.location);
            sportNames.insert(game.sport);
        }
    }
    const auto folded = [](const QSet<QString> &names) {
        QSet<QString> result;
        for (const QString &name : names)
            result.insert(Folded(name));
        return result;
    };
    const QSet<QString> locationsUsed = folded(locationNames);
    const QSet<QString> sportsUsed = folded(sportNames);
    // value() gives an empty string for an index outside the list, so a bad preference leaves the
    // country empty instead of failing. Only the first two characters of the entry are stored.
    const QString country = CountryList().value(Config().LocationDefaultCountry).left(2);
    for (const NewLocation &location : m_plan.locations) {
        // A location marked for creation is passed over when none of the games to be written uses
        // it, for instance after its only game was unticked.
        if (!location.create || !locationsUsed.contains(Folded(location.name)))
            continue;
        // Texts are cut to fixed lengths, 50 characters for the name and 20 for the city, for
        // example. An empty state takes the configured default, which is cut in the same way.
        RunLogged(m_db,
                  QStringLiteral("INSERT INTO %1 (Location, Address1, City, State, PostalCode, Country) "
                                 "VALUES (:Location, :Address1, :City, :State, :PostalCode, :Country)")
                      .arg(tables::Locations),
                  {{fields::Location, location.name.left(50)},
                   {QStringLiteral("Address1"), location.address1.left(30)},
                   {QStringLiteral("City"), location.city.left(20)},
                   {QStringLiteral("State"), (location.state.isEmpty() ? Config().LocationDefaultState : location.state).left(20)},
                   {QStringLiteral("PostalCode"), location.postalCode.left(10)},
                   {QStringLiteral("Country"), country}});
        report.locationsCreated << location.name;
    }
    for (const NewSport &sport : m_plan.sports) {
        if (!sport.create || !sportsUsed.contains(Folded(sport.name)))
            continue;
        RunLogged(m_db, QStringLiteral("INSERT INTO %1 (SportName) VALUES (:SportName)").arg(tables::Sports),
                  {{fields::SportName, sport.name}});
        report.sportsCreated << sport.name;
    }
}

// Must follow createReferences, so that locations just inserted are in the hash too. A null
// distance reads as 0, and when two names fold alike the row read last wins.
void ImportWriter::readDistances()
{
    dbengine::Query query(m_db);
    query.setSql(QStringLiteral("SELECT Location, Distance FROM %1").arg(tables::Locations));
    query.open();
    for (query.first(); !query.eof(); query.next())
        m_distances.insert(Folded(query.value(0).toString()), query.value(1).toInt());
}

// The fields the event brings; a field it leaves empty keeps what the game has.
void ImportWriter::setFields(GameFields &record, const PlannedGame &game, bool isNew) const
{
    const ImportedEvent &event = game.event;
    record.setValue(fields::GameDate, event.date);
    // Seconds are dropped: 18:30:45 is stored as 18:30:00. An invalid time stays invalid, since
    // its hour and minute are both -1.
    record.setValue(fields::GameTime, QTime(event.time.hour(), event.time.minute()));
    record.setValue(QStringLiteral("Duration"), event.duration);
    record.setValue(fields::Location, game.location);
    // A location that is not in the hash counts as 0 miles.
    record.setValue(QStringLiteral("LocationMiles"), m_distances.value(Folded(game.location), 0));
    record.setValue(fields::Sport, game.sport);
    const auto carried = [&](const QString &field, const QString &value) {
        if (!value.isEmpty())
            record.setValue(field, value);
    };
    carried(QStringLiteral("Position"), event.position);
    carried(QStringLiteral("Home"), event.home);
    carried(QStringLiteral("Visitor"), event.visitor);
    carried(QStringLiteral("GameNumber"), event.gameNumber);
    carried(QStringLiteral("Notes"), event.notes);
    // The optional tells a fee of 0, which is written, from no fee at all, which leaves the field
    // alone.
    if (event.fee)
        record.setValue(QStringLiteral("FeeAmount"), *event.fee);
    // Set for new games only, so an update keeps the type and options the game already has.
    if (isNew) {
        record.setValue(QStringLiteral("Type"), 0);
        record.setValue(QStringLiteral("Options"), 0);
    }
    // Comes last, when the event's fields are already in the record.
    WriteDerivedGameFields(record);
}

// A changed event's game, through the cursor; its expenses follow a new sport.
void ImportWriter::update(const PlannedGame &game)
{
    // The game may have been deleted since the plan was made. The exception ends the whole import,
    // not just this game, and WriteImport reports its text.
    if (!m_games.locate(fields::GameKey, game.gameKey))
        throw dbengine::EngineError(dbengine::ErrorCode::NoCurrentRecord,
                                    QStringLiteral("The game %1 no longer exists").arg(game.gameKey));
    // Read before setFields overwrites it; afterwards the old sport could no longer be compared.
    const QString formerSport = m_games.value(fields::Sport).toString();
    m_games.edit();
    CursorGameFields record(m_games);
    setFields(record, game, false);
    m_games.post();
    // The comparison is exact, so a change from "soccer" to "Soccer" also reaches the expenses.
    if (formerSport != game.sport)
        RunLogged(m_db, QStringLiteral("UPDATE %1 SET Sport = :Sport WHERE GameKey = :GameKey").arg(tables::Expenses),
                  {{fields::Sport, game.sport}, {fields::GameKey, game.gameKey}});
    // An update links as well, so that the hash kept with the link matches the fields just
    // written.
    link(game, game.gameKey);
}

// The new games, through one appender: the same fields and derived fields
// as a game the cursor inserts.
void ImportWriter::appendNewGames()
{
    if (m_newGames.isEmpty())
        return;
    // The appender works on m_games, which is why write() closes that cursor only after this
    // method.
    dbengine::RecordAppender appender(m_games);
    AppendedGameFields record(m_games, appender);
    for (const PlannedGame *game : std::as_const(m_newGames)) {
        appender.start();
        setFields(record, *game, true);
        // post() returns the key of the new game, so the link can be made only after it.
        link(*game, qint32(appender.post()));
    }
    appender.finish();
}

// A first link of an event is appended with the others at the end; one the
// event had is replaced.
void ImportWriter::link(const PlannedGame &game, qint32 gameKey)
{
    // linkStored chooses the way: an event that has a link gets it rewritten now, and one without
    // is queued for appendNewLinks.
    if (game.linkStored)
        WriteImportLink(m_db, m_plan.source, game.event.uid, {gameKey, game.fieldsHash});
    else
        m_newLinks.append({&game, gameKey});
}

void ImportWriter::appendNewLinks()
{
    dbengine::Cursor links(m_db);
    links.setTableName(tables::ImportLinks);
    links.open();
    // Field positions are looked up once here rather than for each link in the loop.
    const int source = links.fieldIndex(QStringLiteral("Source"));
    const int uid = links.fieldIndex(QStringLiteral("UID"));
    const int gameKey = links.fieldIndex(fields::GameKey);
    const int fieldsHash = links.fieldIndex(QStringLiteral("FieldsHash"));
    dbengine::RecordAppender appender(links);
    for (const auto &[game, key] : std::as_const(m_newLinks)) {
        appender.start();
        appender.setValue(source, m_plan.source);
        // This row is written directly and not through WriteImportLink, so the uid is passed
        // through StoredUid here.
        appender.setValue(uid, StoredUid(game->event.uid));
        appender.setValue(gameKey, key);
        appender.setValue(fieldsHash, game->fieldsHash);
        appender.post();
    }
    appender.finish();
}

void ImportWriter::write(ImportReport &report)
{
    // Comes before anything that writes a link, since both update() and link() may do so during
    // the loop.
    EnsureImportLinks(m_db);
    createReferences(report);
    readDistances();
    m_games.open();
    for (const PlannedGame &game : m_plan.games) {
        // Refused and unchanged games are counted before the test of wanted(), so they do not also
        // appear as left out.
        if (game.action == ImportAction::Refused) {
            ++report.refused;
            continue;
        }
        if (game.action == ImportAction::Unchanged) {
            ++report.unchanged;
            continue;
        }
        if (!wanted(game)) {
            // Only a game the user could have ticked counts as left out; one that could not be
            // chosen is passed over uncounted.
            if (game.choosable())
                ++report.skipped;
            continue;
        }
        switch (game.action) {
        case ImportAction::New:
            // Counted when queued, before the record exists. That does no harm, because a later
            // failure discards the whole report.
            m_newGames << &game;
            ++report.added;
            break;
        case ImportAction::Changed:
            update(game);
            ++report.updated;
            break;
        case ImportAction::SameGame:
            // The game's own fields are not touched; it only becomes tied to the event.
            link(game, game.gameKey);
            ++report.linked;
            break;
        case ImportAction::Cancelled:
            // The details go first, while the game row they belong to still exists.
            DeleteGameDetails(m_db, game.gameKey);
            RunLogged(m_db, QStringLiteral("DELETE FROM %1 WHERE GameKey = :GameKey").arg(tables::Games),
                      {{fields::GameKey, game.gameKey}});
            ++report.deleted;
            break;
        // Both were passed over before the switch, so this is not reached.
        case ImportAction::Unchanged:
        case ImportAction::Refused:
            break;
        }
    }
    // This order matters: appending the games adds their links to the queue that appendNewLinks
    // then empties.
    appendNewGames();
    m_games.close();
    appendNewLinks();
}

} // namespace

QString ImportReport::text() const
{
    if (!ok())
        return QStringLiteral("No games were imported.\n\n%1").arg(error);
    QStringList lines;
    // A count of 0 gives no line: one added and three updated games read "1 game added" and "3
    // games updated", with nothing about deletions.
    const auto line = [&](int count, const QString &what) {
        if (count > 0)
            lines << QStringLiteral("%1 %2").arg(count).arg(what);
    };
    line(added, added == 1 ? QStringLiteral("game added") : QStringLiteral("games added"));
    line(updated, updated == 1 ? QStringLiteral("game updated") : QStringLiteral("games updated"));
    line(linked, linked == 1 ? QStringLiteral("game already entered, now linked to its event")
                             : QStringLiteral("games already entered, now linked to their events"));
    line(deleted, deleted == 1 ? QStringLiteral("cancelled game deleted") : QStringLiteral("cancelled games deleted"));
    line(unchanged, unchanged == 1 ? QStringLiteral("game unchanged") : QStringLiteral("games unchanged"));
    line(skipped, QStringLiteral("left out"));
    line(refused, refused == 1 ? QStringLiteral("event not imported") : QStringLiteral("events not imported"));
    if (!locationsCreated.isEmpty())
        lines << QStringLiteral("Locations created: %1").arg(locationsCreated.join(QStringLiteral(", ")));
    if (!sportsCreated.isEmpty())
        lines << QStringLiteral("Sports created: %1").arg(sportsCreated.join(QStringLiteral(", ")));
    // Reached when the plan led to no count and no new location or sport.
    if (lines.isEmpty())
        return QStringLiteral("Nothing to import.");
    return lines.join(u'\n');
}

ImportReport WriteImport(dbengine::Database &db, const ImportPlan &plan)
{
    WriteLog(QStringLiteral("Entering WriteImport (%1)").arg(plan.source));
    ImportReport report;
    try {
        // Declared inside the try block, so an exception destroys it uncommitted before the
        // handler runs.
        dbengine::Transaction transaction(db);
        ImportWriter(db, plan).write(report);
        transaction.commit();
    } catch (const dbengine::EngineError &error) {
        // Drops counts gathered before the failure: five updates already counted were not kept, so
        // the report must not show them.
        report = ImportReport();
        report.error = error.message();
    }
    WriteLog(QStringLiteral("Finished WriteImport: %1").arg(report.text()));
    return report;
}

} // namespace zul
