/*
 * Cuts one HTML page into a title and a list of steps by pattern matching, without building a
 * document tree. The headings are collected first, because the text of a step ends where the next
 * heading starts. The title and the headings are reduced to plain text, while each step's text
 * stays HTML for a rich text view.
 */
#include "guide/player/tutorial_script.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace zul::tutorial {

namespace {

// Going through an HTML fragment decodes entities as well as dropping tags.
QString PlainText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

} // namespace

std::optional<TutorialScript> ParseTutorialScript(const QString &html)
{
    static const QRegularExpression titlePattern(QStringLiteral("<title>(.*?)</title>"),
                                                 QRegularExpression::CaseInsensitiveOption
                                                     | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression headingPattern(QStringLiteral("<h2[^>]*>(.*?)</h2>"),
                                                   QRegularExpression::CaseInsensitiveOption
                                                       | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression bodyEndPattern(QStringLiteral("</body>"),
                                                   QRegularExpression::CaseInsensitiveOption);

    TutorialScript script;
    script.title = PlainText(titlePattern.match(html).captured(1));
    // A page without a title element captures nothing and ends here too.
    if (script.title.isEmpty())
        return std::nullopt;

    const qsizetype bodyEnd = [&] {
        const QRegularExpressionMatch end = bodyEndPattern.match(html);
        return end.hasMatch() ? end.capturedStart() : html.size();
    }();

    QList<QRegularExpressionMatch> headings;
    for (auto it = headingPattern.globalMatch(html); it.hasNext();)
        headings << it.next();
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const qsizetype textStart = headings[i].capturedEnd();
        // With headings at 100-120 and 300-320 the first step is characters 120 to 299. The last
        // step runs to the closing body tag or, without one, to the end of the page.
        const qsizetype textEnd = i + 1 < headings.size() ? headings[i + 1].capturedStart() : bodyEnd;
        script.steps.append({PlainText(headings[i].captured(1)),
                             html.mid(textStart, textEnd - textStart).trimmed()});
    }
    if (script.steps.isEmpty())
        return std::nullopt;
    return script;
}

} // namespace zul::tutorial
