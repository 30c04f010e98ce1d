#pragma once

#include <QString>

#include <functional>
#include <optional>

// How the operations on the database reach the official. They show no
// window of their own: the program that runs them supplies its prompts
// (message boxes, the backup file dialog, the busy cursor) and its status
// line. Without prompts every notice is only logged, every question is
// answered No and no backup file is chosen.
namespace zul {

enum class Notice { Error, Warning, Information };

struct OperationPrompts
{
    // A notice to read; the operation goes on once it returns.
    std::function<void(Notice kind, const QString &text)> notify;
    // A question answered Yes (true) or No. defaultNo marks the questions
    // whose Yes replaces or deletes records: No is their default answer.
    std::function<bool(const QString &question, bool defaultNo)> ask;
    // The backup file to restore from, offered initialFile first; nothing
    // when the official cancels.
    std::function<std::optional<QString>(const QString &initialFile)> chooseBackupFile;
    // A long step without progress of its own starts (true) or ends.
    std::function<void(bool busy)> busy;
};

// Installs the prompts for the operations that follow (empty prompts
// restore the defaults); gives the prompts installed before.
OperationPrompts SetOperationPrompts(OperationPrompts prompts);

// Installs prompts while it lives; the earlier ones return after it.
class ScopedOperationPrompts
{
public:
    explicit ScopedOperationPrompts(OperationPrompts prompts);
    ~ScopedOperationPrompts();
    ScopedOperationPrompts(const ScopedOperationPrompts &) = delete;
    ScopedOperationPrompts &operator=(const ScopedOperationPrompts &) = delete;

private:
    OperationPrompts m_earlier;
};

// Receives the one-line status of each step: the start program shows it in
// its window, the utility in its output area.
using StatusHandler = std::function<void(const QString &text)>;
void SetStatusHandler(StatusHandler handler);

// What the operations call. Without prompts the text is logged (the
// message service of the programs logs it before it shows it).
namespace prompt {

void status(const QString &text);
void error(const QString &text);
void warning(const QString &text);
void information(const QString &text);
bool confirm(const QString &question);
bool confirmDefaultNo(const QString &question);
std::optional<QString> chooseBackupFile(const QString &initialFile);

// Tells the prompts that a long step runs while it lives.
class Busy
{
public:
    Busy();
    ~Busy();
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;
    // Ends the busy state before the end of the scope (to tell a result).
    void end();

private:
    bool m_active = true;
};

} // namespace prompt

} // namespace zul
