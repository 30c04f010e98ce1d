// The welcome wizard, the tutorials window and the about box, alone and as
// the main window shows them.

#include "main_fixture.h"

#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/single_instance.h"
#include "main/kit/country_combo.h"
#include "main/main_actions.h"
#include "main/main_status_bar.h"
#include "main/settings/zul_about.h"
#include "main/settings/zul_config.h"
#include "main/settings/zul_tutorials.h"
#include "main/settings/zul_welcome_wizard.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace zul;

namespace {

// With ZUL_SCREENSHOTS set to shots, "about.png" becomes shots/about.png; with the variable unset
// it goes to the temporary folder. The folder is not created here, so a missing one makes the
// save, and with it the test, fail.
QString screenshotPath(const QString &name)
{
    return qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath()) + u'/' + name;
}

// Long enough for the welcome timer to have fired.
constexpr int kPastWelcomeDelay = 600;

// Looks only below the current page, because the pages share the object name "heading"; a search
// from the wizard itself could find the label of another page. The page must own such a label, as
// the result is used at once.
QString heading(const TfrmZULWelcome &wizard)
{
    return wizard.pages->currentWidget()->findChild<QLabel *>(QStringLiteral("heading"))->text();
}

} // namespace

// QtTest calls the private slots in the order they are declared and feeds a slot from the one of
// the same name ending in _data. The tests share no members: each builds its own wizard or its own
// fixture, so they can be run singly.
class TestWelcomeWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void previousAndNextOnFirstAndLastPage();
    void pageButtonsFollowTheirCommands();
    void finishDecidesTheNextStart_data();
    void finishDecidesTheNextStart();
    void preferencesFromTheWizard();
    void enterStartsTheTutorialAndStaysOpen();
    void missingTutorialIsReported();
    void aboutShowsVersionAndNotice();
    void screenshots();
};

// Runs once, ahead of the tests. If the lock for zul_main is already held elsewhere, the check
// fails and QtTest skips the test functions instead of running them beside another instance.
void TestWelcomeWizard::initTestCase()
{
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
}

void TestWelcomeWizard::previousAndNextOnFirstAndLastPage()
{
    TfrmZULWelcome wizard({});
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Welcome Wizard"));
    QVERIFY(!wizard.chkDoNotShow->isChecked());
    QCOMPARE(wizard.currentPage(), int(TfrmZULWelcome::Welcome));
    QCOMPARE(heading(wizard), QStringLiteral("Welcome to Whistlebook (ZUL)!"));
    QVERIFY(!wizard.btnPrevious->isEnabled());
    QVERIFY(wizard.btnNext->isEnabled());
    QVERIFY(wizard.btnFinish->isEnabled());

    // Page 0 is showing, so the click in round 1 must land on page 1. PageCount pages take
    // PageCount - 1 clicks, which leaves the wizard on its last page when the loop ends.
    for (int page = 1; page < TfrmZULWelcome::PageCount; ++page) {
        QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
        QCOMPARE(wizard.currentPage(), page);
        QVERIFY(wizard.btnPrevious->isEnabled());
    }
    QCOMPARE(heading(wizard), QStringLiteral("That's it!"));
    QVERIFY(!wizard.btnNext->isEnabled());
    QVERIFY(wizard.btnPrevious->isEnabled());
    QVERIFY(wizard.btnFinish->isEnabled());
    // Next on the last page stays there.
    wizard.btnNextClick();
    // The slot was called directly because Next is disabled here and a mouse click on it would do
    // nothing; this way the slot's own bound is tested.
    QCOMPARE(wizard.currentPage(), int(TfrmZULWelcome::Finished));

    QTest::mouseClick(wizard.btnPrevious, Qt::LeftButton);
    QCOMPARE(wizard.currentPage(), int(TfrmZULWelcome::Sports));
    QCOMPARE(heading(wizard), QStringLiteral("Step Three:  Configuring the Sport(s) You Officiate"));
    QVERIFY(wizard.btnNext->isEnabled());
    // PageCount calls are more than the way back to the first page needs, so the surplus ones also
    // show that going back stops at page 0.
    for (int page = 0; page < TfrmZULWelcome::PageCount; ++page)
        wizard.btnPreviousClick();
    QCOMPARE(wizard.currentPage(), int(TfrmZULWelcome::Welcome));
    QVERIFY(!wizard.btnPrevious->isEnabled());

    // The texts keep their line breaks.
    const QString text = wizard.pages->widget(TfrmZULWelcome::Welcome)->findChild<QLabel *>(QStringLiteral("text"))->text();
    QVERIFY(text.contains(QStringLiteral("preferences.\n\nThis Wizard")));
}

