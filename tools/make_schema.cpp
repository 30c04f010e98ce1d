// Writes the schema file of the data model: creates every table in a
// scratch database and exports its schema, with schema version 2.
//   zul_make_schema <output file>

#include "database/schema_export.h"
#include "database/table_definitions.h"
#include "foundation/display_formats.h"
#include "database/operation_prompts.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>


int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        err << "usage: zul_make_schema <output file>\n";
        return 2;
    }
    // No one is there to read a message while the build runs.
    zul::OperationPrompts prompts;
    prompts.notify = [&err](zul::Notice, const QString &text) {
        err << text << '\n';
        err.flush();
    };
    zul::SetOperationPrompts(prompts);
    zul::DisplayFormats::install(zul::LocaleFormat::fromLocale(QLocale::system()));

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        err << "unable to create a scratch folder: " << scratch.errorString() << '\n';
        return 1;
    }
    const QString folder = scratch.path() + u'/';
    const QString databaseName = QStringLiteral("ZUL");
    try {
        dbengine::Database db(folder, databaseName);
        db.open();
        zul::CreateDefinedTables(db);
        db.close();
    } catch (const dbengine::EngineError &error) {
        err << "unable to create the tables: " << error.message() << '\n';
        return 1;
    }
    return zul::ExportSchema(databaseName, folder, QStringLiteral("2"), arguments.at(1)) ? 0 : 1;
}
