/*
 * Renders sample reports to PDF, HTML, RTF, a printer object and page images, then reads the
 * results back and checks their words, order and places. PDF files are read through the external
 * programs pdftotext and pdfinfo, HTML and RTF through small parsers here. The readers bring every
 * format to one shape, a list of words for each page, so that formats compare directly, while the
 * boxes of PDF words give places in inches. The tests share one temporary folder, so their file
 * names have to differ.
 */
#include "platform/report/report_outputs.h"
#include "platform/report/report_system.h"
#include "sample_job.h"

#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace zul;

namespace {

// Positions read back from files agree within a fiftieth of an inch.
constexpr double Tolerance = 0.02;

// A word read back from a PDF page. Its box is measured from the top left corner of the page, with
// y growing downwards.
struct Word
{
    QString text;
    QRectF box; // inches
};
using PageWords = QList<Word>;

// Waits for the program to end and returns its standard output. Failure leaves only a warning and
// whatever text did arrive, so a tool that is not installed reaches the caller as an empty string.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The wait also returns false when the program could not start or runs longer than 60 seconds;
    // the exit code is looked at only after a normal wait.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Form feeds part the pages and runs of white space part the words. Pages without words are
// dropped: "a b\fc\f" splits into three pieces, the last one empty, and gives two pages. A blank
// page in the middle would vanish too, moving the later ones up by one.
QList<QStringList> wordsOfPages(const QString &text)
{
    QList<QStringList> pages;
    for (const QString &page : text.split(QChar('\f'))) {
        const QStringList words = page.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            pages << words;
    }
    return pages;
}

// The -layout option keeps the arrangement of the page, so the words of one line come out from
// left to right; the final dash sends the text to standard output.
QList<QStringList> pdfWords(const QString &pdf)
{
    return wordsOfPages(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// With -bbox the tool writes a page element for each page, holding word elements with their
// corners. A page without words still gets an entry here, unlike in pdfWords.
QList<PageWords> pdfBoxes(const QString &pdf)
{
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    QList<PageWords> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(PageWords());
        } else if (xml.name() == QLatin1String("word")) {
            // The corners come in points, 72 to the inch: an xMax of 576 becomes 8.0.
            const auto at = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble() / 72.0; };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            // The box is worked out beforehand because readElementText moves the reader on to the
            // end tag, where the attributes of the word are gone.
            pages.last().append(Word{xml.readElementText(), box});
        }
    }
    return pages;
}

// Returns the first word whose whole text matches, so "Entry1" does not find "Entry10", or null
// when there is none. The pointer leads into the list passed in, which must outlive it unchanged.
const Word *findWord(const PageWords &words, const QString &text)
{
    for (const Word &word : words) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

// The words of each page block of a web page; the file must be well-formed.
QList<QStringList> htmlWords(const QString &path, QString *problem)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&file);
    QList<QStringList> pages;
    QString pageText;
    // Number of open elements counted from the page's div, 0 outside a page. A div with one
    // paragraph goes 1, 2, 1, 0, and the 0 marks the end of the page.
    int depthInPage = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("div") && xml.attributes().value(QLatin1String("class")) == QLatin1String("page")) {
                depthInPage = 1;
                pageText.clear();
            } else if (depthInPage > 0) {
                ++depthInPage;
                // The spaces on both sides keep neighbouring spans from running together into one
                // word. readElementText also consumes the span's end tag, so the loop never sees
                // it and the depth is taken back here; the comma keeps that step under the same
                // condition. An element inside a span raises a reader error, which ends up in
                // *problem.
                if (xml.name() == QLatin1String("span"))
                    pageText += QLatin1Char(' ') + xml.readElementText() + QLatin1Char(' '), --depthInPage;
            }
        } else if (token == QXmlStreamReader::EndElement && depthInPage > 0) {
            // A page block without text adds an empty list, so blank pages count here and would
            // show up as a difference from the PDF.
            if (--depthInPage == 0)
                pages << wordsOfPages(pageText).value(0);
        }
    }
    // *problem is written only on an error, so the caller has to pass in an empty string. Pages
    // closed before the error are still returned.
    if (xml.hasError())
        *problem = xml.errorString();
    return pages;
}

