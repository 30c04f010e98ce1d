#pragma once

#include "main/kit/record_list.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace zul {

// The icon button beside a list: a small button with its hint.
QToolButton *ListButton(const QString &objectName, const QString &themeIcon, const QString &fallbackText,
                        const QString &hint);

// Keeps the one column of a list as wide as the list less 25 pixels.
void FitColumnToList(QTreeView *list);

// A list with its Add, Edit and Delete buttons in a column beside it, as
// the sports window, the sport editor's pages and the sport options pages
// show them. The keys of the list (Insert, Delete, double click) and the
// buttons ask for the same actions; Edit and Delete are enabled by the
// owner's rule, evaluated again whenever the list's current row changes.
class ListPage : public QWidget
{
    Q_OBJECT

public:
    struct Hints
    {
        QString add;
        QString edit;  // empty: the page has no Edit button
        QString remove;
    };
    struct Names
    {
        QString add;
        QString edit;
        QString remove;
    };

    ListPage(RecordList *list, const Names &names, const Hints &hints, QWidget *parent = nullptr);

    RecordList *list() const { return m_list; }
    QToolButton *addButton() const { return m_add; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *deleteButton() const { return m_delete; }

    // Whether Edit and Delete may be pressed; by default while the list has
    // a current row.
    void setSelectionRule(std::function<bool()> rule);
    // Edit stays enabled whatever the rule says (its Edit adds when no row
    // is current).
    void setEditAlwaysEnabled();
    void updateButtons();

signals:
    void addRequested();
    void editRequested();
    void deleteRequested();

private:
    RecordList *m_list;
    QToolButton *m_add;
    QToolButton *m_edit = nullptr;
    QToolButton *m_delete;
    std::function<bool()> m_rule;
    bool m_editFollowsRule = true;
};

} // namespace zul
