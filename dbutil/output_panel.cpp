/*
 * Adds framing, indentation and logging to a line report, with each operation's output placed
 * between beginOperation() and endOperation().
 */
#include "dbutil/output_panel.h"

#include "foundation/db_log.h"

#include <QFontDatabase>

namespace zul {

namespace {

const QString kFrame(50, u'*');

} // namespace

OutputPanel::OutputPanel(QWidget *parent)
    : LineReport(parent)
{
    setTextFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void OutputPanel::beginOperation(const QString &name)
{
    setSteps(1);
    setProgressShown(true);
    clear();
    // repaint() draws at once instead of waiting for the event loop, so the old text disappears
    // even if the operation then keeps the thread busy.
    window()->repaint();
    appendLine(kFrame);
    output(QStringLiteral("%1 Initialized").arg(name));
    appendLine(kFrame);
}

void OutputPanel::endOperation()
{
    setProgressShown(false);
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

} // namespace zul