// The plain text of a rich text file: paragraphs, tabs and page breaks kept,
// destinations (font table, information, pictures) left out. *balance is the
// depth of groups at the end, or -1 when a group closed that never opened.
QString rtfPlainText(const QByteArray &rtf, int *balance)
{
    QString text;
    int depth = 0;
    // Depth of the group that opened the skipped destination, or -1 while text is being collected.
    int skipBelow = -1; // inside a destination that holds no text
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            // Ten bytes are enough for the longest name looked for, \colortbl with nine.
            const QByteArray ahead = rtf.mid(i + 1, 10);
            // Only the outermost skipped group is remembered. If a group nested in it took its
            // place, collecting would start again too early, at the inner closing brace.
            if (skipBelow < 0 && (ahead.startsWith("\\*") || ahead.startsWith("\\fonttbl") || ahead.startsWith("\\colortbl")
                                  || ahead.startsWith("\\info") || ahead.startsWith("\\pict")))
                skipBelow = depth;
        } else if (c == '}') {
            // Compared before the depth goes down, while it still names the group that is closing.
            // In {\rtf1{\fonttbl{\f0 Arial;}}Text} the font table opens at depth 2; the brace
            // closing depth 3 changes nothing, the next one ends the skipping, and "Text" is kept.
            if (depth == skipBelow)
                skipBelow = -1;
            if (--depth < 0) {
                *balance = -1;
                return text;
            }
        } else if (c == '\\') {
            // An escaped backslash or brace is text and must not count as a group. The space
            // stands in when the data ends right after a backslash.
            const char next = i + 1 < rtf.size() ? rtf[i + 1] : ' ';
            if (next == '\\' || next == '{' || next == '}') {
                if (skipBelow < 0)
                    text += QLatin1Char(next);
                ++i;
                continue;
            }
            // A control word is a run of letters with an optional signed number: "\tx10800" gives
            // the word "tx" and the number 10800. Without digits the number is 0.
            qsizetype end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
                ++end;
            const QByteArray word = rtf.mid(i + 1, end - i - 1);
            qsizetype numberEnd = end;
            while (numberEnd < rtf.size() && (rtf[numberEnd] == '-' || std::isdigit(static_cast<unsigned char>(rtf[numberEnd]))))
                ++numberEnd;
            const int number = rtf.mid(end, numberEnd - end).toInt();
            // One space after a control word belongs to it and is not text. The index stays on the
            // last byte used, since the loop adds one: for "\tab X" starting at 0 it becomes 4,
            // the space, and the next byte read is the X.
            i = numberEnd < rtf.size() && rtf[numberEnd] == ' ' ? numberEnd : numberEnd - 1;
            // Must come after the index has moved on, or the letters of skipped control words
            // would be read again one by one.
            if (skipBelow >= 0)
                continue;
            // Line ends and tabs become plain white space and page breaks become form feeds, which
            // is what wordsOfPages splits on.
            if (word == "par")
                text += QLatin1Char('\n');
            else if (word == "tab")
                text += QLatin1Char(' ');
            else if (word == "page")
                text += QLatin1Char('\f');
            else if (word == "u") {
                // RTF writes code units above 32767 as negative numbers, and the cast to 16 bits
                // brings them back: -4096 becomes 61440. One replacement byte is expected to
                // follow, and stepping over it keeps the character from appearing twice.
                text += QChar(char16_t(number));
                ++i; // the replacement character
            }
        } else if (c != '\n' && c != '\r' && skipBelow < 0) {
            // Raw line breaks in the file are left out because they only lay out the source;
            // paragraphs come from \par.
            text += QLatin1Char(c);
        }
    }
    *balance = depth;
    // A depth above 0 means that groups were left open.
    return text;
}

} // namespace

// Qt Test runs initTestCase first and then the other slots in the order they are declared;
// unwritableFileIsReported runs once for each row of its _data function.
class TestReportOutputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void twoPageJobToPdf();
    void wastesMoveTheMargins();
    void landscape();
    void printerGetsThePagesAtTheirPlaces();
    void htmlAndRtfCarryTheSameWords();
    void unwritableFileIsReported_data();
    void unwritableFileIsReported();
    void picturesAndImages();
    void thinRulesStayVisible();

private:
    // Removed with all its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestReportOutputs::initTestCase()
{
    // A failure here keeps the other tests from running, as they all rely on this folder.
    QVERIFY(m_dir.isValid());
}

