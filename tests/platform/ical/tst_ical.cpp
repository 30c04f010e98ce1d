/*
 * Checks a calendar reader and writer from both sides: hand-written calendar text goes through
 * ReadCalendar and is compared with expected entries, and sample entries go through WriteCalendar
 * and are read back. Calendar() and Event() supply the fixed frame, so a test row states just the
 * property lines that matter to it. Qt Test runs a test once for each row that its "_data" partner
 * adds. Expected times come from Local(), in the computer's zone, so main() must set that zone
 * before a test builds its first time.
 */
#include "platform/ical/ical_reader.h"
#include "platform/ical/ical_writer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

using namespace ical;

namespace {

// A calendar file as assigning services write them: CRLF line ends, one
// VEVENT per `events` block.
QByteArray Calendar(const QByteArray &events, const QByteArray &zones = {})
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test Assigning Service//EN\n" + zones + events
        + "END:VCALENDAR\n";
    // Callers pass bare LF line ends, and this one pass turns them all into CRLF. Text that
    // already held CRLF would come out as CR CR LF.
    return text.replace("\n", "\r\n");
}

QByteArray Event(const QByteArray &lines)
{
    // The line end after `lines` is added here, so `lines` must not bring its own. Every event
    // gets the same UID, so a file with several of them can be matched by position only.
    return "BEGIN:VEVENT\nUID:game-1@assigner.test\nDTSTAMP:20270101T000000Z\n" + lines + "\nEND:VEVENT\n";
}

// "Central Time" is neither an IANA nor a Windows zone name, so it has a meaning only through this
// definition. Its changes fall on the same Sundays as New York's, which keeps it one hour behind:
// 19:00 here is 20:00 in the expected values.
const QByteArray kChicago = "BEGIN:VTIMEZONE\nTZID:Central Time\n"
                            "BEGIN:STANDARD\nDTSTART:19701101T020000\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n"
                            "TZOFFSETFROM:-0500\nTZOFFSETTO:-0600\nEND:STANDARD\n"
                            "BEGIN:DAYLIGHT\nDTSTART:19700308T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\n"
                            "TZOFFSETFROM:-0600\nTZOFFSETTO:-0500\nEND:DAYLIGHT\nEND:VTIMEZONE\n";

QDateTime Local(int year, int month, int day, int hour, int minute)
{
    // QDateTime compares moments, not clock readings, so an expected value matches whichever zone
    // the reader's result is expressed in.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

} // namespace

// The computer runs on New York time throughout (set before Qt starts).
class IcalTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFormsServicesWrite_data();
    void readsTheFormsServicesWrite();
    void eachEventKeepsItsOwnZone();
    void refusesWhatIsNoAppointment_data();
    void refusesWhatIsNoAppointment();
    void badFilesGiveAClearMessage_data();
    void badFilesGiveAClearMessage();
    void writtenCalendarReadsBack();
    void writtenCalendarReadsInAnotherReader();
};

