/*
 * Shows the progress of a job that runs on the user-interface thread, by putting each page number
 * into a text pattern and letting the window repaint in between.
 */
#include "platform/report/report_status_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace zul {

ReportStatusWindow::ReportStatusWindow(QWidget *parent)
    : QDialog(parent)
    , m_label(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Report Status"));
    setWindowModality(Qt::ApplicationModal);
    // There is no close button because closing the window would not stop the job.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumWidth(260);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(m_label);
}

void ReportStatusWindow::setPattern(const QString &pattern)
{
    m_pattern = pattern;
}

void ReportStatusWindow::showPage(int pageNumber)
{
    // The replacement is made in a copy, since replace changes its string and m_pattern must keep
    // "%p" for the next page.
    m_label->setText(QString(m_pattern).replace(QLatin1String("%p"), QString::number(pageNumber)));
    if (!isVisible())
        show();
    // Lets the window paint while the job keeps the user-interface thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString ReportStatusWindow::statusText() const
{
    return m_label->text();
}

} // namespace zul
