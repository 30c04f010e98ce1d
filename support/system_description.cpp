/*
 * Gathers facts about the computer into a plain struct and, separately, lays such a struct out as
 * lines of text for the support message. Reading relies on Qt, the password database, uname and
 * the Linux /proc files, with one small helper for each source that needs parsing. A helper that
 * finds nothing returns an empty string, 0 or an empty table, so one absent source never stops the
 * rest. The layout step reads nothing from the system itself, so it gives the same lines for the
 * same facts.
 */
#include "support/system_description.h"

#include "foundation/path_ops.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QLibraryInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace zul::support {

namespace {

const QString kSectionRule = QString(18, u'-');

// Asks for the effective user, the one whose rights the process runs with. The entry lies in
// storage that a later getpwuid call may overwrite, so the name is copied out at once. A user
// without an entry falls back to the environment.
QString userName()
{
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// Prefers IPv4: the first usable IPv4 address wins even if an IPv6 one is listed before it. The
// first other address is remembered and returned only when the loop finds no IPv4; with neither,
// the result is empty.
QString firstAddress()
{
    QString fallback;
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : addresses) {
        if (address.isLoopback() || address.isLinkLocal())
            continue;
        if (address.protocol() == QHostAddress::IPv4Protocol)
            return address.toString();
        if (fallback.isEmpty())
            fallback = address.toString();
    }
    return fallback;
}

// The kernel's own build counter: uname's version text begins "#<n> ".
int kernelBuild()
{
    utsname names{};
    if (uname(&names) != 0)
        return 0;
    // A text starting "#45-generic SMP" gives 45. Text without the leading "#" and digits gives 0,
    // as does a number too large for int.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^#(\\d+)")).match(QString::fromLatin1(names.version));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString processorName()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Files under /proc report no size: read them whole.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        // Each logical processor has its own block in this file, so the first match is enough.
        // Taking everything after the first colon keeps any later colons in the name. Processors
        // whose block has no such line give an empty name.
        if (line.startsWith(QStringLiteral("model name")))
            return line.section(u':', 1).trimmed();
    }
    return {};
}

// /proc/meminfo in whole megabytes by name.
QHash<QString, qint64> memoryFigures()
{
    QHash<QString, qint64> figures;
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return figures;
    const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        // "MemTotal:   16384256 kB" is squeezed to single spaces and split; the colon is chopped
        // off the name and 16384256 / 1024 gives 16000, the fraction dropped. The empty piece
        // after the final line break has one field and is skipped.
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() >= 2)
            figures.insert(fields.at(0).chopped(1), fields.at(1).toLongLong() / 1024);
    }
    return figures;
}

// The version of Qt's web engine when it is installed beside Qt.
QString webEngineVersion()
{
    const QDir libraries(QLibraryInfo::path(QLibraryInfo::LibrariesPath));
    // The three wildcards match only the fully numbered library, not the shorter names that
    // usually link to it. What follows ".so." is the version: a file ending in ".so.1.2.3" gives
    // "1.2.3".
    const QStringList names = libraries.entryList({QStringLiteral("libQt6WebEngineCore.so.*.*.*")}, QDir::Files);
    if (names.isEmpty())
        return {};
    return names.first().mid(QStringLiteral("libQt6WebEngineCore.so.").size());
}

// Limits the value to the qint32 range before the cast, which would otherwise wrap: 3000000000 is
// shown as 2147483647, and a negative value as 0.
QString thousands(qint64 value)
{
    return FormatThousands(qint32(std::clamp<qint64>(value, 0, std::numeric_limits<qint32>::max())));
}

} // namespace