void IcalTest::readsTheFormsServicesWrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");

    // Summer time has not begun on 10 March, so New York is five hours behind UTC: 23:00 becomes
    // 18:00, and 00:30 on the 11th is still 19:30 on the 10th.
    QTest::newRow("utc") << Calendar(Event("DTSTART:20270310T230000Z\nDTEND:20270311T003000Z"))
                         << Local(2027, 3, 10, 18, 0) << Local(2027, 3, 10, 19, 30);
    QTest::newRow("vtimezone summer") << Calendar(Event("DTSTART;TZID=Central Time:20270715T190000\n"
                                                        "DTEND;TZID=Central Time:20270715T210000"),
                                                  kChicago)
                                      << Local(2027, 7, 15, 20, 0) << Local(2027, 7, 15, 22, 0);
    // The end comes from DURATION instead of DTEND: 19:00 Central is 20:00 in New York, and an
    // hour and a half later is 21:30.
    QTest::newRow("vtimezone winter") << Calendar(Event("DTSTART;TZID=Central Time:20270115T190000\n"
                                                        "DURATION:PT1H30M"),
                                                  kChicago)
                                      << Local(2027, 1, 15, 20, 0) << Local(2027, 1, 15, 21, 30);
    // With no VTIMEZONE in the file, the zone must be found by its name alone. Los Angeles is
    // three hours behind New York, so 10:00 becomes 13:00.
    QTest::newRow("iana without vtimezone") << Calendar(Event("DTSTART;TZID=America/Los_Angeles:20270601T100000\n"
                                                              "DTEND;TZID=America/Los_Angeles:20270601T113000"))
                                            << Local(2027, 6, 1, 13, 0) << Local(2027, 6, 1, 14, 30);
    QTest::newRow("windows zone name") << Calendar(Event("DTSTART;TZID=Pacific Standard Time:20271201T100000\n"
                                                         "DTEND;TZID=Pacific Standard Time:20271201T110000"))
                                       << Local(2027, 12, 1, 13, 0) << Local(2027, 12, 1, 14, 0);
    QTest::newRow("windows zone name with a duration")
        << Calendar(Event("DTSTART;TZID=Pacific Standard Time:20271201T100000\nDURATION:PT1H30M"))
        << Local(2027, 12, 1, 13, 0) << Local(2027, 12, 1, 14, 30);
    // With neither DTEND nor DURATION the end equals the start, also after the zone conversion.
    QTest::newRow("windows zone name, no end") << Calendar(Event("DTSTART;TZID=Pacific Standard Time:20271201T100000"))
                                               << Local(2027, 12, 1, 13, 0) << Local(2027, 12, 1, 13, 0);
    // 2:30 on 14 March 2027 does not exist in Chicago: read as libical reads it.
    QTest::newRow("iana, a time summer time skips")
        << Calendar(Event("DTSTART;TZID=America/Chicago:20270314T023000\nDURATION:PT1H"))
        << Local(2027, 3, 14, 3, 30) << Local(2027, 3, 14, 4, 30);
    // The Windows name must give the same answer as the IANA name above. The skipped 2:30 is taken
    // with the summer offset of five hours, giving 07:30 UTC. New York changed at 07:00 UTC, so
    // its clocks then show 3:30.
    QTest::newRow("windows zone name, a time summer time skips")
        << Calendar(Event("DTSTART;TZID=Central Standard Time:20270314T023000\nDURATION:PT1H"))
        << Local(2027, 3, 14, 3, 30) << Local(2027, 3, 14, 4, 30);
    // A time with neither a Z nor a TZID is taken in the computer's own zone, so the clock reading
    // stays as written.
    QTest::newRow("floating") << Calendar(Event("DTSTART:20270402T090000\nDTEND:20270402T103000"))
                              << Local(2027, 4, 2, 9, 0) << Local(2027, 4, 2, 10, 30);
    QTest::newRow("no end") << Calendar(Event("DTSTART:20270402T090000")) << Local(2027, 4, 2, 9, 0)
                            << Local(2027, 4, 2, 9, 0);
    // Ninety minutes from 23:30 cross midnight and the year: the end is 1:00 on 1 January 2028.
    QTest::newRow("past midnight") << Calendar(Event("DTSTART:20271231T233000\nDURATION:PT90M"))
                                   << Local(2027, 12, 31, 23, 30) << Local(2028, 1, 1, 1, 0);
}

void IcalTest::readsTheFormsServicesWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);

    const CalendarReadResult read = ReadCalendar(file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    // QCOMPARE leaves the test on a mismatch, so first() below is reached only when there is an
    // entry.
    QCOMPARE(read.entries.size(), 1);
    const CalendarEntry &entry = read.entries.first();
    QVERIFY2(entry.isAppointment(), qPrintable(entry.refusal));
    QCOMPARE(entry.uid, QStringLiteral("game-1@assigner.test"));
    QCOMPARE(entry.start, start);
    QCOMPARE(entry.end, end);
}

