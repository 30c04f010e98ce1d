// zul_dbutil: the administrator's database utility.
#include "dbutil/db_util_main.h"
#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/single_instance.h"

// Starts the utility; the application object must exist before InitCommonVars() reads its path and
// arguments and before the window is created.
int main(int argc, char *argv[])
{
    zul::Application app(argc, argv);
    zul::CreateInstanceLock();
    zul::InitCommonVars();
    zul::TfrmDBUtil window(QCoreApplication::arguments().mid(1));
    window.show();
    return app.exec();
}
