/*
 * Runs game imports from a written file to the finished database rows, once for a calendar file
 * and once for a CSV file. The calendar test opens the import window directly on the data module
 * and compares each preview row, then accepts and counts what was stored. The CSV test goes
 * through the main window's import action and the column mapping, imports the same file twice and
 * finally deletes a game. In both, the file must be read before the preview can be checked, and
 * nothing is counted in the tables until the window has been accepted.
 */
#include "foundation/display_formats.h"
#include "foundation/single_instance.h"
#include "main/import/zul_csv_mapping.h"
#include "main/import/zul_import_games.h"
#include "main/record_deletion.h"
#include "main_fixture.h"
#include "tests/shared/file_bytes.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace zul;

namespace {

// Builds one timed event of 90 minutes. Whatever is passed as more is put in unchanged before
// END:VEVENT, so it must consist of whole lines that end in CRLF themselves.
QByteArray Event(const QByteArray &uid, const QByteArray &start, const QByteArray &summary, const QByteArray &location,
                 const QByteArray &more = {})
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART:" + start + "\r\nDURATION:PT1H30M\r\nSUMMARY:" + summary
           + "\r\nLOCATION:" + location + "\r\n" + more + "END:VEVENT\r\n";
}

// A service's schedule: two new games, one already typed in, one of a sport
// not yet kept, one called off and one whole-day event.
QByteArray Schedule()
{
    // The doubled backslashes put the calendar format's own escapes into the file: "\\," becomes
    // an escaped comma inside the location and "\\n" an escaped line break inside the description.
    // The last event is written out by hand because Event() always adds a start time and a
    // duration, which a whole-day event lacks.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Assigner//EN\r\n"
           + Event("g1", "20270306T100000", "U12 Boys: Lions vs Tigers", "Riverside Park",
                   "DESCRIPTION:Position: Referee\\nFee: $45.00\r\n")
           + Event("g2", "20270306T130000", "U14 Girls: Comets vs Stars", "Oak Hall\\, 4 Elm Rd\\, Shelbyville\\, KY 40065",
                   "DESCRIPTION:Position: AR1\\nFee: $30.00\r\n")
           + Event("g3", "20270313T190000", "Owls vs Hawks", "Riverside Park")
           + Event("g4", "20270320T090000", "Varsity: Eagles vs Bears", "Riverside Park", "DESCRIPTION:Sport: Basketball\r\n")
           + Event("g5", "20270327T090000", "Jets vs Kites", "Riverside Park", "STATUS:CANCELLED\r\n")
           + "BEGIN:VEVENT\r\nUID:g6\r\nDTSTART;VALUE=DATE:20270403\r\nSUMMARY:Referee clinic\r\nEND:VEVENT\r\n"
           + "END:VCALENDAR\r\n";
}

// topLevelItem() gives null for a row that doesn't exist, so the callers first check that the list
// holds six rows.
QTreeWidgetItem *Row(TfrmImportGames &window, int row)
{
    return window.lstGames->topLevelItem(row);
}

// Keeps a picture of a window when ZUL_IMPORT_PICTURES names a folder.
void KeepPicture(QWidget &window, const QString &name)
{
    // An unset variable reads as empty, so ordinary runs write no pictures. The image format
    // follows from the .png suffix.
    const QString folder = qEnvironmentVariable("ZUL_IMPORT_PICTURES");
    if (!folder.isEmpty())
        window.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace

// The import window: the preview, its check boxes, and the column mapping.
class ImportWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void previewChoicesAreWritten();
    void csvFromTheMainWindowKeepsItsMapping();
};

void ImportWindowTest::initTestCase()
{
    CreateInstanceLock(QStringLiteral("zul_main"));
}

