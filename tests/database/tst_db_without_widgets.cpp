// The database layer with the foundation below it is a program without
// windows: this test is linked with nothing else, runs on a bare
// QCoreApplication, and must not bring the widget library into the process.
#include "database/database_files.h"
#include "database/schema_export.h"
#include "database/schema_import.h"
#include "database/table_definitions.h"
#include "foundation/common_vars.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"
#include "platform/dbengine/database.h"

#include <QtTest>

#include <link.h>

using namespace zul;

namespace {

// The file names of the shared objects loaded into this process.
QStringList LoadedLibraries()
{
    QStringList names;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            static_cast<QStringList *>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &names);
    return names;
}

} // namespace

class TestDbWithoutWidgets : public QObject
{
    Q_OBJECT
private slots:
    void widgetLibraryIsNotLoaded();
    void schemaRoundTripWithoutWindows();
    void messagesAreLoggedAndQuestionsAnsweredNo();
};

void TestDbWithoutWidgets::widgetLibraryIsNotLoaded()
{
    const QStringList loaded = LoadedLibraries();
    QVERIFY2(loaded.filter(QStringLiteral("libQt6Core")).size() == 1, qPrintable(loaded.join(u'\n')));
    QVERIFY2(loaded.filter(QStringLiteral("libQt6Widgets")).isEmpty(), qPrintable(loaded.join(u'\n')));
}

void TestDbWithoutWidgets::schemaRoundTripWithoutWindows()
{
    const QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString source = root.path() + QStringLiteral("/source/");
    const QString copy = root.path() + QStringLiteral("/copy/");
    const QString schemaFile = root.path() + QStringLiteral("/zul_schema.xml");
    QVERIFY(QDir().mkpath(source));
    QVERIFY(QDir().mkpath(copy));
    {
        dbengine::Database db(source, QStringLiteral("ZUL"));
        db.open();
        CreateDefinedTables(db);
    }
    QVERIFY(ExportSchema(QStringLiteral("ZUL"), source, QStringLiteral("2"), schemaFile));

    QString databaseName;
    QVERIFY(CreateDatabaseFromSchema(copy, schemaFile, databaseName));
    QCOMPARE(databaseName, QStringLiteral("ZUL"));
    QStringList created = DatabaseTableNames(databaseName, copy);
    QStringList defined = TableDefinitionNames();
    created.sort(Qt::CaseInsensitive);
    defined.sort(Qt::CaseInsensitive);
    QCOMPARE(created, defined);
}

// Without boxes a message never waits for an answer that cannot come: its
// text is logged and a question is answered No.
void TestDbWithoutWidgets::messagesAreLoggedAndQuestionsAnsweredNo()
{
    const QTemporaryDir temp;
    QVERIFY(temp.isValid());
    CommonVarsValues values;
    values.tempFolder = temp.path() + u'/';
    InstallCommonVars(values);
    OpenLog();
    Messages::error(QStringLiteral("The backup file is damaged."));
    QVERIFY(!Messages::confirm(QStringLiteral("Restore the tables?")));
    QVERIFY(!Messages::confirmDefaultNo(QStringLiteral("Delete every record?")));
    CloseLog();

    QFile log(LogFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const char *line : {"The backup file is damaged.", "Restore the tables?", "Delete every record?"})
        QVERIFY2(text.contains(QLatin1String(line)), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestDbWithoutWidgets)
#include "tst_db_without_widgets.moc"
