/*
 * Tests the tutorial player from the HTML page to the window. ParseTutorialScript splits a page
 * into a title and one step for each h2 heading, or returns no value if either is absent;
 * TutorialWindow then shows one step at a time. The parser is tried on short strings and then on
 * the real pages, whose pictures are loaded through the window's own text browser. The last test
 * uses a script built in code and moves through it by button, key and list, checking after each
 * move that the window agrees on the current step.
 */
#include "guide/player/tutorial_script.h"
#include "guide/player/tutorial_window.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QImage>

using namespace zul::tutorial;

namespace {

// Compares the full label, including the & that marks the shortcut letter, so callers ask for
// "&Next" and not "Next". The result is null if no button matches.
QPushButton *Button(const QWidget &window, const QString &text)
{
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class TutorialPlayerTest : public QObject
{
    Q_OBJECT

private slots:
    void parsesPages_data();
    void parsesPages();
    void shippedTutorialsAreWhole_data();
    void shippedTutorialsAreWhole();
    void buttonsAndKeysWalkTheSteps();
};

void TutorialPlayerTest::parsesPages_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("lastText");

    // Tags inside a heading are dropped and their text is joined, so T<b>wo</b> gives Two. The
    // class attribute must not hide the heading, and the last step ends before </body>.
    QTest::newRow("two steps")
        << "<html><head><title>Sports</title></head><body><h2>One</h2><p>a</p>\n<h2 class=\"x\">T<b>wo</b></h2>"
           "<p>b</p></body></html>"
        << true << QStringList{"One", "Two"} << "<p>b</p>";
    // Without </body> the last step runs to the end of the page.
    QTest::newRow("no body end") << "<title>T</title><h2>Only</h2>text" << true << QStringList{"Only"} << "text";
    // A title and at least one step are both required; this row and the next leave out one each.
    QTest::newRow("no title") << "<body><h2>One</h2><p>a</p></body>" << false << QStringList{} << QString();
    QTest::newRow("no step") << "<title>T</title><body><p>a</p></body>" << false << QStringList{} << QString();
}

void TutorialPlayerTest::parsesPages()
{
    QFETCH(QString, html);
    QFETCH(bool, valid);
    QFETCH(QStringList, headings);
    QFETCH(QString, lastText);

    const std::optional<TutorialScript> script = ParseTutorialScript(html);
    QCOMPARE(script.has_value(), valid);
    // An invalid page has no script to look into, so those rows end here.
    if (!valid)
        return;
    QStringList parsed;
    for (const TutorialStep &step : script->steps)
        parsed << step.heading;
    QCOMPARE(parsed, headings);
    QCOMPARE(script->steps.last().html, lastText);
}

void TutorialPlayerTest::shippedTutorialsAreWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("overview") << "overview" << "Overview";
    QTest::newRow("preferences") << "preferences" << "Preferences";
    QTest::newRow("options") << "options" << "Options";
    QTest::newRow("sports") << "sports" << "Sports";
}

