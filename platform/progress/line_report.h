#pragma once

#include "platform/progress/heartbeat.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace progress {

// A long operation told line by line: a read-only text filling the space
// and below it a progress bar, shown only when asked for. The window
// repaints as lines and steps come, at most every few hundredths of a
// second.
class LineReport : public QWidget
{
    Q_OBJECT

public:
    explicit LineReport(QWidget *parent = nullptr);

    void appendLine(const QString &line);
    void clear();
    QStringList lines() const;
    void setTextFont(const QFont &font);

    // The bar counts steps of a known number (tables, percent), from 0.
    void setSteps(int steps);
    void setDone(int done);
    void setProgressShown(bool shown);
    bool isProgressShown() const;

private:
    QPlainTextEdit *m_text;
    QWidget *m_progressPanel;
    QProgressBar *m_progress;
    Heartbeat m_heartbeat;
};

// A line report in a window of its own, shown without being modal, with a
// "&Close" button that stays disabled while the operation runs (the window
// closes with its owner's scope).
class LineReportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LineReportWindow(const QString &title, QWidget *parent = nullptr);
    LineReport *report() const { return m_report; }

private:
    LineReport *m_report;
};

} // namespace progress
