/*
 * Shows one page at a time beside a list of titles. A title's row and its page's index are the
 * same number, and the list leads: selecting a row switches the stack and emits
 * currentPageChanged.
 */
#include "main/kit/page_list.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zul {

namespace {

constexpr int MinimumListWidth = 100;

} // namespace

PageList::PageList(int listWidth, QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget)
    , m_pages(new QStackedWidget)
    , m_splitter(new QSplitter(Qt::Horizontal))
{
    m_list->setObjectName(QStringLiteral("lstOptions"));
    m_list->setMinimumWidth(MinimumListWidth);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets eventFilter see the keys before the list handles them.
    m_list->installEventFilter(this);
    m_splitter->addWidget(m_list);
    m_splitter->addWidget(m_pages);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({listWidth, qMax(listWidth, 300)});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item; the page shown then stays.
        if (row < 0)
            return;
        m_pages->setCurrentIndex(row);
        emit currentPageChanged(row);
    });
}

void PageList::addPage(const QString &title, QWidget *page)
{
    m_list->addItem(title);
    // The page must be in the stack before the first row is selected, since that selection
    // switches to it at once.
    m_pages->addWidget(page);
    if (m_list->currentRow() < 0)
        m_list->setCurrentRow(0);
}

int PageList::count() const
{
    return m_pages->count();
}

void PageList::setCurrentPage(int page)
{
    // Goes through the list, so that the title, the page and the signal stay in step.
    m_list->setCurrentRow(page);
}

int PageList::currentPage() const
{
    return m_pages->currentIndex();
}

QWidget *PageList::page(int page) const
{
    return m_pages->widget(page);
}

bool PageList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Insert:
            // Insert and Delete are passed on as requests with the page's index, -1 if there are
            // no pages. Returning true keeps the list from handling the key as well.
            emit insertRequested(currentPage());
            return true;
        case Qt::Key_Delete:
            emit deleteRequested(currentPage());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zul
