/*
 * Records report jobs in memory and checks the resulting pages, so layout and text formatting are
 * tested without a printer. A test builds a framework, passes newJob a callback that draws on the
 * canvas, and the drawing happens when record() is called. It then picks texts and lines out of
 * the recorded page items and compares their position, font and wording, or compares values the
 * callback stored in captured locals. Other tests call the sum classes and the field formatter
 * directly. Dates and currency texts depend on the clock and locale that initTestCase fixes for
 * the whole run.
 */
#include "foundation/clock.h"
#include "foundation/display_formats.h"
#include "platform/report/report_canvas.h"
#include "reports/class_sum.h"
#include "reports/game_report_printer.h"
#include "reports/print_memo.h"
#include "reports/report_fields.h"
#include "reports/report_framework.h"

#include <QtTest>

using namespace zul;
using dbengine::FieldType;

// Table columns of this type pass through Qt's metatype system in addColumn and QFETCH. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(zul::TimeText)
Q_DECLARE_METATYPE(dbengine::FieldType)

namespace {

// Page items are a variant, so get_if yields null for every other kind and those items are
// skipped. The recorded order is kept, which the memo tests rely on when they compare lists.
QList<ReportText> textsOf(const ReportPage &page)
{
    QList<ReportText> texts;
    for (const ReportItem &item : page.items) {
        if (const auto *text = std::get_if<ReportText>(&item))
            texts << *text;
    }
    return texts;
}

QList<ReportLine> linesOf(const ReportPage &page)
{
    QList<ReportLine> lines;
    for (const ReportItem &item : page.items) {
        if (const auto *line = std::get_if<ReportLine>(&item))
            lines << *line;
    }
    return lines;
}

// Matches the whole text exactly and returns a copy of the first hit. Callers check the optional
// with QVERIFY before they dereference it, because a missing text gives nullopt.
std::optional<ReportText> findText(const ReportPage &page, const QString &text)
{
    for (const ReportText &item : textsOf(page)) {
        if (item.text == text)
            return item;
    }
    return std::nullopt;
}

bool pageHasTextStarting(const ReportPage &page, const QString &start)
{
    const QList<ReportText> texts = textsOf(page);
    return std::any_of(texts.cbegin(), texts.cend(), [&](const ReportText &text) { return text.text.startsWith(start); });
}

} // namespace

// Qt Test runs each private slot as a test and feeds it rows from the slot of the same name plus
// "_data", so such pairs must be renamed together. initTestCase runs once before them and
// cleanupTestCase once after.
class TestReportFramework : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void marginsFollowThePrinterBorder_data();
    void marginsFollowThePrinterBorder();
    void footerDatesAndNumbersFromThePageTwo();
    void memo_data();
    void memo();
    void memoLongerThanAPageContinuesWithoutItsCaption();
    void ensureLinesBreaksOnlyWhenShort();
    void sums();
    void listingColumns_data();
    void listingColumns();
    void fieldTexts_data();
    void fieldTexts();
};

