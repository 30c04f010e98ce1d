#pragma once

#include "foundation/messages.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace zul::test {

// Answers the program's message boxes while it lives: every message is
// recorded, error, warning and information boxes are closed with OK, and
// confirmations take the queued answers in order (Yes = true); once the
// queue is empty they get `whenExhausted`. Real boxes show again after it.
class MessageScript
{
public:
    explicit MessageScript(QList<bool> answers = {});
    ~MessageScript();
    MessageScript(const MessageScript &) = delete;
    MessageScript &operator=(const MessageScript &) = delete;

    // Queues answers for the confirmations still to come.
    void answer(std::initializer_list<bool> answers);
    void clear();

    QStringList texts() const;
    QString last() const;

    QList<QPair<MessageKind, QString>> shown;
    QList<bool> answers;
    bool whenExhausted = false;
};

} // namespace zul::test
