#pragma once

#include <QObject>

namespace dbengine {
class BindingGroup;
class Cursor;
}

namespace zul {

// What an editor window binds its fields to: a shared cursor and whether a
// user's first change puts that cursor into edit state by itself.
class DataSource
{
public:
    DataSource(dbengine::Cursor &cursor, bool autoEdit)
        : m_cursor(&cursor)
        , m_autoEdit(autoEdit)
    {
    }

    dbengine::Cursor &cursor() const { return *m_cursor; }
    bool autoEdit() const { return m_autoEdit; }

    // A binding group over the cursor with this source's edit behaviour,
    // owned by `owner` (the editor window).
    dbengine::BindingGroup *bind(QObject *owner) const;

private:
    dbengine::Cursor *m_cursor;
    bool m_autoEdit;
};

} // namespace zul
