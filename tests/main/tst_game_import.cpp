/*
 * Checks the import of assigning services' schedules from file to database: calendar and CSV text
 * is read into events, planned against the games already stored, and written. Most calendar tests
 * go through ImportDatabase, whose plan() writes the text to a file, reads it back and plans it,
 * and whose import() also writes the plan. The database keeps its games and links between such
 * calls, so a test imports once and then looks at what a second plan makes of them. Expected times
 * are New York wall-clock times, which holds because main() sets the zone before Qt starts.
 */
#include "database/table_names.h"
#include "foundation/config.h"
#include "main/import/calendar_events.h"
#include "main/import/csv_mapping.h"
#include "main/import/import_file.h"
#include "main/import/import_links.h"
#include "main/import/import_plan.h"
#include "main/import/import_writer.h"
#include "main/record_deletion.h"
#include "platform/dbengine/query.h"
#include "tests/shared/file_bytes.h"
#include "tests/shared/reference_rows.h"
#include "tests/shared/test_database.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace zul;

namespace {

// The source name under which ImportDatabase::plan() plans its calendars. It stays the same from
// call to call, so a repeated import in one test is a repeated import from one source.
const QString kSource = QStringLiteral("Valley Referees");

// Wraps events, and time zone definitions ahead of them, in a calendar. With no events it still
// gives a well-formed empty calendar, which the "empty calendar" row relies on.
QByteArray Calendar(const QByteArray &events, const QByteArray &zones = {})
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Assigner//Schedule//EN\r\n" + zones + events
                      + "END:VCALENDAR\r\n";
    // The parts mix bare line feeds with CRLF. Reducing them all to line feeds first keeps an
    // existing "\r\n" from becoming "\r\r\n" in the second replacement.
    return text.replace("\r\n", "\n").replace("\n", "\r\n");
}

// The lines must come without a final line break, since one is added before END:VEVENT.
QByteArray Event(const QByteArray &uid, const QByteArray &lines)
{
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20270101T000000Z\n" + lines + "\nEND:VEVENT\n";
}

// A service's game: Saturday 10:00 to 11:30 New York time.
QByteArray Game(const QByteArray &uid, const QByteArray &day = "20270306", const QByteArray &extra = {})
{
    // The doubled backslashes put iCalendar escapes into the text: "\\," is a comma inside the
    // venue and "\\n" a line break inside the description. The description therefore reads as
    // three lines: position, fee and a free remark. The extra text follows straight after
    // "shirts", so a further property has to bring its own leading line break, as
    // "\nSTATUS:CANCELLED" does.
    return Event(uid, "DTSTART;TZID=America/New_York:" + day + "T100000\nDTEND;TZID=America/New_York:" + day
                          + "T113000\nSUMMARY:U12 Boys: Lions vs Tigers\nLOCATION:Riverside Park\\, 12 Main St\\, "
                            "Springfield\\, IL 62701\nDESCRIPTION:Position: Referee\\nFee: $45.00\\nBring both "
                            "shirts"
                          + extra);
}

// A wall-clock time in the zone that main() sets, to be compared with the times read from the
// database.
QDateTime Local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A data folder with the data model's tables, a sport and a venue.
class ImportDatabase
{
public:
    ImportDatabase()
        : db(test::OpenDataModelDatabase(folder.path()))
    {
        // The tests build on these two rows: a plan meets Soccer and Riverside Park as existing
        // names, and the 12 miles come back as LocationMiles in an imported game.
        test::AddSport(*db, QStringLiteral("Soccer"));
        test::AddLocation(*db, QStringLiteral("Riverside Park"), 12);
    }

    // Reads the file and plans its import for the source, Soccer its sport.
    ImportPlan plan(const QByteArray &calendar)
    {
        // The same file is overwritten on each call, so a plan reflects the latest calendar only,
        // while the database keeps what earlier calls have written.
        const QString path = folder.filePath(QStringLiteral("schedule.ics"));
        // A failed step ends the whole program here. QVERIFY would leave the function with a plain
        // return, which does not suit one that has to return a plan.
        if (!test::writeFile(path, calendar))
            qFatal("cannot write the calendar");
        const ImportFile file = ReadImportFile(path);
        if (!file.ok())
            qFatal("%s", qPrintable(file.error));
        // The defaults fill what an event leaves out: Soccer when it names no sport, 60 minutes
        // when it gives neither an end nor a duration.
        return PlanImport(*db, kSource, file.events, {QStringLiteral("Soccer"), QString(), 60});
    }

    // Writes the plan with its choices as planning left them. A test that changes a choice, such
    // as accepting a deletion, calls plan() and WriteImport itself.
    ImportReport import(const QByteArray &calendar) { return WriteImport(*db, plan(calendar)); }

    // Gives an invalid QVariant when no game has the key. Its conversions then yield null or zero
    // values, so a comparison with a real date or time fails instead of reading a missing row.
    QVariant gameValue(int key, const QString &field)
    {
        dbengine::Query query(*db);
        query.setSql(QStringLiteral("SELECT * FROM zul_games WHERE GameKey = :key"));
        query.bindValue(QStringLiteral("key"), key);
        query.open();
        return query.isEmpty() ? QVariant() : query.value(field);
    }

