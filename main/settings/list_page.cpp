/*
 * Joins a record list with a column of buttons and turns the clicks and the list's own requests
 * into one set of signals; the adding, editing and deleting is left to whoever receives them.
 * updateButtons() applies the selection rule at construction, when the rule changes and when the
 * current row changes. A rule that depends on anything else needs a call of updateButtons() from
 * outside. The column width is handled apart, by an event filter on the list.
 */
#include "main/settings/list_page.h"

#include "platform/dbengine/cursor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

namespace zul {

namespace {

// Sets a list's column width whenever the list is resized.
class ColumnFitter : public QObject
{
public:
    // Being a child of the list, the fitter is destroyed with it and needs no delete elsewhere.
    explicit ColumnFitter(QTreeView *list)
        : QObject(list)
        , m_list(list)
    {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A list 200 wide gets a column of 175; one 20 wide gets 0, not -5.
        if (watched == m_list && event->type() == QEvent::Resize)
            m_list->setColumnWidth(0, qMax(0, m_list->width() - 25));
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeView *m_list;
};

} // namespace

QToolButton *ListButton(const QString &objectName, const QString &themeIcon, const QString &fallbackText,
                        const QString &hint)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    const QIcon icon = QIcon::fromTheme(themeIcon);
    if (icon.isNull())
        button->setText(fallbackText);
    else
        button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(false);
    button->setMinimumWidth(28);
    return button;
}

void FitColumnToList(QTreeView *list)
{
    new ColumnFitter(list);
    // A stretched last section would fill the header and override the width set by the fitter.
    list->header()->setStretchLastSection(false);
}

ListPage::ListPage(RecordList *list, const Names &names, const Hints &hints, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_add(ListButton(names.add, QStringLiteral("list-add"), QStringLiteral("+"), hints.add))
    , m_delete(ListButton(names.remove, QStringLiteral("list-remove"), QStringLiteral("\u2212"), hints.remove))
    , m_rule([this] { return m_list->currentRow() >= 0; })
{
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    // Without the hint m_edit stays null, which updateButtons() tests for; the list's own edit
    // request is still passed on.
    if (!hints.edit.isEmpty()) {
        m_edit = ListButton(names.edit, QStringLiteral("document-edit"), QStringLiteral("\u270E"), hints.edit);
        buttons->addWidget(m_edit);
        connect(m_edit, &QToolButton::clicked, this, &ListPage::editRequested);
    }
    buttons->addWidget(m_delete);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_add, &QToolButton::clicked, this, &ListPage::addRequested);
    connect(m_delete, &QToolButton::clicked, this, &ListPage::deleteRequested);
    connect(m_list, &RecordList::insertRequested, this, &ListPage::addRequested);
    connect(m_list, &RecordList::deleteRequested, this, &ListPage::deleteRequested);
    connect(m_list, &RecordList::editRequested, this, &ListPage::editRequested);
    connect(m_list, &RecordList::currentRowChanged, this, &ListPage::updateButtons);
    FitColumnToList(m_list);
    updateButtons();
}

void ListPage::setSelectionRule(std::function<bool()> rule)
{
    m_rule = std::move(rule);
    updateButtons();
}

void ListPage::setEditAlwaysEnabled()
{
    // From now on the rule decides about Delete alone.
    m_editFollowsRule = false;
    updateButtons();
}

void ListPage::updateButtons()
{
    const bool selected = m_rule();
    if (m_edit)
        m_edit->setEnabled(selected || !m_editFollowsRule);
    m_delete->setEnabled(selected);
}

} // namespace zul
