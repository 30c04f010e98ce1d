/*
 * Logs a message and passes it to whichever handler is installed, returning true for Yes. The
 * public calls differ in the kind, buttons and default they hand to show(), which tries the
 * answerer, then the presenter, and otherwise returns false. Both handlers are process-wide, so
 * setting one replaces the previous one for all callers.
 */
#include "foundation/messages.h"

#include "foundation/db_log.h"

namespace zul {

namespace {

Messages::Answerer &installedAnswerer()
{
    // A static inside the function is built on first use, so it is ready even if a setter runs
    // during static initialisation.
    static Messages::Answerer answerer;
    return answerer;
}

Messages::Presenter &installedPresenter()
{
    static Messages::Presenter presenter;
    return presenter;
}

} // namespace

void Messages::setAnswerer(Answerer answerer)
{
    installedAnswerer() = std::move(answerer);
}

void Messages::setPresenter(Presenter presenter)
{
    installedPresenter() = std::move(presenter);
}

bool Messages::show(MessageKind kind, const QString &text, bool yesNo, bool defaultNo)
{
    // An answerer wins over the presenter and isn't told which buttons were asked for.
    if (const auto &answerer = installedAnswerer())
        return answerer(kind, text);
    if (const auto &presenter = installedPresenter())
        return presenter(kind, text, yesNo, defaultNo);
    return false;
}

bool Messages::showUnlogged(MessageKind kind, const QString &text)
{
    // Yes and No appear for a confirmation and OK for the other kinds; Yes is the default button.
    return show(kind, text, kind == MessageKind::Confirmation);
}

void Messages::error(const QString &text)
{
    WriteLog(text);
    show(MessageKind::Error, text, false);
}

void Messages::warning(const QString &text)
{
    WriteLog(text);
    show(MessageKind::Warning, text, false);
}

void Messages::information(const QString &text)
{
    WriteLog(text);
    show(MessageKind::Information, text, false);
}

bool Messages::confirm(const QString &text)
{
    WriteLog(text);
    return show(MessageKind::Confirmation, text, true);
}

bool Messages::confirmError(const QString &text)
{
    WriteLog(text);
    return show(MessageKind::Error, text, true);
}

bool Messages::confirmDefaultNo(const QString &text)
{
    WriteLog(text);
    return show(MessageKind::Confirmation, text, true, true);
}

} // namespace zul
