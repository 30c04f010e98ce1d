/*
 * Checks page layout by recording small documents and reading back their items. A test sets fonts,
 * margins or page events on a ReportCanvas, draws, and calls finish(), which returns a
 * ReportDocument whose pages hold text and line items in drawing order. Positions are in inches
 * from the top left of the sheet, y is the baseline of the text, and font sizes are in points, 72
 * to the inch. Several tests derive their expected positions from the canvas's own measures, so
 * they rest on measuresWithTheRealFont(), which checks those measures against known glyph
 * advances.
 */
#include "platform/report/report_canvas.h"

#include <QtTest>

using namespace zul;

namespace {

// Throws if the page or index does not exist or if the item is a line, which ends the test. The
// index counts items of both kinds, including those drawn by a header. The reference points into
// the document, which must outlive it.
const ReportText &textAt(const ReportDocument &document, int page, int index)
{
    return std::get<ReportText>(document.pages.at(std::size_t(page)).items.at(std::size_t(index)));
}

// Keeps the drawing order and leaves out lines, so the result can be compared with a plain list of
// strings.
QStringList textsOf(const ReportPage &page)
{
    QStringList texts;
    for (const ReportItem &item : page.items) {
        if (const auto *text = std::get_if<ReportText>(&item))
            texts << text->text;
    }
    return texts;
}

} // namespace

// The tests share no state: each builds its own canvas, and a slot ending in _data fills the table
// for the slot it is named after.
class TestReportCanvas : public QObject
{
    Q_OBJECT
private slots:
    void sheet_data();
    void sheet();
    void marginsFromWastes_data();
    void marginsFromWastes();
    void measuresWithTheRealFont_data();
    void measuresWithTheRealFont();
    void alignment_data();
    void alignment();
    void lineModel();
    void linesLeft_data();
    void linesLeft();
    void wrap_data();
    void wrap();
    void memoContinuesOnTheNextPageAtItsX();
    void headerAndFooterOnEveryPage();
    void newPageInsideAPageEventIsIgnored();
    void lines();
};

void TestReportCanvas::sheet_data()
{
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // The paper is given in its upright form, and landscape swaps the sides: letter becomes 11 by
    // 8.5.
    QTest::newRow("letter portrait") << QPageSize(QPageSize::Letter) << QPageLayout::Portrait << 8.5 << 11.0;
    QTest::newRow("letter landscape") << QPageSize(QPageSize::Letter) << QPageLayout::Landscape << 11.0 << 8.5;
    QTest::newRow("legal landscape") << QPageSize(QPageSize::Legal) << QPageLayout::Landscape << 14.0 << 8.5;
}

void TestReportCanvas::sheet()
{
    QFETCH(QPageSize, paper);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(double, width);
    QFETCH(double, height);
    const ReportCanvas canvas(PageFormat{paper, orientation, {}});
    QCOMPARE(canvas.pageWidth(), width);
    QCOMPARE(canvas.pageHeight(), height);
    QCOMPARE(ReportCanvas().pageWidth(), 8.5); // letter portrait by default
    // This canvas is finished with nothing drawn; the document must still carry the turned size,
    // not that of the upright paper.
    ReportCanvas recorder(PageFormat{paper, orientation, {}});
    QCOMPARE(recorder.finish(QString()).pageSize, QSizeF(width, height));
}

// QMarginsF takes left, top, right, bottom. Each expected margin is the larger of the waste on
// that side and half an inch: a waste of 0.6 gives 0.6, one of 0.25 gives 0.5.
void TestReportCanvas::marginsFromWastes_data()
{
    QTest::addColumn<QMarginsF>("wastes");
    QTest::addColumn<QMarginsF>("margins");
    QTest::newRow("no printer") << QMarginsF() << QMarginsF(0.5, 0.5, 0.5, 0.5);
    QTest::newRow("quarter inch all round") << QMarginsF(0.25, 0.25, 0.25, 0.25) << QMarginsF(0.5, 0.5, 0.5, 0.5);
    QTest::newRow("0.6 on the left") << QMarginsF(0.6, 0.25, 0.25, 0.25) << QMarginsF(0.6, 0.5, 0.5, 0.5);
    QTest::newRow("each side its own") << QMarginsF(0.7, 0.8, 0.9, 1.0) << QMarginsF(0.7, 0.8, 0.9, 1.0);
    QTest::newRow("exactly half") << QMarginsF(0.5, 0.5, 0.5, 0.5) << QMarginsF(0.5, 0.5, 0.5, 0.5);
}

