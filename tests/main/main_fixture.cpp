#include "main_fixture.h"

#include "database/table_definitions.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/launcher.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/query.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zul;

namespace {

const char kStandIn[] = "#!/bin/sh\nprintf '%s' \"$*\" > \"$0.arguments\"\n";

} // namespace

MainFixture::MainFixture(bool altDataMode)
{
    QDir().mkpath(programFolder());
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
    InstallCommonVars(values);
    QDir().mkpath(values.appDataFolder);
    SettingsKey(RegistryRoot()).remove(QString());

    dbengine::Database db(AppDataFolder(), QStringLiteral("ZUL"));
    db.open();
    CreateDefinedTables(db);

    Messages::setAnswerer([this](MessageKind kind, const QString &text) {
        messages << qMakePair(kind, text);
        return answer;
    });
}

MainFixture::~MainFixture()
{
    stop();
    Messages::setAnswerer({});
}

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
    standIn.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString MainFixture::recordedArguments(const QString &program) const
{
    QFile record(programFolder() + program + QStringLiteral(".arguments"));
    return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
}

int MainFixture::insert(const QString &sql, const QVariantMap &values)
{
    dbengine::Database db(AppDataFolder(), QStringLiteral("ZUL"));
    db.open();
    dbengine::Query query(db);
    query.setSql(sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        query.bindValue(it.key(), it.value());
    query.execute();
    dbengine::Query last(db);
    last.setSql(QStringLiteral("SELECT last_insert_rowid() AS id"));
    last.open();
    return last.value(0).toInt();
}

int MainFixture::addGame(const Game &game)
{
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
    return insert(QStringLiteral("INSERT INTO zul_locations (Location, City, State, Country) "
                                 "VALUES (:name, 'Springfield', 'IL', 'US')"),
                  {{QStringLiteral("name"), name}});
}

int MainFixture::addSport(const QString &name)
{
    return insert(QStringLiteral("INSERT INTO zul_sports (SportName) VALUES (:name)"), {{QStringLiteral("name"), name}});
}

int MainFixture::addOrg(const QString &name)
{
    return insert(QStringLiteral("INSERT INTO zul_orgs (OrgName) VALUES (:name)"), {{QStringLiteral("name"), name}});
}

void MainFixture::linkSportOrg(int sportKey, int orgKey)
{
    insert(QStringLiteral("INSERT INTO zul_lnk_so (SportKey, OrgKey) VALUES (:sport, :org)"),
           {{QStringLiteral("sport"), sportKey}, {QStringLiteral("org"), orgKey}});
}

void MainFixture::execute(const QString &sql)
{
    insert(sql, {});
}

int MainFixture::count(const QString &table, const QString &where)
{
    dbengine::Database db(AppDataFolder(), QStringLiteral("ZUL"));
    db.open();
    dbengine::Query query(db);
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : u" WHERE " + where));
    query.open();
    return query.value(0).toInt();
}

TfrmZULMain &MainFixture::start(std::optional<QStringList> arguments, QSize screen)
{
    stop();
    m_data = std::make_unique<TDataMod>();
    m_window = std::make_unique<TfrmZULMain>(*m_data, MainWindowOptions{arguments.value_or(QStringList{MakeStartToken()}), screen});
    m_window->show();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    return *m_window;
}

void MainFixture::stop()
{
    if (m_window && m_window->isVisible())
        m_window->close();
    m_window.reset();
    m_data.reset();
}
