/*
 * Stacks a caption over a column of flat buttons, each of them a front for a QAction. Control runs
 * both ways: a click triggers the action, and the action's changed signal updates the button's
 * enabled state. Entries and separators share one layout, so they appear in the order they are
 * added.
 */
#include "dbutil/group_bar.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zul {

GroupBar::GroupBar(const QString &caption, QWidget *parent)
    : QFrame(parent)
    , m_entries(new QVBoxLayout)
{
    setObjectName(QStringLiteral("GroupBar"));
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The selectors go by object name, so the names set on this frame and on the caption must
    // match them. The frameShape value 4 is QFrame::HLine, the shape addSeparator() uses.
    setStyleSheet(QStringLiteral(
        "#GroupBar { background: #eef2f6; border: 1px solid #c9d2dc; }"
        "#GroupCaption { background: #3b5b7d; color: white; font-weight: bold; padding: 5px 8px; }"
        "#GroupBar QPushButton { text-align: left; padding: 5px 8px; border: none; background: transparent; }"
        "#GroupBar QPushButton:hover { background: #dce5ee; }"
        "#GroupBar QPushButton:pressed { background: #c9d6e3; }"
        "#GroupBar QPushButton:disabled { color: #8a96a3; }"
        "#GroupBar QFrame[frameShape=\"4\"] { color: #c9d2dc; }"));

    auto *captionLabel = new QLabel(caption, this);
    captionLabel->setObjectName(QStringLiteral("GroupCaption"));

    m_entries->setContentsMargins(4, 4, 4, 4);
    m_entries->setSpacing(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(captionLabel);
    layout->addLayout(m_entries);
    // The stretch follows the entries, so spare height collects below the last one.
    layout->addStretch();
}

QPushButton *GroupBar::addEntry(QAction *action)
{
    auto *entry = new QPushButton(action->icon(), action->iconText(), this);
    entry->setObjectName(QStringLiteral("grp") + action->objectName());
    entry->setFlat(true);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setFocusPolicy(Qt::TabFocus);
    entry->setToolTip(action->toolTip());
    entry->setEnabled(action->isEnabled());
    connect(entry, &QPushButton::clicked, action, &QAction::trigger);
    // The button is the context object, so the connection ends with it. Only the enabled state is
    // followed; icon, text and tooltip are taken once, above.
    connect(action, &QAction::changed, entry, [entry, action] { entry->setEnabled(action->isEnabled()); });
    m_entries->addWidget(entry);
    return entry;
}

QFrame *GroupBar::addSeparator()
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    m_entries->addWidget(line);
    return line;
}

} // namespace zul