void ImportWindowTest::previewChoicesAreWritten()
{
    MainFixture fixture;
    fixture.addSport(QStringLiteral("Soccer"));
    fixture.addLocation(QStringLiteral("Riverside Park"));
    // This game has the date, start and 90 minutes of event g3, but another description. Its key
    // is kept to show later that the import linked this very record instead of adding a second
    // one.
    const int typed = fixture.addGame({QDate(2027, 3, 13), QStringLiteral("Typed in"), false, 25.0,
                                       QStringLiteral("Soccer"), QTime(19, 0), 90});
    TDataMod &data = fixture.openData();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("valley.ics"));
    QVERIFY(test::writeFile(path, Schedule()));

    TfrmImportGames window(data);
    window.show();
    // Source, sport and file are all filled in before readFile(), which builds the preview from
    // them and has it ready when it returns.
    window.cboSource->setCurrentText(QStringLiteral("Valley Referees"));
    window.cboSport->setCurrentText(QStringLiteral("Soccer"));
    window.edFile->setText(path);
    QVERIFY(window.readFile());
    QCOMPARE(window.lstGames->topLevelItemCount(), 6);
    QStringList actions;
    for (int row = 0; row < 6; ++row)
        actions << Row(window, row)->text(0);
    // The rows stand in the order of the events in the file, g1 to g6, so row 2 is the game
    // already typed in and row 5 the whole-day event.
    QCOMPARE(actions, (QStringList{"new", "new", "same game", "new", "cancelled", "not imported"}));
    QCOMPARE(Row(window, 2)->checkState(0), Qt::Checked);
    QVERIFY(!(Row(window, 4)->flags() & Qt::ItemIsUserCheckable)); // called off, never entered
    QVERIFY(Row(window, 5)->text(6).contains(QStringLiteral("whole-day")));
    // Riverside Park and Soccer are already kept. Only Oak Hall from g2 and Basketball from g4 are
    // left to be offered as new.
    QCOMPARE(window.lstLocations->count(), 1);
    QCOMPARE(window.lstSports->count(), 1);
    KeepPicture(window, QStringLiteral("import-preview"));

    // The second game is left out; the basketball game cannot come in
    // without its sport.
    Row(window, 1)->setCheckState(0, Qt::Unchecked);
    // Unchecking the sport acts on the games that need it: row 3 is disabled at once and its last
    // column names the sport.
    window.lstSports->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(Row(window, 3)->isDisabled());
    QVERIFY(Row(window, 3)->text(6).contains(QStringLiteral("Basketball")));
    window.accept();
    QVERIFY(!window.isVisible());

    // Two games are the typed one and g1. The matched event g3 adds a link but no game.
    QCOMPARE(fixture.count(QStringLiteral("zul_games")), 2);
    QCOMPARE(fixture.count(QStringLiteral("zul_games"), QStringLiteral("Home = 'Lions' AND Position = 'Referee'")), 1);
    QCOMPARE(fixture.count(QStringLiteral("zul_locations")), 1); // Oak Hall only served the game left out
    QCOMPARE(fixture.count(QStringLiteral("zul_sports")), 1);
    // The link must point to the key of the typed game, which proves the match was made with the
    // existing record.
    QCOMPARE(fixture.count(QStringLiteral("zul_import_links"), QStringLiteral("GameKey = %1").arg(typed)), 1);
    QCOMPARE(fixture.messages.last().first, MessageKind::Information);
    QCOMPARE(fixture.messages.last().second,
             QStringLiteral("Games imported from Valley Referees:\n\n1 game added\n1 game already entered, now linked "
                            "to its event\n2 left out\n1 event not imported"));
}

