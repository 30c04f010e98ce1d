/*
 * Renders game reports to files from lists of command-line arguments and checks what those files
 * contain. The fixture is filled once and shared, and render() is the one way to a file, which it
 * writes into the fixture's own folder. PDF and HTML output is reduced to plain text and compared
 * with stored golden texts, RTF is searched for the main lines, and the last two tests look at the
 * messages given for an empty selection and a reversed date range.
 */
#include "golden_text.h"
#include "report_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace zul;

class TestGameReportGolden : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdf_data();
    void pdf();
    void htmlAndRtfCarryTheListingText();
    void emptySelectionWritesNothingAndSaysSo();
    void endBeforeStartPrintsTheSwappedRange();

private:
    // "messages" may be left out by tests that look at the file alone.
    QString render(const QString &name, const QStringList &arguments, QString *messages = nullptr);
    QTemporaryDir m_dir;
    // Keys of the fixture's games, so that the arguments can name a game by its role and not by a
    // number.
    test::ReportFixtureGames m_games;
};

void TestGameReportGolden::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_games = test::FillReportFixture(m_dir.path());
}

// Returns the path whether or not a file was written there. Callers check that themselves, and the
// test with an empty selection depends on it.
QString TestGameReportGolden::render(const QString &file, const QStringList &arguments, QString *messages)
{
    const QString output = m_dir.filePath(file);
    test::RenderReport(m_dir.path(), output, arguments, messages);
    return output;
}

void TestGameReportGolden::pdf_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("golden");
    // Selecting a game takes two arguments, the switch and the key, so they are always added as a
    // pair.
    const auto select = [](int key) { return QStringList{QStringLiteral("--select"), QString::number(key)}; };
    const QStringList detail{QStringLiteral("--type"), QStringLiteral("detail")};
    const QStringList listing{QStringLiteral("--type"), QStringLiteral("listing")};
    const QStringList selected{QStringLiteral("--scope"), QStringLiteral("selected")};
    const QStringList all{QStringLiteral("--scope"), QStringLiteral("all")};

    // Each row joins the small argument lists above into one command line. The golden file belongs
    // to exactly that combination, so a changed argument needs a new golden text.
    QTest::newRow("detail with expenses, sanction and notes")
        << selected + detail + select(m_games.paidWithExpenses) << QStringLiteral("detail_expenses.txt");
    QTest::newRow("detail without expenses, scores or payment")
        << selected + detail + select(m_games.unpaidPlain) << QStringLiteral("detail_plain.txt");
    QTest::newRow("detail whose notes run over a page")
        << selected + detail + select(m_games.longNotes) << QStringLiteral("detail_long_notes.txt");
    // Details are limited to income, which keeps the notes out of this run over all games.
    QTest::newRow("detail of every game, a page run each")
        << all + detail + QStringList{QStringLiteral("--details"), QStringLiteral("income")}
        << QStringLiteral("detail_all_income.txt");
    QTest::newRow("listing portrait with summary")
        << all + listing + QStringList{QStringLiteral("--summary")} << QStringLiteral("listing_portrait_summary.txt");
    QTest::newRow("listing landscape")
        << all + listing + QStringList{QStringLiteral("--landscape")} << QStringLiteral("listing_landscape.txt");
    QTest::newRow("listing of one selected game with summary")
        << selected + listing + select(m_games.paidWithExpenses) + QStringList{QStringLiteral("--summary")}
        << QStringLiteral("listing_one_selected.txt");
    // The start date supplies the year, 2025; no end date is given.
    QTest::newRow("tax summary of 2025")
        << QStringList{QStringLiteral("--scope"), QStringLiteral("tax"), QStringLiteral("--start"),
                       QStringLiteral("2025-06-01")}
        << QStringLiteral("tax_summary_2025.txt");
}

// Compares the text taken from the PDF and not its bytes, so the golden files stay readable and
// can be compared line by line.
void TestGameReportGolden::pdf()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, golden);
    const QString pdf = render(QStringLiteral("report.pdf"), arguments);
    // Checked first, so that a report which was not written is told apart from one with the wrong
    // text.
    QVERIFY(QFile::exists(pdf));
    QVERIFY(test::CompareGolden(test::PdfText(pdf), golden));
}

void TestGameReportGolden::htmlAndRtfCarryTheListingText()
{
    const QStringList listing{QStringLiteral("--scope"), QStringLiteral("all"), QStringLiteral("--type"),
                              QStringLiteral("listing"), QStringLiteral("--summary")};
    const QString html = render(QStringLiteral("listing.html"), listing + QStringList{QStringLiteral("--format"), QStringLiteral("html")});
    QTextDocument document;
    // Loading the markup into a document and taking its plain text leaves tags and styles out of
    // the comparison.
    document.setHtml(test::ReadText(html));
    QVERIFY(test::CompareGolden(document.toPlainText(), QStringLiteral("listing_summary_html.txt")));

    const QString rtf = test::ReadText(render(QStringLiteral("listing.rtf"), listing + QStringList{QStringLiteral("--format"), QStringLiteral("rtf")}));
    // RTF is not compared as a whole. Each of these texts must stand unbroken in the raw source,
    // with no control word in its middle; the text itself is the failure message.
    for (const char *text : {"Games Listing", "Riverside Park", "Metro League", "Summary - 4 games",
                             "Total game fees: $165.00", "Total non-reimbursed expenses: $8.75", "Total miles: 24",
                             "Printed by Whistlebook from Quillmoor"})
        QVERIFY2(rtf.contains(QString::fromLatin1(text)), text);
}

void TestGameReportGolden::emptySelectionWritesNothingAndSaysSo()
{
    QString messages;
    // The selected scope is requested without naming a game, so the selection is empty.
    const QString pdf = render(QStringLiteral("none.pdf"),
                               {QStringLiteral("--scope"), QStringLiteral("selected"), QStringLiteral("--type"),
                                QStringLiteral("detail")},
                               &messages);
    // An empty report must not leave a file behind, not even one without pages.
    QVERIFY(!QFile::exists(pdf));
    QVERIFY2(messages.contains(QStringLiteral("Message: No Games selected.")), qPrintable(messages));
}

// The range is given backwards, from 30 June to 1 January 2026. After the message the report must
// cover the first half of 2026, so the games of 14 March and 2 May are listed, while those of 15
// August 2026 and 8 November 2025 are not.
void TestGameReportGolden::endBeforeStartPrintsTheSwappedRange()
{
    QString messages;
    const QString pdf = render(QStringLiteral("range.pdf"),
                               {QStringLiteral("--scope"), QStringLiteral("range"), QStringLiteral("--type"),
                                QStringLiteral("listing"), QStringLiteral("--start"), QStringLiteral("2026-06-30"),
                                QStringLiteral("--end"), QStringLiteral("2026-01-01")},
                               &messages);
    QVERIFY2(messages.contains(QStringLiteral("Message: Range End Date cannot be before Range Start Date. Swaping dates.")),
             qPrintable(messages));
    const QString text = test::PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("03/14/2026")));
    QVERIFY(text.contains(QStringLiteral("05/02/2026")));
    QVERIFY(!text.contains(QStringLiteral("08/15/2026")));
    QVERIFY(!text.contains(QStringLiteral("11/08/2025")));
}

QTEST_MAIN(TestGameReportGolden)
#include "tst_game_report_golden.moc"