void TestReportCanvas::marginsFromWastes()
{
    QFETCH(QMarginsF, wastes);
    QFETCH(QMarginsF, margins);
    ReportCanvas canvas(PageFormat{QPageSize(QPageSize::Letter), QPageLayout::Portrait, wastes});
    // One margin starts above and one below the result, to show that fitting replaces earlier
    // values both ways. With no wastes, 2.0 comes down to 0.5 and 0.1 goes up to 0.5.
    canvas.setMarginLeft(2.0);
    canvas.setMarginTop(0.1);
    canvas.fitMarginsToWastes(0.5);
    QCOMPARE(canvas.leftWaste(), wastes.left());
    QCOMPARE(canvas.bottomWaste(), wastes.bottom());
    QCOMPARE(canvas.marginLeft(), margins.left());
    QCOMPARE(canvas.marginTop(), margins.top());
    QCOMPARE(canvas.marginRight(), margins.right());
    QCOMPARE(canvas.marginBottom(), margins.bottom());
}

// The advances are added up letter by letter. Hello comes to 2278 units, which at 10 points is
// 2.278 * 10 / 72, or about 0.316 inches; in bold it is 2445 units, about 0.340 inches.
void TestReportCanvas::measuresWithTheRealFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("fontUnits"); // advance in thousandths of an em
    // Advances of the standard sans-serif metrics that "Arial" stands for.
    QTest::newRow("Hello 10pt") << "Hello" << 10.0 << false << 722 + 556 + 222 + 222 + 556;
    QTest::newRow("Hello 16pt") << "Hello" << 16.0 << false << 722 + 556 + 222 + 222 + 556;
    QTest::newRow("digits") << "0123" << 10.0 << false << 4 * 556;
    QTest::newRow("bold") << "Hello" << 10.0 << true << 722 + 556 + 278 + 278 + 611;
    QTest::newRow("empty") << "" << 10.0 << false << 0;
}

void TestReportCanvas::measuresWithTheRealFont()
{
    QFETCH(QString, text);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, fontUnits);
    ReportCanvas canvas;
    canvas.setFont(QStringLiteral("Arial"), points);
    canvas.setBold(bold);
    const double expected = fontUnits / 1000.0 * points / 72.0;
    // The tolerance is far smaller than the 0.023 inches between regular and bold, so measuring
    // with the wrong face fails.
    QVERIFY2(qAbs(canvas.textWidth(text) - expected) < 0.002,
             qPrintable(QStringLiteral("%1 in, expected %2 in").arg(canvas.textWidth(text)).arg(expected)));
    // The line height follows the font.
    QVERIFY(canvas.lineHeight() > points / 72.0 && canvas.lineHeight() < 1.3 * points / 72.0);
}

void TestReportCanvas::alignment_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<double>("x");
    // The text begins at x when set left, half its width before x when centred, and its full width
    // before x when set right.
    QTest::addColumn<double>("expectedLeft"); // as a multiple of the text width, from x
    QTest::newRow("left") << int(TextAlign::Left) << 1.0 << 0.0;
    QTest::newRow("centre") << int(TextAlign::Center) << 4.25 << -0.5;
    QTest::newRow("right") << int(TextAlign::Right) << 8.0 << -1.0;
}

void TestReportCanvas::alignment()
{
    QFETCH(int, align);
    QFETCH(double, x);
    QFETCH(double, expectedLeft);
    ReportCanvas canvas;
    canvas.begin();
    const QString text = QStringLiteral("Printed by someone");
    const double width = canvas.textWidth(text);
    if (TextAlign(align) == TextAlign::Left)
        canvas.printLeft(text, x);
    else if (TextAlign(align) == TextAlign::Center)
        canvas.printCenter(text, x);
    else
        canvas.printRight(text, x);
    // For centred text this is x plus half the width, and for right-aligned text it is x itself.
    QCOMPARE(canvas.xPos(), x + expectedLeft * width + width); // XPos is where the text ended
    // Read before finish(), which ends the document and lets the canvas start over.
    const double baseline = canvas.yPos();
    const ReportDocument document = canvas.finish(QString());
    const ReportText &item = textAt(document, 0, 0);
    QCOMPARE(item.left, x + expectedLeft * width);
    // The anchor keeps the x that was passed in, whatever the alignment, while left is the
    // computed edge.
    QCOMPARE(item.anchor, x);
    QCOMPARE(item.baseline, baseline);
    // No font was set, so this also fixes the default: Arial, 10 points, not bold.
    QCOMPARE(item.font, (ReportFont{QStringLiteral("Arial"), 10.0, false}));
}

