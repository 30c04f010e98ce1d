#include "dbutil/output_panel.h"

#include "foundation/db_log.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zul {

namespace {

const QString kFrame(50, u'*');

} // namespace

OutputPanel::OutputPanel(QWidget *parent)
    : QWidget(parent)
    , memOutput(new QPlainTextEdit(this))
    , pnlProgress(new QWidget(this))
    , prgProgress(new QProgressBar(pnlProgress))
{
    memOutput->setObjectName(QStringLiteral("memOutput"));
    memOutput->setReadOnly(true);
    memOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    memOutput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    prgProgress->setObjectName(QStringLiteral("prgProgress"));
    auto *panelLayout = new QHBoxLayout(pnlProgress);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(prgProgress);
    pnlProgress->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memOutput, 1);
    layout->addWidget(pnlProgress);
}

void OutputPanel::beginOperation(const QString &name)
{
    prgProgress->setRange(0, 1);
    prgProgress->setValue(0);
    pnlProgress->setVisible(true);
    clear();
    window()->repaint();
    appendLine(kFrame);
    output(QStringLiteral("%1 Initialized").arg(name));
    appendLine(kFrame);
}

void OutputPanel::endOperation()
{
    pnlProgress->setVisible(false);
}

void OutputPanel::output(const QString &text)
{
    WriteLog(text);
    appendLine(QStringLiteral(" ") + text);
}

void OutputPanel::blankLine()
{
    appendLine(QString());
}

void OutputPanel::clear()
{
    memOutput->clear();
}

QStringList OutputPanel::lines() const
{
    const QString text = memOutput->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void OutputPanel::setProgressSteps(int steps)
{
    prgProgress->setRange(0, qMax(steps, 1));
    prgProgress->setValue(0);
}

void OutputPanel::setProgress(int done)
{
    prgProgress->setValue(done);
    m_heartbeat.beat(window());
}

bool OutputPanel::isProgressShown() const
{
    return !pnlProgress->isHidden();
}

void OutputPanel::appendLine(const QString &line)
{
    memOutput->appendPlainText(line);
    m_heartbeat.beat(window());
}

} // namespace zul