void TutorialPlayerTest::shippedTutorialsAreWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, title);

    QFile page(QStringLiteral(ZUL_TUTORIAL_FOLDER "/") + name + QStringLiteral(".html"));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const std::optional<TutorialScript> script = ParseTutorialScript(QString::fromUtf8(page.readAll()));
    // Ends the test if the page did not parse, since the lines below use the script without asking
    // again.
    QVERIFY(script);
    QCOMPARE(script->title, title);
    QVERIFY(script->steps.size() >= 4);
    for (const TutorialStep &step : script->steps) {
        QVERIFY(!step.heading.isEmpty());
        QVERIFY2(step.html.contains(QStringLiteral("<p>")), qPrintable(step.heading));
        // Headings belong in step.heading, so none may be left in the body. The search text also
        // matches other tags that begin with h, such as <hr>.
        QVERIFY2(!step.html.contains(QStringLiteral("<h")), qPrintable(step.heading));
    }

    // The program built for this tutorial is in the program folder.
    QVERIFY(QFile::exists(QStringLiteral(ZUL_PROGRAM_FOLDER "/zult_") + name));

    // Every picture a step shows is there to show, read as the player reads it.
    TutorialWindow window(*script, QStringLiteral(ZUL_PROGRAM_FOLDER));
    auto *text = window.findChild<QTextBrowser *>();
    QVERIFY(text);
    int pictures = 0;
    for (int step = 0; step < script->steps.size(); ++step) {
        // The browser's document holds just the step on display, so each step must be shown before
        // its pictures can be looked for.
        window.showStep(step);
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                // In a Qt text document a picture is a fragment with an image format; for ordinary
                // text the conversion gives an invalid format, which is skipped.
                const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                if (!image.isValid())
                    continue;
                ++pictures;
                const QVariant loaded = text->loadResource(QTextDocument::ImageResource, QUrl(image.name()));
                // loadResource may return a finished image or the raw bytes of the file, so both
                // are accepted. A missing or unreadable picture ends up as a null image either
                // way.
                const QImage picture = loaded.typeId() == QMetaType::QImage ? loaded.value<QImage>()
                                                                           : QImage::fromData(loaded.toByteArray());
                QVERIFY2(!picture.isNull(), qPrintable(image.name()));
            }
        }
    }
    // Without this count, a tutorial with no pictures would pass the loop unnoticed.
    QVERIFY2(pictures > 0, "the tutorial shows no picture of the windows");
}

void TutorialPlayerTest::buttonsAndKeysWalkTheSteps()
{
    TutorialScript script{QStringLiteral("Walk"),
                          {{QStringLiteral("First"), QStringLiteral("<p>one</p>")},
                           {QStringLiteral("Second"), QStringLiteral("<p>two</p>")},
                           {QStringLiteral("Third"), QStringLiteral("<p>three</p>")}}};
    // The folder can stay empty because these steps contain no pictures.
    TutorialWindow window(script, QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Whistlebook Tutorial - Walk"));

    QPushButton *back = Button(window, QStringLiteral("&Back"));
    QPushButton *next = Button(window, QStringLiteral("&Next"));
    QVERIFY(back && next);
    auto *text = window.findChild<QTextBrowser *>();
    // Finds the position label by how its text begins and searches again at each call, so it reads
    // the current text. If there is no such label the empty result fails the comparison.
    const auto position = [&] {
        for (QLabel *label : window.findChildren<QLabel *>())
            if (label->text().startsWith(QStringLiteral("Step ")))
                return label->text();
        return QString();
    };

    QCOMPARE(window.currentStep(), 0);
    QVERIFY(!back->isEnabled());
    QVERIFY(next->isEnabled());
    // currentStep counts from 0 and the label from 1.
    QCOMPARE(position(), QStringLiteral("Step 1 of 3"));

    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window.currentStep(), 1);
    QVERIFY(text->toPlainText().contains(QStringLiteral("two")));

    // The keys go to the window itself, so they must work without the text or the list being
    // clicked first.
    QTest::keyClick(&window, Qt::Key_Right);
    QCOMPARE(window.currentStep(), 2);
    QVERIFY(!next->isEnabled());
    QTest::keyClick(&window, Qt::Key_PageDown);  // already on the last step
    QCOMPARE(window.currentStep(), 2);
    QCOMPARE(position(), QStringLiteral("Step 3 of 3"));

    QTest::keyClick(&window, Qt::Key_Left);
    QCOMPARE(window.currentStep(), 1);
    // Selecting a row in the list is the third way to move, and it must change both the step and
    // the text.
    window.findChild<QListWidget *>()->setCurrentRow(0);
    QCOMPARE(window.currentStep(), 0);
    QVERIFY(text->toPlainText().contains(QStringLiteral("one")));

    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TutorialPlayerTest)
#include "tst_tutorial_player.moc"