    // Gives -1 unless there is exactly one game, so comparing the result with a known key also
    // checks that no second game was added.
    int onlyGameKey()
    {
        dbengine::Query query(*db);
        query.setSql(QStringLiteral("SELECT GameKey FROM zul_games"));
        query.open();
        return query.recordCount() == 1 ? query.value(0).toInt() : -1;
    }

    int count(const QString &table) { return test::CountRows(*db, table); }

    // Declared before the database because members are built in this order: the constructor opens
    // the database with the folder's path. Destruction runs the other way round, so the database
    // is released before its folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<dbengine::Database> db;
};

// The actions in the order of the plan's games, so that one comparison checks their number, their
// order and their kind.
QList<ImportAction> Actions(const ImportPlan &plan)
{
    QList<ImportAction> actions;
    for (const PlannedGame &game : plan.games)
        actions << game.action;
    return actions;
}

} // namespace

// Games taken from the calendar and CSV files of assigning services.
class GameImportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void calendarFormsBecomeGames_data();
    void calendarFormsBecomeGames();
    void summaryAndDescriptionGiveTheFields_data();
    void summaryAndDescriptionGiveTheFields();
    void importedGameHasEveryField();
    void fieldsDigestKeepsItsForm_data();
    void fieldsDigestKeepsItsForm();
    void secondImportChangesNothing();
    void movedGameUpdatesInPlace();
    void cancelledGameIsDeletedOnlyWhenChosen();
    void matchingGameIsOfferedAsTheSame();
    void newVenuesAndSportsAreProposed();
    void deletedGameLosesItsLinks();
    void csvWithMappingKeptBySource();
    void csvFields_data();
    void csvFields();
    void badFilesWriteNothing_data();
    void badFilesWriteNothing();
};

// Qt Test calls this before each test function and again before each data row. The defaults for
// venues live in the configuration, not in ImportDatabase, so a new database alone would not reset
// them.
void GameImportTest::init()
{
    Config().LocationDefaultState = QStringLiteral("IL");
    Config().LocationDefaultCountry = 0;
}

void GameImportTest::calendarFormsBecomeGames_data()
{
    QTest::addColumn<QByteArray>("calendar");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("duration");
    // An empty refusal marks a row that has to be imported. In a row with a refusal the start and
    // duration are not looked at, hence the null time and 0.
    QTest::addColumn<QString>("refusal"); // part of the reason, when refused

    // The definition changes to +0200 on the last Sunday of March and back to +0100 on the last
    // Sunday of October, so a July event must be read with +0200.
    const QByteArray berlin = "BEGIN:VTIMEZONE\nTZID:Europe/Berlin\nBEGIN:STANDARD\nDTSTART:19701025T030000\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
                              "END:STANDARD\nBEGIN:DAYLIGHT\nDTSTART:19700329T020000\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
                              "END:DAYLIGHT\nEND:VTIMEZONE\n";
    // These two rows bring no VTIMEZONE, so the zone has to be known by its name. One day lies
    // before the change to summer time and one after it; 10:00 has to stay 10:00 in both, and
    // 10:00 to 11:30 gives 90 minutes.
    QTest::newRow("zone, winter") << Calendar(Game("a1", "20270306")) << Local(2027, 3, 6, 10, 0) << 90 << QString();
    QTest::newRow("zone, summer") << Calendar(Game("a1", "20270710")) << Local(2027, 7, 10, 10, 0) << 90 << QString();
    // 18:00 in Berlin at +0200 is 16:00 UTC, which is 12:00 in New York in July. Taking the winter
    // offset on the Berlin side would give 13:00.
    QTest::newRow("vtimezone with summer time")
        << Calendar(Event("b1", "DTSTART;TZID=Europe/Berlin:20270710T180000\nDTEND;TZID=Europe/Berlin:20270710T"
                                "193000\nSUMMARY:Final\nLOCATION:Riverside Park"),
                    berlin)
        << Local(2027, 7, 10, 12, 0) << 90 << QString();
    // Midnight UTC on 15 January is 19:00 on the 14th in New York, so the date moves as well as
    // the time. The length comes from DURATION instead of DTEND: 60 + 45 = 105 minutes.
    QTest::newRow("utc") << Calendar(Event("c1", "DTSTART:20270115T000000Z\nDURATION:PT1H45M\nSUMMARY:Late\n"
                                                 "LOCATION:Riverside Park"))
                         << Local(2027, 1, 14, 19, 0) << 105 << QString();
    // A line that begins with a blank continues the one before it, and that one blank is dropped:
    // "River" and " side Park" must join to "Riverside Park". The times carry neither a zone nor a
    // Z, so they count as local.
    QTest::newRow("folded lines")
        << Calendar(Event("d1", "DTSTART:20270320T090000\nDTEND:20270320T100000\nSUMMARY:North Stars v\n"
                                " s South Rovers\nLOCATION:River\n side Park"))
        << Local(2027, 3, 20, 9, 0) << 60 << QString();
    QTest::newRow("no length: the source's duration")
        << Calendar(Event("e1", "DTSTART:20270320T090000\nSUMMARY:Cup\nLOCATION:Riverside Park"))
        << Local(2027, 3, 20, 9, 0) << 60 << QString();
    // A date without a time gives no start for a game, so the event is refused, not placed at
    // midnight.
    QTest::newRow("all day") << Calendar(Event("f1", "DTSTART;VALUE=DATE:20270320\nSUMMARY:Clinic\n"
                                                     "LOCATION:Riverside Park"))
                             << QDateTime() << 0 << QStringLiteral("whole-day");
    QTest::newRow("no location") << Calendar(Event("g1", "DTSTART:20270320T090000\nSUMMARY:Cup"))
                                 << QDateTime() << 0 << QStringLiteral("no location");
}

