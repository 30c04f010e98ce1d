// A game saved from its window writes the game and, when its sport or
// category changed, its expenses: both or neither. A write the engine
// refuses half-way leaves every table as it was.
#include "../main/main_fixture.h"
#include "foundation/common_vars.h"
#include "main/editors/zul_edit_game.h"
#include "main/kit/lookup_combo.h"
#include "platform/dbengine/cursor.h"
#include "tests/shared/modal.h"
#include "tests/shared/reference_rows.h"
#include "tests/shared/test_database.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace zul;

// Drives one save of the edit window per data row, each time with a SQLite trigger that aborts a
// different write, and compares the table rows from before the save with those after it. The data
// function supplies the trigger's SQL. The test sets up a game with two expenses, then works the
// window from a callback while exec() blocks.
class EditorFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void refusedSaveWritesNothing_data();
    void refusedSaveWritesNothing();
};

void EditorFaultsTest::refusedSaveWritesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    // ABORT undoes only the statement that fired the trigger; earlier writes of the same
    // transaction stay until it is rolled back.
    QTest::newRow("game refused after its expenses moved")
        << "CREATE TRIGGER fail_save BEFORE UPDATE ON zul_games BEGIN SELECT RAISE(ABORT, 'the disk failed'); END";
    // Parking does not match the condition, so one expense can already be changed when Lunch is
    // refused.
    QTest::newRow("expenses refused")
        << "CREATE TRIGGER fail_save BEFORE UPDATE ON zul_expenses WHEN NEW.Description = 'Lunch' "
           "BEGIN SELECT RAISE(ABORT, 'the disk failed'); END";
}

void EditorFaultsTest::refusedSaveWritesNothing()
{
    QFETCH(QString, trigger);
    MainFixture fixture;
    {
        const auto db = test::OpenDataModelDatabase(AppDataFolder());
        test::AddSport(*db, QStringLiteral("Soccer"));
        test::AddSport(*db, QStringLiteral("Hockey"));
        test::AddLocation(*db, QStringLiteral("Riverside Park"));
    }
    const QDate day(2026, 12, 31);
    const int key = fixture.addGame({day, QStringLiteral("U12 Soccer Referee")});
    for (const QString &expense : {QStringLiteral("Parking"), QStringLiteral("Lunch")})
        fixture.addExpense(expense, day, key);
    // Has to precede the trigger, which in the second case would refuse this update too.
    fixture.execute(QStringLiteral("UPDATE zul_expenses SET Sport = 'Soccer'"));
    fixture.execute(trigger);
    TDataMod &data = fixture.openData();
    const QStringList before = test::TableRows(data.zulDB);

    QVERIFY(data.LocateGameByKey(key));
    data.tableGames.edit();
    TfrmEditGame editor(data);
    test::whenShown<TfrmEditGame>([&](TfrmEditGame *shown) {
        shown->cboSport->setCurrentIndex(shown->cboSport->findText(QStringLiteral("Hockey")));
        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice.
        emit shown->cboSport->activated(shown->cboSport->currentIndex());
        QTest::mouseClick(shown->okButton(), Qt::LeftButton);
        QVERIFY(shown->isVisible());
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(fixture.messages.value(0).second.contains(QStringLiteral("the disk failed")),
                 qPrintable(fixture.messages.value(0).second));
        // Ends exec(), which the refused save left running.
        shown->reject();
    });
    QCOMPARE(editor.exec(), int(QDialog::Rejected));
    QCOMPARE(test::TableRows(data.zulDB), before);
}

QTEST_MAIN(EditorFaultsTest)
#include "tst_editor_faults.moc"
