/*
 * Starts the support tool; the common variables and the instance lock are set up before its window
 * is created.
 */
#include "foundation/application.h"
#include "foundation/common_vars.h"
#include "foundation/single_instance.h"
#include "support/zul_support_main.h"

int main(int argc, char **argv)
{
    zul::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUL Support"));
    zul::InitCommonVars();
    zul::CreateInstanceLock();
    zul::support::TfrmMain window;
    window.show();
    return QApplication::exec();
}