void TestReportOutputs::twoPageJobToPdf()
{
    ReportSystem system;
    SampleJob job;
    job.install(system);
    const QString pdf = m_dir.filePath(QStringLiteral("listing.pdf"));
    QString error;
    QList<int> progress;
    QVERIFY2(system.renderToFile(ReportDestination::Pdf, pdf, &error, [&](int page) { progress << page; }),
             qPrintable(error));
    // The body is called once and flows over the page break by itself, while the header is called
    // again for each page.
    QCOMPARE(job.setupCalls, 1);
    QCOMPARE(job.bodyCalls, 1);
    QCOMPARE(job.headerPages, (QStringList{"1", "2"}));
    QCOMPARE(progress, (QList<int>{1, 2, 1, 2})); // generated, then written

    const QList<QStringList> pages = pdfWords(pdf);
    QCOMPARE(pages.size(), 2);
    // Texts in order, across the page break.
    QStringList entries;
    for (const QStringList &words : pages) {
        // The heading opens both pages, so the header really was repeated on the second.
        QCOMPARE(words.mid(0, 2), (QStringList{"Sample", "Listing"}));
        for (const QString &word : words) {
            if (word.startsWith(QLatin1String("Entry")))
                entries << word;
        }
    }
    // The entries were gathered page after page, so a line lost, doubled or swapped at the page
    // break breaks either the count or the numbering. Index 0 has to be Entry1.
    QCOMPARE(entries.size(), job.listingLines);
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(entries[i], QStringLiteral("Entry%1").arg(i + 1));
    // The ampersand and angle brackets must arrive as plain characters.
    QVERIFY(pages[1].join(' ').contains(QLatin1String("Notes: Closing remark about the season & its <games>.")));
    // The page number only from page 2 on.
    QVERIFY(!pages[0].contains(QStringLiteral("Page")));
    QVERIFY(pages[1].join(' ').endsWith(QLatin1String("Page 2")));

    const QList<PageWords> boxes = pdfBoxes(pdf);
    QCOMPARE(boxes.size(), 2);
    const PageWords &second = boxes[1];
    const Word *heading = findWord(second, QStringLiteral("Sample"));
    QVERIFY(heading);
    // The page is 8.5 inches wide with margins of half an inch, so text runs from 0.5 to 8.0.
    QVERIFY(qAbs(heading->box.left() - 0.5) < Tolerance);
    // Only the page number is exactly "2"; Entry2 is a different word to findWord.
    const Word *number = findWord(second, QStringLiteral("2"));
    QVERIFY(number);
    QVERIFY2(qAbs(number->box.right() - 8.0) < Tolerance, qPrintable(QString::number(number->box.right())));
    const Word *printed = findWord(second, QStringLiteral("Printed"));
    const Word *maker = findWord(second, QStringLiteral("Quillmoor"));
    QVERIFY(printed && maker);
    // The middle of the centred footer is the mean of its outer edges, and 4.25 is half of 8.5.
    QVERIFY(qAbs((printed->box.left() + maker->box.right()) / 2 - 4.25) < Tolerance);
    // The footer sits on the bottom edge of the print area.
    QVERIFY(maker->box.bottom() > 10.4 && maker->box.bottom() < 10.6);
    const Word *amount = findWord(boxes[0], QStringLiteral("$3.00"));
    QVERIFY(amount);
    QVERIFY(qAbs(amount->box.right() - 8.0) < Tolerance);
    const Word *venue = findWord(boxes[0], QStringLiteral("Oakfield"));
    QVERIFY(qAbs(venue->box.left() - 2.5) < Tolerance);
    // Listing lines follow each other at the line height of the body font.
    const Word *first = findWord(boxes[0], QStringLiteral("Entry1"));
    const Word *next = findWord(boxes[0], QStringLiteral("Entry2"));
    // Supplies the line height in inches that a new canvas starts with; the listing has to be set
    // with the same height for the next check to hold.
    ReportCanvas measure;
    // A shift common to both words cancels out in the difference, so the limit can be tighter than
    // Tolerance.
    QVERIFY(qAbs(next->box.bottom() - first->box.bottom() - measure.lineHeight()) < 0.005);
    // Every body line stays above the footer.
    for (const Word &word : boxes[0]) {
        // The print area ends at 11 - 0.5 = 10.5 inches, and its last line belongs to the footer.
        if (word.text.startsWith(QLatin1String("Entry")))
            QVERIFY(word.box.bottom() < 10.5 - measure.lineHeight());
    }
}

