/*
 * Keeps the message also as UTF-8 bytes, so what() can return a lasting pointer.
 */
#include "platform/dbengine/engine_error.h"

namespace dbengine {

EngineError::EngineError(ErrorCode code, const QString &message, int nativeCode)
    : m_code(code)
    , m_message(message)
    , m_nativeCode(nativeCode)
    , m_what(message.toUtf8())
{
}

} // namespace dbengine
