/*
 * Installs a message answerer for the object's lifetime and records each message before replying.
 * The answerer captures this object's address, so the destructor must remove it and copying is
 * deleted.
 */
#include "tests/shared/message_script.h"

namespace zul::test {

MessageScript::MessageScript(QList<bool> queued)
    : answers(std::move(queued))
{
    Messages::setAnswerer([this](MessageKind kind, const QString &text) {
        shown << qMakePair(kind, text);
        if (kind != MessageKind::Confirmation)
            return true;
        return answers.isEmpty() ? whenExhausted : answers.takeFirst();
    });
}

MessageScript::~MessageScript()
{
    Messages::setAnswerer({});
}

void MessageScript::answer(std::initializer_list<bool> more)
{
    answers << QList<bool>(more);
}

void MessageScript::clear()
{
    // Only the record is emptied; answers still queued stay for later confirmations.
    shown.clear();
}

QStringList MessageScript::texts() const
{
    QStringList all;
    for (const auto &message : shown)
        all << message.second;
    return all;
}

QString MessageScript::last() const
{
    return shown.isEmpty() ? QString() : shown.last().second;
}

} // namespace zul::test
