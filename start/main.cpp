// zul_start: prepares the installation and the database, then starts the
// main program.
#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/single_instance.h"
#include "start/zul_start_main.h"

int main(int argc, char *argv[])
{
    zul::Application app(argc, argv);
    zul::CreateInstanceLock();
    zul::InitCommonVars();
    zul::TfrmZULStart window;
    window.show();
    return app.exec();
}
