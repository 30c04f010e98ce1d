/*
 * Starts programs or opens documents for the user, and makes the date token passed between
 * programs. SpawnFile checks that the file exists, lets startFile choose between running it and
 * handing it to the desktop, and reports failure in the log and a message box. A scoped busy
 * cursor covers the launch and is lifted before an error box opens.
 */
#include "foundation/launcher.h"

#include "foundation/clock.h"
#include "foundation/db_log.h"
#include "foundation/messages.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace zul {

namespace {

// Shows the busy cursor while it lives.
class BusyCursor
{
public:
    // Without a GUI application there is no cursor to change, so m_active stays false and
    // restore() does nothing.
    BusyCursor()
        : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_active)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor() { restore(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // Override cursors form a stack, so one set must be matched by one restore. Clearing m_active
    // makes later calls and the destructor harmless.
    void restore()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active;
};

bool startFile(const QString &fileName, const QString &parameters, bool wait)
{
    const QFileInfo info(fileName);
    if (!info.isExecutable() || info.isDir())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    const QStringList arguments = QProcess::splitCommand(parameters);
    // execute() blocks and returns the exit code, or a negative number when the program cannot
    // start or crashes. A program that ends with code 3 therefore still counts as started.
    if (wait)
        return QProcess::execute(info.absoluteFilePath(), arguments) >= 0;
    return QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath());
}

} // namespace

QString StartTokenFor(const QDate &date)
{
    // 15 March 2024 gives 44 * 512 + 3 * 32 + 15 = 22639, and shifted left by 16 bits the token is
    // "1483669504". From 2044 on the top bit is set, so the token turns negative.
    const quint32 packedDate =
        quint32((date.year() - 1980) * 512 + date.month() * 32 + date.day()) & 0xFFFFu;
    return QString::number(qint32(packedDate << 16));
}

QString MakeStartToken()
{
    return StartTokenFor(Clock::today());
}

bool SpawnFile(const QString &fileName, const QString &parameters, ShowMode showMode, bool wait)
{
    Q_UNUSED(showMode) // the desktop decides how a started program's window shows
    WriteLog(QStringLiteral("Entering SpawnFile procedure"));
    BusyCursor busy;
    bool started = false;
    if (!QFileInfo(fileName).isFile()) {
        busy.restore();
        Messages::error(QStringLiteral("Unable to locate %1 for launching").arg(fileName));
    } else {
        WriteLog(QStringLiteral("Spawning %1").arg(fileName));
        started = startFile(fileName, parameters, wait);
        if (started) {
            WriteLog(QStringLiteral("Successfully launched %1.").arg(fileName));
        } else {
            busy.restore();
            Messages::error(
                QStringLiteral("Unable to launch %1, please notify product support.").arg(fileName));
        }
    }
    busy.restore();
    WriteLog(QStringLiteral("Exiting SpawnFile procedure"));
    return started;
}

} // namespace zul
