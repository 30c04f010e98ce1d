#pragma once

#include "main/zul_datamodule.h"
#include "main/zul_main_main.h"
#include "tests/shared/message_script.h"
#include "tools/sample_data/sample_data.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QTime>

#include <memory>

// A main window over a database of its own: a program folder with the
// country list and a stand-in start program that records its arguments, a
// data folder with the tables, the answers given to messages and what they said.
// The welcome wizard is switched off in the stored settings.
class MainFixture
{
public:
    struct Game
    {
        QDate date;
        QString description;
        bool feePaid = false;
        double fee = 25.0;
        QString sport = QStringLiteral("Soccer");
        QTime time = QTime(19, 0);
        int duration = 60;  // minutes
    };

    explicit MainFixture(bool altDataMode = false);
    ~MainFixture();

    // Rows written before the window opens the data (through a connection of
    // their own); each returns the new key.
    int addGame(const Game &game);
    int addExpense(const QString &description, const QDate &date, int gameKey);
    int addSanction(int gameKey);
    int addLocation(const QString &name);
    int addSport(const QString &name);
    int addOrg(const QString &name);
    void linkSportOrg(int sportKey, int orgKey);
    void execute(const QString &sql);
    int count(const QString &table, const QString &where = QString());

    // A made-up official's history (see zul_sample_data), written before the
    // data is opened.
    void fillSampleData(const zul::sample::SampleDataOptions &options = {});

    // The data module alone, opened over the configured database, for the
    // tests of windows that the main window opens.
    zul::TDataMod &openData();

    // Shows the window with the arguments (today's start token unless given)
    // and waits for its show sequence to end.
    zul::TfrmZULMain &start(std::optional<QStringList> arguments = std::nullopt, QSize screen = QSize(1280, 1024));
    void stop();

    zul::TfrmZULMain *window() const { return m_window.get(); }
    zul::TDataMod *data() const { return m_data.get(); }

    QString programFolder() const;
    // A program of the program folder that records the arguments it was
    // started with, and what it recorded ("" until it ran).
    void addStandIn(const QString &program);
    QString recordedArguments(const QString &program) const;

    // Every message shown; confirmations take the queued answers, then `answer`.
    zul::test::MessageScript script;
    bool &answer = script.whenExhausted;
    QList<QPair<zul::MessageKind, QString>> &messages = script.shown;

private:
    int insert(const QString &sql, const QVariantMap &values);

    QTemporaryDir m_root;
    std::unique_ptr<zul::TDataMod> m_data;
    std::unique_ptr<zul::TfrmZULMain> m_window;
};