void ImportWindowTest::csvFromTheMainWindowKeepsItsMapping()
{
    MainFixture fixture;
    fixture.addSport(QStringLiteral("Soccer"));
    fixture.addLocation(QStringLiteral("Riverside Park"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("league.csv"));
    // The second row is the hard one: its location is quoted because it contains commas, its time
    // is in the evening and its pay has no currency sign.
    QVERIFY(test::writeFile(path, "Assignment,Day,Kick-off,Field,Home Team,Away Team,Level,Pay\r\n"
                                  "A-1,3/6/2027,10:00 AM,Riverside Park,Lions,Tigers,U12,$45.00\r\n"
                                  "A-2,3/13/2027,7:30 PM,\"Oak Hall, 4 Elm Rd, Shelbyville, KY 40065\",Owls,Hawks,U14,40\r\n"
                                  "A-3,3/20/2027,9:00 AM,Riverside Park,Comets,Stars,U10,35\r\n"));
    TfrmZULMain &main = fixture.start();
    QTRY_VERIFY(main.isReady());

    // Runs one whole import through the main window's action. With true it also prepares the
    // answer to the mapping window and returns whether that answer was used.
    const auto import = [&](bool mapsColumns) {
        bool mapped = false;
        test::whenShown<TfrmImportGames>([&](TfrmImportGames *window) {
            if (mapsColumns) {
                // Registered inside the outer handler and before readFile(), since the mapping
                // window opens while the file is being read.
                test::whenShown<TfrmCsvMapping>([&](TfrmCsvMapping *mapping) {
                    mapped = true;
                    // "Field" and "Pay" are known names; the date and time columns are not.
                    QCOMPARE(mapping->cboColumns[CsvField::Location]->currentText(), QStringLiteral("Field"));
                    QCOMPARE(mapping->cboColumns[CsvField::Fee]->currentText(), QStringLiteral("Pay"));
                    // With only the recognised columns OK stays disabled; it becomes available
                    // once date, time and event number have been chosen below.
                    QVERIFY(!mapping->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
                    mapping->cboColumns[CsvField::Date]->setCurrentText(QStringLiteral("Day"));
                    mapping->cboColumns[CsvField::Time]->setCurrentText(QStringLiteral("Kick-off"));
                    mapping->cboColumns[CsvField::Uid]->setCurrentText(QStringLiteral("Assignment"));
                    QVERIFY(mapping->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
                    // Rows and columns count from 0, so this is the second game's time: "7:30 PM"
                    // must have been understood as 19:30. The expected text comes from the
                    // program's own formatter and so follows the same time format.
                    QCOMPARE(mapping->grdPreview->item(1, 1)->text(), DisplayFormats::formatShortTime(QTime(19, 30)));
                    KeepPicture(*mapping, QStringLiteral("import-columns"));
                    mapping->accept();
                });
            }
            // The source is named first because the mapping is kept per source; the second run
            // finds it again under "League".
            window->cboSource->setCurrentText(QStringLiteral("League"));
            window->edFile->setText(path);
            QVERIFY(window->readFile());
            // The sport is chosen after the file was read, so the preview is worked out again
            // before it is accepted.
            window->cboSport->setCurrentText(QStringLiteral("Soccer"));
            window->updatePreview();
            window->accept();
        });
        // trigger() returns after the import window has closed, so mapped is final and the tables
        // can be counted right after the call.
        main.findChild<QAction *>(QStringLiteral("GameImport"))->trigger();
        return mapped;
    };
    QVERIFY(import(true));
    QCOMPARE(fixture.count(QStringLiteral("zul_games")), 3);
    // Only "Oak Hall" may be the location's name: the street, town and postcode after the first
    // comma must not end up in it.
    QCOMPARE(fixture.count(QStringLiteral("zul_locations"), QStringLiteral("Location = 'Oak Hall'")), 1);

    // The source's mapping and sport are kept: the next file of the league
    // needs no mapping, and the same rows change nothing.
    QVERIFY(!import(false));
    QCOMPARE(fixture.count(QStringLiteral("zul_games")), 3);
    QVERIFY(fixture.messages.last().second.contains(QStringLiteral("3 games unchanged")));

    // A game deleted in the main window takes its link along.
    TDataMod &data = *fixture.data();
    // DeleteCurrentGame() works on the table's current record, so the cursor has to stand on the
    // game of row A-2 first.
    QVERIFY(data.tableGames.locate(QStringLiteral("Home"), QStringLiteral("Owls")));
    // Answers the question asked before the game is deleted.
    fixture.answer = true;
    QVERIFY(DeleteCurrentGame(data, {}));
    // Three imported games had three links. Two remain, and the check below makes sure the missing
    // one is that of A-2.
    QCOMPARE(fixture.count(QStringLiteral("zul_import_links")), 2);
    QCOMPARE(fixture.count(QStringLiteral("zul_import_links"), QStringLiteral("UID = 'A-2'")), 0);
}

QTEST_MAIN(ImportWindowTest)
#include "tst_import_window.moc"
