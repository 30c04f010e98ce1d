// Takes the instance lock of the program named in argv[1], prints "first" or
// "second", and holds the lock until standard input closes.
#include "foundation/single_instance.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    zul::CreateInstanceLock(QString::fromLocal8Bit(argv[1]));
    std::printf("%s\n", zul::IsFirstInstance() ? "first" : "second");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