SystemFacts ReadSystemFacts()
{
    SystemFacts facts;
    facts.computerName = QSysInfo::machineHostName();
    facts.userName = userName();
    facts.domainName = QHostInfo::localDomainName();
    facts.ipAddress = firstAddress();
    facts.operatingSystem = QSysInfo::prettyProductName();
    facts.patchLevel = QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
    // "12.3" gives 12 and 3. A missing or non-numeric part becomes 0, because value() returns an
    // empty string past the end and toInt() returns 0 for what it can't read.
    const QStringList version = QSysInfo::productVersion().split(u'.');
    facts.versionMajor = version.value(0).toInt();
    facts.versionMinor = version.value(1).toInt();
    facts.build = kernelBuild();
    facts.processorName = processorName();

    // Read once, so the six figures below come from the same moment. A name the kernel doesn't
    // list yields 0.
    const QHash<QString, qint64> memory = memoryFigures();
    facts.physicalMemory = memory.value(QStringLiteral("MemTotal"));
    facts.availablePhysicalMemory = memory.value(QStringLiteral("MemAvailable"));
    // What the system can promise to programs, and what it has not promised yet.
    facts.virtualMemory = memory.value(QStringLiteral("CommitLimit"));
    // Linux may promise more than its limit when overcommit is allowed: a limit of 8000 with 9500
    // committed would give -1500, so it is held at 0.
    facts.availableVirtualMemory =
        std::max<qint64>(0, facts.virtualMemory - memory.value(QStringLiteral("Committed_AS")));
    facts.pageFileMemory = memory.value(QStringLiteral("SwapTotal"));
    facts.availablePageFileMemory = memory.value(QStringLiteral("SwapFree"));

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Qt reports the geometry in device-independent pixels. Multiplying by the ratio gives
        // real ones: 1280 x 720 at 1.5 becomes 1920 x 1080.
        const QSize size = screen->geometry().size() * screen->devicePixelRatio();
        facts.screenBitsPerPixel = screen->depth();
        facts.screenHeight = size.height();
        facts.screenWidth = size.width();
    }
    facts.webEngineVersion = webEngineVersion();
    return facts;
}

// Entries carry no line ends, because BodyText adds them. The first entry is empty to set the
// block apart from the user's description, and a fact that could not be read leaves its label with
// nothing after it.
QStringList DescribeSystem(const SystemFacts &facts)
{
    const QString banner(20, u'-');
    return {
        QString(),
        banner,
        QStringLiteral(" System Informtion"),
        banner,
        QString(),
        QStringLiteral("Identification"),
        kSectionRule,
        QStringLiteral("Local Computer Name: %1").arg(facts.computerName),
        QStringLiteral("Local User Name: %1").arg(facts.userName),
        QStringLiteral("Local Workgroup: %1").arg(facts.workgroup),
        QStringLiteral("Domain Name: %1").arg(facts.domainName),
        QStringLiteral("IP Address: %1").arg(facts.ipAddress),
        QString(),
        QStringLiteral("System"),
        kSectionRule,
        QStringLiteral("Operating System: %1").arg(facts.operatingSystem),
        QStringLiteral("OS Patch Level: %1").arg(facts.patchLevel),
        QStringLiteral("OS Version: %1.%2").arg(facts.versionMajor).arg(facts.versionMinor),
        QStringLiteral("OS Build: %1").arg(facts.build),
        QString(),
        QStringLiteral("Processor"),
        kSectionRule,
        QStringLiteral("Processor Name: %1").arg(facts.processorName.trimmed()),
        QString(),
        QStringLiteral("Memory"),
        kSectionRule,
        QStringLiteral("Physical Memory: %1 MB").arg(thousands(facts.physicalMemory)),
        QStringLiteral("Available Physical Memory: %1 MB").arg(thousands(facts.availablePhysicalMemory)),
        QStringLiteral("Virtual Memory: %1 MB").arg(thousands(facts.virtualMemory)),
        QStringLiteral("Available Virtual Memory: %1 MB").arg(thousands(facts.availableVirtualMemory)),
        QStringLiteral("Page File Memory: %1 MB").arg(thousands(facts.pageFileMemory)),
        QStringLiteral("Available Page File Memory: %1 MB").arg(thousands(facts.availablePageFileMemory)),
        QString(),
        QStringLiteral("Screen"),
        kSectionRule,
        QStringLiteral("Screen Bits per Pixel: %1").arg(facts.screenBitsPerPixel),
        QStringLiteral("Screen Height: %1 pixels").arg(thousands(facts.screenHeight)),
        QStringLiteral("Screen Width: %1 pixels").arg(thousands(facts.screenWidth)),
        QString(),
        QStringLiteral("Misc."),
        kSectionRule,
        QStringLiteral("Internet Explorer version: %1").arg(facts.webEngineVersion),
    };
}

} // namespace zul::support
