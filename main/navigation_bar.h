#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QToolButton;
class QVBoxLayout;

namespace zul {

// The navigation bar on the left of the main window: groups with a header
// that expands or collapses them, each entry a button bound to an action
// (entries show the action's caption, hint and enabled state).
class NavigationBar : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationBar(QWidget *parent = nullptr);

    // A group of entries; a null action stands for a separator.
    void addGroup(const QString &title, const QList<QAction *> &entries);
    void setGroupExpanded(const QString &title, bool expanded);
    bool isGroupExpanded(const QString &title) const;
    QStringList groupTitles() const;
    // The entries of a group that are shown (the actions, separators left out).
    QList<QAction *> groupActions(const QString &title) const;

private:
    struct Group
    {
        QString title;
        QToolButton *header = nullptr;
        QWidget *body = nullptr;
        QList<QAction *> actions;
    };
    const Group *group(const QString &title) const;

    QList<Group> m_groups;
    QVBoxLayout *m_layout;
};

} // namespace zul
