/*
 * Keeps one set of prompts and one status handler for the whole program and sends each notice,
 * question and busy change of the operations through them. Every callback is tested before its
 * call, so a set may be filled in part: an empty callback gets its own fallback while the others
 * still work.
 */
#include "database/operation_prompts.h"

#include "foundation/db_log.h"

#include <utility>

namespace zul {

namespace {

OperationPrompts &installed()
{
    static OperationPrompts prompts;
    return prompts;
}

StatusHandler &statusHandler()
{
    static StatusHandler handler;
    return handler;
}

void notify(Notice kind, const QString &text)
{
    if (installed().notify)
        installed().notify(kind, text);
    else
        WriteLog(text);
}

bool ask(const QString &question, bool defaultNo)
{
    if (installed().ask)
        return installed().ask(question, defaultNo);
    WriteLog(question);
    return false;
}

void setBusy(bool busy)
{
    if (installed().busy)
        installed().busy(busy);
}

} // namespace

OperationPrompts SetOperationPrompts(OperationPrompts prompts)
{
    // Hands back the replaced set, which ScopedOperationPrompts keeps for its destructor; nested
    // scopes must therefore end in reverse order.
    return std::exchange(installed(), std::move(prompts));
}

ScopedOperationPrompts::ScopedOperationPrompts(OperationPrompts prompts)
    : m_earlier(SetOperationPrompts(std::move(prompts)))
{
}

ScopedOperationPrompts::~ScopedOperationPrompts()
{
    SetOperationPrompts(std::move(m_earlier));
}

void SetStatusHandler(StatusHandler handler)
{
    statusHandler() = std::move(handler);
}

namespace prompt {

void status(const QString &text)
{
    // Unlike a notice, a status text without a handler is dropped and not logged.
    if (const StatusHandler &handler = statusHandler())
        handler(text);
}

void error(const QString &text)
{
    notify(Notice::Error, text);
}

void warning(const QString &text)
{
    notify(Notice::Warning, text);
}

void information(const QString &text)
{
    notify(Notice::Information, text);
}

bool confirm(const QString &question)
{
    return ask(question, false);
}

bool confirmDefaultNo(const QString &question)
{
    return ask(question, true);
}

std::optional<QString> chooseBackupFile(const QString &initialFile)
{
    if (installed().chooseBackupFile)
        return installed().chooseBackupFile(initialFile);
    return std::nullopt;
}

Busy::Busy()
{
    setBusy(true);
}

Busy::~Busy()
{
    end();
}

void Busy::end()
{
    // The destructor calls this too, so after an early end() the flag keeps busy(false) from being
    // sent twice.
    if (m_active)
        setBusy(false);
    m_active = false;
}

} // namespace prompt

} // namespace zul
