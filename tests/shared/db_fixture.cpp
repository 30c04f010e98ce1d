/*
 * Builds and takes down the process-wide state that the program's code reads: common variables,
 * display formats, clock, settings, table list, message answerer and log. setUp has to run first,
 * because every folder path is derived from the temporary tree it creates. createDatabase then
 * fills the data folder, and exportSchema reads that same folder to write the schema file.
 * tearDown closes the log and removes the hooks, while the log can be read back through logLines
 * with its time stamps cut off.
 */
#include "tests/shared/db_fixture.h"

#include "database/schema_export.h"
#include "database/table_definitions.h"
#include "dbui/message_prompts.h"
#include "foundation/clock.h"
#include "foundation/common_vars.h"
#include "foundation/config.h"
#include "foundation/db_log.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "platform/dbengine/database.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace zul::test {

const QDateTime &DbFixture::now()
{
    static const QDateTime moment(QDate(2026, 12, 14), QTime(14, 5, 9));
    return moment;
}

void DbFixture::setUp()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir().mkpath(programFolder()));
    QVERIFY(QDir().mkpath(dataFolder()));
    CommonVarsValues values;
    values.programFolder = programFolder();
    values.appDataFolder = dataFolder();
    values.tempFolder = m_root->path() + QStringLiteral("/tmp/");
    values.registryRoot = QStringLiteral("Software\\Quillmoor\\Whistlebook\\");
    values.schemaFile = schemaFile();
    QVERIFY(QDir().mkpath(values.tempFolder));
    InstallCommonVars(values);
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    Clock::setFixedNow(now());
    InitConfigDefaults(now());
    // A freshly constructed value replaces all settings, so nothing an earlier test changed
    // carries over.
    Config() = ConfigValues();
    Config().DatabaseName = QStringLiteral("ZUL");
    TableList() = TableDefinitionNames();
    messages.clear();
    answers.clear();
    Messages::setAnswerer([this](MessageKind, const QString &text) {
        messages << text;
        // The kind is ignored, so every call takes one queued answer, and an empty queue gives No.
        return !answers.isEmpty() && answers.takeFirst();
    });
    SetOperationPrompts(MessageServiceOperationPrompts());
    OpenLog();
}

// The folders outlive this call: they go when the next setUp replaces m_root or the fixture is
// destroyed.
void DbFixture::tearDown()
{
    CloseLog();
    Messages::setAnswerer({});
    SetOperationPrompts({});
    Clock::setFixedNow(std::nullopt);
    TableList().clear();
}

QString DbFixture::programFolder() const
{
    return m_root->path() + QStringLiteral("/program/");
}

QString DbFixture::dataFolder() const
{
    return m_root->path() + QStringLiteral("/data/");
}

QString DbFixture::schemaFile() const
{
    return programFolder() + QStringLiteral("zul_schema.xml");
}

void DbFixture::createDatabase() const
{
    dbengine::Database db(dataFolder(), QStringLiteral("ZUL"));
    db.open();
    CreateDefinedTables(db);
}

void DbFixture::exportSchema() const
{
    QVERIFY(ExportSchema(QStringLiteral("ZUL"), dataFolder(), QStringLiteral("2"), schemaFile()));
}

QStringList DbFixture::logLines() const
{
    QFile file(LogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // The clock is pinned, so one stamp fits every line logged under it; a line without it is kept
    // whole.
    const QString stamp = DisplayFormats::dateTimeToText(now()) + QStringLiteral(" - ");
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        lines << (line.startsWith(stamp) ? line.mid(stamp.size()) : line);
    return lines;
}

bool DbFixture::logged(const QString &line) const
{
    return logLines().contains(line);
}

} // namespace zul::test
