// The Preferences dialog over the configuration store of a scratch
// installation, opened alone and from the main window.

#include "main_fixture.h"

#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/display_formats.h"
#include "foundation/single_instance.h"
#include "main/kit/country_combo.h"
#include "main/kit/page_list.h"
#include "main/main_actions.h"
#include "main/settings/zul_config.h"
#include "tests/shared/modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

using namespace zul;

namespace {

// Gives the pictures a folder chosen by the environment, or the temporary one when the variable is
// unset. The value is used as it stands, with a slash and the name appended.
QString screenshotPath(const QString &name)
{
    return qEnvironmentVariable("ZUL_SCREENSHOTS", QDir::tempPath()) + u'/' + name;
}

// Goes through the button box, so a test names a role such as Ok or Cancel and does not depend on
// the button's caption or position. The dialog must contain a box with that button.
QPushButton *button(TfrmConfig *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}

// The labels of a page with these texts.
QList<QLabel *> labelsOf(QWidget *page, const QStringList &texts)
{
    QList<QLabel *> found;
    // Texts are compared exactly, trailing spaces included: "days" does not match "days ". Two
    // labels with the same text are both returned, so callers compare the number found with the
    // number expected.
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (texts.contains(label->text()))
            found << label;
    }
    return found;
}

// A set of values unlike the defaults, held in memory and stored.
void storeDistinctValues()
{
    // A reference to the shared configuration, so the assignments take effect in memory at once;
    // the write at the end puts the same values into the store. Tests can then tell a change in
    // memory from one that was saved.
    ConfigValues &c = Config();
    c.UserName = QStringLiteral("Jordan Avery");
    c.AutomaticBackup = true;
    c.AutomaticBackupFrequency = 14;
    c.AutomaticBackupNumFiles = 3;
    c.AutomaticOptimize = false;
    c.AutomaticOptimizeFrequency = 30;
    c.AutomaticUpdate = true;
    c.AutomaticUpdateFrequency = 21;
    c.DefaultMileageRate = 0.585;
    c.DefaultGameDuration = 75;
    c.DefaultWeekdayStartTime = QTime(18, 30);
    c.DefaultWeekendStartTime = QTime(9, 15);
    c.LocationDefaultState = QStringLiteral("IL");
    // An index into the country list. init() sets the list to CA, MX, US, so 2 stands for US, and
    // a different list would change its meaning.
    c.LocationDefaultCountry = 2;
    // A family the machine should not have, to show that the dialog keeps an unknown font name
    // instead of replacing it with an installed one.
    c.ReportFont = QStringLiteral("Font Not Installed Here");
    c.ReportHeadingFontSize = 14.5;
    c.ReportBodyFontSize = 9.5;
    c.DistanceUnit = QStringLiteral("km");
    c.ShowWelcomeWizard = false;
    WriteConfiguration();
}

} // namespace

// The tests talk to the dialog through a callback registered before ShowPreferences, which returns
// only when the dialog is closed; its result tells OK from Cancel. A callback that did not close
// the dialog would leave the test waiting.
class TestZulConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheStoredValues();
    void automaticPageFollowsItsBox_data();
    void automaticPageFollowsItsBox();
    void cancelChangesNothing();
    void okWritesEveryValue();
    void countryNoneShowsEmptyAndStaysNone();
    void reportFontsLeaveOutSymbolFonts();
    void mainWindowOpensPreferences();
    void screenshots();

private:
    // Created in init() and released in cleanup(), so no test sees the settings another one has
    // stored. Data rows count as separate runs and get a new fixture too.
    std::unique_ptr<MainFixture> m_fixture;
};

void TestZulConfig::initTestCase()
{
    CreateInstanceLock(QStringLiteral("zul_main"));
    QVERIFY(IsFirstInstance());
    // Pins the formats to US English. Expectations such as "06:30 PM" and "3/7/" would otherwise
    // depend on the machine's locale.
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
}

// The order matters: the fixture provides the scratch store, the read drops values left in memory
// by the previous test, and the country list must be in place for the stored index 2 to mean US.
void TestZulConfig::init()
{
    m_fixture = std::make_unique<MainFixture>();
    ReadConfiguration();
    CountryList() = {QStringLiteral("CA"), QStringLiteral("MX"), QStringLiteral("US")};
    storeDistinctValues();
}

// QtTest calls this after a failed test as well, so the fixture of one test is gone before the
// next one is set up.
void TestZulConfig::cleanup()
{
    m_fixture.reset();
}