// One file, several zones taken turn about, on both sides of the changes
// to summer time (New York's on 14 March 2027, Berlin's on 28 March).
void IcalTest::eachEventKeepsItsOwnZone()
{
    // Between 14 and 28 March Berlin is five hours ahead of New York instead of six, so 19:00 in
    // Berlin is 13:00 on 10 March, 14:00 on 20 March and 13:00 again on 1 April. The fourth event
    // starts in one zone and ends in another: 19:00 Berlin is 14:00, and 18:00 Central is 19:00.
    // Its end has the earlier clock reading, so reading both times in one zone would make it end
    // before it starts.
    const struct
    {
        QByteArray times;
        QDateTime start;
        QDateTime end;
    } events[] = {
        {"DTSTART;TZID=Europe/Berlin:20270310T190000\nDURATION:PT2H", Local(2027, 3, 10, 13, 0), Local(2027, 3, 10, 15, 0)},
        {"DTSTART;TZID=Central Time:20270310T190000\nDTEND;TZID=Central Time:20270310T200000",
         Local(2027, 3, 10, 20, 0), Local(2027, 3, 10, 21, 0)},
        {"DTSTART;TZID=W. Europe Standard Time:20270320T190000\nDURATION:PT1H",
         Local(2027, 3, 20, 14, 0), Local(2027, 3, 20, 15, 0)},
        {"DTSTART;TZID=Europe/Berlin:20270320T190000\nDTEND;TZID=Central Time:20270320T180000",
         Local(2027, 3, 20, 14, 0), Local(2027, 3, 20, 19, 0)},
        {"DTSTART;TZID=Central Time:20270401T190000\nDURATION:PT1H", Local(2027, 4, 1, 20, 0), Local(2027, 4, 1, 21, 0)},
        {"DTSTART;TZID=Europe/Berlin:20270401T190000\nDURATION:PT1H", Local(2027, 4, 1, 13, 0), Local(2027, 4, 1, 14, 0)},
        {"DTSTART:20270401T190000Z\nDURATION:PT1H", Local(2027, 4, 1, 15, 0), Local(2027, 4, 1, 16, 0)},
        {"DTSTART:20270401T190000\nDURATION:PT1H", Local(2027, 4, 1, 19, 0), Local(2027, 4, 1, 20, 0)},
    };
    QByteArray file;
    for (const auto &event : events)
        file += Event(event.times);
    const CalendarReadResult read = ReadCalendar(Calendar(file, kChicago));
    QVERIFY2(read.ok(), qPrintable(read.error));
    // The sizes must agree before the loop uses one index for both lists. The cast gives QCOMPARE
    // two values of the same type.
    QCOMPARE(read.entries.size(), qsizetype(std::size(events)));
    for (qsizetype i = 0; i < read.entries.size(); ++i) {
        QVERIFY2(read.entries[i].isAppointment(), qPrintable(read.entries[i].refusal));
        QCOMPARE(read.entries[i].start, events[i].start);
        QCOMPARE(read.entries[i].end, events[i].end);
    }
}

void IcalTest::refusesWhatIsNoAppointment_data()
{
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("cancelled");

    QTest::newRow("whole day") << Event("DTSTART;VALUE=DATE:20270402\nDTEND;VALUE=DATE:20270403\nSUMMARY:Clinic")
                               << "A whole-day event has no start time of a game." << false;
    // The COUNT limit makes no difference: a rule for repeating is enough for the refusal.
    QTest::newRow("repeating") << Event("DTSTART:20270402T090000\nRRULE:FREQ=WEEKLY;COUNT=4")
                               << "A repeating event cannot be taken as one game." << false;
    QTest::newRow("unknown zone") << Event("DTSTART;TZID=Atlantis Time:20270402T090000")
                                  << "The event's time zone \"Atlantis Time\" is unknown." << false;
    // The start is readable here; an unknown zone on the end alone still refuses the event.
    QTest::newRow("unknown zone of the end") << Event("DTSTART:20270402T090000\nDTEND;TZID=Atlantis Time:20270402T100000")
                                             << "The event's time zone \"Atlantis Time\" is unknown." << false;
    QTest::newRow("ends before start") << Event("DTSTART:20270402T090000\nDTEND:20270402T080000")
                                       << "The event ends before it starts." << false;
    // Cancelling is not a refusal: the entry carries no refusal text, just the flag.
    QTest::newRow("cancelled is still read") << Event("DTSTART:20270402T090000\nSTATUS:CANCELLED") << QString()
                                             << true;
}

