/*
 * Shows progress for work that runs on the GUI thread and takes the user's wish to stop. The
 * worker calls present() once, then setProgress() and keepResponsive() as it goes, and polls
 * isCancelled(). Cancelling only sets a flag; the window stays up until its owner destroys it.
 */
#include "platform/zipper/zip_progress_window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zipper_detail {

namespace {
// Limits event processing to about 25 rounds a second.
constexpr int kEventIntervalMs = 40;
}

ZipProgressWindow::ZipProgressWindow(const QString &caption, const QString &archiveName)
    : m_status(new QLabel(tr("Writing %1").arg(archiveName), this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("zipProgressWindow"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *captionLabel = new QLabel(caption, this);
    QFont bold = captionLabel->font();
    bold.setBold(true);
    captionLabel->setFont(bold);
    // A file name or caption that looks like markup is shown literally instead of being rendered
    // as rich text.
    m_status->setTextFormat(Qt::PlainText);
    captionLabel->setTextFormat(Qt::PlainText);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZipProgressWindow::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    // Started here so that elapsed() is valid even if keepResponsive() runs before present().
    m_sinceEvents.start();
}

void ZipProgressWindow::present()
{
    show();
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void ZipProgressWindow::setProgress(double fraction)
{
    // Clamped and rounded to whole percent: 0.254 shows 25, and 1.2 shows 100.
    m_bar->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100.0)));
}

void ZipProgressWindow::keepResponsive()
{
    if (m_sinceEvents.elapsed() < kEventIntervalMs)
        return;
    QCoreApplication::processEvents();
    // Restarted after the events, so the time spent handling them does not count towards the next
    // interval.
    m_sinceEvents.restart();
}

void ZipProgressWindow::reject()
{
    // Does not call QDialog::reject(), which would hide the window while work is still going on.
    // Escape and the close button arrive here as well, so repeated requests are ignored.
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_cancel->setEnabled(false);
    m_status->setText(tr("Cancelling..."));
}

} // namespace zipper_detail
