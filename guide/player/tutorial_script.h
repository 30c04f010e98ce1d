#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zul::tutorial {

struct TutorialStep
{
    QString heading;
    QString html;  // the step's text, without its heading
};

struct TutorialScript
{
    QString title;
    QList<TutorialStep> steps;
};

// A tutorial is written as one HTML page whose <title> names the tutorial and
// whose <h2> headings each start one step. Gives nothing when the page has no
// title or no step.
std::optional<TutorialScript> ParseTutorialScript(const QString &html);

} // namespace zul::tutorial
