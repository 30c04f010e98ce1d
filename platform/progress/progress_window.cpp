/*
 * Shows the progress of a long operation and notes the user's wish to stop it. The operation calls
 * present once and then setProgress or keepResponsive between its steps; the heartbeat in these
 * calls is what lets a click on Cancel arrive. Cancelling only sets a flag, so the operation has
 * to ask isCancelled itself and end its work.
 */
#include "platform/progress/progress_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace progress {

ProgressWindow::ProgressWindow(const QString &caption, int maximum)
    : m_heading(new QLabel(this))
    , m_line(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumWidth(420);

    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setVisible(false);
    m_line->setTextFormat(Qt::PlainText);
    m_bar->setRange(0, qMax(maximum, 1));
    m_bar->setValue(0);
    m_bar->setTextVisible(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgressWindow::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_line);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
}

void ProgressWindow::setHeading(const QString &heading)
{
    m_heading->setText(heading);
    m_heading->setVisible(!heading.isEmpty());
}

void ProgressWindow::setText(const QString &text)
{
    // Drops the pattern, or the next setProgress would overwrite this text with the numbered one.
    m_pattern.clear();
    m_line->setText(text);
}

void ProgressWindow::setNumberedText(const QString &pattern)
{
    m_pattern = pattern;
}

void ProgressWindow::present()
{
    // Showing only queues the painting; the beat carries it out before the work occupies the
    // thread.
    show();
    m_heartbeat.beatNow(this);
}

void ProgressWindow::setProgress(int position, qint64 number)
{
    // Steps between two beats are skipped entirely, but reaching the maximum gets through, so that
    // the bar ends full even after a fast run.
    if (!m_heartbeat.isDue() && position < m_bar->maximum())
        return;
    m_bar->setValue(position);
    // After a cancel the text stays at "Cancelling..." although the operation may still report
    // steps.
    if (!m_cancelled && !m_pattern.isEmpty())
        m_line->setText(m_pattern.arg(number));
    m_heartbeat.beatNow(this);
}

void ProgressWindow::keepResponsive()
{
    m_heartbeat.beat(this);
}

// Does not call QDialog::reject, so the window stays open until its owner closes it. Further
// requests to stop change nothing.
void ProgressWindow::reject()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_cancel->setEnabled(false);
    m_line->setText(tr("Cancelling..."));
}

} // namespace progress
