/*
 * Renders the expense and location reports from one shared fixture and checks the text of each PDF
 * against a golden file. The database is filled once, before the other functions run, and the
 * record keys it yields go into the command lines of the data rows. Two further tests cover scopes
 * that match no record: the expense listing is still printed, while the location report leaves no
 * file.
 */
#include "golden_text.h"
#include "report_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zul;

class TestExpenseLocationReportGolden : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdf_data();
    void pdf();
    void emptyExpenseScopePrintsTheMessageAndZeroTotals();
    void emptyLocationSelectionWritesNothingAndSaysSo();

private:
    QString render(const QString &name, const QStringList &arguments, QString *messages = nullptr);
    // Holds both the fixture's database and the rendered PDFs, and is deleted together with the
    // test object.
    QTemporaryDir m_dir;
    test::ReportFixtureRecords m_records;
};

void TestExpenseLocationReportGolden::initTestCase()
{
    // Without a folder there is nothing to fill; a failure here makes Qt Test skip the remaining
    // test functions.
    QVERIFY(m_dir.isValid());
    // The games come with three expenses of their own, which the reports on every expense include
    // beside the two added next. The five amounts add up to 12.00 + 8.75 + 20.00 + 19.40 + 125.00
    // = 185.15.
    test::FillReportFixture(m_dir.path());
    m_records = test::FillExpenseAndLocationFixture(m_dir.path());
}

QString TestExpenseLocationReportGolden::render(const QString &file, const QStringList &arguments, QString *messages)
{
    const QString output = m_dir.filePath(file);
    test::RenderReport(m_dir.path(), output, arguments, messages);
    return output;
}

// Qt Test calls this after initTestCase, so the keys in m_records are already real; before that
// they would be 0. In each row the plus signs bind tighter than the stream operator, so the joined
// argument list fills the first column and the file name the second.
void TestExpenseLocationReportGolden::pdf_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("golden");
    const QStringList expenses{QStringLiteral("--report"), QStringLiteral("expenses")};
    const QStringList locations{QStringLiteral("--report"), QStringLiteral("locations")};
    const QStringList all{QStringLiteral("--scope"), QStringLiteral("all")};
    const auto type = [](const char *name) { return QStringList{QStringLiteral("--type"), QString::fromLatin1(name)}; };
    // Builds the arguments for one record, for example "--scope selected --select 7" for key 7.
    const auto select = [](int key) { return QStringList{QStringLiteral("--scope"), QStringLiteral("selected"),
                                                         QStringLiteral("--select"), QString::number(key)}; };
    const QStringList everyDetail{QStringLiteral("--details"), QStringLiteral("address,contacts,directions,notes")};

    QTest::newRow("expense detail: reimbursable mileage with sport, category and notes")
        << expenses + select(m_records.countyCupMileage) + type("detail") << QStringLiteral("expense_detail_mileage.txt");
    QTest::newRow("expense details of every expense, a page each")
        << expenses + all + type("detail") << QStringLiteral("expense_detail_all.txt");
    QTest::newRow("expense listing portrait, wrapped entries and totals")
        << expenses + all + type("listing") << QStringLiteral("expense_listing_portrait.txt");
    QTest::newRow("expense listing landscape")
        << expenses + all + type("listing") + QStringList{QStringLiteral("--landscape")}
        << QStringLiteral("expense_listing_landscape.txt");
    // The start date lies in the middle of the year, after the clinic expense of 10 February 2025,
    // so a summary that began at that date instead of covering the year would lack its 125.00.
    QTest::newRow("tax year summary of 2025")
        << expenses + QStringList{QStringLiteral("--scope"), QStringLiteral("tax"), QStringLiteral("--start"),
                                  QStringLiteral("2025-06-01")}
        << QStringLiteral("expense_tax_year_2025.txt");
    QTest::newRow("location details of every location, all sections")
        << locations + all + type("detail") + everyDetail << QStringLiteral("location_detail_all.txt");
    QTest::newRow("location detail with address only")
        << locations + select(m_records.riverside) + type("detail")
               + QStringList{QStringLiteral("--details"), QStringLiteral("address")}
        << QStringLiteral("location_detail_address.txt");
    QTest::newRow("location simple listing")
        << locations + all + type("simple") << QStringLiteral("location_listing_simple.txt");
    QTest::newRow("location detailed listing")
        << locations + all + type("detailed") + everyDetail << QStringLiteral("location_listing_detailed.txt");
}

void TestExpenseLocationReportGolden::pdf()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, golden);
    // The rows share one file name, which works because RenderReport deletes the old file before
    // each run.
    const QString pdf = render(QStringLiteral("report.pdf"), arguments);
    // Must come before the comparison: when golden texts are being updated, CompareGolden accepts
    // any text, and a missing PDF would be stored as an empty golden text.
    QVERIFY(QFile::exists(pdf));
    QVERIFY(test::CompareGolden(test::PdfText(pdf), golden));
}

void TestExpenseLocationReportGolden::emptyExpenseScopePrintsTheMessageAndZeroTotals()
{
    QString messages;
    // The fixture's expenses are dated 2025 and 2026, so a range covering 2024 matches none of
    // them. An expense added for 2024 would break this test.
    const QString pdf = render(QStringLiteral("empty.pdf"),
                               {QStringLiteral("--report"), QStringLiteral("expenses"), QStringLiteral("--scope"),
                                QStringLiteral("range"), QStringLiteral("--type"), QStringLiteral("listing"),
                                QStringLiteral("--start"), QStringLiteral("2024-01-01"), QStringLiteral("--end"),
                                QStringLiteral("2024-12-31")},
                               &messages);
    QVERIFY2(messages.contains(QStringLiteral("Message: No Expenses available.")), qPrintable(messages));
    QVERIFY(test::CompareGolden(test::PdfText(pdf), QStringLiteral("expense_listing_empty.txt")));
}

void TestExpenseLocationReportGolden::emptyLocationSelectionWritesNothingAndSaysSo()
{
    QString messages;
    // The scope is "selected" but no "--select" follows, so the selection is empty although the
    // database has two locations.
    const QString pdf = render(QStringLiteral("none.pdf"),
                               {QStringLiteral("--report"), QStringLiteral("locations"), QStringLiteral("--scope"),
                                QStringLiteral("selected"), QStringLiteral("--type"), QStringLiteral("detail")},
                               &messages);
    // The message alone would not show that no file was written, so both are checked.
    QVERIFY(!QFile::exists(pdf));
    QVERIFY2(messages.contains(QStringLiteral("Message: No locations selected.")), qPrintable(messages));
}

QTEST_MAIN(TestExpenseLocationReportGolden)
#include "tst_expense_location_report_golden.moc"