void IcalTest::refusesWhatIsNoAppointment()
{
    QFETCH(QByteArray, event);
    QFETCH(QString, refusal);
    QFETCH(bool, cancelled);

    const CalendarReadResult read = ReadCalendar(Calendar(event));
    // A refused event is no error of the file: the read succeeds and the entry is still listed,
    // with its UID and the reason.
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.entries.size(), 1);
    QCOMPARE(read.entries.first().refusal, refusal);
    QCOMPARE(read.entries.first().cancelled, cancelled);
    QCOMPARE(read.entries.first().uid, QStringLiteral("game-1@assigner.test"));
}

void IcalTest::badFilesGiveAClearMessage_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");

    const QByteArray whole = Calendar(Event("DTSTART:20270402T090000"));
    // The length is given because the bytes include NULs; without it the array would end at the
    // first one.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                            << "The file is not a calendar: it is not a text file.";
    // The last 20 bytes are the 15 of the END:VCALENDAR line and 5 of the line before, so the text
    // stops at "END:VEV".
    QTest::newRow("truncated") << whole.left(whole.size() - 20)
                               << "The file is incomplete: the calendar does not end with END:VCALENDAR.";
    // The text begins correctly but has no end line, so the expected message also shows that size
    // is reported ahead of a missing end.
    QTest::newRow("10 MB of one line") << QByteArray("BEGIN:VCALENDAR") + QByteArray(10 * 1024 * 1024, 'x')
                                       << "The file is too large to be a calendar (10 MB).";
    QTest::newRow("a web page") << QByteArray("<html><body>Sign in</body></html>")
                                << "The file is not a calendar: it does not begin with BEGIN:VCALENDAR.";
    // The byte E9 is a Latin-1 letter; in UTF-8 it must be followed by continuation bytes, and
    // here a line end follows.
    QTest::newRow("not utf-8") << Calendar(Event("DTSTART:20270402T090000\nSUMMARY:Caf\xe9"))
                               << "The file is not a calendar: it is not UTF-8 text.";
}

void IcalTest::badFilesGiveAClearMessage()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);

    const CalendarReadResult read = ReadCalendar(file);
    QCOMPARE(read.error, error);
    // A bad file gives no partial result, even where an event could be made out before the fault.
    QVERIFY(read.entries.isEmpty());
}

namespace {

QList<CalendarEntry> ExportSample()
{
    // The two entries lie on either side of the summer time change. The commas, semicolons and
    // line breaks in the texts need escaping in a calendar file, and the long description needs
    // folding.
    CalendarEntry winter;
    winter.uid = QStringLiteral("whistlebook-game-17");
    winter.start = Local(2027, 1, 9, 19, 0);
    winter.end = Local(2027, 1, 9, 20, 30);
    winter.summary = QStringLiteral("Basketball, Varsity: Central; North; \"Eagles\"");
    winter.location = QStringLiteral("Riverside Gym, 12 Main St, Springfield");
    winter.description = QStringLiteral("Home: Central\nVisitor: North\nPosition: Referee\nFee: $85.00 and a long "
                                        "line of notes that runs well past seventy-five octets so it must fold");
    CalendarEntry summer = winter;
    summer.uid = QStringLiteral("whistlebook-game-18");
    summer.start = Local(2027, 7, 4, 23, 30);
    summer.end = Local(2027, 7, 5, 1, 0);
    summer.summary = QStringLiteral("Soccer past midnight");
    summer.cancelled = true;
    return {winter, summer};
}

} // namespace

