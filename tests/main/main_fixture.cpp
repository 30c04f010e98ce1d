/*
 * Builds a program folder, settings and a database under a temporary folder, and opens the main
 * window or the data module alone over them. The constructor installs the paths first, as every
 * later step finds the database and settings through them. Rows are then added through short-lived
 * connections, after which start() or openData() opens the data. Both begin with stop(), so a
 * fixture has at most one data module open at a time.
 */
#include "main_fixture.h"

#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/launcher.h"
#include "tests/shared/reference_rows.h"
#include "tests/shared/test_database.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zul;

namespace {

// Writes its arguments, joined by spaces, to a file beside the script: zul_start run with a and b
// leaves "a b" in zul_start.arguments. One argument containing a space looks the same as two, and
// each run replaces the record of the last.
const char kStandIn[] = "#!/bin/sh\nprintf '%s' \"$*\" > \"$0.arguments\"\n";

} // namespace

MainFixture::MainFixture(bool altDataMode)
{
    QDir().mkpath(programFolder());
    // The environment variable ZUL_PROGRAM_DIR must name the folder that holds countries.lst.
    QFile::copy(qEnvironmentVariable("ZUL_PROGRAM_DIR") + QStringLiteral("/countries.lst"),
                programFolder() + QStringLiteral("countries.lst"));
    addStandIn(QStringLiteral("zul_start"));

    CommonVarsInput input;
    input.executablePath = programFolder() + QStringLiteral("zul_main");
    input.appDataLocation = m_root.path() + QStringLiteral("/appdata");
    input.tempPath = m_root.path();
    if (altDataMode)
        input.arguments << QStringLiteral("/AltData");
    const CommonVarsValues values = ComputeCommonVars(input);
    // The paths are shared by the whole process, so a second fixture alive at the same time would
    // redirect the helpers of the first.
    InstallCommonVars(values);
    QDir().mkpath(values.appDataFolder);
    SettingsKey(RegistryRoot()).remove(QString());
    // The welcome wizard would cover every window a test opens; its own
    // tests switch it on.
    WriteConfigBool(QStringLiteral("ShowWelcomeWizard"), false);

    // Called for the tables it creates; the returned connection is dropped at once.
    test::OpenDataModelDatabase(AppDataFolder());
    // Refers to script.whenExhausted, so confirmations beyond the queued answers are accepted
    // until a test changes it.
    answer = true;
}

// Closes the window while the temporary folder still exists; as the first data member declared,
// the folder is deleted last of them.
MainFixture::~MainFixture()
{
    stop();
}

// Ends in a slash, so callers append a file name directly.
QString MainFixture::programFolder() const
{
    return m_root.path() + QStringLiteral("/program/");
}

