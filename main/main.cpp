// zul_main: the record keeper. Started by zul_start with the start token.
#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/single_instance.h"
#include "main/zul_datamodule.h"
#include "main/zul_main_main.h"

int main(int argc, char *argv[])
{
    zul::Application app(argc, argv);
    zul::CreateInstanceLock();
    zul::InitCommonVars();
    zul::TfrmZULMain window(*new zul::TDataMod(&app), {QCoreApplication::arguments().mid(1), std::nullopt});
    window.show();
    return app.exec();
}