void TestReportOutputs::wastesMoveTheMargins()
{
    ReportSystem system;
    SampleJob job;
    job.listingLines = 3;
    job.install(system);
    const QString pdf = m_dir.filePath(QStringLiteral("wastes.pdf"));
    QString error;
    // The margins are given as left, top, right and bottom. The left waste of 0.6 is wider than
    // the usual 0.5 margin and pushes the text to 0.6; the right one of 0.25 lies within the
    // margin, so the amounts still end at 8.0.
    QVERIFY(writeReportPdf(system.record(QMarginsF(0.6, 0.25, 0.25, 0.25)), pdf, &error));
    const PageWords words = pdfBoxes(pdf).value(0);
    QVERIFY(qAbs(findWord(words, QStringLiteral("Sample"))->box.left() - 0.6) < Tolerance);
    QVERIFY(qAbs(findWord(words, QStringLiteral("$3.00"))->box.right() - 8.0) < Tolerance);
}

void TestReportOutputs::landscape()
{
    ReportSystem system;
    SampleJob job;
    // Has to be enough lines for two of the lower landscape pages, as the page count and the page
    // number on the second page are checked below.
    job.listingLines = 50;
    job.install(system);
    system.setOrientation(QPageLayout::Landscape);
    const QString pdf = m_dir.filePath(QStringLiteral("landscape.pdf"));
    QString error;
    QVERIFY(system.renderToFile(ReportDestination::Pdf, pdf, &error));
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    // 792 by 612 points are 11 by 8.5 inches, so the right edge of the text moves to 11 - 0.5 =
    // 10.5.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))), qPrintable(info));
    // The word boundary keeps a count such as 20 from matching.
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Sample Listing"))));
    const QList<PageWords> boxes = pdfBoxes(pdf);
    QVERIFY(qAbs(findWord(boxes[0], QStringLiteral("$3.00"))->box.right() - 10.5) < Tolerance);
    QVERIFY(qAbs(findWord(boxes[1], QStringLiteral("2"))->box.right() - 10.5) < Tolerance);
}

void TestReportOutputs::printerGetsThePagesAtTheirPlaces()
{
    ReportSystem system;
    SampleJob job;
    job.install(system);
    // The same recording goes to the PDF writer and to the printer, so their words can be compared
    // one to one.
    const ReportDocument document = system.record();
    const QString pdf = m_dir.filePath(QStringLiteral("direct.pdf"));
    QString error;
    QVERIFY(writeReportPdf(document, pdf, &error));

    // A printer that prints into a file stands in for a real one.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    QList<int> progress;
    QVERIFY(printReport(document, printer, &error, [&](int page) { progress << page; }));
    // The pages are already recorded, so only the output reports progress, unlike in
    // twoPageJobToPdf, where each page is reported twice.
    QCOMPARE(progress, (QList<int>{1, 2}));
    QCOMPARE(pdfWords(printed), pdfWords(pdf));
    const QList<PageWords> boxes = pdfBoxes(printed);
    // Equal words would not reveal pages that are shifted or scaled, so the places are checked as
    // well.
    QVERIFY(qAbs(findWord(boxes[0], QStringLiteral("$3.00"))->box.right() - 8.0) < Tolerance);
    QVERIFY(qAbs(findWord(boxes[0], QStringLiteral("Sample"))->box.left() - 0.5) < Tolerance);

    // A range chosen in the printer's dialog prints those pages only.
    QPrinter second(QPrinter::HighResolution);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(m_dir.filePath(QStringLiteral("second.pdf")));
    second.setPrintRange(QPrinter::PageRange);
    // Both ends are counted from 1 and included, so this selects the second page alone.
    second.setFromTo(2, 2);
    progress.clear();
    QVERIFY(printReport(document, second, &error, [&](int page) { progress << page; }));
    // Progress gives the page's number in the document, not its position among the printed pages.
    QCOMPARE(progress, QList<int>{2});
    const QList<QStringList> pages = pdfWords(second.outputFileName());
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].join(' ').endsWith(QLatin1String("Page 2")));
}

