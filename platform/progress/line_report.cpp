/*
 * Shows the output of a long operation as lines of text with an optional progress bar, as a widget
 * or inside its own window. The operation calls appendLine and setDone from the user-interface
 * thread; both change the widget first and then beat the shared heartbeat, which repaints the
 * whole window when its interval has passed. Changes between two beats stay in the widgets and
 * appear with the next one.
 */
#include "platform/progress/line_report.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace progress {

LineReport::LineReport(QWidget *parent)
    : QWidget(parent)
    , m_text(new QPlainTextEdit(this))
    , m_progressPanel(new QWidget(this))
    , m_progress(new QProgressBar(m_progressPanel))
{
    m_text->setObjectName(QStringLiteral("memOutput"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_progressPanel->setObjectName(QStringLiteral("pnlProgress"));
    m_progress->setObjectName(QStringLiteral("prgProgress"));
    auto *panelLayout = new QHBoxLayout(m_progressPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_progress);
    // The bar sits in a panel of its own, so hiding the panel gives its space to the text.
    m_progressPanel->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_progressPanel);
}

void LineReport::appendLine(const QString &line)
{
    m_text->appendPlainText(line);
    m_heartbeat.beat(window());
}

void LineReport::clear()
{
    m_text->clear();
}

QStringList LineReport::lines() const
{
    const QString text = m_text->toPlainText();
    // Splitting an empty text would give a list with one empty line, so that case is answered with
    // an empty list.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void LineReport::setTextFont(const QFont &font)
{
    m_text->setFont(font);
}

void LineReport::setSteps(int steps)
{
    // At least one step, because a range of 0 to 0 turns a QProgressBar into a busy indicator
    // without a position.
    m_progress->setRange(0, qMax(steps, 1));
    m_progress->setValue(0);
}

void LineReport::setDone(int done)
{
    m_progress->setValue(done);
    m_heartbeat.beat(window());
}

void LineReport::setProgressShown(bool shown)
{
    m_progressPanel->setVisible(shown);
}

bool LineReport::isProgressShown() const
{
    // Asks for the panel's own hidden flag. isVisible would also be false while the surrounding
    // window is not shown yet.
    return !m_progressPanel->isHidden();
}

LineReportWindow::LineReportWindow(const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_report(new LineReport(this))
{
    setWindowTitle(title);
    setModal(false);
    resize(560, 380);

    auto *close = new QPushButton(tr("&Close"), this);
    close->setEnabled(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_report, 1);
    layout->addLayout(buttons);
}

} // namespace progress