void TestZulConfig::showsTheStoredValues()
{
    // Set in memory only, after init() has written the store, so the label below can be right only
    // if the dialog takes its values from Config().
    Config().LastRan = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
    test::whenShown<TfrmConfig>([](TfrmConfig *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Preferences"));
        QCOMPARE(dialog->pages->currentPage(), int(TfrmConfig::General));
        QListWidget *list = dialog->pages->list();
        QCOMPARE(list->objectName(), QStringLiteral("lstOptions"));
        QCOMPARE(list->count(), 8);
        QCOMPARE(list->item(7)->text(), QStringLiteral("Report Defaults"));
        QCOMPARE(dialog->edtUserName->text(), QStringLiteral("Jordan Avery"));
        QCOMPARE(dialog->lblLastRan->text(),
                 QStringLiteral("Program last executed ")
                     + DisplayFormats::localeDateTimeToText(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))));
        // The comparison above uses the same formatting function as its expectation. This one
        // checks independently that the month comes first: 7 March gives "3/7/", not "7/3/".
        QVERIFY(dialog->lblLastRan->text().contains(QStringLiteral("3/7/")));
        QCOMPARE(dialog->spnBackupFrequency->value(), 14);
        QCOMPARE(dialog->spnMileageRate->text(), QStringLiteral("0.585"));
        QCOMPARE(dialog->spnGameDuration->value(), 75);
        QCOMPARE(dialog->edtWeekdayStart->text(), QStringLiteral("06:30 PM"));
        QCOMPARE(dialog->edtWeekendStart->text(), QStringLiteral("09:15 AM"));
        QCOMPARE(dialog->cboCountry->currentText(), QStringLiteral("US"));
        QCOMPARE(dialog->cboReportFont->currentText(), QStringLiteral("Font Not Installed Here"));
        QCOMPARE(dialog->spnHeadingSize->value(), 14.5);
        // Keyboard moves through the pages.
        list->setFocus();
        // The list stands on row 0, General, so one press of Down selects row 1 and must turn the
        // page with it, without a click.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(dialog->pages->currentPage(), int(TfrmConfig::AutomaticBackup));
        dialog->reject();
    });
    // The callback rejected the dialog, so the call reports false.
    QVERIFY(!ShowPreferences(nullptr));
}

void TestZulConfig::automaticPageFollowsItsBox_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("labels");
    // The trailing spaces belong to the captions and are matched exactly; "Update every" in the
    // third row has none. The page number is passed as an int because the column is declared that
    // way.
    QTest::newRow("backup") << int(TfrmConfig::AutomaticBackup)
                            << QStringList{"Backup every ", "days", "Keep the last ", "backups"};
    QTest::newRow("optimize") << int(TfrmConfig::AutomaticOptimize) << QStringList{"Optimize every ", "days"};
    QTest::newRow("update") << int(TfrmConfig::AutomaticUpdate) << QStringList{"Update every", "days"};
}

// Opens the dialog twice for each page: once with the feature off, toggling the box on and off
// again, and once with it on, to test the state at opening without any click.
void TestZulConfig::automaticPageFollowsItsBox()
{
    QFETCH(int, page);
    QFETCH(QStringList, labels);
    ConfigValues &c = Config();
    c.AutomaticBackup = false;
    c.AutomaticOptimize = false;
    c.AutomaticUpdate = false;

    test::whenShown<TfrmConfig>([&](TfrmConfig *dialog) {
        dialog->pages->setCurrentPage(page);
        QWidget *shown = dialog->pages->page(page);
        auto *box = shown->findChild<QCheckBox *>();
        const QList<QLabel *> followerLabels = labelsOf(shown, labels);
        const QList<QSpinBox *> numbers = shown->findChildren<QSpinBox *>();
        // Without these two checks a misspelled caption or an empty page would leave nothing to
        // examine, and allEnabled would return true for either argument.
        QCOMPARE(followerLabels.size(), labels.size());
        QVERIFY(!numbers.isEmpty());
        // Asks whether each follower is in the given state. allEnabled(false) therefore means that
        // all of them are disabled, which is stricter than !allEnabled(true): one enabled label
        // among disabled ones fails both forms.
        const auto allEnabled = [&](bool enabled) {
            for (QLabel *label : followerLabels) {
                if (label->isEnabled() != enabled)
                    return false;
            }
            for (QSpinBox *number : numbers) {
                if (number->isEnabled() != enabled)
                    return false;
            }
            return true;
        };
        QVERIFY(!box->isChecked());
        QVERIFY(allEnabled(false));
        // Aimed at the tick box at the left edge, as a click in the middle of a stretched check
        // box may fall outside the part that reacts.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QVERIFY(box->isChecked());
        QVERIFY(allEnabled(true));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QVERIFY(allEnabled(false));
        dialog->reject();
    });
    ShowPreferences(nullptr);

    // Stored as on, the page opens enabled.
    c.AutomaticBackup = c.AutomaticOptimize = c.AutomaticUpdate = true;
    // No click this time: the spin boxes must be enabled from the stored state alone, not only
    // through the box's toggle signal.
    test::whenShown<TfrmConfig>([&](TfrmConfig *dialog) {
        for (QSpinBox *number : dialog->pages->page(page)->findChildren<QSpinBox *>())
            QVERIFY(number->isEnabled());
        dialog->reject();
    });
    ShowPreferences(nullptr);
}

