/*
 * Shows the progress of a long operation that blocks the user-interface thread. Each message is
 * logged and appended first, and then the heartbeat lets the window paint, though not for every
 * message.
 */
#include "database/common_ui.h"

#include "foundation/db_log.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zul {

namespace {

constexpr qint64 kRepaintInterval = 40; // milliseconds

} // namespace

void UiHeartbeat::beat(QWidget *window)
{
    if (m_sinceBeat.isValid() && m_sinceBeat.elapsed() < kRepaintInterval)
        return;
    // Restarted before events are processed, so a beat called from one of them normally falls
    // within the 40 milliseconds and returns. The first call finds the timer invalid and paints at
    // once.
    m_sinceBeat.start();
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ProgressWindow::ProgressWindow(const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
    , m_progressPanel(new QWidget(this))
    , m_progress(new QProgressBar(m_progressPanel))
    , m_close(new QPushButton(tr("&Close"), this))
{
    setWindowTitle(title);
    setModal(false);
    resize(560, 380);

    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *panelLayout = new QHBoxLayout(m_progressPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_progress);
    m_progressPanel->setVisible(false);

    m_close->setEnabled(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_progressPanel);
    layout->addLayout(buttons);
}

void ProgressWindow::showMessage(const QString &text)
{
    WriteLog(text);
    m_text->appendPlainText(text);
    m_heartbeat.beat(this);
}

void ProgressWindow::setPartsCount(int parts)
{
    // A count of 0 makes the range empty, which QProgressBar shows as a moving busy bar.
    m_progress->setRange(0, parts);
}

void ProgressWindow::setPartsComplete(int parts)
{
    // QProgressBar ignores a value outside its range, so setPartsCount comes first.
    m_progress->setValue(parts);
}

void ProgressWindow::setProgressVisible(bool visible)
{
    m_progressPanel->setVisible(visible);
}

} // namespace zul