void TestReportFramework::initTestCase()
{
    // The footer stamp is compared as literal text, so the current time must not vary between
    // runs.
    Clock::setFixedNow(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    // Expected texts such as "$1,234.50" and "03/04/2026" hold only under US English formats,
    // whatever locale the machine uses.
    DisplayFormats::install(LocaleFormat::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
}

void TestReportFramework::cleanupTestCase()
{
    // An empty optional takes the fixed time away again, so it does not outlast this class.
    Clock::setFixedNow(std::nullopt);
}

// Each side is expected to be the larger of half an inch and the printer's unprintable border,
// decided separately per side.
void TestReportFramework::marginsFollowThePrinterBorder_data()
{
    QTest::addColumn<QMarginsF>("wastes");
    QTest::addColumn<QMarginsF>("margins");
    QTest::newRow("no printer") << QMarginsF() << QMarginsF(0.5, 0.5, 0.5, 0.5);
    QTest::newRow("quarter-inch border") << QMarginsF(0.25, 0.25, 0.25, 0.25) << QMarginsF(0.5, 0.5, 0.5, 0.5);
    // Only the left border exceeds the minimum: 0.6 replaces 0.5 there, while 0.25 on the other
    // sides still gives 0.5.
    QTest::newRow("wide left border") << QMarginsF(0.6, 0.25, 0.25, 0.25) << QMarginsF(0.6, 0.5, 0.5, 0.5);
    // QMarginsF takes left, top, right, bottom, so 0.7 is the right border and 0.8 the bottom one.
    QTest::newRow("wide bottom and right") << QMarginsF(0.1, 0.1, 0.7, 0.8) << QMarginsF(0.5, 0.5, 0.7, 0.8);
}

void TestReportFramework::marginsFollowThePrinterBorder()
{
    QFETCH(QMarginsF, wastes);
    QFETCH(QMarginsF, margins);
    ReportFramework framework;
    QMarginsF seen;
    // The callback only stores what it sees. A QCOMPARE inside it would return from the lambda
    // alone and let the test carry on.
    ReportSystem job = framework.newJob({}, [&](ReportCanvas &canvas) {
        seen = {canvas.marginLeft(), canvas.marginTop(), canvas.marginRight(), canvas.marginBottom()};
    });
    job.record(wastes);
    QCOMPARE(seen, margins);
    // The area is read after record() so that it reflects the borders passed in. Its right edge is
    // a position from the left of the sheet: with a 0.7 border it is 8.5 - 0.7 = 7.8.
    QCOMPARE(framework.area().left, margins.left());
    QCOMPARE(framework.area().right, 8.5 - margins.right());
    QCOMPARE(framework.area().marginRight, margins.right());
}

void TestReportFramework::footerDatesAndNumbersFromThePageTwo()
{
    ReportFramework framework;
    ReportSystem job = framework.newJob({}, [](ReportCanvas &canvas) {
        canvas.printLeft(QStringLiteral("first"), 1.0);
        canvas.newPage();
        canvas.printLeft(QStringLiteral("second"), 1.0);
    });
    const ReportDocument document = job.record();
    QCOMPARE(document.pages.size(), std::size_t(2));
    const QString stamp = QStringLiteral("Tuesday, December 15, 2026 - 10:30 AM");
    // The stamp, the centred line and the rule must appear on both pages; only the page number
    // differs between them.
    for (std::size_t i = 0; i < 2; ++i) {
        const ReportPage &page = document.pages.at(i);
        const auto date = findText(page, stamp);
        QVERIFY(date);
        QCOMPARE(date->anchor, 0.5);
        QCOMPARE(date->baseline, 11.0 - 0.5);
        QCOMPARE(date->font.pointSize, 8.0);
        const auto printedBy = findText(page, QStringLiteral("Printed by Whistlebook from Quillmoor"));
        QVERIFY(printedBy);
        QCOMPARE(printedBy->align, TextAlign::Center);
        // Half of the 8.5 inch sheet width, the anchor for centred text.
        QCOMPARE(printedBy->anchor, 4.25);
        const QList<ReportLine> lines = linesOf(page);
        // The callback draws no lines, so the single one found belongs to the footer. It spans
        // margin to margin, from 0.5 to 8.5 - 0.5 = 8.0.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().width, 0.02);
        QCOMPARE(lines.first().from.x(), 0.5);
        QCOMPARE(lines.first().to.x(), 8.0);
    }
    // The first page carries no number at all, so any text beginning with "Page" would fail here.
    QVERIFY(!pageHasTextStarting(document.pages.at(0), QStringLiteral("Page")));
    const auto number = findText(document.pages.at(1), QStringLiteral("Page 2"));
    QVERIFY(number);
    QCOMPARE(number->align, TextAlign::Right);
    QCOMPARE(number->anchor, 8.0);
}

// The expected lists hold body texts in printing order, caption first. An empty memo must suppress
// the caption too, even though showCaption is true in that row.
void TestReportFramework::memo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("showCaption");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("empty prints nothing") << QString() << true << QStringList();
    QTest::newRow("one word beside its caption") << QStringLiteral("Windy") << true
                                                 << QStringList{QStringLiteral("Notes:"), QStringLiteral("Windy")};
    QTest::newRow("caption left out") << QStringLiteral("Windy") << false << QStringList{QStringLiteral("Windy")};
    QTest::newRow("lines of their own") << QStringLiteral("one\ntwo") << true
                                        << QStringList{QStringLiteral("Notes:"), QStringLiteral("one"), QStringLiteral("two")};
}

void TestReportFramework::memo()
{
    QFETCH(QString, text);
    QFETCH(bool, showCaption);
    QFETCH(QStringList, printed);
    ReportFramework framework;
    ReportSystem job = framework.newJob({}, [&](ReportCanvas &canvas) {
        ReportFramework::SetBodyFont(canvas);
        PrintMemoField(canvas, framework.area(), text, QStringLiteral("Notes:"), 2.0, showCaption, true);
    });
    // Copied by value because the document returned by record() is a temporary; a reference into
    // its pages would dangle after this statement.
    const ReportPage page = job.record().pages.at(0);
    QStringList body;
    QList<ReportText> bodyTexts;
    for (const ReportText &item : textsOf(page)) {
        // Separates the memo from the footer by font size: the body font is 10 points and the
        // footer stamp is 8.
        if (item.font.pointSize == 10.0) {
            body << item.text;
            bodyTexts << item;
        }
    }
    QCOMPARE(body, printed);
    // Guards the indexed access below, since the empty row and the row without a caption yield
    // fewer than two texts. The caption is bold at the left margin, and the first memo line shares
    // its baseline at 2.0 inches in regular weight.
    if (printed.size() >= 2 && showCaption) {
        QCOMPARE(bodyTexts.at(0).anchor, 0.5);
        QVERIFY(bodyTexts.at(0).font.bold);
        QCOMPARE(bodyTexts.at(1).anchor, 2.0);
        QCOMPARE(bodyTexts.at(1).baseline, bodyTexts.at(0).baseline);
        QVERIFY(!bodyTexts.at(1).font.bold);
    }
}

void TestReportFramework::memoLongerThanAPageContinuesWithoutItsCaption()
{
    QStringList lines;
    // Enough to overflow a letter page: 120 lines at 10 points need about 16.7 inches even without
    // extra line spacing, against 11 inches of paper.
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("line %1").arg(i);
    ReportFramework framework;
    ReportSystem job = framework.newJob({}, [&](ReportCanvas &canvas) {
        ReportFramework::SetBodyFont(canvas);
        PrintMemoField(canvas, framework.area(), lines.join(u'\n'), QStringLiteral("Notes:"), 2.0, true, false);
    });
    const ReportDocument document = job.record();
    QVERIFY(document.pages.size() >= 2);
    QVERIFY(findText(document.pages.at(0), QStringLiteral("Notes:")));
    QStringList seen;
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        const ReportPage &page = document.pages.at(i);
        // The caption belongs to the start of the memo and must not be repeated on continuation
        // pages.
        if (i > 0)
            QVERIFY(!findText(page, QStringLiteral("Notes:")));
        for (const ReportText &text : textsOf(page)) {
            // Skips the caption and the footer texts, leaving only the generated memo lines.
            if (!text.text.startsWith(QStringLiteral("line ")))
                continue;
            QCOMPARE(text.anchor, 2.0);
            // Two lines stay free above the footer.
            QVERIFY(text.baseline < 11.0 - 0.5);
            seen << text.text;
        }
    }
    // Comparing the lists gathered across all pages shows that no line is lost, doubled or
    // reordered at a page break.
    QCOMPARE(seen, lines);
}

