// The derived fields of a game, computed alone and written into a real
// game record as the game editor's Save writes them.

#include "foundation/common_vars.h"
#include "main/editors/game_derived.h"
#include "platform/dbengine/cursor.h"
#include "tests/shared/test_database.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zul;

// Checks the description, start and end time of a game as plain functions, then
// WriteDerivedGameFields on a record of a real games table. The first two tests need no database;
// the last opens one in a temporary folder for each row.
class TestGameDerived : public QObject
{
    Q_OBJECT

private slots:
    void description_data();
    void description();
    void endTime_data();
    void endTime();
    void writtenIntoTheRecord_data();
    void writtenIntoTheRecord();
};

// Without a position the text is the sport followed by "Game", or the division followed by the
// sport. With a position, the position ends the text, and a division stands between the two after
// a dash.
void TestGameDerived::description_data()
{
    QTest::addColumn<QString>("sport");
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("description");
    QTest::newRow("sport alone") << "Soccer" << "" << "" << "Soccer Game";
    QTest::newRow("division") << "Soccer" << "U12" << "" << "U12 Soccer";
    QTest::newRow("position") << "Soccer" << "" << "Referee" << "Soccer Referee";
    QTest::newRow("both") << "Soccer" << "U12" << "Referee" << "Soccer - U12 Referee";
    QTest::newRow("apostrophe") << "O'Brien Cup" << "" << "Line Judge" << "O'Brien Cup Line Judge";
}

void TestGameDerived::description()
{
    QFETCH(QString, sport);
    QFETCH(QString, division);
    QFETCH(QString, position);
    QFETCH(QString, description);
    QCOMPARE(GameDescription(sport, division, position), description);
}

void TestGameDerived::endTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QDateTime>("end");
    // The last day of a year, so that passing midnight has to carry the month and the year too:
    // 23:30 plus 90 minutes is 1:00 on January 1, 2027.
    const QDate day(2026, 12, 31);
    QTest::newRow("evening") << QTime(19, 0) << 60.0 << QDateTime(day, QTime(20, 0));
    QTest::newRow("past midnight") << QTime(23, 30) << 90.0 << QDateTime(day.addDays(1), QTime(1, 0));
    // An invalid time counts as midnight, so 30 minutes end at 0:30 on the same day.
    QTest::newRow("no time") << QTime() << 30.0 << QDateTime(day, QTime(0, 30));
    QTest::newRow("zero") << QTime(9, 0) << 0.0 << QDateTime(day, QTime(9, 0));
    // One minute short of the 1440 in a day, so a game from midnight still ends on its own date.
    QTest::newRow("longest") << QTime(0, 0) << 1439.0 << QDateTime(day, QTime(23, 59));
    // A fraction goes to the nearest whole minute: 59.5 counts as 60 and ends at 11:00, 59.4
    // counts as 59 and ends at 10:59.
    QTest::newRow("rounded up") << QTime(10, 0) << 59.5 << QDateTime(day, QTime(11, 0));
    QTest::newRow("rounded down") << QTime(10, 0) << 59.4 << QDateTime(day, QTime(10, 59));
}

void TestGameDerived::endTime()
{
    QFETCH(QTime, time);
    QFETCH(double, duration);
    QFETCH(QDateTime, end);
    const QDate day(2026, 12, 31);
    QCOMPARE(GameEndTime(day, time, duration), end);
    // The start follows the same midnight rule as the end.
    QCOMPARE(GameStartTime(day, time), QDateTime(day, time.isValid() ? time : QTime(0, 0)));
}

void TestGameDerived::writtenIntoTheRecord_data()
{
    QTest::addColumn<bool>("feePaid");
    QTest::addColumn<bool>("contracted");
    // A date left behind in a field whose box is not ticked goes; a ticked
    // box keeps its date; boxes never touched are written as false.
    QTest::newRow("neither ticked") << false << false;
    QTest::newRow("paid") << true << false;
    QTest::newRow("contracted") << false << true;
}

void TestGameDerived::writtenIntoTheRecord()
{
    QFETCH(bool, feePaid);
    QFETCH(bool, contracted);
    QTemporaryDir folder;
    // Locals go in reverse order, so the cursor and the database are gone before the folder is
    // removed.
    const auto db = test::OpenDataModelDatabase(folder.path());
    const auto games = test::OpenCursor(*db, QStringLiteral("zul_games"));
    const QDate paidOn(2026, 11, 2);
    games->append();
    games->setValue(QStringLiteral("GameDate"), QDate(2026, 12, 31));
    games->setValue(QStringLiteral("GameTime"), QTime(23, 30));
    games->setValue(QStringLiteral("Duration"), 90);
    games->setValue(QStringLiteral("Location"), QStringLiteral("Riverside Park"));
    games->setValue(QStringLiteral("Sport"), QStringLiteral("Soccer"));
    games->setValue(QStringLiteral("Division"), QStringLiteral("U12"));
    games->setValue(QStringLiteral("Type"), 0);
    games->setValue(QStringLiteral("Options"), 0);
    // Both dates are set in every row, ticked or not, so that the clearing has something to clear.
    games->setValue(QStringLiteral("FeePaidDate"), paidOn);
    games->setValue(QStringLiteral("ContractDate"), paidOn);
    if (feePaid)
        games->setValue(QStringLiteral("FeePaid"), true);
    if (contracted)
        games->setValue(QStringLiteral("Contracted"), true);

    // Has to come before post(), while the appended record is still open for changes.
    WriteDerivedGameFields(*games);
    games->post();

    games->first();
    QCOMPARE(games->value(QStringLiteral("GameYear")).toInt(), 2026);
    QCOMPARE(games->value(QStringLiteral("StartTime")).toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 30)));
    // The end falls in 2027 while GameYear stays 2026, because the year follows GameDate.
    QCOMPARE(games->value(QStringLiteral("EndTime")).toDateTime(), QDateTime(QDate(2027, 1, 1), QTime(1, 0)));
    QCOMPARE(games->value(QStringLiteral("Description")).toString(), QStringLiteral("U12 Soccer"));
    QVERIFY(!games->isNull(QStringLiteral("FeePaid")));
    QVERIFY(!games->isNull(QStringLiteral("Contracted")));
    QCOMPARE(games->value(QStringLiteral("FeePaid")).toBool(), feePaid);
    QCOMPARE(games->value(QStringLiteral("Contracted")).toBool(), contracted);
    QCOMPARE(games->isNull(QStringLiteral("FeePaidDate")), !feePaid);
    QCOMPARE(games->isNull(QStringLiteral("ContractDate")), !contracted);
    QCOMPARE(games->value(QStringLiteral("FeeAmount")).toDouble(), 0.0);
    QCOMPARE(games->value(QStringLiteral("HomeScore")).toInt(), 0);
    // Position was not set above and must be stored as empty text, not as null. toString() gives
    // an empty string for both, hence the separate null check.
    QVERIFY(!games->isNull(QStringLiteral("Position")));
    QVERIFY(games->value(QStringLiteral("Position")).toString().isEmpty());
}

QTEST_GUILESS_MAIN(TestGameDerived)
#include "tst_game_derived.moc"
