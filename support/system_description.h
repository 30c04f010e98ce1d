#pragma once

#include <QString>
#include <QStringList>

namespace zul::support {

// What the system description tells about this computer.
struct SystemFacts
{
    QString computerName;
    QString userName;
    QString workgroup;
    QString domainName;
    QString ipAddress;
    QString operatingSystem;
    QString patchLevel;
    int versionMajor = 0;
    int versionMinor = 0;
    int build = 0;
    QString processorName;
    // Whole megabytes.
    qint64 physicalMemory = 0;
    qint64 availablePhysicalMemory = 0;
    qint64 virtualMemory = 0;
    qint64 availableVirtualMemory = 0;
    qint64 pageFileMemory = 0;
    qint64 availablePageFileMemory = 0;
    int screenBitsPerPixel = 0;
    int screenHeight = 0;
    int screenWidth = 0;
    QString webEngineVersion;
};

// Reads the facts from the operating system: host and user names, the DNS
// domain, the first non-loopback address, the OS release and kernel,
// /proc/cpuinfo, /proc/meminfo, the primary screen and the installed web
// engine. What the system cannot tell stays empty or 0.
SystemFacts ReadSystemFacts();

// The 32 lines of the description in their fixed order.
QStringList DescribeSystem(const SystemFacts &facts);

} // namespace zul::support