// Probes both sides of the threshold. Two lines must remain after the requested ones: with 40
// left, asking for 38 stays on the page and asking for 39 starts a new one.
void TestReportFramework::ensureLinesBreaksOnlyWhenShort()
{
    ReportFramework framework;
    int pagesBefore = 0;
    int pagesAfter = 0;
    ReportSystem job = framework.newJob({}, [&](ReportCanvas &canvas) {
        ReportFramework::SetBodyFont(canvas);
        canvas.home();
        EnsureLines(canvas, canvas.linesLeft() - 2);
        pagesBefore = canvas.currentPage();
        // linesLeft() is read again here, so the request is relative to the current position and
        // is one line more than what just fitted.
        EnsureLines(canvas, canvas.linesLeft() - 1);
        pagesAfter = canvas.currentPage();
    });
    job.record();
    QCOMPARE(pagesBefore, 1);
    QCOMPARE(pagesAfter, 2);
}

void TestReportFramework::sums()
{
    TSumReal real;
    QCOMPARE(real.AsCurrencyText(), QStringLiteral("$0.00"));
    // Currency text rounds to two decimals, but the total keeps full precision: 12.3456 - 2.3456
    // gives 10 below, where adding to a rounded 12.35 would not.
    real.Add(12.3456);
    QCOMPARE(real.AsCurrencyText(), QStringLiteral("$12.35"));
    real.Add(-2.3456);
    QCOMPARE(real.Count(), 2);
    QCOMPARE(real.AsText(), QStringLiteral("10"));
    // Clearing resets the count as well as the total, so the following 7 stands alone instead of
    // giving 17.
    real.Clear();
    QCOMPARE(real.Count(), 0);
    real.Add(7);
    QCOMPARE(real.AsText(), QStringLiteral("7"));
    // Plain text shows decimals only when they are needed: 7 prints as "7", and 7 + 0.5 as "7.5".
    real.Add(0.5);
    QCOMPARE(real.AsText(), QStringLiteral("7.5"));

    TSumInt whole;
    whole.Add(3);
    whole.Add(4);
    QCOMPARE(whole.Total(), 7);
    QCOMPARE(whole.Count(), 2);
    whole.Reset();
    QCOMPARE(whole.Total(), 0);
}

