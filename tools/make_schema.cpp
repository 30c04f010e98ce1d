// Writes the schema file of the data model: creates every table in a
// scratch database and exports its schema, with schema version 2.
//   zul_make_schema <output file>

#include "database/schema_export.h"
#include "database/table_definitions.h"
#include "foundation/display_formats.h"
#include "foundation/messages.h"
#include "platform/dbengine/database.h"
#include "platform/dbengine/engine_error.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>


int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        err << "usage: zul_make_schema <output file>\n";
        return 2;
    }
    // No one is there to answer a message box while the build runs.
    zul::Messages::setAnswerer([&err](zul::MessageKind, const QString &text) {
        err << text << '\n';
        err.flush();
        return false;
    });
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