void TestZulConfig::cancelChangesNothing()
{
    // Touches one editor of each kind: text, check box, number, time, list and decimal number.
    // Each new value differs from the one stored by init(), so a leak would show.
    const auto change = [](TfrmConfig *dialog) {
        dialog->edtUserName->setText(QStringLiteral("Someone Else"));
        dialog->chkAutoBackup->setChecked(false);
        dialog->spnGameDuration->setValue(30);
        dialog->edtWeekdayStart->setTime(QTime(7, 0));
        dialog->cboCountry->setCurrentIndex(0);
        dialog->spnBodySize->setValue(12);
    };
    test::whenShown<TfrmConfig>([&](TfrmConfig *dialog) {
        change(dialog);
        QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QVERIFY(!ShowPreferences(nullptr));

    QCOMPARE(Config().UserName, QStringLiteral("Jordan Avery"));
    QVERIFY(Config().AutomaticBackup);
    QCOMPARE(Config().DefaultGameDuration, 75);
    QCOMPARE(Config().DefaultWeekdayStartTime, QTime(18, 30));
    QCOMPARE(Config().LocationDefaultCountry, 2);
    QCOMPARE(Config().ReportBodyFontSize, 9.5);
    // So far only memory has been checked. Reading the store again shows that Cancel wrote nothing
    // there either.
    ReadConfiguration();
    QCOMPARE(Config().UserName, QStringLiteral("Jordan Avery"));
    QCOMPARE(Config().DefaultGameDuration, 75);

    // Opened again, it shows the old values.
    test::whenShown<TfrmConfig>([](TfrmConfig *dialog) {
        QCOMPARE(dialog->edtUserName->text(), QStringLiteral("Jordan Avery"));
        QVERIFY(dialog->chkAutoBackup->isChecked());
        QCOMPARE(dialog->spnGameDuration->value(), 75);
        QCOMPARE(dialog->cboCountry->currentIndex(), 2);
        dialog->reject();
    });
    ShowPreferences(nullptr);
}

void TestZulConfig::okWritesEveryValue()
{
    test::whenShown<TfrmConfig>([](TfrmConfig *dialog) {
        // Typed at the end of the existing text to give "Jordan Avery Jr". If the field opened
        // with its text selected, the typing would replace the name and the check below would
        // fail.
        QTest::keyClicks(dialog->edtUserName, QStringLiteral(" Jr"));
        dialog->chkAutoOptimize->setChecked(true);
        dialog->spnOptimizeFrequency->setValue(45);
        dialog->spnBackupNumFiles->setValue(10);
        dialog->spnMileageRate->setValue(0.655);
        dialog->edtWeekendStart->setTime(QTime(10, 45));
        dialog->edtDefaultState->setText(QStringLiteral("Ontario"));
        dialog->cboCountry->setCurrentIndex(0);
        dialog->spnHeadingSize->setValue(16.5);
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QVERIFY(ShowPreferences(nullptr));

    // Read back from the store: the changes, what stayed, and the values
    // the dialog does not show.
    Config() = ConfigValues{};
    // Memory was reset to the defaults just before, so whatever matches from here on must have
    // come out of the store.
    ReadConfiguration();
    const ConfigValues &c = Config();
    QCOMPARE(c.UserName, QStringLiteral("Jordan Avery Jr"));
    QVERIFY(c.AutomaticOptimize);
    QCOMPARE(c.AutomaticOptimizeFrequency, 45);
    QCOMPARE(c.AutomaticBackupNumFiles, 10);
    // Left alone in the dialog: 14 is neither changed nor reset when the neighbouring number of
    // backups goes from 3 to 10.
    QCOMPARE(c.AutomaticBackupFrequency, 14);
    // QCOMPARE compares doubles with a small tolerance, so the rounding of 0.655 on its way
    // through the spin box and the store does no harm.
    QCOMPARE(c.DefaultMileageRate, 0.655);
    QCOMPARE(c.DefaultWeekendStartTime, QTime(10, 45));
    QCOMPARE(c.DefaultWeekdayStartTime, QTime(18, 30));
    QCOMPARE(c.LocationDefaultState, QStringLiteral("Ontario"));
    QCOMPARE(c.LocationDefaultCountry, 0);
    QCOMPARE(c.ReportFont, QStringLiteral("Font Not Installed Here"));
    QCOMPARE(c.ReportHeadingFontSize, 16.5);
    QCOMPARE(c.ReportBodyFontSize, 9.5);
    QCOMPARE(c.DistanceUnit, QStringLiteral("km"));
    QVERIFY(!c.ShowWelcomeWizard);
}

void TestZulConfig::countryNoneShowsEmptyAndStaysNone()
{
    Config().LocationDefaultCountry = -1;
    test::whenShown<TfrmConfig>([](TfrmConfig *dialog) {
        QVERIFY(!dialog->cboCountry->isEditable());
        // Three countries give three entries: having no country is shown by index -1 and an empty
        // text, not by an extra blank row. Such a row would shift the stored indexes by one.
        QCOMPARE(dialog->cboCountry->count(), 3);
        QCOMPARE(dialog->cboCountry->currentIndex(), -1);
        QCOMPARE(dialog->cboCountry->currentText(), QString());
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QVERIFY(ShowPreferences(nullptr));
    QCOMPARE(Config().LocationDefaultCountry, -1);
    // Checks the store after memory: -1 must survive the round trip and not come back as 0, which
    // would be CA.
    ReadConfiguration();
    QCOMPARE(Config().LocationDefaultCountry, -1);
}

void TestZulConfig::reportFontsLeaveOutSymbolFonts()
{
    const QStringList families = ReportFontFamilies();
    // An empty list would let the loop below pass without testing anything. Each check names the
    // family, so a failure tells which font is to blame.
    QVERIFY(!families.isEmpty());
    for (const QString &family : families) {
        QVERIFY2(!QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol), qPrintable(family));
        QVERIFY2(!QFontDatabase::isPrivateFamily(family), qPrintable(family));
    }
}

// Uses the fixture's main window, whose start replaces the three countries from init() with the
// full list. The action's trigger returns after the dialog is closed, so the results can be
// compared directly.
void TestZulConfig::mainWindowOpensPreferences()
{
    TfrmZULMain &window = m_fixture->start();
    QAction *preferences = window.actions().ConfigPreferences;
    QVERIFY(preferences->isEnabled());
    test::whenShown<TfrmConfig>([](TfrmConfig *dialog) {
        // The country list is the one the main window loaded.
        QVERIFY(dialog->cboCountry->count() > 100);
        dialog->edtUserName->setText(QStringLiteral("Casey Morgan"));
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    preferences->trigger();
    QCOMPARE(Config().UserName, QStringLiteral("Casey Morgan"));
    // The name must have reached the store as well as memory; the fallback is an empty string, so
    // a missing entry fails.
    QCOMPARE(ReadConfigText(QStringLiteral("UserName"), QString()), QStringLiteral("Casey Morgan"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestZulConfig::screenshots()
{
    // Optimizing is switched off for the pictures, while backup and update stay on from init(), so
    // both the disabled and the enabled look are captured.
    Config().AutomaticOptimize = false;
    test::whenShown<TfrmConfig>([](TfrmConfig *dialog) {
        // Indexed by page number, so the names must stay in page order and there must be one for
        // every page: page 0 becomes preferences_general.png, page 7 preferences_report.png.
        static const char *const names[] = {"general", "backup", "optimize", "update",
                                            "expense", "game", "location", "report"};
        for (int page = 0; page < dialog->pages->count(); ++page) {
            dialog->pages->setCurrentPage(page);
            QVERIFY(dialog->grab().save(screenshotPath(QStringLiteral("preferences_%1.png").arg(names[page]))));
        }
        dialog->reject();
    });
    ShowPreferences(nullptr);
}

// The generated main() creates the QApplication before a test runs; the dialog and the font
// queries depend on it.
QTEST_MAIN(TestZulConfig)
#include "tst_zul_config.moc"