// Each row is taken through planning and writing, and ends in one of two ways: a refusal that
// leaves the games table empty, or one game with the expected times.
void GameImportTest::calendarFormsBecomeGames()
{
    QFETCH(QByteArray, calendar);
    QFETCH(QDateTime, start);
    QFETCH(int, duration);
    QFETCH(QString, refusal);

    ImportDatabase data;
    const ImportPlan plan = data.plan(calendar);
    // A refused event still has its place in the plan, because its reason has to be shown to the
    // user.
    QCOMPARE(plan.games.size(), 1);
    const PlannedGame &game = plan.games.first();
    if (!refusal.isEmpty()) {
        QCOMPARE(game.action, ImportAction::Refused);
        QVERIFY2(game.reason.contains(refusal, Qt::CaseInsensitive), qPrintable(game.reason));
        // A refused game does not make the write fail: the report is ok, counts the refusal, and
        // no game is added.
        const ImportReport report = WriteImport(*data.db, plan);
        QVERIFY2(report.ok(), qPrintable(report.error));
        QCOMPARE(report.refused, 1);
        QCOMPARE(data.count(tables::Games), 0);
        return;
    }
    QCOMPARE(game.action, ImportAction::New);
    // The venue is the name alone, even where the event's LOCATION goes on with street, city and
    // postal code.
    QCOMPARE(game.location, QStringLiteral("Riverside Park"));
    const ImportReport report = WriteImport(*data.db, plan);
    QVERIFY2(report.ok(), qPrintable(report.error));
    QCOMPARE(report.added, 1);
    const int key = data.onlyGameKey();
    QCOMPARE(data.gameValue(key, QStringLiteral("StartTime")).toDateTime(), start);
    QCOMPARE(data.gameValue(key, QStringLiteral("GameDate")).toDate(), start.date());
    QCOMPARE(data.gameValue(key, QStringLiteral("Duration")).toInt(), duration);
    // The duration is in minutes and addSecs takes seconds: 90 * 60 = 5400 seconds take 10:00 to
    // 11:30.
    QCOMPARE(data.gameValue(key, QStringLiteral("EndTime")).toDateTime(), start.addSecs(duration * 60));
}

void GameImportTest::summaryAndDescriptionGiveTheFields_data()
{
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("description");
    // The seven values are joined by bars, so an empty one shows as two bars side by side or a bar
    // at the end. Bare literals fit these columns because Qt Test stores a const char * in a row
    // as a QString.
    QTest::addColumn<QString>("fields"); // home|visitor|sport|position|fee|game number|notes

    QTest::newRow("home first") << "U12 Boys: Lions vs Tigers" << "" << "Lions|Tigers|||||";
    QTest::newRow("separators in any case") << "Lions VERSUS Tigers" << "" << "Lions|Tigers|||||";
    QTest::newRow("v with a point") << "Lions v. Tigers" << "" << "Lions|Tigers|||||";
    // With "@" the visitor stands first, the reverse of "vs", so Lions is the home team here too.
    QTest::newRow("visitor first") << "Tigers @ Lions" << "" << "Lions|Tigers|||||";
    // An "@" counts as a separator only with blanks around it; without them the summary names no
    // teams.
    QTest::newRow("no blanks, no teams") << "Lions@Tigers" << "" << "||||||";
    // Labels are found in any case and with blanks around them. The fee loses its thousands comma
    // and currency: "1,250.5 USD" reads as 1250.50. Lines without a known label become the notes,
    // "Note: early" among them, and the blank line between them is dropped.
    QTest::newRow("labels of every kind")
        << "Cup" << "SPORT: Soccer\nhome team: Hawks\n Away Team : Owls\nRole: Linesman\nPay: 1,250.5 USD\n"
                    "Game #: 17\nBring both shirts\n\nNote: early"
        << "Hawks|Owls|Soccer|Linesman|1250.50|17|Bring both shirts\nNote: early";
    // A label replaces only its own field: the visitor becomes Bears while Lions stays from the
    // summary. A game number is text, so "A-3" is as good as 17.
    QTest::newRow("labels override the summary") << "Lions vs Tigers" << "Visitor: Bears\ngame no: A-3"
                                                 << "Lions|Bears||||A-3|";
}