void MainFixture::addStandIn(const QString &program)
{
    QFile standIn(programFolder() + program);
    standIn.open(QIODevice::WriteOnly);
    standIn.write(kStandIn);
    standIn.close();
    // QFile does not make new files executable, so without ExeOwner the script could not be
    // started.
    standIn.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString MainFixture::recordedArguments(const QString &program) const
{
    QFile record(programFolder() + program + QStringLiteral(".arguments"));
    return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
}

int MainFixture::insert(const QString &sql, const QVariantMap &values)
{
    // The connection lasts only until the end of this statement, so none is left open when a
    // window opens the data.
    return int(test::InsertRow(*test::OpenDataModelDatabase(AppDataFolder()), sql, values));
}

int MainFixture::addGame(const Game &game)
{
    // The end is worked out from this moment, so a game at 23:30 lasting 60 minutes ends at 00:30
    // the next day. The venue is stored by name only; a test that needs it in the list of
    // locations must call addLocation() as well.
    const QDateTime start(game.date, game.time);
    return insert(QStringLiteral("INSERT INTO zul_games (GameDate, GameYear, GameTime, Duration, Location, Sport, "
                                 "FeeAmount, FeePaid, StartTime, EndTime, Description, Type, Options, Division, "
                                 "Category, Position) VALUES (:date, :year, :time, :duration, 'Riverside Park', :sport, "
                                 ":fee, :paid, :start, :end, :description, 0, 0, 'U12', 'Boys', 'Referee')"),
                  {{QStringLiteral("date"), game.date},
                   {QStringLiteral("year"), game.date.year()},
                   {QStringLiteral("time"), game.time},
                   {QStringLiteral("duration"), game.duration},
                   {QStringLiteral("sport"), game.sport},
                   {QStringLiteral("fee"), game.fee},
                   {QStringLiteral("paid"), game.feePaid},
                   {QStringLiteral("start"), start},
                   {QStringLiteral("end"), start.addSecs(qint64(game.duration) * 60)},
                   {QStringLiteral("description"), game.description}});
}

int MainFixture::addExpense(const QString &description, const QDate &date, int gameKey)
{
    // Year and date come from the same argument and so cannot disagree. The amount is always 12.5
    // and the expense is never a mileage one.
    return insert(QStringLiteral("INSERT INTO zul_expenses (Description, ExpYear, ExpDate, ExpAmount, IsMileageExpense, "
                                 "ExpNumMiles, GameKey) VALUES (:description, :year, :date, 12.5, FALSE, 0, :game)"),
                  {{QStringLiteral("description"), description},
                   {QStringLiteral("year"), date.year()},
                   {QStringLiteral("date"), date},
                   {QStringLiteral("game"), gameKey}});
}

int MainFixture::addSanction(int gameKey)
{
    return insert(QStringLiteral("INSERT INTO zul_sanctions (GameKey, SanctionName, Team, PlayerName, Period) "
                                 "VALUES (:game, 'Caution', 'Home', 'Player Seven', 1)"),
                  {{QStringLiteral("game"), gameKey}});
}

int MainFixture::addLocation(const QString &name)
{
    return test::AddLocation(*test::OpenDataModelDatabase(AppDataFolder()), name);
}

int MainFixture::addSport(const QString &name)
{
    return test::AddSport(*test::OpenDataModelDatabase(AppDataFolder()), name);
}

int MainFixture::addOrg(const QString &name)
{
    return test::AddOrg(*test::OpenDataModelDatabase(AppDataFolder()), name);
}

void MainFixture::linkSportOrg(int sportKey, int orgKey)
{
    test::LinkSportOrg(*test::OpenDataModelDatabase(AppDataFolder()), sportKey, orgKey);
}

void MainFixture::execute(const QString &sql)
{
    // Runs any statement that takes no parameters, and ignores the key that insert() returns.
    insert(sql, {});
}

int MainFixture::count(const QString &table, const QString &where)
{
    return test::CountRows(*test::OpenDataModelDatabase(AppDataFolder()), table, where);
}

void MainFixture::fillSampleData(const sample::SampleDataOptions &options)
{
    sample::FillSampleData(*test::OpenDataModelDatabase(AppDataFolder()), options);
}

TDataMod &MainFixture::openData()
{
    stop();
    // Without a main window, the stored settings have to be loaded here before the module is
    // opened.
    ReadConfiguration();
    m_data = std::make_unique<TDataMod>();
    m_data->OpenDataModule();
    return *m_data;
}

TfrmZULMain &MainFixture::start(std::optional<QStringList> arguments, QSize screen)
{
    stop();
    m_data = std::make_unique<TDataMod>();
    // An empty list counts as given and is passed on as it is; only a missing one is replaced by
    // the start token.
    m_window = std::make_unique<TfrmZULMain>(*m_data, MainWindowOptions{arguments.value_or(QStringList{MakeStartToken()}), screen});
    m_window->show();
    // Lets the event loop run, so that work queued by showing the window is done before the test
    // goes on.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    return *m_window;
}

void MainFixture::stop()
{
    // Skips a window that the test has already closed. With nothing open the function does
    // nothing, so it can be called at any time.
    if (m_window && m_window->isVisible())
        m_window->close();
    // The window was built over *m_data, so it has to go first.
    m_window.reset();
    m_data.reset();
}
