/*
 * Lays out the status bar's panes and keeps two kinds of them current: the game count, set by the
 * caller, and the lock key panes, refreshed from events seen across the whole application. The
 * constructor creates the labels as children of the bar, and each resize then fits the legal
 * notice to the others. If the lock states can't be read at construction, neither the lock panes
 * nor the event filter are set up.
 */
#include "main/main_status_bar.h"

#include "foundation/path_ops.h"
#include "main/lock_indicators.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace zul {

namespace {

// Room the legal notice leaves beside the other panes.
constexpr int kLegalNoticeMargin = 25;

const QString kLegalNotice = QStringLiteral("Copyright \u00A9 Quillmoor. All rights reserved.");

} // namespace

QString GameCountText(int count)
{
    if (count == 0)
        return QStringLiteral("No Games");
    if (count == 1)
        return QStringLiteral("1 Game");
    return QStringLiteral("%1 Games").arg(FormatThousands(count));
}

MainStatusBar::MainStatusBar(const QString &version, QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    m_legal = new QLabel(kLegalNotice, this);
    m_legal->setObjectName(QStringLiteral("paneLegalNotice"));
    m_legal->setContentsMargins(4, 0, 4, 0);
    addWidget(m_legal, 1);
    // The width is fixed for a six-digit count, so the pane doesn't jump as the number changes.
    m_count = addPane(GameCountText(0), fontMetrics().horizontalAdvance(QStringLiteral("999,999 Games")) + 12);
    m_count->setObjectName(QStringLiteral("PaneRecordCount"));
    if (ReadLockStates()) {
        for (const char *text : {"CAPS", "NUM", "SCR"})
            m_locks << addPane(QString::fromLatin1(text), fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 12);
        // A filter on the application object sees key releases whichever widget has the focus.
        qApp->installEventFilter(this);
        updateLockIndicators();
    }
    m_version = addPane(QStringLiteral("V") + version, fontMetrics().horizontalAdvance(QStringLiteral("V") + version) + 12);
    m_version->setObjectName(QStringLiteral("paneVersion"));
}

// A positive minimumWidth becomes a fixed width with centred text; zero or less lets the label
// size itself.
QLabel *MainStatusBar::addPane(const QString &text, int minimumWidth)
{
    auto *pane = new QLabel(text, this);
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setContentsMargins(4, 0, 4, 0);
    if (minimumWidth > 0) {
        pane->setFixedWidth(minimumWidth);
        pane->setAlignment(Qt::AlignCenter);
    }
    addPermanentWidget(pane);
    return pane;
}

void MainStatusBar::setGameCount(int count)
{
    m_count->setText(GameCountText(count));
}

QString MainStatusBar::gameCountText() const
{
    return m_count->text();
}

QString MainStatusBar::legalNotice() const
{
    return m_legal->text();
}

QString MainStatusBar::versionText() const
{
    return m_version->text();
}

void MainStatusBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    fitLegalNotice();
}

void MainStatusBar::fitLegalNotice()
{
    int others = m_count->width() + m_version->width();
    for (const QLabel *lock : std::as_const(m_locks))
        others += lock->width();
    // A bar of 800 with other panes of 300 in sum leaves 800 - 300 - 25 = 475. In a narrow bar the
    // difference turns negative, and qMax stops it at 0.
    m_legal->setMaximumWidth(qMax(0, width() - others - kLegalNoticeMargin));
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // Activation counts too, because a lock key may have been pressed while another program was in
    // front.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ApplicationActivate)
        updateLockIndicators();
    return QStatusBar::eventFilter(watched, event);
}

void MainStatusBar::updateLockIndicators()
{
    const std::optional<LockStates> states = ReadLockStates();
    if (!states || m_locks.size() != 3)
        return;
    // The order has to match the CAPS, NUM, SCR order in which the constructor adds the panes.
    const bool on[] = {states->caps, states->num, states->scroll};
    for (int i = 0; i < 3; ++i)
        m_locks[i]->setEnabled(on[i]);
}

} // namespace zul