void GameImportTest::summaryAndDescriptionGiveTheFields()
{
    QFETCH(QString, summary);
    QFETCH(QString, description);
    QFETCH(QString, fields);

    // The entry is built in memory, so this test covers the reading of the two texts alone,
    // without a calendar file or a database.
    ical::CalendarEntry entry;
    entry.summary = summary;
    entry.description = description;
    const ImportedEvent event = EventsOfCalendar({entry}).first();
    // A missing fee gives an empty text, which keeps it apart from a fee of zero, shown as "0.00".
    const QStringList got{event.home,     event.visitor,    event.sport,
                          event.position, event.fee ? QString::number(*event.fee, 'f', 2) : QString(),
                          event.gameNumber, event.notes};
    QCOMPARE(got.join(u'|'), fields);
}

void GameImportTest::importedGameHasEveryField()
{
    ImportDatabase data;
    const ImportReport report = data.import(Calendar(Game("a1")));
    QVERIFY2(report.ok(), qPrintable(report.error));
    const int key = data.onlyGameKey();
    // Some values are derived: the notes keep only the line left after the labelled position and
    // fee are taken out, and the description joins sport and position. The fields the event does
    // not mention are listed too, since they must hold definite defaults.
    const QVariantMap expected{
        {QStringLiteral("GameYear"), 2027},
        {QStringLiteral("GameTime"), QTime(10, 0)},
        {QStringLiteral("Location"), QStringLiteral("Riverside Park")},
        {QStringLiteral("LocationMiles"), 12},
        {QStringLiteral("Sport"), QStringLiteral("Soccer")},
        {QStringLiteral("Position"), QStringLiteral("Referee")},
        {QStringLiteral("Home"), QStringLiteral("Lions")},
        {QStringLiteral("Visitor"), QStringLiteral("Tigers")},
        {QStringLiteral("FeeAmount"), 45.0},
        {QStringLiteral("FeePaid"), false},
        {QStringLiteral("Contracted"), false},
        {QStringLiteral("OrgName"), QStringLiteral("")},
        {QStringLiteral("AssocName"), QStringLiteral("")},
        {QStringLiteral("HomeScore"), 0},
        {QStringLiteral("VisitorScore"), 0},
        {QStringLiteral("Notes"), QStringLiteral("Bring both shirts")},
        {QStringLiteral("Description"), QStringLiteral("Soccer Referee")},
        {QStringLiteral("StartTime"), Local(2027, 3, 6, 10, 0)},
        {QStringLiteral("EndTime"), Local(2027, 3, 6, 11, 30)},
        {QStringLiteral("Type"), 0},
        {QStringLiteral("Options"), 0},
    };
    // The field's name is the failure message, as the loop would otherwise not tell which of the
    // fields differs.
    for (auto field = expected.cbegin(); field != expected.cend(); ++field)
        QVERIFY2(data.gameValue(key, field.key()) == field.value(), qPrintable(field.key()));
}

// The links of earlier imports keep their digests: a digest written in
// another form would show every game imported before as changed.
void GameImportTest::fieldsDigestKeepsItsForm_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("everyField");
    QTest::addColumn<std::optional<double>>("fee");
    QTest::addColumn<QString>("digest");

    // The digests are fixed texts, not computed here, so the expected side does not depend on the
    // function under test.
    QTest::newRow("every field") << QDate(2027, 3, 6) << QTime(10, 0) << 90 << "Riverside Park" << true
                                 << std::optional<double>(45.0) << "7f5918ac03d6fbdbd29dd8bb9da644074fcf5342";
    // This row takes the single-digit hour and minute, the seconds, the absent fee and the text
    // fields left empty.
    QTest::newRow("small numbers, no fee") << QDate(2027, 11, 23) << QTime(9, 5, 30) << 60 << "Oak Hall" << false
                                           << std::optional<double>() << "48f877a893ca6ee9800d4e01f587a74cffd6da7d";
    // The longest case: 23:59 plus 1439 minutes ends at 23:58 on the next day. The fee of 5.5 has
    // a fractional part, unlike the 45.0 above.
    QTest::newRow("last minute of a day") << QDate(2031, 1, 2) << QTime(23, 59) << 1439 << "Riverside Park" << true
                                          << std::optional<double>(5.5) << "38fce3b642b3128636565271bcd8d55f0d0bbbf5";
}

void GameImportTest::fieldsDigestKeepsItsForm()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(int, duration);
    QFETCH(QString, location);
    QFETCH(bool, everyField);
    QFETCH(std::optional<double>, fee);
    QFETCH(QString, digest);

    // The game is filled by hand, since the digest needs no database and no planning.
    PlannedGame game;
    game.event.date = date;
    game.event.time = time;
    game.event.duration = duration;
    game.event.fee = fee;
    if (everyField) {
        game.event.home = QStringLiteral("Lions");
        game.event.visitor = QStringLiteral("Tigers");
        game.event.position = QStringLiteral("Referee");
        game.event.gameNumber = QStringLiteral("G-17");
        game.event.notes = QStringLiteral("Bring both shirts");
    }
    // Venue and sport are set on the planned game and not on its event, because planning settles
    // their final names, as when "soccer" becomes the existing "Soccer".
    game.location = location;
    game.sport = QStringLiteral("Soccer");
    QCOMPARE(ImportedFieldsHash(game), digest);
}