// Covers both moments at which a button takes over its action's state: when the wizard is built,
// and when the action changes later. The actions are declared before the wizard and so outlive it.
void TestWelcomeWizard::pageButtonsFollowTheirCommands()
{
    QAction preferences(nullptr);
    QAction options(nullptr);
    QAction sports(nullptr);
    // Disabled before the wizard exists, so the check of btnOptions below tests the state picked
    // up at construction; enabling it afterwards tests the change.
    options.setEnabled(false);
    int preferencesRun = 0;
    connect(&preferences, &QAction::triggered, this, [&] { ++preferencesRun; });

    TfrmZULWelcome wizard({&preferences, &options, &sports});
    QVERIFY(wizard.btnPreferences->isEnabled());
    QVERIFY(!wizard.btnOptions->isEnabled());
    QVERIFY(wizard.btnSports->isEnabled());
    options.setEnabled(true);
    QVERIFY(wizard.btnOptions->isEnabled());
    sports.setEnabled(false);
    QVERIFY(!wizard.btnSports->isEnabled());

    wizard.btnPreferences->click();
    // Exactly one run: a count of 0 would mean the button is not tied to its action, 2 that it is
    // tied twice.
    QCOMPARE(preferencesRun, 1);
}

void TestWelcomeWizard::finishDecidesTheNextStart_data()
{
    QTest::addColumn<bool>("doNotShow");
    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked") << false;
}

// Starts the program twice on the same installation. The first run finishes the wizard with or
// without the tick; the second only watches whether the wizard comes up again.
void TestWelcomeWizard::finishDecidesTheNextStart()
{
    QFETCH(bool, doNotShow);
    MainFixture fixture;
    WriteConfigBool(QStringLiteral("ShowWelcomeWizard"), true);

    bool shown = false;
    // Registered before the start, since the wizard opens from the running window and the callback
    // has to be waiting by then.
    test::whenShown<TfrmZULWelcome>([&](TfrmZULWelcome *wizard) {
        shown = true;
        QVERIFY(wizard->parentWidget() == fixture.window());
        const MainActions &actions = fixture.window()->actions();
        QCOMPARE(wizard->btnOptions->isEnabled(), actions.ConfigOptions->isEnabled());
        QCOMPARE(wizard->btnSports->isEnabled(), actions.ConfigSports->isEnabled());
        // The click lands 4 pixels from the left at half height, on the tick box itself. The
        // middle of a wide check box can lie beyond its text, where a click does not toggle it.
        if (doNotShow)
            QTest::mouseClick(wizard->chkDoNotShow, Qt::LeftButton, {}, QPoint(4, wizard->chkDoNotShow->height() / 2));
        QTest::mouseClick(wizard->btnFinish, Qt::LeftButton);
    });
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    // The wizard follows the window with a delay, so being ready does not yet mean shown; the
    // event loop has to keep running until the callback has been entered.
    QTRY_VERIFY(shown);
    QCOMPARE(Config().ShowWelcomeWizard, !doNotShow);
    fixture.stop();
    // The fallback passed is true, so in the ticked row only a stored false can pass, not a
    // missing value.
    QCOMPARE(ReadConfigBool(QStringLiteral("ShowWelcomeWizard"), true), !doNotShow);

    shown = false;
    QObject watch;
    test::whenShown<TfrmZULWelcome>([&](TfrmZULWelcome *wizard) {
        shown = true;
        wizard->btnFinishClick();
    }, &watch);
    TfrmZULMain &again = fixture.start();
    QTRY_VERIFY(again.isReady());
    // That something does not appear cannot be polled for, so the test waits a set time and then
    // looks. For the ticked row shown must still be false, for the other row the wizard must have
    // come again.
    QTest::qWait(kPastWelcomeDelay);
    QCOMPARE(shown, !doNotShow);
    fixture.stop();
}

