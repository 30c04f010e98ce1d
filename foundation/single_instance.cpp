/*
 * Decides whether this process is the first copy of its program and lets others find out.
 * CreateInstanceLock takes a named mutex on Windows or a lock on a file elsewhere, and keeps the
 * result in one process-wide state that the query functions read. The mutex, lock file and
 * activation socket all take their names from InstanceLockName, so separate processes arrive at
 * the same ones. Nothing here releases the lock; the system does so when the process ends.
 */
#include "foundation/single_instance.h"

#include "foundation/path_ops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace zul {

namespace {

QString currentProgramName()
{
    return FileNameWithoutExtension(QCoreApplication::applicationFilePath());
}

// Per-user folder for locks and sockets that vanish with the session.
QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

// A name usable as a file or pipe name on every platform.
QString safeName(const QString &lockName)
{
    // "PREVINST:zul_main" becomes "PREVINST_zul_main". The Windows mutex keeps the colon, since it
    // isn't a file.
    QString name = lockName;
    name.replace(u':', u'_');
    return name;
}

QString lockFilePath(const QString &programName)
{
    return runtimeFolder() + u'/' + safeName(InstanceLockName(programName)) + QStringLiteral(".lock");
}

// A filled programName means the lock was tried; first tells whether it was obtained.
struct LockState
{
    bool first = false;
    QString programName;
#ifdef Q_OS_WIN
    HANDLE mutex = nullptr;
#else
    // Stays open until the process ends, because closing it would give up the lock.
    int fd = -1;
#endif
};

LockState &lockState()
{
    static LockState state;
    return state;
}

} // namespace

QString InstanceLockName(const QString &programName)
{
    return QStringLiteral("PREVINST:") + programName;
}

void CreateInstanceLock()
{
    CreateInstanceLock(currentProgramName());
}

void CreateInstanceLock(const QString &programName)
{
    LockState &state = lockState();
    // The first call decides: later ones are ignored, whatever name they pass and even if that
    // first attempt failed.
    if (!state.programName.isEmpty())
        return;
    state.programName = programName;
#ifdef Q_OS_WIN
    state.mutex = CreateMutexW(nullptr, TRUE,
                               reinterpret_cast<LPCWSTR>(InstanceLockName(programName).utf16()));
    // CreateMutexW returns a valid handle for an existing mutex too, so only the last error tells
    // the copies apart. It must be read before another system call can overwrite it.
    state.first = state.mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
#else
    // open() creates the file but not its folder, and a failed open would make this process count
    // as a later copy.
    QDir().mkpath(runtimeFolder());
    const QByteArray path = QFile::encodeName(lockFilePath(programName));
    // The file remains on disk after exit and its presence means nothing; the lock on it is what
    // counts. O_CLOEXEC keeps programs started from here from inheriting the descriptor.
    state.fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (state.fd >= 0) {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // Start and length are zero, which covers the whole file. F_SETLK returns at once with an
        // error when another process holds the lock, instead of waiting.
        state.first = ::fcntl(state.fd, F_SETLK, &lock) == 0;
    }
#endif
}

bool IsFirstInstance()
{
    return lockState().first;
}

bool IsInstanceRunning(const QString &programName)
{
    // This must come before the file is opened below: POSIX drops all of a process's locks on a
    // file when it closes any descriptor of it, so probing our own lock would release it. On
    // Windows the probe would find our own mutex.
    if (lockState().programName == programName && lockState().first)
        return false;
#ifdef Q_OS_WIN
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE,
                              reinterpret_cast<LPCWSTR>(InstanceLockName(programName).utf16()));
    if (!mutex)
        return false;
    CloseHandle(mutex);
    return true;
#else
    const QByteArray path = QFile::encodeName(lockFilePath(programName));
    // No O_CREAT here, so asking about a program that never ran leaves no file behind.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_GETLK takes no lock. It sets l_type to F_UNLCK if a write lock would be possible, and
    // otherwise describes the lock in the way.
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
#endif
}

bool IsMainProgramRunning()
{
    return IsInstanceRunning(QStringLiteral("zul_main"));
}

QString InstanceProgramName()
{
    return lockState().programName.isEmpty() ? currentProgramName() : lockState().programName;
}

QString ActivationServerName(const QString &programName)
{
#ifdef Q_OS_WIN
    // Local servers are named pipes on Windows, so a bare name is enough; elsewhere they are
    // socket files and need a full path.
    return safeName(InstanceLockName(programName));
#else
    return runtimeFolder() + u'/' + safeName(InstanceLockName(programName)) + QStringLiteral(".sock");
#endif
}

} // namespace zul
