/*
 * Shows a modal window that processes events itself, once on construction and then from
 * setProgress. Cancel only sets a flag; the caller has to poll cancelRequested and stop its own
 * work.
 */
#include "tablexfer/progress_window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tablexfer {

namespace {
constexpr int kRepaintIntervalMs = 100;
}

ProgressWindow::ProgressWindow(const QString &caption, int maximum, const QString &textPattern)
    : m_textPattern(textPattern)
    , m_text(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(360);
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty run gets a maximum
    // of 1.
    m_bar->setRange(0, qMax(maximum, 1));
    m_bar->setTextVisible(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        m_cancelled = true;
        m_text->setText(QStringLiteral("Cancelling..."));
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    show();
    QCoreApplication::processEvents();
    m_sinceRepaint.start();
}

void ProgressWindow::setProgress(int position, int number)
{
    // Calls within 100 ms of the last repaint are dropped, unless the position reaches the
    // maximum.
    if (m_sinceRepaint.elapsed() < kRepaintIntervalMs && position < m_bar->maximum())
        return;
    m_bar->setValue(position);
    // Keeps the "Cancelling..." text from being overwritten.
    if (!m_cancelled)
        m_text->setText(m_textPattern.arg(number));
    QCoreApplication::processEvents();
    m_sinceRepaint.restart();
}

} // namespace tablexfer