void TestReportOutputs::htmlAndRtfCarryTheSameWords()
{
    ReportSystem system;
    SampleJob job;
    job.install(system);
    const QString pdf = m_dir.filePath(QStringLiteral("same.pdf"));
    const QString html = m_dir.filePath(QStringLiteral("same.html"));
    const QString rtf = m_dir.filePath(QStringLiteral("same.rtf"));
    QString error;
    QVERIFY(system.renderToFile(ReportDestination::Pdf, pdf, &error));
    QVERIFY(system.renderToFile(ReportDestination::Html, html, &error));
    QVERIFY(system.renderToFile(ReportDestination::Rtf, rtf, &error));
    // The words of the PDF are the reference for the other two formats, page by page and in order.
    const QList<QStringList> expected = pdfWords(pdf);
    QCOMPARE(expected.size(), 2);

    QString problem;
    const QList<QStringList> htmlPages = htmlWords(html, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(htmlPages, expected);
    QFile htmlFile(html);
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    // The parser sees only the words, so places, fonts and escaping are checked in the raw source.
    const QString page = QString::fromUtf8(htmlFile.readAll());
    QVERIFY(page.contains(QLatin1String("<title>Sample Listing</title>")));
    QVERIFY(page.contains(QLatin1String("style=\"width:8.5in;height:11in\"")));
    QVERIFY(page.contains(QLatin1String("left:0.5in;")));   // left-aligned at L
    QVERIFY(page.contains(QLatin1String("right:0.5in;")));  // right-aligned at R
    QVERIFY(page.contains(QLatin1String("font:bold 16pt 'Arial'")));
    QVERIFY(page.contains(QLatin1String("&amp; its &lt;games&gt;.")));
    QVERIFY(page.contains(QLatin1String("stroke-width=\"0.02\"")));

    QFile rtfFile(rtf);
    QVERIFY(rtfFile.open(QIODevice::ReadOnly));
    const QByteArray rich = rtfFile.readAll();
    QVERIFY(rich.startsWith("{\\rtf1\\ansi"));
    // RTF measures in twips, 1440 to the inch: 8.5 inches are 12240, 11 are 15840 and the
    // half-inch margins 720.
    QVERIFY(rich.contains("\\paperw12240\\paperh15840\\margl720\\margr720"));
    QVERIFY(rich.contains("{\\f0\\fswiss\\fcharset0 Arial;}"));
    // Tab stops count from the left margin: 8.0 - 0.5 = 7.5 inches, or 10800 twips.
    QVERIFY(rich.contains("\\tqr\\tx10800")); // the amounts end at R
    // The rule of 0.02 inch, seen as the stroke width in the HTML, is 28.8 twips and rounds to 29.
    QVERIFY(rich.contains("\\brdrb\\brdrs\\brdrw29"));
    // Two pages need a single break between them.
    QCOMPARE(rich.count("\\page\n"), 1);
    int balance = 0;
    const QString plain = rtfPlainText(rich, &balance);
    QCOMPARE(balance, 0);
    QCOMPARE(wordsOfPages(plain), expected);
}

void TestReportOutputs::unwritableFileIsReported_data()
{
    QTest::addColumn<int>("format");
    // The enumerators travel as int and are cast back in the test, which spares registering the
    // enum as a meta type.
    QTest::newRow("pdf") << int(ReportDestination::Pdf);
    QTest::newRow("html") << int(ReportDestination::Html);
    QTest::newRow("rtf") << int(ReportDestination::Rtf);
    QTest::newRow("preview is no file") << int(ReportDestination::Preview);
}

void TestReportOutputs::unwritableFileIsReported()
{
    QFETCH(int, format);
    ReportSystem system;
    SampleJob job;
    job.install(system);
    // The parent folder is never created, so no format can open its file there.
    const QString path = m_dir.filePath(QStringLiteral("missing-folder/report.out"));
    QString error;
    QVERIFY(!system.renderToFile(ReportDestination(format), path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));

    // A folder in place of the file leaves the folder as it was.
    const QString folder = m_dir.filePath(QStringLiteral("taken"));
    // The rows share this folder; mkpath also succeeds when it already exists.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!system.renderToFile(ReportDestination(format), folder, &error));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestReportOutputs::picturesAndImages()
{
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QPicture picture;
    {
        // The inner scope ends the painter before the picture is used, which completes the
        // recording.
        QPainter painter(&picture);
        painter.setPen(Qt::blue);
        painter.drawRect(0, 0, 300, 100);
        painter.setFont(QFont(QStringLiteral("Arial"), 14));
        painter.drawText(QRect(0, 0, 300, 100), Qt::AlignCenter, QStringLiteral("Pictured"));
    }
    ReportSystem system;
    // The body refers to the image and the picture by reference, so both must live until record()
    // has run.
    system.setBody([&](ReportCanvas &canvas) {
        canvas.drawImage(QRectF(1.0, 1.0, 1.0, 1.0), red);
        canvas.drawPicture(QRectF(1.0, 3.0, 3.0, 1.0), picture);
        canvas.drawRegion(QRectF(5.0, 1.0, 2.0, 0.5), [](QPainter &painter, const QRectF &target) {
            painter.fillRect(target, Qt::green);
            painter.setFont(QFont(QStringLiteral("Arial"), 12));
            painter.drawText(target, Qt::AlignCenter, QStringLiteral("Painted"));
        });
    });
    const ReportDocument document = system.record();
    // Pages count from 0 here. At 50 dots per inch, 8.5 by 11 inches give 425 by 550 pixels.
    const QImage page = renderReportPage(document, 0, 50);
    QCOMPARE(page.size(), QSize(425, 550));
    // The image covers 1 to 2 inches, pixels 50 to 100, so 75 is its middle and 40 lies to its
    // left. The green region starts at 5 inches across and 1 inch down, pixel (250, 50); (255, 55)
    // is just inside that corner, clear of the centred text.
    QCOMPARE(page.pixelColor(75, 75), QColor(Qt::red));
    QCOMPARE(page.pixelColor(40, 75), QColor(Qt::white));
    QCOMPARE(page.pixelColor(255, 55), QColor(Qt::green));

    QString error;
    const QString pdf = m_dir.filePath(QStringLiteral("pictures.pdf"));
    QVERIFY(writeReportPdf(document, pdf, &error));
    const PageWords words = pdfBoxes(pdf).value(0);
    const Word *pictured = findWord(words, QStringLiteral("Pictured"));
    QVERIFY(pictured);
    // The picture was drawn 300 by 100 and its target is 3 by 1 inches, so it fits without
    // distortion and its word has to land inside.
    QVERIFY2(QRectF(1.0, 3.0, 3.0, 1.0).contains(pictured->box), qPrintable(QStringLiteral("%1 %2").arg(pictured->box.left()).arg(pictured->box.top())));
    const Word *painted = findWord(words, QStringLiteral("Painted"));
    QVERIFY(painted);
    QVERIFY(QRectF(5.0, 1.0, 2.0, 0.5).contains(painted->box));
    // Painted at its true size: 12 points tall text is about 1/6 inch.
    QVERIFY(painted->box.height() > 0.12 && painted->box.height() < 0.25);

    const QString html = m_dir.filePath(QStringLiteral("pictures.html"));
    QVERIFY(writeReportHtml(document, html, &error));
    QFile htmlFile(html);
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    const QByteArray htmlText = htmlFile.readAll();
    QCOMPARE(htmlText.count("<img style=\"left:1in;top:1in;width:1in;height:1in\" alt=\"\" src=\"data:image/png;base64,"), 1);
    // The image, the picture and the painted region each become one img element.
    QCOMPARE(htmlText.count("<img "), 3);

    const QString rtf = m_dir.filePath(QStringLiteral("pictures.rtf"));
    QVERIFY(writeReportRtf(document, rtf, &error));
    QFile rtfFile(rtf);
    QVERIFY(rtfFile.open(QIODevice::ReadOnly));
    const QByteArray rich = rtfFile.readAll();
    QCOMPARE(rich.count("{\\pict\\pngblip"), 3);
    // One inch is 1440 twips, the size at which the red square is to be shown.
    QVERIFY(rich.contains("\\picwgoal1440\\pichgoal1440"));
    int balance = 0;
    // Only the balance matters here: embedded picture data must leave the groups properly closed.
    rtfPlainText(rich, &balance);
    QCOMPARE(balance, 0);
}

void TestReportOutputs::thinRulesStayVisible()
{
    ReportSystem system;
    system.setBody([](ReportCanvas &canvas) {
        // At 72 dots per inch this pen is 0.0072 pixels wide, far too thin to be seen at its true
        // width.
        canvas.setPen(Qt::black, Qt::SolidLine, 0.0001);
        canvas.moveTo(1.0, 2.0);
        canvas.lineTo(7.0, 2.0);
    });
    const QImage page = renderReportPage(system.record(), 0, 72);
    int dark = 0;
    // The line at 2 inches falls on row 144; four rows either side allow for rounding. Column 300
    // is about 4.2 inches across, well between the ends of the line. A grey level below 200 also
    // accepts a line softened by smoothing.
    for (int y = 140; y <= 148; ++y) {
        if (qGray(page.pixel(300, y)) < 200)
            ++dark;
    }
    QVERIFY(dark >= 1);
}

QTEST_MAIN(TestReportOutputs)
#include "tst_report_outputs.moc"