void IcalTest::writtenCalendarReadsBack()
{
    const QList<CalendarEntry> written = ExportSample();
    const QByteArray file = WriteCalendar(written, {QStringLiteral("-//Quillmoor//Whistlebook//EN"),
                                                    QStringLiteral("Games"), QByteArray()},
                                          QDateTime(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC));
    QVERIFY(file.contains("BEGIN:VTIMEZONE\r\nTZID:America/New_York"));
    // Times are written as local clock time with the zone's name, not converted to UTC. The name
    // is the one main() sets.
    QVERIFY(file.contains("DTSTART;TZID=America/New_York:20270109T190000"));
    for (const QByteArray &line : file.split('\n'))
        QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR

    const CalendarReadResult read = ReadCalendar(file);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.entries.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        QCOMPARE(read.entries[i].uid, written[i].uid);
        QCOMPARE(read.entries[i].start, written[i].start);
        QCOMPARE(read.entries[i].end, written[i].end);
        QCOMPARE(read.entries[i].summary, written[i].summary);
        QCOMPARE(read.entries[i].location, written[i].location);
        QCOMPARE(read.entries[i].description, written[i].description);
        QCOMPARE(read.entries[i].cancelled, written[i].cancelled);
    }
}

// A second reader, written by other people: the calendar must mean the same
// to it (times with their zone, texts unescaped and unfolded).
void IcalTest::writtenCalendarReadsInAnotherReader()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("games.ics"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(WriteCalendar(ExportSample(), {QStringLiteral("-//Quillmoor//Whistlebook//EN"), {}, {}},
                            QDateTime::currentDateTimeUtc()));
    // Closing flushes the buffered text to disk; Python could otherwise read an incomplete file.
    out.close();

    QProcess python;
    // The script prints one line per event with its fields parted by "|". repr() shows a line
    // break as a backslash and an n, so a description of several lines cannot split its event's
    // output.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, icalendar\n"
                                 "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                                 "for e in cal.walk('VEVENT'):\n"
                                 "    print(e['UID'], e.decoded('DTSTART').isoformat(), e.decoded('DTEND').isoformat(),\n"
                                 "          str(e['STATUS']), repr(str(e['SUMMARY'])), repr(str(e['DESCRIPTION'])), sep='|')\n"),
                  path});
    QVERIFY(python.waitForFinished(30000));
    // A missing icalendar package or a parse error ends the script with a nonzero code, and its
    // error output becomes the failure message.
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].section(u'|', 0, 4),
             QStringLiteral("whistlebook-game-17|2027-01-09T19:00:00-05:00|2027-01-09T20:30:00-05:00|CONFIRMED|"
                            "'Basketball, Varsity: Central; North; \"Eagles\"'"));
    // The description is taken from field 5 to the end of the line, so a "|" inside it would not
    // cut it short.
    QVERIFY(lines[0].section(u'|', 5).contains(QStringLiteral("\\nVisitor: North\\nPosition: Referee")));
    QCOMPARE(lines[1].section(u'|', 0, 3),
             QStringLiteral("whistlebook-game-18|2027-07-04T23:30:00-04:00|2027-07-05T01:00:00-04:00|CANCELLED"));
}

int main(int argc, char *argv[])
{
    // One zone for the whole run, with summer time, before Qt reads it.
    qputenv("TZ", "America/New_York");
    // Changing the variable does not by itself make the C library take up the new zone; tzset()
    // does.
    tzset();
    QCoreApplication app(argc, argv);
    IcalTest test;
    // qExec() returns the number of failed tests, so the exit code is zero only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ical.moc"
