#pragma once

#include <QFrame>

class QAction;
class QPushButton;
class QVBoxLayout;

namespace zul {

// A bar of command entries under a group caption, down the side of a
// window. Each entry runs an action, shows the action's icon and short text
// (its icon text) and follows its enabled state.
class GroupBar : public QFrame
{
    Q_OBJECT

public:
    GroupBar(const QString &caption, QWidget *parent = nullptr);

    QPushButton *addEntry(QAction *action);
    QFrame *addSeparator();

private:
    QVBoxLayout *m_entries;
};

} // namespace zul
