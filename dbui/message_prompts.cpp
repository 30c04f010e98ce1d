/*
 * Builds one OperationPrompts value whose callbacks pass notices and questions to Messages, the
 * file choice to ChooseBackupFile and the busy state to the cursor. The lambdas capture nothing,
 * so the value can outlive this call.
 */
#include "dbui/message_prompts.h"

#include "dbui/restore_dialog.h"
#include "foundation/messages.h"

#include <QGuiApplication>

namespace zul {

OperationPrompts MessageServiceOperationPrompts()
{
    OperationPrompts prompts;
    prompts.notify = [](Notice kind, const QString &text) {
        switch (kind) {
        case Notice::Error: Messages::error(text); break;
        case Notice::Warning: Messages::warning(text); break;
        case Notice::Information: Messages::information(text); break;
        }
    };
    prompts.ask = [](const QString &question, bool defaultNo) {
        return defaultNo ? Messages::confirmDefaultNo(question) : Messages::confirm(question);
    };
    prompts.chooseBackupFile = [](const QString &initialFile) { return ChooseBackupFile(initialFile); };
    // Override cursors stack in Qt, so each busy(true) needs exactly one busy(false) to bring the
    // normal cursor back.
    prompts.busy = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    return prompts;
}

} // namespace zul
