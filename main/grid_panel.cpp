/*
 * Combines a grid with a row of tool buttons and keeps the edit and delete actions in step with
 * the current record. Cursor signals lead to updateRecordActions, which enables or disables the
 * shared actions, and the grid's own requests go through runIfEnabled, so they follow the same
 * state. Grouping changes in the grid lead to updateGroupButtons in the same way. The panel has no
 * records to judge until setDataCursor is called.
 */
#include "main/grid_panel.h"

#include "platform/dbengine/cursor.h"
#include "platform/grid/grid_view.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace zul {

namespace {

// The default action gives the button its text, enabled state and click behaviour, so changing the
// action updates the button too.
QToolButton *toolButton(QWidget *parent, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// For commands without an action; the caller keeps the button to connect it and to set its state.
QToolButton *toolButton(QWidget *parent, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

GridPanel::GridPanel(const QString &name, const QString &namingField, const GridPanelActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_namingField(namingField)
    , m_actions(actions)
    , m_grid(new grid::GridView(this))
{
    setObjectName(name + QStringLiteral("Panel"));
    m_grid->setObjectName(name + QStringLiteral("View"));

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(toolButton(this, actions.print));
    m_expandAll = toolButton(this, QStringLiteral("Expand All"));
    m_collapseAll = toolButton(this, QStringLiteral("Collapse All"));
    tools->addWidget(m_expandAll);
    tools->addWidget(m_collapseAll);
    tools->addSpacing(12);
    for (QAction *action : {actions.newRecord, actions.editRecord, actions.deleteRecord})
        tools->addWidget(toolButton(this, action));
    tools->addSpacing(12);
    m_resetView = toolButton(this, QStringLiteral("Reset View"));
    tools->addWidget(m_resetView);
    tools->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);

    connect(m_expandAll, &QToolButton::clicked, m_grid, &grid::GridView::expandAll);
    connect(m_collapseAll, &QToolButton::clicked, m_grid, &grid::GridView::collapseAll);
    connect(m_resetView, &QToolButton::clicked, this, &GridPanel::resetViewRequested);
    connect(m_grid, &grid::GridView::groupingChanged, this, &GridPanel::updateGroupButtons);
    connect(m_grid, &grid::GridView::rowActivated, this, [this] { runIfEnabled(m_actions.editRecord); });
    connect(m_grid, &grid::GridView::insertRequested, this, [this] { runIfEnabled(m_actions.newRecord); });
    connect(m_grid, &grid::GridView::deleteRequested, this, [this] { runIfEnabled(m_actions.deleteRecord); });
    // No grouping change has been signalled yet, so the buttons get their first state here.
    updateGroupButtons();
}

void GridPanel::setDataCursor(dbengine::Cursor &cursor)
{
    m_grid->setDataCursor(&cursor);
    // One loop can serve both signals because their member pointers have the same type.
    for (auto signal : {&dbengine::Cursor::currentChanged, &dbengine::Cursor::rowsReset})
        connect(&cursor, signal, this, &GridPanel::updateRecordActions);
    connect(&cursor, &dbengine::Cursor::stateChanged, this, &GridPanel::updateRecordActions);
    // Only a change of the naming field can alter the result while typing, so changes to other
    // fields are passed over.
    connect(&cursor, &dbengine::Cursor::fieldChanged, this, [this, &cursor](int field) {
        if (field == cursor.fieldIndex(m_namingField))
            updateRecordActions();
    });
    // Sets the actions for the record that is already current, for which no signal will come.
    updateRecordActions();
}

// Edit and delete need an open cursor and a record with a name. A record being edited counts even
// if the cursor is otherwise empty, as with a first new one. The name is trimmed, so one made of
// spaces leaves both actions disabled. The tests run in this order so that the value is read only
// from an open cursor with a record.
void GridPanel::updateRecordActions()
{
    const dbengine::Cursor *cursor = m_grid->dataCursor();
    const bool named = cursor && cursor->isOpen() && (cursor->isEditing() || !cursor->isEmpty())
        && !cursor->value(m_namingField).toString().trimmed().isEmpty();
    m_actions.editRecord->setEnabled(named);
    m_actions.deleteRecord->setEnabled(named);
}

void GridPanel::updateGroupButtons()
{
    const bool grouped = m_grid->isGrouped();
    m_expandAll->setEnabled(grouped);
    m_collapseAll->setEnabled(grouped);
}

// Activating a row whose name is blank therefore does nothing, just as the disabled edit button
// would.
void GridPanel::runIfEnabled(QAction *action)
{
    if (action->isEnabled())
        action->trigger();
}

} // namespace zul
