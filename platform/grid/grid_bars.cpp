/*
 * Provides the strips around a grid: a panel of grouped columns, a line for the filter and a
 * footer of summary texts. The first two keep no grid state of their own; they show what their
 * setters are given and report the user's actions as signals, so a change appears only when the
 * owner calls the setter again. The footer reads positions and sizes from the grid's header each
 * time it measures or paints, and follows the header's signals. A column reaches the group panel
 * as a field name in the mime data made by GridHeader.
 */
#include "platform/grid/grid_bars.h"

#include "platform/grid/grid_header.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>

namespace zul::grid {

namespace {
// Space in pixels between a footer text and each edge of its section.
constexpr int Padding = 3;
}

GroupPanel::GroupPanel(QWidget *parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
    , m_hint(new QLabel(tr("Drag a column header here to group by that column"), this))
{
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Mid);
    setAutoFillBackground(true);
    m_hint->setForegroundRole(QPalette::Light);
    m_layout->setContentsMargins(6, 4, 6, 4);
    m_layout->addWidget(m_hint);
    // The stretch stays last and takes up the spare width, which keeps the buttons and the hint at
    // the left.
    m_layout->addStretch();
}

// Rebuilds all buttons from scratch. The two lists run in parallel, so `fields` needs an entry for
// each caption. The hint shows only while there are no groups.
void GroupPanel::setGroups(const QStringList &captions, const QStringList &fields)
{
    // Deleting a button also takes it out of the layout, so the new ones can be inserted from
    // index 0, ahead of the hint and the stretch.
    qDeleteAll(m_chips);
    m_chips.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto *chip = new QToolButton(this);
        chip->setText(captions.at(i) + QStringLiteral("  \u2715"));
        chip->setToolTip(tr("Remove the grouping by %1").arg(captions.at(i)));
        chip->setAutoRaise(false);
        // The lambda keeps its own copy of the field, as the list is gone by the time of a click.
        const QString field = fields.at(i);
        connect(chip, &QToolButton::clicked, this, [this, field] { emit ungroupRequested(field); });
        m_layout->insertWidget(i, chip);
        m_chips << chip;
    }
    m_hint->setVisible(captions.isEmpty());
}

void GroupPanel::dragEnterEvent(QDragEnterEvent *event)
{
    // Without this acceptance Qt delivers no drop, so drags of other kinds of data never reach
    // dropEvent.
    if (event->mimeData()->hasFormat(QString::fromLatin1(GridHeader::FieldMimeType)))
        event->acceptProposedAction();
}

void GroupPanel::dropEvent(QDropEvent *event)
{
    const QByteArray field = event->mimeData()->data(QString::fromLatin1(GridHeader::FieldMimeType));
    // An empty name stands for a section without a field, which cannot be grouped by.
    if (field.isEmpty())
        return;
    event->acceptProposedAction();
    emit groupDropped(QString::fromUtf8(field));
}

FilterBar::FilterBar(QWidget *parent)
    : QFrame(parent)
    , m_active(new QCheckBox(this))
    , m_text(new QLabel(this))
    , m_clear(new QToolButton(this))
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_clear->setText(QStringLiteral("\u2715"));
    m_clear->setToolTip(tr("Clear the filter"));
    m_clear->setAutoRaise(true);
    m_active->setToolTip(tr("Switch the filter off or on"));
    // Filter texts can contain characters such as < and &, which automatic detection might take
    // for markup.
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_clear);
    layout->addWidget(m_active);
    layout->addWidget(m_text, 1);
    connect(m_active, &QCheckBox::toggled, this, &FilterBar::activeToggled);
    connect(m_clear, &QToolButton::clicked, this, &FilterBar::clearRequested);
}

void FilterBar::setFilter(const QString &text, bool active)
{
    // Setting the box from code would otherwise emit activeToggled, as if the user had clicked it.
    const QSignalBlocker blocker(m_active);
    m_active->setChecked(active);
    m_text->setText(text);
    m_text->setEnabled(active);
}

QString FilterBar::text() const
{
    return m_text->text();
}

// Keeps a reference to the header, which must therefore outlive the footer's use of it.
FooterBar::FooterBar(QHeaderView &header, QWidget *parent)
    : QWidget(parent)
    , m_header(header)
{
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A new width can wrap the texts differently and so change the height needed; the other header
    // changes only ask for a repaint.
    connect(&header, &QHeaderView::sectionResized, this, [this] { updateGeometry(); update(); });
    connect(&header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(&header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
    connect(&header, &QHeaderView::sectionCountChanged, this, qOverload<>(&QWidget::update));
}

// Both lists are indexed by logical section, so they stay valid when columns are moved.
// `alignments` may be shorter than `texts`; the sections beyond its end are aligned left.
void FooterBar::setTexts(const QList<QStringList> &texts, const QList<Qt::Alignment> &alignments)
{
    m_texts = texts;
    m_alignments = alignments;
    setFixedHeight(neededHeight());
    update();
}

QString FooterBar::textOf(int logicalSection) const
{
    return logicalSection >= 0 && logicalSection < m_texts.size() ? m_texts.at(logicalSection).join(QLatin1Char('\n')) : QString();
}

QRect FooterBar::sectionRect(int logicalSection) const
{
    // The viewport position already includes horizontal scrolling. Adding the header's x turns it
    // into a footer coordinate, which holds as long as the footer starts at the left edge of the
    // header's parent.
    const int left = m_header.sectionViewportPosition(logicalSection) + m_header.x();
    return QRect(left, 0, m_header.sectionSize(logicalSection), height());
}

// Takes the tallest wrapped text among the visible sections, but at least one line, so an empty
// footer keeps its height. With a tallest text of 32 pixels the result is 32 + 6 + 2 = 40.
int FooterBar::neededHeight() const
{
    const QFontMetrics metrics(font());
    int tallest = metrics.height();
    for (int section = 0; section < m_texts.size(); ++section) {
        if (m_texts.at(section).isEmpty() || m_header.isSectionHidden(section))
            continue;
        // A section narrower than its padding would give a negative width to wrap in.
        const int width = std::max(1, m_header.sectionSize(section) - 2 * Padding);
        const QRect needed = metrics.boundingRect(QRect(0, 0, width, 10000), int(Qt::TextWordWrap), m_texts.at(section).join(QLatin1Char('\n')));
        tallest = std::max(tallest, needed.height());
    }
    return tallest + 2 * Padding + 2;
}

QSize FooterBar::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), neededHeight());
}

void FooterBar::paintEvent(QPaintEvent *)
{
    // Resizing or hiding a section does not set the height itself, so it is checked here. When it
    // differs, painting is left to the repaint that follows the resize.
    if (height() != neededHeight()) {
        setFixedHeight(neededHeight());
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(palette().color(QPalette::ButtonText));
    for (int section = 0; section < m_texts.size(); ++section) {
        if (m_texts.at(section).isEmpty() || m_header.isSectionHidden(section))
            continue;
        // The extra pixel at the top keeps the text clear of the line drawn along the upper edge.
        const QRect cell = sectionRect(section).adjusted(Padding, Padding + 1, -Padding, -Padding);
        const Qt::Alignment alignment = section < m_alignments.size() ? m_alignments.at(section) : Qt::AlignLeft;
        painter.drawText(cell, int(alignment | Qt::AlignTop | Qt::TextWordWrap), m_texts.at(section).join(QLatin1Char('\n')));
    }
}

} // namespace zul::grid