void GameImportTest::secondImportChangesNothing()
{
    ImportDatabase data;
    // Two games with their own identifiers and days, so neither can be taken for the other.
    const QByteArray calendar = Calendar(Game("a1") + Game("a2", "20270313"));
    QCOMPARE(data.import(calendar).added, 2);

    const ImportPlan again = data.plan(calendar);
    QCOMPARE(Actions(again), (QList<ImportAction>{ImportAction::Unchanged, ImportAction::Unchanged}));
    const ImportReport report = WriteImport(*data.db, again);
    QCOMPARE(report.unchanged, 2);
    // One sum covers three counts: with none of them negative, it is zero only if all are.
    QCOMPARE(report.added + report.updated + report.linked, 0);
    QCOMPARE(data.count(tables::Games), 2);
    // One link for each game; a second import must not add another.
    QCOMPARE(data.count(tables::ImportLinks), 2);
}

void GameImportTest::movedGameUpdatesInPlace()
{
    ImportDatabase data;
    data.import(Calendar(Game("a1", "20270306")));
    const int key = data.onlyGameKey();

    // The identifier is the same and only the day differs, so the event has to be recognised by
    // "a1" and not by its date.
    const ImportPlan moved = data.plan(Calendar(Game("a1", "20270320")));
    QCOMPARE(Actions(moved), QList<ImportAction>{ImportAction::Changed});
    // The plan already carries the key of the stored game, which lets the write update that row
    // instead of adding one.
    QCOMPARE(moved.games.first().gameKey, key);
    QCOMPARE(WriteImport(*data.db, moved).updated, 1);
    QCOMPARE(data.onlyGameKey(), key);
    QCOMPARE(data.gameValue(key, QStringLiteral("GameDate")).toDate(), QDate(2027, 3, 20));
    // 20 March 2027 lies after the change to summer time and 6 March before it. The game stays at
    // 10:00 by the clock although its UTC time shifts by an hour.
    QCOMPARE(data.gameValue(key, QStringLiteral("StartTime")).toDateTime(), Local(2027, 3, 20, 10, 0));
    QCOMPARE(data.gameValue(key, QStringLiteral("EndTime")).toDateTime(), Local(2027, 3, 20, 11, 30));
    // Moved once, the event is as imported: nothing more to do.
    QCOMPARE(Actions(data.plan(Calendar(Game("a1", "20270320")))), QList<ImportAction>{ImportAction::Unchanged});
}

void GameImportTest::cancelledGameIsDeletedOnlyWhenChosen()
{
    ImportDatabase data;
    data.import(Calendar(Game("a1")));
    const int key = data.onlyGameKey();
    // "a1" was imported before and "zz" was not; both are cancelled in the new calendar.
    const QByteArray cancelled = Calendar(Game("a1", "20270306", "\nSTATUS:CANCELLED") + Game("zz", "20270401", "\nSTATUS:CANCELLED"));

    ImportPlan plan = data.plan(cancelled);
    QCOMPARE(Actions(plan), (QList<ImportAction>{ImportAction::Cancelled, ImportAction::Cancelled}));
    // A deletion is not chosen at first, so writing an untouched plan must keep the game, as the
    // next write shows.
    QVERIFY(!plan.games[0].chosen);
    QVERIFY(plan.games[0].choosable());
    QVERIFY(!plan.games[1].choosable()); // never imported: nothing to delete
    QCOMPARE(WriteImport(*data.db, plan).deleted, 0);
    QCOMPARE(data.onlyGameKey(), key);

    // The same plan can be written again, as the first write has deleted nothing. Now the game
    // goes, and its link with it.
    plan.games[0].chosen = true;
    QCOMPARE(WriteImport(*data.db, plan).deleted, 1);
    QCOMPARE(data.count(tables::Games), 0);
    QCOMPARE(data.count(tables::ImportLinks), 0);
}