// Two callbacks are nested: the outer drives the wizard, the inner the Preferences dialog opened
// on top of it.
void TestWelcomeWizard::preferencesFromTheWizard()
{
    MainFixture fixture;
    WriteConfigBool(QStringLiteral("ShowWelcomeWizard"), true);
    test::whenShown<TfrmZULWelcome>([&](TfrmZULWelcome *wizard) {
        wizard->btnNextClick();
        QCOMPARE(wizard->currentPage(), int(TfrmZULWelcome::Preferences));
        // Must be in place before the button is clicked, because the click returns only after the
        // dialog has been closed; that is also why the store can be read straight after it.
        test::whenShown<TfrmConfig>([](TfrmConfig *dialog) {
            QVERIFY(dialog->cboCountry->count() > 100);
            dialog->edtUserName->setText(QStringLiteral("Riley Quinn"));
            dialog->accept();
        });
        QTest::mouseClick(wizard->btnPreferences, Qt::LeftButton);
        // Written as from the main window; the wizard is still open.
        QCOMPARE(ReadConfigText(QStringLiteral("UserName"), QString()), QStringLiteral("Riley Quinn"));
        QVERIFY(wizard->isVisible());
        QTest::mouseClick(wizard->btnFinish, Qt::LeftButton);
    });
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    QTRY_COMPARE(Config().UserName, QStringLiteral("Riley Quinn"));
    // The checks above can pass while the wizard is still closing. Waiting for the last modal
    // window to go keeps the fixture from being torn down under it.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestWelcomeWizard::enterStartsTheTutorialAndStaysOpen()
{
    MainFixture fixture;
    fixture.addStandIn(PlatformFileName(QStringLiteral("zult_sports.exe")));
    const QString record = fixture.programFolder() + PlatformFileName(QStringLiteral("zult_sports.exe"))
                           + QStringLiteral(".arguments");
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    QVERIFY(window.actions().ViewTutorials->isEnabled());

    test::whenShown<TfrmTutorials>([&](TfrmTutorials *tutorials) {
        QCOMPARE(tutorials->windowTitle(), QStringLiteral("Tutorials"));
        QCOMPARE(tutorials->lstTutorials->currentRow(), 0);
        QVERIFY(tutorials->lblDescription->text().startsWith(QStringLiteral("Shows a high level overview")));
        QVERIFY(tutorials->focusWidget() == tutorials->lstTutorials);
        // From row 0, three presses of Down lead to row 3, the Sports tutorial; the description
        // must have followed the selection.
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(tutorials->lstTutorials, Qt::Key_Down);
        QCOMPARE(tutorials->lstTutorials->currentItem()->text(), QStringLiteral("Sports"));
        QCOMPARE(tutorials->lblDescription->text(),
                 QStringLiteral("Illustrates the process for defining a sport and all of the options associated with "
                                "that sport."));
        QTest::keyClick(tutorials->lstTutorials, Qt::Key_Return);
        // The tutorial runs as a separate process, so its record turns up some time after the key
        // press and has to be polled for.
        QTRY_VERIFY(QFile::exists(record));
        QCOMPARE(fixture.recordedArguments(PlatformFileName(QStringLiteral("zult_sports.exe"))), QString());
        QVERIFY(tutorials->isVisible());
        QVERIFY(tutorials->focusWidget() == tutorials->lstTutorials);
        QVERIFY(fixture.messages.isEmpty());
        QTest::mouseClick(tutorials->btnOK, Qt::LeftButton);
    });
    window.actions().ViewTutorials->trigger();
    QVERIFY(!QApplication::activeModalWidget());
}

void TestWelcomeWizard::missingTutorialIsReported()
{
    MainFixture fixture;
    test::whenShown<TfrmTutorials>([&](TfrmTutorials *tutorials) {
        QTest::mouseClick(tutorials->btnViewTutorial, Qt::LeftButton);
        QCOMPARE(fixture.messages.size(), 1);
        QCOMPARE(fixture.messages.first().second,
                 QStringLiteral("Unable to locate %1 for launching")
                     .arg(ProgramFolder() + PlatformFileName(QStringLiteral("zult_overview.exe"))));
        QVERIFY(tutorials->isVisible());
        tutorials->accept();
    });
    ShowTutorials(nullptr);
}

void TestWelcomeWizard::aboutShowsVersionAndNotice()
{
    MainFixture fixture;
    TfrmZULMain &window = fixture.start();
    QTRY_VERIFY(window.isReady());
    QVERIFY(window.actions().HelpAbout->isEnabled());
    test::whenShown<TfrmZULAbout>([&](TfrmZULAbout *about) {
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->lblVersion->text(), QStringLiteral("Version %1").arg(ProgramVersion()));
        // Compared with the status bar's text instead of a literal, so both places must show the
        // same notice.
        QCOMPARE(about->lblLegal->text(), window.mainStatusBar()->legalNotice());
        QVERIFY(!about->imgIcon->pixmap().isNull());
        QVERIFY(about->btnOK->isDefault());
        QVERIFY(about->grab().save(screenshotPath(QStringLiteral("about.png"))));
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(!about->isVisible());
    });
    window.actions().HelpAbout->trigger();
    QVERIFY(!QApplication::activeModalWidget());
}

void TestWelcomeWizard::screenshots()
{
    QAction preferences(nullptr);
    QAction options(nullptr);
    options.setEnabled(false);
    TfrmZULWelcome wizard({&preferences, &options, nullptr});
    wizard.show();
    // Files are numbered from 1: page 0 is saved as welcome_1.png. The Next call after the last
    // picture has no further page to go to and changes nothing.
    for (int page = 0; page < TfrmZULWelcome::PageCount; ++page) {
        QVERIFY(wizard.grab().save(screenshotPath(QStringLiteral("welcome_%1.png").arg(page + 1))));
        wizard.btnNextClick();
    }
    TfrmTutorials tutorials;
    tutorials.show();
    tutorials.lstTutorials->setCurrentRow(2);
    QVERIFY(tutorials.grab().save(screenshotPath(QStringLiteral("tutorials.png"))));
}

// Supplies main() with a QApplication, which the widgets need. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWelcomeWizard)
#include "tst_welcome_wizard.moc"
