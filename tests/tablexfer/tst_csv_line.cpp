/*
 * Checks the comma-delimited text in both directions: whole texts are split into records, single
 * values are written with the quoting they need, and unclosed quotes must be reported. Splitting
 * and counting read the same text separately, so the tests hold one against the other. Written
 * values are split again, which ties the quoting rules of the writer to those of the reader.
 */
#include "csv_records.h"

#include <QtTest>

class TestCsvLine : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void quote_data();
    void quote();
    void unclosedQuoteNamesItsLine_data();
    void unclosedQuoteNamesItsLine();
};

void TestCsvLine::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("records");
    using R = QList<QStringList>;
    QTest::newRow("two fields") << "a,b" << R{{"a", "b"}};
    QTest::newRow("empty middle kept") << "a,,c" << R{{"a", "", "c"}};
    QTest::newRow("trailing comma dropped") << "a,b," << R{{"a", "b"}};
    QTest::newRow("no comma is one field") << "abc" << R{{"abc"}};
    // CR LF is one line end, so the two pairs in a row enclose one blank record rather than
    // several.
    QTest::newRow("blank line is one empty field") << "a\r\n\r\nb" << R{{"a"}, {""}, {"b"}};
    QTest::newRow("line ends CR, LF, both") << "a\rb\nc\r\nd" << R{{"a"}, {"b"}, {"c"}, {"d"}};
    QTest::newRow("no extra record after last break") << "a,b\r\n" << R{{"a", "b"}};
    QTest::newRow("quoted comma") << "\"Smith, J\",42" << R{{"Smith, J", "42"}};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",x" << R{{"say \"hi\"", "x"}};
    QTest::newRow("quoted line break") << "\"two\r\nlines\",x\r\ny" << R{{"two\r\nlines", "x"}, {"y"}};
    QTest::newRow("quoted trailing empty dropped") << "\"a\"," << R{{"a"}};
    QTest::newRow("long quoted value kept whole") << QString("\"" + QString(5000, 'x') + "\",1")
                                                   << R{{QString(5000, 'x'), "1"}};
    QTest::newRow("unterminated quote is literal") << "\"abc,d" << R{{"\"abc", "d"}};
    QTest::newRow("quote inside a plain value") << "5\" tall,x" << R{{"5\" tall", "x"}};
    QTest::newRow("empty text") << "" << R{};
}

void TestCsvLine::split()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, records);
    QCOMPARE(SplitAll(text), records);
    // Counting must agree with splitting on where records end, even when a quoted value contains a
    // line break: "quoted line break" spans three physical lines but holds two records.
    QCOMPARE(tablexfer::CountRecords(text), records.size());
}

void TestCsvLine::quote_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain unchanged") << "Main Street 5" << "Main Street 5";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("quote doubled") << "5\" tall" << "\"5\"\" tall\"";
    QTest::newRow("line break") << "a\nb" << "\"a\nb\"";
}

void TestCsvLine::quote()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    QString line = "x,";
    tablexfer::AppendValue(line, value);
    // The line already holds "x,", so this also shows that the value is appended and no comma is
    // added.
    QCOMPARE(line, "x," + written);
    // The value is put before "end" because an empty field in last place would be dropped on
    // reading, and the "empty" row would then not come back.
    QCOMPARE(SplitAll(JoinLine({value, "end"})), (QList<QStringList>{{value, "end"}}));
}

void TestCsvLine::unclosedQuoteNamesItsLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    // The quote opened on one line is never closed; a later field's quote
    // would otherwise close it and swallow the lines between.
    QTest::newRow("LF") << "a,b\n\"Smith, J,42\nc,d\n\"e\",f\n" << 2;
    QTest::newRow("CR LF") << "a\r\nb\r\n\"open\r\nx,\"y\"\r\n" << 3;
}

void TestCsvLine::unclosedQuoteNamesItsLine()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    const QString expected = QStringLiteral("The quoted field that begins on line %1 is never closed.").arg(line);
    // Both passes over the text must refuse it with the same message, so neither can accept what
    // the other rejects.
    for (const bool counting : {false, true}) {
        try {
            if (counting)
                tablexfer::CountRecords(text);
            else
                SplitAll(text);
            QFAIL("an unclosed quote swallowed the lines after it");
        } catch (const std::invalid_argument &error) {
            QCOMPARE(QString::fromStdString(error.what()), expected);
        }
    }
}

QTEST_GUILESS_MAIN(TestCsvLine)
#include "tst_csv_line.moc"