void GameImportTest::matchingGameIsOfferedAsTheSame()
{
    ImportDatabase data;
    // The game is put in by SQL, so it has no link, and its venue is in lower case: it has to
    // match "Riverside Park" whatever the case.
    const int typed = int(test::InsertRow(
        *data.db, QStringLiteral("INSERT INTO zul_games (GameDate, GameYear, GameTime, Duration, Location, Sport, "
                                 "StartTime, EndTime, Description, Type, Options) VALUES ('2027-03-06', 2027, "
                                 "'10:00:00.000', 90, 'riverside park', 'Soccer', '2027-03-06 10:00:00.000', "
                                 "'2027-03-06 11:30:00.000', 'Soccer Game', 0, 0)")));

    // The same day, time and venue: the game typed in is this event's; the
    // second event at that moment is a game of its own.
    const QByteArray calendar = Calendar(Game("a1") + Game("a2"));
    const ImportPlan plan = data.plan(calendar);
    QCOMPARE(Actions(plan), (QList<ImportAction>{ImportAction::SameGame, ImportAction::New}));
    QCOMPARE(plan.games.first().gameKey, typed);
    // Unlike a deletion, taking over a matching game is chosen from the start.
    QVERIFY(plan.games.first().chosen);
    const ImportReport report = WriteImport(*data.db, plan);
    QCOMPARE(report.linked, 1);
    QCOMPARE(report.added, 1);
    // One typed in plus one added: linking adds no row.
    QCOMPARE(data.count(tables::Games), 2);
    // The typed game was entered without teams or a fee. Once linked, its event still counts as
    // unchanged.
    QCOMPARE(Actions(data.plan(calendar)), (QList<ImportAction>{ImportAction::Unchanged, ImportAction::Unchanged}));
}

void GameImportTest::newVenuesAndSportsAreProposed()
{
    ImportDatabase data;
    // Both events name Oak Hall, the first with its address and the second by name alone.
    // Basketball is new, while "soccer" differs from the existing sport only in case.
    const QByteArray calendar = Calendar(
        Event("h1", "DTSTART:20270320T090000\nDTEND:20270320T100000\nSUMMARY:Hawks vs Owls\n"
                    "LOCATION:Oak Hall\\, 4 Elm Rd\\, Shelbyville\\, KY 40065\nDESCRIPTION:Sport: Basketball")
        + Event("h2", "DTSTART:20270321T090000\nDTEND:20270321T100000\nSUMMARY:Kites vs Jets\n"
                      "LOCATION:Oak Hall\nDESCRIPTION:Sport: soccer"));
    ImportPlan plan = data.plan(calendar);
    // The venue is proposed once although two events need it.
    QCOMPARE(plan.locations.size(), 1);
    QCOMPARE(plan.locations.first().name, QStringLiteral("Oak Hall"));
    QCOMPARE(plan.sports.size(), 1);
    QCOMPARE(plan.sports.first().name, QStringLiteral("Basketball"));
    QCOMPARE(plan.games[1].sport, QStringLiteral("Soccer")); // the existing spelling

    // Without its sport the basketball game stays out, and says why.
    plan.sports.first().create = false;
    QVERIFY(plan.blockedReason(plan.games[0]).contains(QStringLiteral("Basketball")));
    const ImportReport report = WriteImport(*data.db, plan);
    QVERIFY2(report.ok(), qPrintable(report.error));
    QCOMPARE(report.added, 1);
    QCOMPARE(report.skipped, 1);
    QCOMPARE(report.sportsCreated, QStringList());
    // The venue is still created, because the second game needs it even with the first one left
    // out.
    QCOMPARE(report.locationsCreated, QStringList{QStringLiteral("Oak Hall")});
    QCOMPARE(data.count(tables::Sports), 1);

    // The address was given only by the event that was skipped, so the proposal has to keep it
    // from there. The state read from the file, KY, wins over the default IL set in init().
    dbengine::Query venue(*data.db);
    venue.setSql(QStringLiteral("SELECT Address1, City, State, PostalCode FROM zul_locations WHERE Location = 'Oak Hall'"));
    venue.open();
    QCOMPARE(venue.value(0).toString(), QStringLiteral("4 Elm Rd"));
    QCOMPARE(venue.value(1).toString(), QStringLiteral("Shelbyville"));
    QCOMPARE(venue.value(2).toString(), QStringLiteral("KY"));
    QCOMPARE(venue.value(3).toString(), QStringLiteral("40065"));

    // Next time the sport is accepted: the game comes in, the other stays as it is.
    ImportPlan next = data.plan(calendar);
    // The skipped game left no link, so it is planned as new again. This plan is not touched
    // before the write, which shows that a proposed sport is accepted unless declined.
    QCOMPARE(Actions(next), (QList<ImportAction>{ImportAction::New, ImportAction::Unchanged}));
    const ImportReport second = WriteImport(*data.db, next);
    QCOMPARE(second.sportsCreated, QStringList{QStringLiteral("Basketball")});
    QCOMPARE(data.count(tables::Games), 2);
}

void GameImportTest::deletedGameLosesItsLinks()
{
    ImportDatabase data;
    data.import(Calendar(Game("a1")));
    // A game gone without its links (deleted by another program) has none:
    // the event comes in again as a new game, linked afresh.
    test::InsertRow(*data.db, QStringLiteral("DELETE FROM zul_games"));
    // A link whose game no longer exists must not make the event count as unchanged.
    QCOMPARE(Actions(data.plan(Calendar(Game("a1")))), QList<ImportAction>{ImportAction::New});
    QCOMPARE(data.import(Calendar(Game("a1"))).added, 1);
    const int key = data.onlyGameKey();
    // A single link means that the old one does not stay beside the new one.
    QCOMPARE(data.count(tables::ImportLinks), 1);
    QCOMPARE(Actions(data.plan(Calendar(Game("a1")))), QList<ImportAction>{ImportAction::Unchanged});

    // The deletion routine takes the links along with expenses and sanctions.
    DeleteGameDetails(*data.db, key);
    QCOMPARE(data.count(tables::ImportLinks), 0);
    QCOMPARE(data.gameValue(key, QStringLiteral("GameKey")).toInt(), key); // the game is its caller's to delete
}

