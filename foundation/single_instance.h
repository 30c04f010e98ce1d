#pragma once

#include <QString>

// One copy of each program at a time: a named lock held from process start to
// process end (it dies with its process). A second copy of the main program
// asks the first to come forward over a local socket (instance_activation.h).
namespace zul {

// The lock name of a program: "PREVINST:" followed by its executable's base name.
QString InstanceLockName(const QString &programName);

// Takes the lock of the running program (once, before any window exists).
// When the lock cannot be taken the process counts as a second instance.
void CreateInstanceLock();
// Takes the lock of the named program for this process (tests, tools).
void CreateInstanceLock(const QString &programName);

// True when this process holds its program's lock.
bool IsFirstInstance();

// True while another process holds the lock of the named program.
bool IsInstanceRunning(const QString &programName);
// True while the main program runs.
bool IsMainProgramRunning();

// The program whose lock this process took; its own program before it took one.
QString InstanceProgramName();
// The local socket over which later copies of the named program reach the first.
QString ActivationServerName(const QString &programName);

} // namespace zul