// Follows the position through home(), printing, newLine(), a font change and gotoXY(). A line
// reaches from lineTop() to lineBottom() around the baseline, which is what yPos() returns.
void TestReportCanvas::lineModel()
{
    ReportCanvas canvas;
    canvas.setMarginTop(1.0);
    canvas.setFont(QStringLiteral("Arial"), 10);
    canvas.home();
    QCOMPARE(canvas.lineTop(), 1.0);
    QCOMPARE(canvas.xPos(), canvas.marginLeft());
    const double top = canvas.lineTop();
    canvas.printLeft(QStringLiteral("abc"), 3.0);
    canvas.newLine();
    QCOMPARE(canvas.lineTop(), top + canvas.lineHeight());
    QCOMPARE(canvas.xPos(), canvas.marginLeft());
    QVERIFY(canvas.lineBottom() > canvas.yPos() && canvas.lineTop() < canvas.yPos());
    // A bigger font keeps the baseline and makes the line taller.
    const double small = canvas.lineHeight();
    const double baseline = canvas.yPos();
    canvas.setFont(QStringLiteral("Arial"), 16);
    QCOMPARE(canvas.yPos(), baseline);
    // From 10 to 16 points the height should grow about 1.6 times; 1.5 leaves room for rounding in
    // the font metrics.
    QVERIFY(canvas.lineHeight() > 1.5 * small);
    canvas.gotoXY(2.0, 5.0);
    QCOMPARE(canvas.xPos(), 2.0);
    QCOMPARE(canvas.yPos(), 5.0);
    QCOMPARE(canvas.currentPage(), 1);
}

// The current line counts if its bottom is within the margin, and each whole line of room below
// adds one: 2.5 lines of room give 2 + 1 = 3. The last row shows that the count stops at 0 and
// does not turn negative.
void TestReportCanvas::linesLeft_data()
{
    QTest::addColumn<double>("roomBelowLine"); // in lines, between the line's bottom and the margin
    QTest::addColumn<int>("expected");
    QTest::newRow("bottom exactly on the margin") << 0.0 << 1;
    QTest::newRow("half a line more") << 0.5 << 1;
    QTest::newRow("one more line") << 1.0 << 2;
    QTest::newRow("two and a half") << 2.5 << 3;
    QTest::newRow("bottom just below the margin") << -0.01 << 0;
    QTest::newRow("baseline past the margin") << -1.5 << 0;
}

void TestReportCanvas::linesLeft()
{
    QFETCH(double, roomBelowLine);
    QFETCH(int, expected);
    ReportCanvas canvas;
    canvas.setMarginBottom(0.75);
    const double limit = canvas.pageHeight() - canvas.marginBottom();
    // gotoXY() places the baseline, but the margin limits the bottom of the line, so the descent
    // is taken off to put the bottom at the wanted distance.
    const double descent = canvas.lineBottom() - canvas.yPos();
    canvas.gotoXY(1.0, limit - descent - roomBelowLine * canvas.lineHeight());
    QCOMPARE(canvas.linesLeft(), expected);

    // Walking down a fresh page the count falls by one per line to zero.
    canvas.home();
    int previous = canvas.linesLeft();
    // Makes sure the walk below covers a full page and not just a few lines.
    QVERIFY(previous > 50);
    while (previous > 0) {
        canvas.newLine();
        QCOMPARE(canvas.linesLeft(), previous - 1);
        --previous;
    }
    // When the count reaches zero, the current line must really be past the margin.
    QVERIFY(canvas.lineBottom() > limit);
}

