#pragma once

#include "platform/grid/grid_types.h"

#include <QFrame>
#include <QStringList>

class QCheckBox;
class QHBoxLayout;
class QHeaderView;
class QLabel;
class QToolButton;

namespace zul::grid {

// The group area above the grid: the grouped columns in order, each with a
// button that removes it; a column header dropped here groups by it.
class GroupPanel : public QFrame
{
    Q_OBJECT

public:
    explicit GroupPanel(QWidget *parent = nullptr);
    // Captions of the grouped columns with their fields.
    void setGroups(const QStringList &captions, const QStringList &fields);

signals:
    void groupDropped(const QString &field);
    void ungroupRequested(const QString &field);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QHBoxLayout *m_layout;
    QLabel *m_hint;
    QList<QToolButton *> m_chips;
};

// The filter bar under the grid: the active filter as text, a check box
// that switches it off and on, and a button that clears it.
class FilterBar : public QFrame
{
    Q_OBJECT

public:
    explicit FilterBar(QWidget *parent = nullptr);
    void setFilter(const QString &text, bool active);
    QString text() const;

signals:
    void activeToggled(bool active);
    void clearRequested();

private:
    QCheckBox *m_active;
    QLabel *m_text;
    QToolButton *m_clear;
};

// The footer under the grid: summary texts under their columns, aligned
// with the header's sections; as high as its texts need.
class FooterBar : public QWidget
{
    Q_OBJECT

public:
    explicit FooterBar(QHeaderView &header, QWidget *parent = nullptr);
    // Texts per logical section; a section may have several.
    void setTexts(const QList<QStringList> &texts, const QList<Qt::Alignment> &alignments);
    QString textOf(int logicalSection) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect sectionRect(int logicalSection) const;
    int neededHeight() const;

    QHeaderView &m_header;
    QList<QStringList> m_texts;
    QList<Qt::Alignment> m_alignments;
};

} // namespace zul::grid