void TestReportFramework::listingColumns_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // The expected column counts match the full three-inch widths that fit between the margins:
    // 8.5 - 1 = 7.5 gives two, and 11 - 1 = 10 in landscape gives three.
    QTest::newRow("letter portrait") << QSizeF(8.5, 11) << false << 2 << 6;
    QTest::newRow("letter landscape") << QSizeF(8.5, 11) << true << 3 << 4;
    // Only 3.5 - 1 = 2.5 inches are printable, less than one full column width, yet one column
    // must still result.
    QTest::newRow("narrower than three inches") << QSizeF(3.5, 8) << false << 1 << 11;
}

void TestReportFramework::listingColumns()
{
    QFETCH(QSizeF, paper);
    QFETCH(bool, landscape);
    QFETCH(int, columns);
    QFETCH(int, rows);
    ReportFramework framework;
    framework.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    ListingColumns result;
    double labelWidest = 0.0;
    ReportSystem job = framework.newJob({}, [&](ReportCanvas &canvas) {
        result = CalculateListingColumnPositions(canvas, framework.area());
        // Measured on the same canvas and with the same font as the calculation, so the check
        // below does not depend on the metrics of a particular machine.
        labelWidest = canvas.textWidth(QStringLiteral("Organization"));
    });
    // The paper has to be set before record(), because the callback works out the columns from the
    // page area during recording.
    job.setPaper(QPageSize(paper, QPageSize::Inch));
    job.record();
    QCOMPARE(result.columns, columns);
    QCOMPARE(result.rows, rows);
    QCOMPARE(result.positions.size(), columns);
    // Columns share the printable width evenly. In letter portrait each gets 7.5 / 2 = 3.75
    // inches, so the second starts at 0.5 + 3.75 = 4.25.
    const double width = framework.area().width() / columns;
    for (int k = 0; k < columns; ++k) {
        QCOMPARE(result.positions.at(k)[0], 0.5 + k * width);
        // The second position is where values start: past the width of "Organization" plus a gap
        // of 0.1 inch.
        QCOMPARE(result.positions.at(k)[1], result.positions.at(k)[0] + labelWidest + 0.1);
    }
}

void TestReportFramework::fieldTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<TimeText>("times");
    QTest::addColumn<QString>("expected");
    const TimeText twelve = TimeText::TwelveHour;
    // Surrounding spaces must survive, as text fields are printed untrimmed.
    QTest::newRow("text as stored") << QVariant(QStringLiteral(" Riverside ")) << FieldType::Text << twelve
                                    << QStringLiteral(" Riverside ");
    QTest::newRow("integer") << QVariant(90) << FieldType::Integer << twelve << QStringLiteral("90");
    QTest::newRow("true") << QVariant(true) << FieldType::Boolean << twelve << QStringLiteral("Yes");
    QTest::newRow("false") << QVariant(false) << FieldType::Boolean << twelve << QStringLiteral("No");
    QTest::newRow("currency") << QVariant(1234.5) << FieldType::Currency << twelve << QStringLiteral("$1,234.50");
    QTest::newRow("date") << QVariant(QDate(2026, 3, 4)) << FieldType::Date << twelve << QStringLiteral("03/04/2026");
    // The twelve-hour form pads the hour to two digits and omits seconds. The two rows after this
    // one cover the hours where 12 replaces 0 and where noon must be PM.
    QTest::newRow("evening") << QVariant(QTime(19, 5)) << FieldType::Time << twelve << QStringLiteral("07:05 PM");
    QTest::newRow("after midnight") << QVariant(QTime(0, 30)) << FieldType::Time << twelve << QStringLiteral("12:30 AM");
    QTest::newRow("noon") << QVariant(QTime(12, 0)) << FieldType::Time << twelve << QStringLiteral("12:00 PM");
    // The same 19:05 as the evening row, but in the locale's own form: unpadded hour and seconds
    // included.
    QTest::newRow("time in the regional form") << QVariant(QTime(19, 5)) << FieldType::Time << TimeText::Regional
                                               << QStringLiteral("7:05:00 PM");
    QTest::newRow("float shortest") << QVariant(67.5) << FieldType::Float << twelve << QStringLiteral("67.5");
    QTest::newRow("memo") << QVariant(QStringLiteral("a\nb")) << FieldType::Memo << twelve << QStringLiteral("a\nb");
    // A variant that has a type but no value must print as empty text, not as the integer default
    // 0.
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::Int)) << FieldType::Integer << twelve << QString();
}

void TestReportFramework::fieldTexts()
{
    QFETCH(QVariant, value);
    QFETCH(FieldType, type);
    QFETCH(TimeText, times);
    QFETCH(QString, expected);
    QCOMPARE(ValueAsReportText(value, type, times), expected);
}

// Supplies main() and creates the application object before the tests run. The moc file is
// included after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestReportFramework)
#include "tst_report_framework.moc"