void TestReportCanvas::wrap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width"); // in inches
    QTest::addColumn<QStringList>("lines");
    const QString words = QStringLiteral("alpha beta gamma delta");
    QTest::newRow("empty") << "" << 2.0 << QStringList();
    QTest::newRow("only blanks and breaks") << "  \n \r\n" << 2.0 << QStringList();
    QTest::newRow("one word") << "alpha" << 2.0 << QStringList{"alpha"};
    QTest::newRow("all on one line") << words << 5.0 << QStringList{words};
    // At 10 points, 0.9 inches hold 6480 units. The first two words take 4670 and would reach 8282
    // with the third, so the line breaks before gamma.
    QTest::newRow("two per line") << words << 0.9 << QStringList{"alpha beta", "gamma delta"};
    QTest::newRow("one per line") << words << 0.5 << QStringList{"alpha", "beta", "gamma", "delta"};
    QTest::newRow("blanks collapse") << "alpha    beta\tgamma" << 5.0 << QStringList{"alpha beta gamma"};
    QTest::newRow("line breaks kept") << "alpha\r\nbeta\rgamma\ndelta" << 5.0
                                      << QStringList{"alpha", "beta", "gamma", "delta"};
    // An empty line between paragraphs is kept as an empty string, while those at the end are
    // dropped.
    QTest::newRow("empty line between paragraphs") << "alpha\n\nbeta\n\n" << 5.0 << QStringList{"alpha", "", "beta"};
    // A word wider than the line is cut where it stops fitting. Half an inch holds 3600 units: a
    // to g take 3558, and h would bring them to 4114.
    QTest::newRow("long word split") << "abcdefghijklmnopqrstuvwxyz" << 0.5
                                     << QStringList{"abcdefg", "hijklmn", "opqrstu", "vwxyz"};
}

void TestReportCanvas::wrap()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(QStringList, lines);
    const ReportFont font{QStringLiteral("Arial"), 10.0, false};
    const QStringList wrapped = ReportCanvas::wrapText(text, font, width);
    QCOMPARE(wrapped, lines);
    // A new canvas uses the same Arial at 10 points as the wrapping, so its own measure can
    // confirm that each line fits.
    ReportCanvas canvas;
    for (const QString &line : wrapped)
        QVERIFY(canvas.textWidth(line) <= width);
}

// Prints a memo in portions, as a report body does, and then checks on the finished pages that no
// line was lost, moved sideways or set below the margin.
void TestReportCanvas::memoContinuesOnTheNextPageAtItsX()
{
    ReportCanvas canvas;
    int footers = 0;
    // There is no header, so a page starts with body text. The footer counts its calls and draws
    // nothing, which is why each item below can be read as text.
    canvas.setPageEvents({}, [&] { ++footers; });
    canvas.begin();
    const QString word = QStringLiteral("word ");
    // The box runs from 2.0 to 4.0 inches, and the return value is the number of wrapped lines. It
    // must exceed what the page can hold, or no page break would happen.
    const int total = canvas.loadMemo(word.repeated(400).trimmed(), 2.0, 4.0);
    QVERIFY(total > canvas.linesLeft());
    canvas.printLeft(QStringLiteral("Notes:"), canvas.marginLeft());
    int printed = 0;
    while (canvas.memoLines() > 0) {
        // Two lines stay free at the foot of the page. With 67 lines loaded and 60 left, 58 are
        // printed, and the other 9 go to the next page.
        const int now = std::min(canvas.memoLines(), canvas.linesLeft() - 2);
        const double top = canvas.lineTop();
        canvas.printMemo(now);
        printed += now;
        QCOMPARE(canvas.memoLines(), total - printed);
        QCOMPARE(canvas.lineTop(), top + now * canvas.lineHeight());
        // Breaking the page below three lines keeps linesLeft() - 2 at 1 or more on the next pass;
        // otherwise the loop would make no progress.
        if (canvas.memoLines() > 0 && canvas.linesLeft() < 3)
            canvas.newPage();
    }
    canvas.printMemo(3); // nothing remains: prints nothing and does not move
    const ReportDocument document = canvas.finish(QString());
    // One footer comes from newPage() and the other from finish(), which closes the last page.
    QCOMPARE(footers, 2);
    QCOMPARE(document.pages.size(), std::size_t(2));
    QCOMPARE(textsOf(document.pages[1]).count(QStringLiteral("Notes:")), 0);
    int lines = 0;
    for (const ReportPage &page : document.pages) {
        for (const ReportItem &item : page.items) {
            const ReportText &text = std::get<ReportText>(item);
            if (text.text == QLatin1String("Notes:"))
                continue;
            // A new page must not send the memo back to the left margin.
            QCOMPARE(text.left, 2.0);
            QVERIFY(text.left + canvas.textWidth(text.text) <= 4.0);
            QVERIFY(text.baseline + text.descent <= canvas.pageHeight() - canvas.marginBottom());
            ++lines;
        }
    }
    QCOMPARE(lines, total);
    // The caption and the first memo line share the first line.
    QCOMPARE(textAt(document, 0, 0).baseline, textAt(document, 0, 1).baseline);
    // The second page continues at its first line.
    QCOMPARE(textAt(document, 1, 0).baseline - textAt(document, 1, 0).ascent, canvas.marginTop());
}

