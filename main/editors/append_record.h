#pragma once

#include "foundation/messages.h"
#include "platform/dbengine/cursor.h"
#include "platform/dbengine/engine_error.h"

#include <QDialog>

#include <functional>

namespace zul {

// Add of the reference lists: appends a record to the cursor, lets `prepare`
// set its defaults and opens the editor on it. When appending or opening
// fails, shows "Unable to append <word> record to table: %s" and gives
// nothing; otherwise the editor's result.
template <class Editor, class Module>
std::optional<int> AppendAndEdit(Module &module, dbengine::Cursor &cursor, const QString &word, QWidget *parent,
                                 const std::function<void(dbengine::Cursor &)> &prepare = {})
{
    try {
        cursor.append();
        if (prepare)
            prepare(cursor);
        Editor editor(module, parent);
        return editor.exec();
    } catch (const dbengine::EngineError &error) {
        if (cursor.isEditing())
            cursor.cancel();
        Messages::error(QStringLiteral("Unable to append %1 record to table: %2").arg(word, error.message()));
        return std::nullopt;
    }
}

} // namespace zul
