#pragma once

#include "platform/progress/line_report.h"

#include <QStringList>

namespace zul {

// The utility's report of what it does: the lines of text filling the
// space, and below them a progress bar that shows only while an operation
// runs. Every line output is also logged; blank lines and frames go to the
// text only.
class OutputPanel : public progress::LineReport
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
};

} // namespace zul
