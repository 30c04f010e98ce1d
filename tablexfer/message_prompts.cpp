/*
 * Routes both prompts to the message service and hands its answer to a question back unchanged.
 */
#include "tablexfer/message_prompts.h"

#include "foundation/messages.h"

namespace tablexfer {

Prompts MessageServicePrompts()
{
    return {[](const QString &text) { zul::Messages::error(text); },
            [](const QString &question) { return zul::Messages::confirmError(question); }};
}

} // namespace tablexfer