void GameImportTest::csvWithMappingKeptBySource()
{
    ImportDatabase data;
    const QString path = data.folder.filePath(QStringLiteral("assignments.csv"));
    // The file opens with a UTF-8 byte order mark, which must not become part of the first
    // column's name. The escape "\xBF" ends only because "G" is no hexadecimal digit; a header
    // starting with A to F would need the literal split. The quoted fields hold a comma, a line
    // break and doubled quotes.
    QVERIFY(test::writeFile(path, "\xEF\xBB\xBFGame ID,Day,Kick-off,Venue,Home Team,Away Team,Pay,Remarks\r\n"
                                  "G-101,3/6/2027,10:00 AM,Riverside Park,Lions,\"Tigers, Jr.\",$45.00,\"Gate B\r\n"
                                  "parking \"\"east\"\"\"\r\n"
                                  "G-102,3/13/2027,7:30 PM,Riverside Park,Owls,Hawks,40,\r\n"));
    const ImportFile file = ReadImportFile(path);
    QVERIFY2(file.ok(), qPrintable(file.error));
    QCOMPARE(file.kind, ImportFile::Kind::Csv);

    // The columns the service names its own way are mapped by hand once.
    ImportSourceSettings settings = ImportSourceSettings::load(QStringLiteral("League CSV"));
    QVERIFY(!settings.hasMapping);
    // The guess recognises "Home Team" by itself. The inserts below then set four columns by name
    // and replace whatever was guessed for them.
    CsvMapping mapping = GuessCsvMapping(file.table.header);
    QCOMPARE(mapping.columns.value(CsvField::Home), QStringLiteral("Home Team"));
    mapping.columns.insert(CsvField::Date, QStringLiteral("Day"));
    mapping.columns.insert(CsvField::Time, QStringLiteral("Kick-off"));
    mapping.columns.insert(CsvField::Notes, QStringLiteral("Remarks"));
    mapping.columns.insert(CsvField::Uid, QStringLiteral("Game ID"));
    settings.mapping = mapping;
    settings.hasMapping = true;
    // The file has no sport column, so the games get their sport from the source's defaults.
    settings.defaults.sport = QStringLiteral("Soccer");
    settings.store(QStringLiteral("League CSV"));

    const ImportSourceSettings kept = ImportSourceSettings::load(QStringLiteral("League CSV"));
    QVERIFY(kept.hasMapping);
    QCOMPARE(kept.mapping.columns, mapping.columns);
    QCOMPARE(kept.defaults.sport, QStringLiteral("Soccer"));
    QVERIFY(ImportSourceSettings::sources().contains(QStringLiteral("League CSV")));
    QVERIFY(kept.mapping.fits(file.table.header));
    // This header lacks mapped columns such as "Day" and "Kick-off", so the mapping must not be
    // applied to it.
    QVERIFY(!kept.mapping.fits({QStringLiteral("Game ID"), QStringLiteral("Date"), QStringLiteral("Venue")}));

    const QList<ImportedEvent> events = EventsOfCsv(file.table, kept.mapping);
    QCOMPARE(events.size(), 2);
    QCOMPARE(events[0].uid, QStringLiteral("G-101"));
    QCOMPARE(events[0].visitor, QStringLiteral("Tigers, Jr."));
    // The line break inside the quotes arrives as a single line feed, and each doubled quote as
    // one.
    QCOMPARE(events[0].notes, QStringLiteral("Gate B\nparking \"east\""));
    QCOMPARE(events[1].time, QTime(19, 30));
    const ImportReport report =
        WriteImport(*data.db, PlanImport(*data.db, QStringLiteral("League CSV"), events, kept.defaults));
    QCOMPARE(report.added, 2);
    // The events are planned afresh under the same source, and both are found again by their game
    // numbers "G-101" and "G-102".
    QCOMPARE(WriteImport(*data.db, PlanImport(*data.db, QStringLiteral("League CSV"), events, kept.defaults)).unchanged, 2);
}

