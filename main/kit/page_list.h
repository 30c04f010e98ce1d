#pragma once

#include <QWidget>

class QListWidget;
class QSplitter;
class QStackedWidget;

namespace zul {

// The body of the windows that show one page at a time, chosen from a list
// on the left (the sport editor, sport options, preferences): the list
// `lstOptions`, a splitter, and the pages without tabs on the right. Clicking
// an item or moving through the list with the keyboard shows its page. In
// the list, Insert and Delete ask for the selected page's Add and Delete
// (Insert is consumed).
class PageList : public QWidget
{
    Q_OBJECT

public:
    // `listWidth`: the list's width at first; it never gets narrower than 100.
    explicit PageList(int listWidth, QWidget *parent = nullptr);

    void addPage(const QString &title, QWidget *page);
    int count() const;
    void setCurrentPage(int page);
    int currentPage() const;
    QWidget *page(int page) const;

    QListWidget *list() const { return m_list; }
    QSplitter *splitter() const { return m_splitter; }

signals:
    void currentPageChanged(int page);
    void insertRequested(int page);
    void deleteRequested(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *m_list;
    QStackedWidget *m_pages;
    QSplitter *m_splitter;
};

} // namespace zul