void TestReportCanvas::headerAndFooterOnEveryPage()
{
    ReportCanvas canvas;
    QStringList events;
    // The events use currentPage() to show when the number changes: a footer still sees the page
    // being closed, and a header already sees the new one.
    canvas.setPageEvents(
        [&] {
            events << QStringLiteral("header %1").arg(canvas.currentPage());
            canvas.printLeft(QStringLiteral("Heading"), canvas.marginLeft());
            canvas.newLine();
        },
        [&] { events << QStringLiteral("footer %1").arg(canvas.currentPage()); });
    // begin() runs the first header, newPage() runs a footer and then the next header, and
    // finish() runs the last footer.
    canvas.begin();
    canvas.printLeft(QStringLiteral("body 1"), 1.0);
    canvas.newPage();
    canvas.printLeft(QStringLiteral("body 2"), 1.0);
    canvas.newPage();
    const ReportDocument document = canvas.finish(QStringLiteral("Job"));
    QCOMPARE(events, (QStringList{"header 1", "footer 1", "header 2", "footer 2", "header 3", "footer 3"}));
    QCOMPARE(document.title, QStringLiteral("Job"));
    QCOMPARE(document.pages.size(), std::size_t(3));
    QCOMPARE(textsOf(document.pages[1]), (QStringList{"Heading", "body 2"}));
    QCOMPARE(textsOf(document.pages[2]), QStringList{"Heading"});
    // The body continues below the header's line.
    QVERIFY(textAt(document, 1, 1).baseline > textAt(document, 1, 0).baseline);

    // Nothing drawn at all still gives one page with its header and footer.
    events.clear();
    QCOMPARE(canvas.finish(QString()).pages.size(), std::size_t(1));
    QCOMPARE(events, (QStringList{"header 1", "footer 1"}));
}

// Page events run inside newPage(), so a nested call that was obeyed would trigger the header
// again without end. Here two pages with two headers show that the nested calls had no effect.
void TestReportCanvas::newPageInsideAPageEventIsIgnored()
{
    ReportCanvas canvas;
    int headers = 0;
    canvas.setPageEvents([&] { ++headers; canvas.newPage(); }, [&] { canvas.newPage(); });
    canvas.begin();
    canvas.newPage();
    QCOMPARE(canvas.currentPage(), 2);
    QCOMPARE(canvas.finish(QString()).pages.size(), std::size_t(2));
    QCOMPARE(headers, 2);
}

// Each lineTo() draws from the current position and moves it to the end, so lines can be chained;
// moveTo() records nothing. No begin() is needed, as the drawing still lands on the first page.
void TestReportCanvas::lines()
{
    ReportCanvas canvas;
    canvas.setPen(Qt::black, Qt::SolidLine, 0.02);
    canvas.moveTo(0.5, 1.0);
    canvas.lineTo(8.0, 1.0);
    canvas.lineTo(8.0, 2.0);
    // A line drawn without a pen leaves no item, so three calls of lineTo() give two items.
    canvas.setPen(Qt::black, Qt::NoPen, 0.01);
    canvas.lineTo(1.0, 1.0);
    const ReportDocument document = canvas.finish(QString());
    QCOMPARE(document.pages[0].items.size(), std::size_t(2));
    const ReportLine &second = std::get<ReportLine>(document.pages[0].items[1]);
    QCOMPARE(second.from, QPointF(8.0, 1.0));
    QCOMPARE(second.to, QPointF(8.0, 2.0));
    // The width is stored with the line when it is drawn; the later pen of 0.01 must not change
    // it.
    QCOMPARE(second.width, 0.02);
}

// Measuring fonts needs a QGuiApplication, which QTEST_MAIN creates when the test is built with Qt
// Gui.
QTEST_MAIN(TestReportCanvas)
#include "tst_report_canvas.moc"
