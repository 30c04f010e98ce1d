/*
 * Builds a vertical bar of collapsible groups whose buttons mirror and trigger actions owned
 * elsewhere. addGroup creates a checkable header and a body for each group, and the header's
 * checked state is the single record of whether the group is expanded: clicks and setGroupExpanded
 * both change it, and its toggled signal shows or hides the body. The other methods find a group
 * by its title in m_groups.
 */
#include "main/navigation_bar.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zul {

namespace {

// An entry of a group: a flat, left-aligned button that shows its action's
// caption, hint and enabled state and runs it when clicked.
QPushButton *entryFor(QAction *action, QWidget *parent)
{
    auto *entry = new QPushButton(parent);
    entry->setFlat(true);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 6px; border: none; }"
                                        "QPushButton:hover { text-decoration: underline; }"
                                        "QPushButton:disabled { color: palette(mid); }"));
    // Runs once now and again on each change of the action, so the button follows a new caption,
    // hint or enabled state. The button is the connection's context, so the link ends when the
    // button is destroyed.
    const auto show = [entry, action] {
        entry->setText(action->text());
        entry->setToolTip(action->toolTip());
        entry->setEnabled(action->isEnabled());
    };
    show();
    QObject::connect(action, &QAction::changed, entry, show);
    QObject::connect(entry, &QPushButton::clicked, action, &QAction::trigger);
    return entry;
}

} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("NavigationBar"));
    // The soft tint of the program's palette that the caption panel and the
    // calendar's headers share, not a colour of its own.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    m_layout->addStretch(1);
}

void NavigationBar::addGroup(const QString &title, const QList<QAction *> &entries)
{
    Group added;
    added.title = title;
    added.header = new QToolButton(this);
    added.header->setText(title);
    added.header->setCheckable(true);
    added.header->setChecked(true);
    added.header->setArrowType(Qt::DownArrow);
    added.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    added.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    added.header->setAutoRaise(true);
    QFont bold = added.header->font();
    bold.setBold(true);
    added.header->setFont(bold);

    added.body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(added.body);
    bodyLayout->setContentsMargins(12, 0, 0, 4);
    bodyLayout->setSpacing(0);
    for (QAction *action : entries) {
        if (!action) {
            auto *line = new QFrame(added.body);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            bodyLayout->addWidget(line);
            continue;
        }
        bodyLayout->addWidget(entryFor(action, added.body));
        added.actions << action;
    }

    QWidget *body = added.body;
    QToolButton *header = added.header;
    // The header was checked before this connection, so the first state is set by hand: down
    // arrow, body visible. The lambda captures the two widget pointers, not the local Group, which
    // is gone when addGroup returns.
    connect(header, &QToolButton::toggled, body, [body, header](bool expanded) {
        body->setVisible(expanded);
        header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    });
    // The stretch is the last item, so an empty bar counts 1 and the first group goes to 0 and 1;
    // the count is then 3 and the second group goes to 2 and 3.
    const int at = m_layout->count() - 1;  // above the closing stretch
    m_layout->insertWidget(at, header);
    m_layout->insertWidget(at + 1, body);
    m_groups << added;
}

// Returns the first group with this title, so a second one of the same title can't be reached. The
// pointer leads into m_groups and must not be kept across addGroup, which may move the elements.
const NavigationBar::Group *NavigationBar::group(const QString &title) const
{
    for (const Group &candidate : m_groups) {
        if (candidate.title == title)
            return &candidate;
    }
    return nullptr;
}

void NavigationBar::setGroupExpanded(const QString &title, bool expanded)
{
    // Goes through the header, so arrow and body follow by its toggled signal; an unknown title is
    // ignored.
    if (const Group *found = group(title))
        found->header->setChecked(expanded);
}

bool NavigationBar::isGroupExpanded(const QString &title) const
{
    const Group *found = group(title);
    return found && found->header->isChecked();
}

QStringList NavigationBar::groupTitles() const
{
    QStringList titles;
    for (const Group &each : m_groups)
        titles << each.title;
    return titles;
}

QList<QAction *> NavigationBar::groupActions(const QString &title) const
{
    const Group *found = group(title);
    return found ? found->actions : QList<QAction *>();
}

} // namespace zul
