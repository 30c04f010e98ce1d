#pragma once

#include <QDialog>

class QLabel;

namespace zul {

// The "Report Status" window shown while a job is generated, written or
// printed. `pattern` carries "%p" for the page number ("Generating page %p").
class ReportStatusWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReportStatusWindow(QWidget *parent = nullptr);

    void setPattern(const QString &pattern);
    QString pattern() const { return m_pattern; }
    void showPage(int pageNumber);
    QString statusText() const;

private:
    QString m_pattern;
    QLabel *m_label;
};

} // namespace zul
