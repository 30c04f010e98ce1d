#pragma once

#include "database/common_ui.h"

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QProgressBar;

namespace zul {

// The utility's report of what it does: a read-only text filling the space,
// and below it a progress bar that shows only while an operation runs.
// Every line output is also logged; blank lines and frames go to the text
// only.
class OutputPanel : public QWidget
{
    Q_OBJECT

public:
    explicit OutputPanel(QWidget *parent = nullptr);

    // Clears the text and frames the operation's name between two rows of
    // stars, with the progress bar shown and empty.
    void beginOperation(const QString &name);
    void endOperation();

    // A blank followed by the text, as a new line; logged.
    void output(const QString &text);
    void blankLine();
    void clear();
    QStringList lines() const;

    // The progress bar counts steps of a known number (tables, percent).
    void setProgressSteps(int steps);
    void setProgress(int done);
    bool isProgressShown() const;

private:
    void appendLine(const QString &line);

    QPlainTextEdit *memOutput;
    QWidget *pnlProgress;
    QProgressBar *prgProgress;
    UiHeartbeat m_heartbeat;
};

} // namespace zul