void GameImportTest::csvFields_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("duration");
    // Here the refusal is the complete message, compared as a whole, and empty for a row that
    // reads well.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("iso, 24 hours") << QByteArray("2027-03-06,18:45,20:15") << QStringLiteral("yyyy-MM-dd")
                                   << QStringLiteral("H:mm") << Local(2027, 3, 6, 18, 45) << 90 << QString();
    // Day first, 6/3 is 6 March. The end at 1:00 am is earlier than the start at 11:30 pm, so it
    // belongs to the next day: 30 minutes to midnight and 60 after it make 90.
    QTest::newRow("day first, past midnight") << QByteArray("6/3/2027,11:30 pm,1:00 am") << QStringLiteral("d/M/yyyy")
                                              << QStringLiteral("h:mm AP") << Local(2027, 3, 6, 23, 30) << 90
                                              << QString();
    // The message counts the header as row 1, so the first game is in row 2.
    QTest::newRow("date in another form") << QByteArray("March 6,10:00,11:00") << QStringLiteral("M/d/yyyy")
                                          << QStringLiteral("H:mm") << QDateTime() << 0
                                          << QStringLiteral("Row 2: the date \"March 6\" does not read as M/d/yyyy.");
    QTest::newRow("time in another form") << QByteArray("3/6/2027,ten,11:00") << QStringLiteral("M/d/yyyy")
                                          << QStringLiteral("H:mm") << QDateTime() << 0
                                          << QStringLiteral("Row 2: the time \"ten\" does not read as H:mm.");
}

void GameImportTest::csvFields()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, dateFormat);
    QFETCH(QString, timeFormat);
    QFETCH(QDateTime, start);
    QFETCH(int, duration);
    QFETCH(QString, refusal);

    const CsvTable table = ReadCsv("Date,Start,End\n" + row + "\n");
    QVERIFY2(table.ok(), qPrintable(table.error));
    // The mapping is built by hand and not guessed, so that the row's own formats decide how the
    // date and times are read.
    CsvMapping mapping;
    mapping.columns = {{CsvField::Date, QStringLiteral("Date")},
                       {CsvField::Time, QStringLiteral("Start")},
                       {CsvField::EndTime, QStringLiteral("End")}};
    mapping.dateFormat = dateFormat;
    mapping.timeFormat = timeFormat;
    const QList<ImportedEvent> events = EventsOfCsv(table, mapping);
    // A row that does not read still gives an event, which carries the reason.
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().refusal, refusal);
    if (refusal.isEmpty()) {
        QCOMPARE(QDateTime(events.first().date, events.first().time), start);
        QCOMPARE(events.first().duration, duration);
    }
}

void GameImportTest::badFilesWriteNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // part of the message

    QByteArray binary(4096, '\0');
    // 37 and 256 have no common factor, so each run of 256 bytes holds every byte value once, zero
    // included. The 4096 bytes repeat that run 16 times.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37) % 256);
    const QByteArray whole = Calendar(Game("a1"));
    // An empty message is contained in any text, so for such rows only the common beginning of the
    // error is checked.
    QTest::newRow("binary calendar") << QStringLiteral("x.ics") << binary << QString();
    QTest::newRow("binary csv") << QStringLiteral("x.csv") << binary << QStringLiteral("not a text file");
    // Half of a good calendar has lost its closing END:VCALENDAR.
    QTest::newRow("truncated calendar") << QStringLiteral("x.ics") << whole.left(whole.size() / 2) << QString();
    // The quote in the last field is not closed before the file ends, which is how a cut CSV file
    // is recognised.
    QTest::newRow("truncated csv") << QStringLiteral("x.csv") << QByteArray("Date,Notes\n3/6/2027,\"open")
                                   << QStringLiteral("cut short");
    // 10 * 1024 * 1024 bytes are shown as 10.0 MB, so the message counts 1024 * 1024 bytes to a
    // megabyte.
    QTest::newRow("10 MB of one line") << QStringLiteral("x.ics") << QByteArray(10 * 1024 * 1024, 'A')
                                       << QStringLiteral("The file is 10.0 MB, larger than any schedule");
    QTest::newRow("10 MB csv") << QStringLiteral("x.csv") << QByteArray(10 * 1024 * 1024, 'A') << QStringLiteral("larger");
    QTest::newRow("empty calendar") << QStringLiteral("x.ics") << Calendar({}) << QStringLiteral("no events");
    QTest::newRow("empty file") << QStringLiteral("x.csv") << QByteArray() << QStringLiteral("empty");
    QTest::newRow("header only") << QStringLiteral("x.csv") << QByteArray("Date,Time\n") << QStringLiteral("no games");
}

// No database is needed: a file that cannot be read must give an error and neither events nor
// rows, which leaves nothing to plan or write.
void GameImportTest::badFilesWriteNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QVERIFY(test::writeFile(path, content));
    const ImportFile file = ReadImportFile(path);
    QVERIFY(!file.ok());
    QVERIFY(file.events.isEmpty());
    QVERIFY(file.table.rows.isEmpty());
    QVERIFY2(file.error.startsWith(QStringLiteral("Unable to import ")), qPrintable(file.error));
    QVERIFY2(file.error.contains(message, Qt::CaseInsensitive), qPrintable(file.error));
}

// Written out instead of using QTEST_MAIN, because the zone has to be set before the application
// object exists.
int main(int argc, char *argv[])
{
    // One zone for the whole run, with summer time, before Qt reads it.
    qputenv("TZ", "America/New_York");
    // Makes the C library take over the changed TZ as well, so that it and Qt agree on local time.
    tzset();
    QCoreApplication app(argc, argv);
    GameImportTest test;
    // The result is the number of failed tests, so the program exits with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_game_import.moc"
