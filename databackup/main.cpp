/*
 * Sets up the application and its common variables, then shows the backup window until it closes.
 */
#include "databackup/zul_backup_main.h"
#include "foundation/application.h"
#include "foundation/common_vars.h"

int main(int argc, char **argv)
{
    zul::Application app(argc, argv);
    zul::InitCommonVars();

    zul::TfrmZulDataBackup window(QCoreApplication::arguments().mid(1));
    window.show();
    return app.exec();
}
